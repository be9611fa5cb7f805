// Feeds arbitrary bytes to the position file reader: every point it appends
// must be finite.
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
    std::vector<SceneText::vec2> points;
    SceneText::ReadPositions(in, "fuzz.pos", points);
    for (const SceneText::vec2& p : points)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            std::abort();
    return 0;
}
