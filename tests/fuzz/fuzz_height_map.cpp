// Any bytes given to the level as its height-map picture: the map is built
// or refused, and every height looked up in it afterwards is finite and read
// from inside the map. The reader takes a path, so each input goes through
// a file of this process's own.
#include "InputFile.h"
#include "game/Level.h"
#include "graphics/Image.h"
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

// The shipped map is 64 x 64. A picture the readers take that is larger than
// 128 x 128 only runs the same per-pixel loops longer (a short BMP of 122 x
// 2050 took a tenth of a second): such inputs are skipped. Sides past the
// readers' limit still go through, as the readers refuse them at the header.
constexpr std::int64_t kLargestMap = 128 * 128;

std::int64_t Side(std::uint8_t const* p, bool bigEndian)
{
    std::uint32_t const v = bigEndian ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                            std::uint32_t{p[2]} << 8 | p[3]
                                      : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                                            std::uint32_t{p[1]} << 8 | p[0];
    // BMP sides are signed (a negative height is a top-down file).
    return bigEndian ? std::int64_t{v} : std::llabs(static_cast<std::int32_t>(v));
}

bool OnlyRepeatsWork(std::uint8_t const* data, std::size_t size)
{
    bool const png = size >= 24 && data[0] == 0x89 && data[1] == 'P';
    bool const bmp = size >= 26 && data[0] == 'B' && data[1] == 'M';
    if (!png && !bmp)
        return false;
    std::int64_t const width = Side(data + (png ? 16 : 18), png);
    std::int64_t const height = Side(data + (png ? 20 : 22), png);
    std::int64_t const limit = Render::Texture::Image::MaxPictureSide();
    return width <= limit && height <= limit && width * height > kLargestMap;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (OnlyRepeatsWork(data, size))
        return 0;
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
