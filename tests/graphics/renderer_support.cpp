/*
 * Helpers for rendering tests: one group makes inputs, the other checks output. WriteBmp builds a
 * bitmap whose colours follow from pixel position, and Fill paints rectangles straight into an
 * image's memory. WindowPixel reads a drawn pixel back from the current GL context, and Near
 * compares two colours with some slack.
 */
#include "renderer_support.h"
#include "support/TestTemp.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace renderer_test
{

::testing::AssertionResult Near(Rgba got, Rgba want)
{
    // Applied to red, green and blue separately; alpha is not compared.
    int const tolerance = 8;
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
           << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

Rgba WindowPixel(double x, double y)
{
    unsigned char rgba[4] = {};
    // x and y are fractions of an 800x600 window measured from the top left, while GL counts rows
    // from the bottom, hence the flip: (0.5, 0.25) reads column 400, row 449.
    glReadPixels(static_cast<int>(x * 800), 599 - static_cast<int>(y * 600), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void Fill(Render::Texture::Image& image, int x, int y, int width, int height, Rgba colour)
{
    // The rectangle is not clipped, so it must lie within the image.
    int const bytes = image.GetBpp() / 8;
    for (int row = y; row < y + height; ++row)
    {
        for (int col = x; col < x + width; ++col)
        {
            unsigned char* const p = image.m_Data + (row * image.m_Width + col) * bytes;
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            if (bytes == 4)
                p[3] = colour.a;
        }
    }
}

namespace
{
void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}
} // namespace

std::string WriteBmp(std::string const& name, int width, int height, bool palette)
{
    int const bpp = palette ? 8 : 24;
    // Rows are padded to a multiple of four bytes: five 24-bit pixels take 15 bytes, stored as 16.
    int const rowBytes = (width * bpp / 8 + 3) / 4 * 4;
    std::uint32_t const offset = 14 + 40 + (palette ? 1024 : 0);
    std::string file = "BM";
    Put32(file, offset + rowBytes * height);
    Put32(file, 0);
    Put32(file, offset);
    Put32(file, 40);
    Put32(file, width);
    Put32(file, height);
    Put16(file, 1);
    Put16(file, bpp);
    for (int i = 0; i < 6; ++i)
        Put32(file, 0);
    if (palette)
        for (int i = 0; i < 256; ++i)
            Put32(file, 0xff000000u | (i << 16) | (i << 8) | i);
    // Rows bottom-up, pixels blue, green, red.
    for (int y = height - 1; y >= 0; --y)
    {
        std::string row;
        for (int x = 0; x < width; ++x)
        {
            // Values wrap past 16 columns or rows, since 16 * 16 no longer fits a byte.
            if (palette)
                row += static_cast<char>(x * 16);
            else
            {
                row += static_cast<char>(7);
                row += static_cast<char>(y * 16);
                row += static_cast<char>(x * 16);
            }
        }
        row.resize(rowBytes, '\0');
        file += row;
    }
    std::string const path = TestTempPath(name);
    // The temporary stream closes at the end of this statement, so the data is flushed before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << file;
    return path;
}

} // namespace renderer_test
