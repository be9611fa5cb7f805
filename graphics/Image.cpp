/*
 * Holds a picture as rows of 8-bit palette indexes or of 24 or 32-bit colour, and converts,
 * copies, blends, scales and fills it. The copying methods cut the rectangle to both pictures
 * first and then walk it row by row, reading 8-bit sources through their palette; BlitScale
 * refuses a rectangle that does not fit instead. Colour and alpha are handled apart: Blit,
 * BlitAlpha, BlitCromaKey and FillRect leave a 32-bit target's alpha as it was, and CopyAlpha or
 * SetAlpha changes it. Pixels come from the malloc family and the palette from new[], which each
 * method replacing them must keep to.
 */
#include "graphics/Image.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Render
{
namespace Texture
{

Image::Image(int width, int height, int bpp)
    : m_Data(nullptr), m_Palette(nullptr), m_Width(width), m_Height(height), m_Bpp(bpp)
{
    // These checks come before the allocation, so a refused size leaves nothing to free.
    if (width <= 0 || height <= 0 || (bpp != 8 && bpp != 24 && bpp != 32))
        throw ImageFormatException();
    // Counted in long long because an int would overflow: 30000 x 30000 at 32 bits is
    // 3,600,000,000 bytes, above INT_MAX, and is refused.
    long long const bytes = static_cast<long long>(width) * height * (bpp / 8);
    if (bytes > INT_MAX)
        throw ImageFormatException();
    // calloc: a large picture costs no time until its pages are written, which matters for
    // readers that make the image before they know how much of the file really is there.
    m_Data = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(bytes), 1));
    if (m_Data == nullptr)
        throw ImageFormatException(); // a size this machine cannot hold is a bad size too
    if (bpp == 8)
        m_Palette = new PaletteEntry[256]();
}

// Takes over the pixels without checking or copying them. The buffer must come from malloc or
// calloc, since the destructor frees it with std::free, and must hold width * height * bpp / 8
// bytes. An 8-bit picture starts with a zeroed palette for the caller to fill.
Image::Image(int width, int height, int bpp, unsigned char* pixels)
    : m_Data(pixels), m_Palette(nullptr), m_Width(width), m_Height(height), m_Bpp(bpp)
{
    if (bpp == 8)
        m_Palette = new PaletteEntry[256]();
}

Image::~Image()
{
    std::free(m_Data);
    delete[] m_Palette;
}

namespace
{
constexpr int LargestPictureSide = 4096;
std::atomic<int> s_MaxPictureSide{LargestPictureSide};
} // namespace

int Image::MaxPictureSide()
{
    return s_MaxPictureSide.load();
}

// A card's limit can only lower the built-in one: 2048 gives 2048, 16384 gives 4096. Zero or less
// puts 4096 back.
void Image::LimitPictureSide(int largestTexture)
{
    s_MaxPictureSide.store(largestTexture > 0 ? std::min(largestTexture, LargestPictureSide)
                                              : LargestPictureSide);
}

std::string Image::PictureTooLarge()
{
    return "The image is larger than " + std::to_string(MaxPictureSide()) + " pixels on a side";
}

bool Image::IsPowerOfTwo(int value)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. The
    // first test keeps out 1, which would pass the second, as well as zero and negatives.
    return value >= 2 && (value & (value - 1)) == 0;
}

bool Image::IsImagePowerOfTwo() const
{
    return IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
}

// For an 8-bit picture the pointer leads into the palette, so callers read red, green and blue as
// three bytes in a row whatever the depth. There is no range check on x and y.
unsigned char const* Image::ColourAt(int x, int y) const
{
    unsigned char const* pixel = Pixel(x, y);
    if (m_Bpp == 8)
        return &m_Palette[*pixel].red;
    return pixel;
}

// Writes the whole picture at 3 or 4 bytes a pixel, with no padding between rows. With flip the
// last row comes out first. alpha24 fills the alpha of a 24-bit picture, which has none:
// ConvertToRGBA gives 0 and ConvertToRGBAFlip 255.
unsigned char* Image::Convert(unsigned char* out, int outBytes, bool flip,
                              unsigned char alpha24) const
{
    long const rowPixels = m_Width;
    // A buffer made here belongs to the caller, who must release it with delete[], not std::free.
    if (out == nullptr)
        out = new unsigned char[rowPixels * m_Height * outBytes];
    int const inBytes = BytesPerPixel();
    for (int row = 0; row < m_Height; ++row)
    {
        int const sourceRow = flip ? m_Height - 1 - row : row;
        unsigned char const* in = m_Data + sourceRow * rowPixels * inBytes;
        unsigned char* o = out + row * rowPixels * outBytes;
        // Equal sizes mean the same layout, so the row is copied whole, alpha included for 32
        // bits.
        if (inBytes == outBytes)
        {
            std::memcpy(o, in, rowPixels * inBytes);
            continue;
        }
        for (long i = 0; i < rowPixels; ++i, o += outBytes)
        {
            if (m_Bpp == 8)
            {
                PaletteEntry const& entry = m_Palette[in[i]];
                o[0] = entry.red;
                o[1] = entry.green;
                o[2] = entry.blue;
                if (outBytes == 4)
                    o[3] = entry.alpha;
            }
            else
            {
                unsigned char const* p = in + i * inBytes;
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
                if (outBytes == 4)
                    o[3] = inBytes == 4 ? p[3] : alpha24;
            }
        }
    }
    return out;
}

unsigned char* Image::ConvertToRGB(unsigned char* out) const
{
    return Convert(out, 3, false, 0);
}

unsigned char* Image::ConvertToRGBA(unsigned char* out) const
{
    return Convert(out, 4, false, 0);
}

unsigned char* Image::ConvertToRGBFlip(unsigned char* out) const
{
    return Convert(out, 3, true, 0);
}

unsigned char* Image::ConvertToRGBAFlip(unsigned char* out) const
{
    return Convert(out, 4, true, 255);
}

// Any depth but 24 and 32 is ignored, so a picture can't be turned into an 8-bit one. Pointers to
// the old pixels are dead after a change of depth.
void Image::ConvertImageToBpp(int bpp)
{
    if (bpp == m_Bpp || (bpp != 24 && bpp != 32))
        return;
    std::size_t const bytes = static_cast<std::size_t>(m_Width) * m_Height * (bpp / 8);
    // Allocated with malloc rather than left to Convert, whose new[] would not match the std::free
    // in the destructor. When it fails the picture is still untouched.
    unsigned char* converted = static_cast<unsigned char*>(std::malloc(bytes));
    if (converted == nullptr)
        throw std::bad_alloc();
    if (bpp == 24)
        ConvertToRGB(converted);
    else
        ConvertToRGBA(converted);
    // The old pixels, palette and depth are needed by the conversion above, so they change only
    // once it is done.
    std::free(m_Data);
    delete[] m_Palette;
    m_Data = converted;
    m_Palette = nullptr;
    m_Bpp = bpp;
}

namespace
{
unsigned char Grey(unsigned char red, unsigned char green, unsigned char blue)
{
    // The weights add up to 1, so white stays within a byte, and the added 0.5 makes the cast
    // round to nearest. Red 200, green 100 and blue 0 give 60 + 59 + 0.5 = 119.5, stored as 119.
    return static_cast<unsigned char>(0.30 * red + 0.59 * green + 0.11 * blue + 0.5);
}
} // namespace

void Image::ConvertToGrayscale()
{
    // Greying the palette changes every pixel that uses it; the indexes stay as they are.
    if (m_Bpp == 8)
    {
        for (int i = 0; i < 256; ++i)
        {
            PaletteEntry& e = m_Palette[i];
            e.red = e.green = e.blue = Grey(e.red, e.green, e.blue);
        }
        return;
    }
    int const bytes = BytesPerPixel();
    long const count = static_cast<long>(m_Width) * m_Height;
    for (unsigned char* p = m_Data; p != m_Data + count * bytes; p += bytes)
        p[0] = p[1] = p[2] = Grey(p[0], p[1], p[2]);
}

// An 8-bit picture keeps its alpha in the palette, so all 256 entries are set; a 24-bit one has
// nowhere to put it and throws.
void Image::SetAlpha(unsigned char alpha)
{
    if (m_Bpp == 24)
        throw ImageFormatException();
    if (m_Bpp == 8)
    {
        for (int i = 0; i < 256; ++i)
            m_Palette[i].alpha = alpha;
        return;
    }
    long const count = static_cast<long>(m_Width) * m_Height;
    for (long i = 0; i < count; ++i)
        m_Data[i * 4 + 3] = alpha;
}

void Image::CopyPalette(Image const& source, int first, int last)
{
    if (m_Bpp != 8 || source.m_Bpp != 8)
        throw ImageFormatException();
    // The range runs from first up to but not including last. A last outside 0 to 256 means the
    // end of the palette, and a first at or past last copies nothing.
    if (first < 0)
        first = 0;
    if (last < 0 || last > 256)
        last = 256;
    for (int i = first; i < last; ++i)
        m_Palette[i] = source.m_Palette[i];
}

// Cuts width and height to what both pictures hold, and returns false when nothing is left to
// copy. A starting corner outside either picture is refused, not moved to the edge, so a negative
// x draws nothing. With a target 64 wide, x 50 and width 32, the width becomes 14.
bool Image::ClipRectangle(int x, int y, Image const& source, int sourceX, int sourceY, int& width,
                          int& height) const
{
    if (x < 0 || x >= m_Width || y < 0 || y >= m_Height)
        return false;
    if (sourceX < 0 || sourceX >= source.m_Width || sourceY < 0 || sourceY >= source.m_Height)
        return false;
    width = std::min({width, source.m_Width - sourceX, m_Width - x});
    height = std::min({height, source.m_Height - sourceY, m_Height - y});
    return width > 0 && height > 0;
}

bool Image::ClipToSelf(int x, int y, int& width, int& height) const
{
    if (x < 0 || x >= m_Width || y < 0 || y >= m_Height)
        return false;
    width = std::min(width, m_Width - x);
    height = std::min(height, m_Height - y);
    return width > 0 && height > 0;
}

// Copies three colour bytes a pixel, passing over those for which skip, given the source colour,
// returns true. The caller must have clipped the rectangle and made sure that this picture is not
// 8-bit, as a one-byte pixel has no room for them.
template <typename Skip>
void Image::CopyColours(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                        int height, Skip skip)
{
    // Walks each row with two pointers, in the same order as pixel by pixel, so that a picture
    // blitted onto itself comes out the same.
    int const bytes = BytesPerPixel();
    int const sourceBytes = source.BytesPerPixel();
    PaletteEntry const* const palette = source.m_Bpp == 8 ? source.m_Palette : nullptr;
    for (int row = 0; row < height; ++row)
    {
        unsigned char* out = Pixel(x, y + row);
        unsigned char const* from = source.Pixel(sourceX, sourceY + row);
        for (int i = 0; i < width; ++i, out += bytes, from += sourceBytes)
        {
            unsigned char const* in = palette ? &palette[*from].red : from;
            if (skip(in))
                continue;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

void Image::Blit(int x, int y, Image const& source, int sourceX, int sourceY, int width, int height)
{
    if (m_Bpp == 8 && source.m_Bpp != 8)
        throw ImageFormatException();
    if (!ClipRectangle(x, y, source, sourceX, sourceY, width, height))
        return;
    // Indexes are copied without the palette, so the colours match only if both palettes do;
    // CopyPalette brings them over.
    if (m_Bpp == 8)
    {
        // memmove: a picture may be blitted onto itself.
        for (int row = 0; row < height; ++row)
            std::memmove(Pixel(x, y + row), source.Pixel(sourceX, sourceY + row), width);
        return;
    }
    // A picture copied onto itself takes the slower way below, because memcpy must not be given
    // overlapping rows.
    if (m_Bpp == 24 && source.m_Bpp == 24 && &source != this)
    {
        for (int row = 0; row < height; ++row)
            std::memcpy(Pixel(x, y + row), source.Pixel(sourceX, sourceY + row),
                        static_cast<std::size_t>(width) * 3);
        return;
    }
    CopyColours(x, y, source, sourceX, sourceY, width, height,
                [](unsigned char const*) { return false; });
}

// Blit that brings alpha along. Into a 32-bit picture, a 24-bit source gives alpha 255 and an
// 8-bit one the alpha of its palette entries.
void Image::CopyRect(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                     int height)
{
    if (m_Bpp == 8 && source.m_Bpp != 8)
        throw ImageFormatException();
    if (!ClipRectangle(x, y, source, sourceX, sourceY, width, height))
        return;
    // Between two pictures of one depth the two steps copy every byte of each pixel.
    if (m_Bpp == source.m_Bpp && &source != this)
    {
        std::size_t const rowBytes = static_cast<std::size_t>(width) * BytesPerPixel();
        for (int row = 0; row < height; ++row)
            std::memcpy(Pixel(x, y + row), source.Pixel(sourceX, sourceY + row), rowBytes);
        return;
    }
    Blit(x, y, source, sourceX, sourceY, width, height);
    if (m_Bpp == 32)
        CopyAlpha(x, y, source, sourceX, sourceY, width, height);
}

// Mixes the source over this picture, its own alpha scaled by the given one; a 24-bit source
// counts as opaque. An alpha of 0 returns before the depth check, so it does not throw even on an
// 8-bit picture.
void Image::BlitAlpha(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                      int height, unsigned char alpha)
{
    if (alpha == 0)
        return;
    if (m_Bpp == 8)
        throw ImageFormatException();
    if (!ClipRectangle(x, y, source, sourceX, sourceY, width, height))
        return;
    int const bytes = BytesPerPixel();
    int const sourceBpp = source.m_Bpp;
    for (int row = 0; row < height; ++row)
    {
        unsigned char* out = Pixel(x, y + row);
        for (int i = 0; i < width; ++i, out += bytes)
        {
            unsigned char const* pixel = source.Pixel(sourceX + i, sourceY + row);
            unsigned char const* colour = pixel;
            int a = alpha;
            // Adding 127 before dividing by 255 rounds to nearest: 128 with 128 gives 16511 / 255,
            // which is 64.
            if (sourceBpp == 32)
                a = (pixel[3] * alpha + 127) / 255;
            else if (sourceBpp == 8)
            {
                PaletteEntry const& entry = source.m_Palette[*pixel];
                colour = &entry.red;
                a = (entry.alpha * alpha + 127) / 255;
            }
            if (a == 0)
                continue;
            // The mix below would give the same bytes at 255; this only saves the arithmetic.
            if (sourceBpp == 24 && a == 255)
            {
                out[0] = colour[0];
                out[1] = colour[1];
                out[2] = colour[2];
                continue;
            }
            // Moves each colour a / 255 of the way to the source. From 100 towards 200 with a at
            // 64 the sum is 25500 + 6400 + 127, and divided by 255 that is 125. As a is at most
            // 255, the result stays between the two colours.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<unsigned char>(
                    (out[c] * 255 + (colour[c] - out[c]) * a + 127) / 255);
        }
    }
}

// Leaves out the pixels of the key colour. A negative component matches any value: red 255, green
// -1, blue 255 skips each pixel with full red and blue, whatever its green.
void Image::BlitCromaKey(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                         int height, int red, int green, int blue)
{
    // With three wildcards every pixel would be skipped, so there is nothing to do.
    if (red < 0 && green < 0 && blue < 0)
        return;
    if (m_Bpp == 8)
        throw ImageFormatException();
    if (!ClipRectangle(x, y, source, sourceX, sourceY, width, height))
        return;
    CopyColours(x, y, source, sourceX, sourceY, width, height,
                [=](unsigned char const* in)
                {
                    return (red < 0 || red == in[0]) && (green < 0 || green == in[1]) &&
                           (blue < 0 || blue == in[2]);
                });
}

namespace
{
// True when the rectangle is non-empty and lies inside a width x height picture.
bool Inside(int x, int y, int width, int height, int imageWidth, int imageHeight)
{
    // The sums are made in long long so that a position near the int limit can't wrap round and
    // pass.
    return x >= 0 && y >= 0 && width > 0 && height > 0 &&
           static_cast<long long>(x) + width <= imageWidth &&
           static_cast<long long>(y) + height <= imageHeight;
}
} // namespace

bool Image::Halvable() const
{
    // A side of 1 would halve to 0, and BlitScale can't write the mixed colours into palette
    // indexes.
    return m_Bpp != 8 && m_Width >= 2 && m_Height >= 2;
}

void Image::HalveInto(Image& half) const
{
    // The scale follows from the size of half. At exactly half the sides, each colour is the mean
    // of a 2 x 2 block of this picture.
    half.BlitScale(0, 0, half.m_Width, half.m_Height, *this, 0, 0, m_Width, m_Height, true);
}

// Stretches or shrinks the source rectangle to the target one, by nearest pixel or, when smooth,
// by mixing four neighbours. Without smooth the target's alpha stays untouched.
void Image::BlitScale(int x, int y, int width, int height, Image const& source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, bool smooth)
{
    if (m_Bpp == 8)
        throw ImageFormatException();
    if (!Inside(x, y, width, height, m_Width, m_Height) ||
        !Inside(sourceX, sourceY, sourceWidth, sourceHeight, source.m_Width, source.m_Height))
        throw ImageFormatException();
    int const bytes = BytesPerPixel();

    if (!smooth)
    {
        for (int k = 0; k < height; ++k)
        {
            // Picks the source row nearest the middle of the target row. From 4 rows to 2, k = 0
            // gives (2 + 0) / 2 = 1 and k = 1 gives (2 + 4) / 2 = 3, so the result stays below
            // sourceHeight.
            int const sy = static_cast<int>(
                (sourceHeight / 2 + static_cast<long long>(k) * sourceHeight) / height);
            unsigned char* out = Pixel(x, y + k);
            for (int i = 0; i < width; ++i, out += bytes)
            {
                int const sx = static_cast<int>(
                    (sourceWidth / 2 + static_cast<long long>(i) * sourceWidth) / width);
                unsigned char const* in = source.ColourAt(sourceX + sx, sourceY + sy);
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
        }
        return;
    }

    bool const copyAlpha = source.m_Bpp == 32 && m_Bpp == 32;
    for (int k = 0; k < height; ++k)
    {
        // Pixel centres lie at half positions, hence the 0.5 added and taken off. From 2 rows to
        // 4, k = 1 gives 0.75 - 0.5 = 0.25, a quarter of the way from row 0 to row 1. For k = 0
        // the 0.25 is raised to 0.5, so that v is 0 and not negative.
        double const v = std::max(sourceHeight * (k + 0.5) / height, 0.5) - 0.5;
        int const y0 = static_cast<int>(v);
        double const fy = v - y0;
        // At the last row there is no next one, so it is mixed with itself.
        int const y1 = y0 + 1 < sourceHeight ? y0 + 1 : y0;
        unsigned char* out = Pixel(x, y + k);
        for (int i = 0; i < width; ++i, out += bytes)
        {
            double const u = std::max(sourceWidth * (i + 0.5) / width, 0.5) - 0.5;
            int const x0 = static_cast<int>(u);
            double const fx = u - x0;
            int const x1 = x0 + 1 >= sourceWidth ? x0 : x0 + 1;
            unsigned char const* a = source.ColourAt(sourceX + x0, sourceY + y0);
            unsigned char const* b = source.ColourAt(sourceX + x1, sourceY + y0);
            unsigned char const* c = source.ColourAt(sourceX + x0, sourceY + y1);
            unsigned char const* d = source.ColourAt(sourceX + x1, sourceY + y1);
            for (int n = 0; n < 3; ++n)
            {
                // Mixes along x in the upper and lower row, then between the rows by fy; the final
                // 0.5 rounds the cast to nearest.
                double const value =
                    (1 - fy) * (a[n] + fx * (b[n] - a[n])) + fy * (c[n] + fx * (d[n] - c[n])) + 0.5;
                out[n] = static_cast<unsigned char>(value);
            }
            if (copyAlpha)
                out[3] = b[3];
        }
    }
}

void Image::CopyAlpha(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                      int height)
{
    if (m_Bpp != 32)
        throw ImageFormatException();
    if (!ClipRectangle(x, y, source, sourceX, sourceY, width, height))
        return;
    int const sourceBytes = source.BytesPerPixel();
    for (int row = 0; row < height; ++row)
    {
        // Starts at the first pixel's alpha byte, so steps of 4 touch nothing but alpha.
        unsigned char* out = Pixel(x, y + row) + 3;
        unsigned char const* in = source.Pixel(sourceX, sourceY + row);
        if (source.m_Bpp == 32)
            for (int i = 0; i < width; ++i, out += 4, in += 4)
                *out = in[3];
        else if (source.m_Bpp == 24)
            for (int i = 0; i < width; ++i, out += 4)
                *out = 255;
        else
            for (int i = 0; i < width; ++i, out += 4, in += sourceBytes)
                *out = source.m_Palette[*in].alpha;
    }
}

// Only for 32 bits: in an 8-bit picture alpha belongs to palette entries, which pixels outside the
// rectangle may share.
void Image::SetAlpha(unsigned char alpha, int x, int y, int width, int height)
{
    if (m_Bpp != 32)
        throw ImageFormatException();
    if (!ClipToSelf(x, y, width, height))
        return;
    for (int row = 0; row < height; ++row)
    {
        unsigned char* out = Pixel(x, y + row);
        for (int i = 0; i < width; ++i)
            out[i * 4 + 3] = alpha;
    }
}

void Image::FillRect(unsigned char red, unsigned char green, unsigned char blue, int x, int y,
                     int width, int height)
{
    if (!ClipToSelf(x, y, width, height))
        return;
    int const bytes = BytesPerPixel();
    for (int row = 0; row < height; ++row)
    {
        unsigned char* out = Pixel(x, y + row);
        if (m_Bpp == 8)
        {
            // Here red is the palette index to fill with, and green and blue are not used.
            std::memset(out, red, width);
            continue;
        }
        // Without alpha every row of the rectangle is the same bytes: copy the first one.
        if (row > 0 && m_Bpp == 24)
        {
            std::memcpy(out, Pixel(x, y), static_cast<std::size_t>(width) * 3);
            continue;
        }
        for (int i = 0; i < width; ++i, out += bytes)
        {
            out[0] = red;
            out[1] = green;
            out[2] = blue;
        }
    }
}

} // namespace Texture
} // namespace Render
