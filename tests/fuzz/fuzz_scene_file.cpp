// Feeds arbitrary bytes to the level's scene file reader on the null renderer.
// Whatever the text, the load must end with true or false, never with an
// exception, and the level must release cleanly afterwards.
#include "game/Level.h"
#include "graphics/Graphics.h"
#include "graphics/null/NullGraphics.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh renderer each run, so textures a scene leaves loaded do not pile up.
    Render::NullGraphics::Create();
    {
        Level level;
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        level.LoadScene(in, "fuzz.scn");
        level.CalcHeight(Level::vec2(0.0, 0.0));
        level.FreeScene();
    }
    Render::Graphics::Destroy();
    return 0;
}
