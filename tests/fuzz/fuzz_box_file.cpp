// Feeds arbitrary bytes to the box file reader. Every wall it keeps must be
// usable by the list collision test, which throws on a zero half axis.
#include "game/model/Collision.h"
#include "game/SceneText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<collision::Box> boxes;
    SceneText::ReadBoxes(in, "fuzz.box", boxes);
    for (const collision::Box& b : boxes)
        if (b.m_U.is_zero() || b.m_V.is_zero() || !std::isfinite(b.m_BoundingCircle.radius))
            std::abort();
    collision::Circle player;
    player.radius = 0.5;
    double t = 0;
    collision::vec2 normal;
    unsigned index = 0;
    collision::intersects(player, collision::vec2(3.0, 1.0), boxes, &t, &normal, &index);
    return 0;
}
