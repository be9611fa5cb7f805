// Any bytes given to the level as its height-map picture: the map is built
// or refused, and every height looked up in it afterwards is finite and read
// from inside the map. The reader takes a path, so each input goes through
// a file of this process's own.
#include "InputFile.h"
#include "game/Level.h"
#include "graphics/null/NullGraphics.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
Render::NullGraphics& Renderer()
{
    static Render::NullGraphics* const graphics = Render::NullGraphics::Create();
    return *graphics;
}

FuzzSupport::InputFile const& Picture()
{
    static FuzzSupport::InputFile const file("porchlark-fuzz-height-map");
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Picture().Write(data, size);
    Level level;
    level.m_FirstDimension = 10.0;
    level.m_SecondDimension = 20.0;
    if (level.BuildTheHeightMap(Picture().path(), Renderer()))
    {
        for (double y = -6.0; y <= 6.0; y += 1.5)
            for (double x = -11.0; x <= 11.0; x += 2.75)
                if (!std::isfinite(level.CalcHeight(Level::vec2(x, y))))
                    std::abort();
    }
    return 0;
}
