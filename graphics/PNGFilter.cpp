// The PNG scan-line filters (None, Sub, Up, Average, Paeth) for 8-bit samples, undone row by
// row from the decoded data into the loader's scan lines.
#include "graphics/PNGLoader.h"

#include <cstdlib>
#include <cstring>

namespace Render
{
namespace Texture
{
namespace PNG
{

int PNGLoader::BytesPerPixel() const
{
    if (m_ImageInfo.m_HasPalette)
        return 1;
    if (m_ImageInfo.m_IsGrayscale)
        return m_ImageInfo.m_HasAlpha ? 2 : 1;
    return m_ImageInfo.m_HasAlpha ? 4 : 3;
}

unsigned char const* PNGLoader::FilteredRow(int row) const
{
    std::size_t const stride = static_cast<std::size_t>(m_ImageInfo.m_BytesPerRow) + 1;
    return m_Inflater.GetOutput() + row * stride + 1;
}

unsigned char* PNGLoader::ScanLine(int row)
{
    return m_ScanLines.data() + static_cast<std::size_t>(row) * m_ImageInfo.m_BytesPerRow;
}

unsigned char PNGLoader::PaethPreductor(unsigned char left, unsigned char above,
                                        unsigned char upperLeft)
{
    int const p = left + above - upperLeft;
    int const pa = std::abs(p - left);
    int const pb = std::abs(p - above);
    int const pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc)
        return left;
    if (pb <= pc)
        return above;
    return upperLeft;
}

void PNGLoader::FilterLine(unsigned char type, int row)
{
    switch (type)
    {
    case 0:
        std::memcpy(ScanLine(row), FilteredRow(row), m_ImageInfo.m_BytesPerRow);
        break;
    case 1:
        SubFilterLine(row);
        break;
    case 2:
        UpFilterLine(row);
        break;
    case 3:
        AverageFilterLine(row);
        break;
    case 4:
        PaethFilterLine(row);
        break;
    default:
        throw PNGLoadException("Undefined filter method");
    }
}

void PNGLoader::SubFilterLine(int row)
{
    unsigned char const* in = FilteredRow(row);
    unsigned char* out = ScanLine(row);
    int const bpp = BytesPerPixel();
    int const count = m_ImageInfo.m_BytesPerRow;
    std::memcpy(out, in, bpp);
    for (int i = bpp; i < count; ++i)
        out[i] = static_cast<unsigned char>(in[i] + out[i - bpp]);
}

void PNGLoader::UpFilterLine(int row)
{
    unsigned char const* in = FilteredRow(row);
    unsigned char* out = ScanLine(row);
    int const count = m_ImageInfo.m_BytesPerRow;
    if (row == 0)
    {
        std::memcpy(out, in, count);
        return;
    }
    unsigned char const* above = out - count;
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(in[i] + above[i]);
}

void PNGLoader::AverageFilterLine(int row)
{
    unsigned char const* in = FilteredRow(row);
    unsigned char* out = ScanLine(row);
    int const bpp = BytesPerPixel();
    int const count = m_ImageInfo.m_BytesPerRow;
    if (row == 0)
    {
        std::memcpy(out, in, bpp);
        for (int i = bpp; i < count; ++i)
            out[i] = static_cast<unsigned char>(in[i] + out[i - bpp] / 2);
        return;
    }
    unsigned char const* above = out - count;
    for (int i = 0; i < bpp; ++i)
        out[i] = static_cast<unsigned char>(in[i] + above[i] / 2);
    for (int i = bpp; i < count; ++i)
        out[i] = static_cast<unsigned char>(in[i] + (out[i - bpp] + above[i]) / 2);
}

void PNGLoader::PaethFilterLine(int row)
{
    if (row == 0)
    {
        SubFilterLine(row); // with no row above, Paeth always picks the left neighbour
        return;
    }
    unsigned char const* in = FilteredRow(row);
    unsigned char* out = ScanLine(row);
    int const bpp = BytesPerPixel();
    int const count = m_ImageInfo.m_BytesPerRow;
    unsigned char const* above = out - count;
    for (int i = 0; i < bpp; ++i)
        out[i] = static_cast<unsigned char>(in[i] + above[i]); // left and upper-left are 0
    for (int i = bpp; i < count; ++i)
        out[i] = static_cast<unsigned char>(in[i] +
                                            PaethPreductor(out[i - bpp], above[i], above[i - bpp]));
}

} // namespace PNG
} // namespace Texture
} // namespace Render
