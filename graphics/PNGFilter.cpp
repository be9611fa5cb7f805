// The PNG scan-line filters (None, Sub, Up, Average, Paeth) for 8-bit samples, undone row by
// row from the decoded data into the loader's scan lines.
//
// The loops keep each channel's left and upper-left bytes in locals and are instantiated for
// each pixel size, so that the compiler holds them in registers: the rows share one buffer
// (see FilterLine), which otherwise makes it reload every neighbour from memory.
#include "graphics/PNGLoader.h"

#include <cstdlib>
#include <cstring>

namespace Render
{
namespace Texture
{
namespace PNG
{

namespace
{

inline unsigned Paeth(unsigned left, unsigned above, unsigned upperLeft)
{
    // p = left + above - upperLeft; the distances of p to the three neighbours.
    int const pa = std::abs(static_cast<int>(above) - static_cast<int>(upperLeft));
    int const pb = std::abs(static_cast<int>(left) - static_cast<int>(upperLeft));
    int const pc = std::abs(static_cast<int>(left + above) - 2 * static_cast<int>(upperLeft));
    unsigned const bc = pb <= pc ? above : upperLeft;
    return pa <= pb && pa <= pc ? left : bc;
}

template <int Bpp> void Sub(unsigned char const* in, unsigned char* out, int count)
{
    unsigned left[Bpp];
    for (int k = 0; k < Bpp; ++k)
        out[k] = static_cast<unsigned char>(left[k] = in[k]);
    for (int i = Bpp; i < count; i += Bpp)
        for (int k = 0; k < Bpp; ++k)
            out[i + k] = static_cast<unsigned char>(left[k] = (in[i + k] + left[k]) & 0xFF);
}

template <int Bpp>
void Average(unsigned char const* in, unsigned char* out, unsigned char const* above, int count)
{
    unsigned left[Bpp];
    for (int k = 0; k < Bpp; ++k)
        out[k] = static_cast<unsigned char>(left[k] = (in[k] + (above ? above[k] / 2 : 0)) & 0xFF);
    for (int i = Bpp; i < count; i += Bpp)
        for (int k = 0; k < Bpp; ++k)
        {
            unsigned const up = above ? above[i + k] : 0;
            out[i + k] =
                static_cast<unsigned char>(left[k] = (in[i + k] + (left[k] + up) / 2) & 0xFF);
        }
}

template <int Bpp>
void PaethRows(unsigned char const* in, unsigned char* out, unsigned char const* above, int count)
{
    unsigned left[Bpp], upperLeft[Bpp];
    for (int k = 0; k < Bpp; ++k)
    {
        // Left and upper-left are 0 here, so the predictor is the byte above.
        upperLeft[k] = above[k];
        out[k] = static_cast<unsigned char>(left[k] = (in[k] + above[k]) & 0xFF);
    }
    for (int i = Bpp; i < count; i += Bpp)
        for (int k = 0; k < Bpp; ++k)
        {
            unsigned const up = above[i + k];
            unsigned const value = (in[i + k] + Paeth(left[k], up, upperLeft[k])) & 0xFF;
            out[i + k] = static_cast<unsigned char>(value);
            left[k] = value;
            upperLeft[k] = up;
        }
}

template <template <int> class F, typename... Args> void ByPixelSize(int bpp, Args... args)
{
    switch (bpp)
    {
    case 1:
        F<1>::Run(args...);
        break;
    case 2:
        F<2>::Run(args...);
        break;
    case 3:
        F<3>::Run(args...);
        break;
    default:
        F<4>::Run(args...);
        break;
    }
}

template <int Bpp> struct SubRun
{
    static void Run(unsigned char const* in, unsigned char* out, int count)
    {
        Sub<Bpp>(in, out, count);
    }
};
template <int Bpp> struct AverageRun
{
    static void Run(unsigned char const* in, unsigned char* out, unsigned char const* above,
                    int count)
    {
        Average<Bpp>(in, out, above, count);
    }
};
template <int Bpp> struct PaethRun
{
    static void Run(unsigned char const* in, unsigned char* out, unsigned char const* above,
                    int count)
    {
        PaethRows<Bpp>(in, out, above, count);
    }
};

} // namespace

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
    return m_ScanLines + row * stride + 1;
}

unsigned char* PNGLoader::ScanLine(int row)
{
    return m_ScanLines + static_cast<std::size_t>(row) * m_ImageInfo.m_BytesPerRow;
}

unsigned char PNGLoader::PaethPreductor(unsigned char left, unsigned char above,
                                        unsigned char upperLeft)
{
    return static_cast<unsigned char>(Paeth(left, above, upperLeft));
}

void PNGLoader::FilterLine(unsigned char type, int row)
{
    switch (type)
    {
    case 0:
        std::memmove(ScanLine(row), FilteredRow(row), m_ImageInfo.m_BytesPerRow);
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
    ByPixelSize<SubRun>(BytesPerPixel(), FilteredRow(row), ScanLine(row),
                        m_ImageInfo.m_BytesPerRow);
}

void PNGLoader::UpFilterLine(int row)
{
    unsigned char const* in = FilteredRow(row);
    unsigned char* out = ScanLine(row);
    int const count = m_ImageInfo.m_BytesPerRow;
    if (row == 0)
    {
        std::memmove(out, in, count);
        return;
    }
    unsigned char const* above = out - count;
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<unsigned char>(in[i] + above[i]);
}

void PNGLoader::AverageFilterLine(int row)
{
    unsigned char* out = ScanLine(row);
    int const count = m_ImageInfo.m_BytesPerRow;
    ByPixelSize<AverageRun>(BytesPerPixel(), FilteredRow(row), out,
                            row == 0 ? nullptr : out - count, count);
}

void PNGLoader::PaethFilterLine(int row)
{
    if (row == 0)
    {
        SubFilterLine(row); // with no row above, Paeth always picks the left neighbour
        return;
    }
    unsigned char* out = ScanLine(row);
    int const count = m_ImageInfo.m_BytesPerRow;
    ByPixelSize<PaethRun>(BytesPerPixel(), FilteredRow(row), out, out - count, count);
}

} // namespace PNG
} // namespace Texture
} // namespace Render
