// The BMP reader of Image: uncompressed 8-, 24- and 32-bit files with a 40- or 108-byte info
// header and bottom-up rows. All numbers are little-endian and assembled byte by byte, so the
// reader works the same on any host.
#include "graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

namespace Render
{
namespace Texture
{

namespace
{

// Byte 0 is the lowest: 36 00 00 00 in hex gives 54. Each byte is widened before its shift,
// because a plain int would overflow when a top byte of 0x80 or more moves up 24 bits.
std::uint32_t Little32(unsigned char const* bytes)
{
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
           (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

unsigned Little16(unsigned char const* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

// The largest side accepted, which keeps a tiny header from asking for gigabytes.
constexpr int MaxSide = 16384;

} // namespace

// Takes the file header, then LoadHeader for the info header and the new image, LoadPalette for
// 8-bit files, and last the rows. The caller owns the result; a failure throws ImageLoadException.
Image* Image::LoadBMP(std::istream& stream)
{
    if (stream.bad())
        throw ImageLoadException("The stream is bad at the start of loading");
    // pixelOffset counts from the start of the BMP, which need not be the start of the stream. A
    // stream that cannot tell its position counts as starting at 0.
    std::streamoff start = stream.tellg();
    if (start < 0)
        start = 0;
    // Zeroed, so that an empty or very short stream fails the signature test instead of reading
    // indeterminate bytes.
    unsigned char header[14] = {};
    stream.read(reinterpret_cast<char*>(header), 14);
    if (stream.bad())
        throw ImageLoadException("There was a problem reading the file header");
    if (header[0] != 'B' || header[1] != 'M')
        throw ImageLoadException("Unknown file format");
    std::uint32_t const pixelOffset = Little32(header + 10);

    // Held here so that a throw in the palette or the rows frees the image.
    std::unique_ptr<Image> image(LoadHeader(stream));
    if (image->m_Bpp == 8)
        image->LoadPalette(stream);

    // The read position can't be relied on here: LoadPalette takes 1024 bytes even when the file's
    // palette is shorter, and so may already have run into the pixels.
    stream.seekg(start + static_cast<std::streamoff>(pixelOffset), std::ios_base::beg);
    int const bytes = image->BytesPerPixel();
    std::size_t const rowBytes = static_cast<std::size_t>(image->m_Width) * bytes;
    // Rows in the file are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and
    // (15 + 3) with the low two bits cleared gives 16.
    std::size_t const paddedRow = (rowBytes + 3) & ~std::size_t{3};
    std::vector<unsigned char> row(paddedRow);
    int const height = image->m_Height;
    for (int i = 0; i < height; ++i)
    {
        // Rows past the end of a cut-short file carry no data: they stay black.
        if (!stream)
            break;
        stream.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(paddedRow));
        std::size_t const got = static_cast<std::size_t>(stream.gcount());
        if (stream.bad() && !(i == height - 1 && stream.eof()))
            throw ImageLoadException("Reading the pixels failed");
        if (got == 0)
            break;
        // After a short read the buffer still holds the end of the previous row, which would
        // otherwise show up in this one.
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), 0);
        // The file's first row is the bottom one: with height 3, i = 0 lands in row 2 of m_Data.
        // Rows there stand rowBytes apart, without the padding.
        unsigned char* out = image->m_Data + (height - 1 - i) * rowBytes;
        unsigned char const* in = row.data();
        if (bytes == 1)
        {
            std::copy(in, in + rowBytes, out);
            continue;
        }
        for (int x = 0; x < image->m_Width; ++x, in += bytes, out += bytes)
        {
            // The file stores blue, green, red; the image holds red first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (bytes == 4)
                out[3] = in[3];
        }
    }
    return image.release();
}

Image* Image::LoadHeader(std::istream& stream)
{
    if (stream.bad())
        throw ImageLoadException("The stream is bad when loading the header");
    std::streamoff const position = stream.tellg();
    // The fields used all lie in the first 20 bytes, which both header sizes share, so 40 bytes
    // are enough.
    unsigned char info[40] = {};
    stream.read(reinterpret_cast<char*>(info), 40);
    if (stream.bad())
        throw ImageLoadException("There was a problem reading the info header");
    std::uint32_t const size = Little32(info);
    if (size != 40 && size != 108)
        throw ImageLoadException("This version of BMP is not supported");
    // Steps over the remaining 68 bytes of a 108-byte header, so that LoadPalette starts at the
    // palette.
    if (position >= 0)
        stream.seekg(position + static_cast<std::streamoff>(size), std::ios_base::beg);
    if (stream.bad())
        throw ImageLoadException("There was a problem getting past the header");

    std::int32_t const width = static_cast<std::int32_t>(Little32(info + 4));
    std::int32_t const height = static_cast<std::int32_t>(Little32(info + 8));
    unsigned const planes = Little16(info + 12);
    unsigned const bpp = Little16(info + 14);
    std::uint32_t const compression = Little32(info + 16);
    if (planes != 1 || compression != 0)
        throw ImageLoadException("This format for BMP is not supported");
    if (bpp != 8 && bpp != 24 && bpp != 32)
        throw ImageLoadException("This bit depth for BMP is not supported");
    // Checked before the image is made, so that no oversized buffer is asked for. A negative
    // height passes here and gets its own message below.
    if (width <= 0 || height == 0 || width > MaxSide || height > MaxSide)
        throw ImageLoadException("The dementions of the image are not valid");
    if (width > MaxPictureSide() || height > MaxPictureSide())
        throw ImageLoadException(PictureTooLarge());
    if (height < 0)
        throw ImageLoadException("Negitive heights are not supported");
    try
    {
        return new Image(width, height, static_cast<int>(bpp));
    }
    catch (ImageFormatException const&)
    {
        throw ImageLoadException("There was a problem creating the image");
    }
}

// Needs the stream just past the info header. Entry i comes from bytes 4i to 4i + 3, stored blue
// first; entries past the end of a short file are zero.
void Image::LoadPalette(std::istream& stream)
{
    if (stream.bad())
        throw ImageLoadException("The stream is bad when loading the palette");
    unsigned char bytes[1024] = {};
    stream.read(reinterpret_cast<char*>(bytes), 1024);
    if (stream.bad())
        throw ImageLoadException("There was a problem reading the palette");
    if (m_Palette == nullptr)
        m_Palette = new PaletteEntry[256]();
    for (int i = 0; i < 256; ++i)
        m_Palette[i] =
            PaletteEntry{bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i], bytes[4 * i + 3]};
}

} // namespace Texture
} // namespace Render
