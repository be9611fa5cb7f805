// Image::LoadTheImage recognises a picture file by its first bytes; Image::LoadPNG turns the
// PNG loader's rows into an image.
#include "graphics/Image.h"
#include "graphics/PNGLoader.h"
#include "platform/RegularFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Render
{
namespace Texture
{

namespace
{

// Grey with alpha pairs to red, green, blue, alpha: each grey three times.
void GreyAlphaToRgba(unsigned char const* in, unsigned char* out, int pixels)
{
    int x = 0;
#if defined(__SSE2__)
    // Eight pixels a step: each pair doubled into a 32-bit lane (g a g a), the second byte
    // then given the grey.
    __m128i const keep = _mm_set1_epi32(static_cast<int>(0xFFFF00FFu));
    __m128i const grey = _mm_set1_epi32(0xFF);
    auto expand = [&](__m128i lanes) {
        return _mm_or_si128(_mm_and_si128(lanes, keep),
                            _mm_slli_epi32(_mm_and_si128(lanes, grey), 8));
    };
    for (; x + 8 <= pixels; x += 8)
    {
        __m128i const pairs = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + 2 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                         expand(_mm_unpacklo_epi16(pairs, pairs)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 16),
                         expand(_mm_unpackhi_epi16(pairs, pairs)));
    }
#endif
    for (; x < pixels; ++x)
    {
        out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = in[2 * x];
        out[4 * x + 3] = in[2 * x + 1];
    }
}

} // namespace

Image* Image::LoadTheImage(std::string const& path)
{
    std::ifstream file;
    if (!Platform::OpenRegularFile(path, file))
        throw ImageLoadException("The file could not be opened");
    if (file.bad())
        throw ImageLoadException("The istream is bad at the start");
    unsigned char magic[4] = {};
    file.read(reinterpret_cast<char*>(magic), 4);
    // A file shorter than the magic leaves the stream failed; start again from its beginning
    // so that the reader reports what is wrong with the file.
    file.clear();
    file.seekg(0, std::ios_base::beg);

    static unsigned char const jpeg[4] = {0xFF, 0xD8, 0xFF, 0xE0};
    static unsigned char const png[4] = {0x89, 'P', 'N', 'G'};
    Image* image = nullptr;
    if (magic[0] == 'B' && magic[1] == 'M')
        image = LoadBMP(file);
    else if (std::memcmp(magic, jpeg, 4) == 0)
        throw ImageLoadException("JPEG image type is no longer implemented");
    else if (std::memcmp(magic, png, 4) == 0)
        image = LoadPNG(file);
    else
        throw ImageLoadException("This type of file is not supported");
    return image;
}

Image* Image::LoadPNG(std::istream& stream)
{
    if (!stream.good())
        throw ImageLoadException("The stream is bad at the start");
    std::unique_ptr<Image> image;
    try
    {
        PNG::PNGLoader loader(stream, 1024);
        PNG::PNGImageInfo const& info = *loader.StartDecompression();
        loader.DecompressImage();

        bool const greyAlpha = info.m_IsGrayscale && info.m_HasAlpha;
        int bpp = 24;
        if (info.m_HasPalette || (info.m_IsGrayscale && !info.m_HasAlpha))
            bpp = 8;
        else if (info.m_HasAlpha)
            bpp = 32;
        if (greyAlpha)
            image.reset(new Image(info.m_Width, info.m_Height, bpp));
        else
        {
            // The decoded rows are laid out exactly as the image's pixels: take them over.
            std::unique_ptr<unsigned char, void (*)(void*)> rows(loader.TakeScanLines(),
                                                                 &std::free);
            image.reset(new Image(info.m_Width, info.m_Height, bpp, rows.get()));
            rows.release();
        }
        if (info.m_IsGrayscale && !info.m_HasAlpha)
        {
            for (int i = 0; i < 256; ++i)
            {
                unsigned char const v = static_cast<unsigned char>(i);
                image->m_Palette[i] = PaletteEntry{v, v, v, 255};
            }
        }
        if (info.m_HasPalette && info.m_PaletteEntries > 0)
        {
            PNG::PNGPaletteEntry const* const palette = loader.GetPalette();
            for (int i = 0; i < info.m_PaletteEntries; ++i)
                image->m_Palette[i] =
                    PaletteEntry{palette[i].red, palette[i].green, palette[i].blue, 255};
        }
        if (!greyAlpha)
            return image.release();
        for (int row = 0; row < info.m_Height; ++row)
            GreyAlphaToRgba(loader.GetScanLine(row),
                            image->m_Data + row * static_cast<std::size_t>(info.m_Width) * 4,
                            info.m_Width);
    }
    catch (PNG::PNGLoader::PNGLoadException const& error)
    {
        throw ImageLoadException(error.GetMessage());
    }
    catch (ImageFormatException const&)
    {
        throw ImageLoadException("There was a problem creating the image");
    }
    return image.release();
}

} // namespace Texture
} // namespace Render
