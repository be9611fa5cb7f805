// Render::Texture::Image: a picture in main memory, the renderer's source for textures and the
// canvas on which the GUI composes its screen pictures and the text renderer its glyphs.
//
// Contract:
// - An image is 8-bit palettised, 24-bit RGB or 32-bit RGBA, at least 1 x 1 pixels. Rows are
//   stored top row first, m_Width pixels each, with no padding; a pixel is 1 byte (palette
//   index), 3 bytes (red, green, blue) or 4 bytes (red, green, blue, alpha).
// - m_Palette (256 entries) exists exactly when the depth is 8.
// - m_Data, m_Palette, m_Width and m_Height are public so that upload and height-map code can
//   read them; writers must keep the sizes consistent with the pixel array. The image owns
//   both arrays and frees them itself (m_Data comes from malloc, m_Palette from new[]).
// - ConvertToRGB and friends return new[] arrays when given none: the caller delete[]s those.
// - Images are never copied by value. Inside the game they are made and deleted through the
//   renderer; LoadTheImage is the renderer-free decoder that the renderer calls.
// - Rectangle operations clip quietly (see Blit); only BlitScale refuses a rectangle that does
//   not fit. Unsuitable depths throw ImageFormatException and leave the image unchanged.
// - The file readers throw ImageLoadException carrying a message and never leave a partly
//   built image behind.
#pragma once

#include <iosfwd>
#include <string>

namespace Render
{
namespace Texture
{

struct PaletteEntry
{
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char alpha;
};

class Image
{
public:
    // A bad size or depth, or an operation given images whose depths do not suit it.
    class ImageFormatException
    {
    };

    // A file that could not be read or decoded; the message says why.
    class ImageLoadException
    {
    public:
        explicit ImageLoadException(std::string message) : m_Message(std::move(message)) {}
        std::string const& GetMessage() const { return m_Message; }

    private:
        std::string m_Message;
    };

    // Width and height above 0, bpp 8, 24 or 32; every pixel and palette byte starts at 0.
    // Sizes whose byte count does not fit an int are refused as well.
    Image(int width, int height, int bpp);
    ~Image();
    Image(Image const&) = delete;
    Image& operator=(Image const&) = delete;

    int GetBpp() const { return m_Bpp; }

    // True for 2, 4, 8 ... 2^30; 1, 0 and negative values are not powers of two here.
    static bool IsPowerOfTwo(int value);
    bool IsImagePowerOfTwo() const;

    // Conversions write m_Width x m_Height pixels into out, or into a new array (new[], owned
    // by the caller) when out is null, and return it. The Flip forms write the bottom row
    // first, as OpenGL wants it. ConvertToRGBA gives 24-bit pixels alpha 0, the flipped form
    // alpha 255.
    unsigned char* ConvertToRGB(unsigned char* out) const;
    unsigned char* ConvertToRGBA(unsigned char* out) const;
    unsigned char* ConvertToRGBFlip(unsigned char* out) const;
    unsigned char* ConvertToRGBAFlip(unsigned char* out) const;

    // Changes this image to 24 or 32 bits; any other target, or the current depth, does nothing.
    void ConvertImageToBpp(int bpp);
    // Grey = 0.30 R + 0.59 G + 0.11 B, rounded; an 8-bit image changes its palette instead.
    void ConvertToGrayscale();

    // 32-bit: every pixel's alpha; 8-bit: every palette entry's alpha; 24-bit throws.
    void SetAlpha(unsigned char alpha);
    // Entries first up to (not including) last; negative first means 0, negative last 256.
    void CopyPalette(Image const& source, int first, int last);

    // Rectangle operations. (x, y) is the position in this image, (sourceX, sourceY) in source.
    // Clipping rule: nothing happens when either position lies outside its image; the size is
    // cut to what fits in both images.
    //
    // Blit copies colour only (never alpha). An 8-bit destination takes palette indices and
    // needs an 8-bit source.
    void Blit(int x, int y, Image const& source, int sourceX, int sourceY, int width, int height);
    // Blit followed, on a 32-bit image, by CopyAlpha, with the same result: between pictures of
    // one depth each row is copied whole.
    void CopyRect(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                  int height);
    // Blends the source over this image by its alpha scaled by alpha; alpha 0 returns at once.
    void BlitAlpha(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                   int height, unsigned char alpha);
    // Copies colour except where every non-negative key component equals the pixel's.
    void BlitCromaKey(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                      int height, int red, int green, int blue);
    // Stretches a source rectangle into a destination rectangle, bilinear when smooth. No
    // clipping: rectangles that are empty or not inside their images throw.
    void BlitScale(int x, int y, int width, int height, Image const& source, int sourceX,
                   int sourceY, int sourceWidth, int sourceHeight, bool smooth);
    // A picture read at half size: 24 or 32 bits and at least 2 x 2 (Halvable), scaled down
    // smoothly into this image of half its width and height and the same depth (HalveInto).
    bool Halvable() const;
    void HalveInto(Image& half) const;
    // The half-size picture of a Halvable image in an image that make(width, height, bpp)
    // gives, so that each owner keeps its images its own way; null when this image is not
    // Halvable or make gives none.
    template <class Make> auto Halved(Make make) const -> decltype(make(0, 0, 0))
    {
        if (!Halvable())
            return nullptr;
        auto half = make(m_Width / 2, m_Height / 2, GetBpp());
        if (half)
            HalveInto(*half);
        return half;
    }
    // Writes only this (32-bit) image's alpha, from the source's alpha (24-bit: 255).
    void CopyAlpha(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                   int height);
    // SetAlpha and FillRect clip the rectangle to this image; FillRect leaves alpha alone and
    // writes red as the palette index into an 8-bit image.
    void SetAlpha(unsigned char alpha, int x, int y, int width, int height);
    void FillRect(unsigned char red, unsigned char green, unsigned char blue, int x, int y,
                  int width, int height);

    // The longest side a picture file may have: 4096 pixels, or the renderer's largest texture
    // where that is smaller (the OpenGL renderer says so when it starts). Both readers refuse
    // a longer side, with PictureTooLarge() as the message, before allocating anything for it.
    static int MaxPictureSide();
    static void LimitPictureSide(int largestTexture);
    static std::string PictureTooLarge();

    // Reads a BMP or PNG file, recognised by its first bytes. The caller owns the result.
    static Image* LoadTheImage(std::string const& path);
    static Image* LoadBMP(std::istream& stream);
    static Image* LoadPNG(std::istream& stream);
    // Reads a BMP info header (the stream at its start) and makes the empty image.
    static Image* LoadHeader(std::istream& stream);
    // Reads a BMP's 256 palette entries (blue, green, red, alpha) into this image.
    void LoadPalette(std::istream& stream);

    unsigned char* m_Data;
    PaletteEntry* m_Palette;
    int m_Width;
    int m_Height;

private:
    int m_Bpp;

    // For the readers: an image of valid sizes that takes over pixels (from malloc) already
    // decoded; the palette, for 8 bits, is zeroed as usual.
    Image(int width, int height, int bpp, unsigned char* pixels);

    int BytesPerPixel() const { return m_Bpp / 8; }
    unsigned char* Pixel(int x, int y) const
    {
        return m_Data + (static_cast<long>(y) * m_Width + x) * BytesPerPixel();
    }
    // Applies the clipping rule; false when nothing is left to do.
    bool ClipRectangle(int x, int y, Image const& source, int sourceX, int sourceY, int& width,
                       int& height) const;
    // Clips a rectangle of this image alone (SetAlpha, FillRect).
    bool ClipToSelf(int x, int y, int& width, int& height) const;
    // The red, green, blue of a source pixel at any depth (8-bit through its palette).
    unsigned char const* ColourAt(int x, int y) const;
    // Copies the colour of a clipped source rectangle onto this 24- or 32-bit image, pixel by
    // pixel, leaving the pixels whose source colour skip(colour) picks.
    template <typename Skip>
    void CopyColours(int x, int y, Image const& source, int sourceX, int sourceY, int width,
                     int height, Skip skip);
    unsigned char* Convert(unsigned char* out, int outBytes, bool flip,
                           unsigned char alpha24) const;
};

} // namespace Texture
} // namespace Render
