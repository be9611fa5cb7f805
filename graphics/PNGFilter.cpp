// The PNG scan-line filters (None, Sub, Up, Average, Paeth) for 8-bit samples, undone row by
// row from the decoded data into the loader's scan lines.
//
// The rows share one buffer (see FilterLine): a row is read a little ahead of where it is
// written, so every load here comes before the stores that may overlap it. Up works on 16
// bytes at a time; Sub, Average and Paeth depend on the pixel to the left, so with 3 or 4
// bytes a pixel they take one whole pixel a step in SSE2 registers (x86-64 always has it),
// and otherwise run per byte with each channel's neighbours held in locals.
#include "graphics/PNGLoader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)

// One pixel of 3 or 4 bytes in the low bytes of a register. Every pixel but the last of a row
// is read and written as 4 bytes, the fourth being the next pixel's first (read ahead, or
// written before that pixel overwrites it); the last pixel of a row of 3-byte pixels with its
// 3 bytes only.
inline __m128i Load4(unsigned char const* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(word));
}

inline void Store4(unsigned char* p, __m128i value)
{
    std::uint32_t const word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(value));
    std::memcpy(p, &word, 4);
}

template <int Bpp> inline __m128i LoadLast(unsigned char const* p)
{
    if (Bpp == 4)
        return Load4(p);
    return _mm_cvtsi32_si128(p[0] | (p[1] << 8) | (p[2] << 16));
}

template <int Bpp> inline void StoreLast(unsigned char* p, __m128i value)
{
    if (Bpp == 4)
        return Store4(p, value);
    std::uint32_t const word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(value));
    p[0] = static_cast<unsigned char>(word);
    p[1] = static_cast<unsigned char>(word >> 8);
    p[2] = static_cast<unsigned char>(word >> 16);
}

// Runs step(load, store, i) for each pixel: with 4-byte access for all but the last pixel.
template <int Bpp, class Step> inline void EachPixel(int count, Step step)
{
    int i = 0;
    for (; i + Bpp < count; i += Bpp)
        step(Load4, Store4, i);
    step(LoadLast<Bpp>, StoreLast<Bpp>, i);
}

template <int Bpp> void SubWide(unsigned char const* in, unsigned char* out, int count)
{
    __m128i left = _mm_setzero_si128();
    EachPixel<Bpp>(count,
                   [&](auto load, auto store, int i)
                   {
                       left = _mm_add_epi8(load(in + i), left);
                       store(out + i, left);
                   });
}

// (a + b) / 2 rounded down, per byte: the rounded-up average less the carried-off bit.
inline __m128i AverageDown(__m128i a, __m128i b)
{
    __m128i const one = _mm_set1_epi8(1);
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
}

template <int Bpp>
void AverageWide(unsigned char const* in, unsigned char* out, unsigned char const* above, int count)
{
    __m128i left = _mm_setzero_si128();
    if (above == nullptr)
    {
        EachPixel<Bpp>(count,
                       [&](auto load, auto store, int i)
                       {
                           left =
                               _mm_add_epi8(load(in + i), AverageDown(left, _mm_setzero_si128()));
                           store(out + i, left);
                       });
        return;
    }
    EachPixel<Bpp>(count,
                   [&](auto load, auto store, int i)
                   {
                       left = _mm_add_epi8(load(in + i), AverageDown(left, load(above + i)));
                       store(out + i, left);
                   });
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <int Bpp>
void PaethWide(unsigned char const* in, unsigned char* out, unsigned char const* above, int count)
{
    // Channels as 16-bit lanes: a left, b above, c upper left. With d = b - c and x = a - c
    // the predictor is c + x (the left pixel), c + d (the one above) or c; which one is a
    // matter of where x lies against bounds made of d alone:
    // - the left pixel unless lo < x < hi, lo and hi being d and -2d in order;
    // - else the one above where x > t, t = -(d / 2 rounded down) - 1, for d > 0, and where
    //   x <= t, t = -d / 2 rounded down, for d < 0; else the upper left one.
    // This is the nearest-neighbour rule of the predictor worked out for each sign of d. All
    // that depends on d comes from the row above, so each pixel's wait for the one to its
    // left is only x, three compares and the choice.
    __m128i const zero = _mm_setzero_si128();
    __m128i const low = _mm_set1_epi16(0xFF);
    __m128i const ones = _mm_set1_epi16(-1);
    __m128i a = zero, c = zero;
    EachPixel<Bpp>(count,
                   [&](auto load, auto store, int i)
                   {
                       __m128i const b = _mm_unpacklo_epi8(load(above + i), zero);
                       __m128i const raw = _mm_unpacklo_epi8(load(in + i), zero);
                       __m128i const d = _mm_sub_epi16(b, c);
                       __m128i const minus2d = _mm_sub_epi16(zero, _mm_add_epi16(d, d));
                       __m128i const lo = _mm_min_epi16(d, minus2d);
                       __m128i const hi = _mm_max_epi16(d, minus2d);
                       __m128i const negative = _mm_srai_epi16(d, 15);
                       __m128i const t = Select(negative, _mm_srai_epi16(_mm_sub_epi16(zero, d), 1),
                                                _mm_xor_si128(_mm_srai_epi16(d, 1), ones));
                       __m128i const base = _mm_add_epi16(raw, c);

                       __m128i const x = _mm_sub_epi16(a, c);
                       __m128i const notLeft =
                           _mm_and_si128(_mm_cmpgt_epi16(x, lo), _mm_cmpgt_epi16(hi, x));
                       __m128i const aboveOrNone =
                           _mm_and_si128(_mm_xor_si128(_mm_cmpgt_epi16(x, t), negative), d);
                       a = _mm_and_si128(_mm_add_epi16(base, Select(notLeft, aboveOrNone, x)), low);
                       store(out + i, _mm_packus_epi16(a, zero));
                       c = b;
                   });
}

#endif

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

#if defined(__SSE2__)
constexpr bool Wide(int bpp)
{
    return bpp >= 3;
}
#define PORCHLARK_WIDE(name, ...)                                                                  \
    if constexpr (Wide(Bpp))                                                                       \
        name##Wide<Bpp>(__VA_ARGS__);                                                              \
    else
#else
#define PORCHLARK_WIDE(name, ...)
#endif

template <int Bpp> struct SubRun
{
    static void Run(unsigned char const* in, unsigned char* out, int count)
    {
        PORCHLARK_WIDE(Sub, in, out, count)
        Sub<Bpp>(in, out, count);
    }
};
template <int Bpp> struct AverageRun
{
    static void Run(unsigned char const* in, unsigned char* out, unsigned char const* above,
                    int count)
    {
        PORCHLARK_WIDE(Average, in, out, above, count)
        Average<Bpp>(in, out, above, count);
    }
};
template <int Bpp> struct PaethRun
{
    static void Run(unsigned char const* in, unsigned char* out, unsigned char const* above,
                    int count)
    {
        PORCHLARK_WIDE(Paeth, in, out, above, count)
        PaethRows<Bpp>(in, out, above, count);
    }
};
#undef PORCHLARK_WIDE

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
    int i = 0;
#if defined(__SSE2__)
    // Each 16 bytes are read before they are written over: the row is read from r + 1 bytes
    // beyond where it goes.
    for (; i + 16 <= count; i += 16)
    {
        __m128i const sum =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<__m128i const*>(in + i)),
                         _mm_loadu_si128(reinterpret_cast<__m128i const*>(above + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
    }
#endif
    for (; i < count; ++i)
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
