// Any bytes given to the level as its height-map picture: the map is built
// or refused, and every height looked up in it afterwards is finite and read
// from inside the map. The reader takes a path, so each input goes through
// a file of this process's own.
#include "game/Level.h"
#include "graphics/null/NullGraphics.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
Render::NullGraphics& Renderer()
{
    static Render::NullGraphics* const graphics = Render::NullGraphics::Create();
    return *graphics;
}

std::string const& PicturePath()
{
    static std::string const path =
        "/tmp/porchlark-fuzz-height-map-" + std::to_string(getpid()) + ".img";
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    {
        std::ofstream out(PicturePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    Level level;
    level.m_FirstDimension = 10.0;
    level.m_SecondDimension = 20.0;
    if (level.BuildTheHeightMap(PicturePath(), Renderer()))
    {
        for (double y = -6.0; y <= 6.0; y += 1.5)
            for (double x = -11.0; x <= 11.0; x += 2.75)
                if (!std::isfinite(level.CalcHeight(Level::vec2(x, y))))
                    std::abort();
    }
    return 0;
}
