// Render::Texture::GraphicTexture: what every renderer's texture offers the
// rest of the game, whatever draws it (the OpenGL renderer's textures and
// the headless renderer's records both derive from it).
//
// A texture keeps a pointer to its source image but does not own it (the
// renderer's image list does), so the image must outlive the texture.
#pragma once

#include <string>

namespace Render
{
namespace Texture
{

class Image;

// Mip levels are built only for squares of 64 to 512 pixels.
inline bool CanMipMap(int width, int height)
{
    return width == height && width >= 64 && width <= 512;
}

class GraphicTexture
{
public:
    virtual ~GraphicTexture() {}
    // asIs true: the source image untouched. False: the image is first
    // refreshed from the texture's pixels (after drawing into the texture).
    virtual Image* GetImageFromTexture(bool asIs) = 0;
    // Uploads the source image again (after its pixels changed, or after the
    // window's context was rebuilt).
    virtual void ReloadTexture() = 0;
    // The source image's size; 0 without one.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual bool UsingMipMapping() const = 0;
    // For a texture whose image nobody else holds (LoadTexture read it from
    // `path`, halved when `halved`): the image's pixels may be let go of once
    // they are on the card. They come back (read back from the card, or read
    // from the file again when the card lost them) before the image is handed
    // out or uploaded again, and stay from then on. Renderers that keep no
    // copy elsewhere keep the pixels.
    virtual void LetGoOfPixels(std::string const& /*path*/, bool /*halved*/) {}
    // The image with its pixels in main memory (see LetGoOfPixels).
    virtual Image* ImageWithPixels() { return GetImageFromTexture(true); }
    // For a texture whose image is made and changed in main memory by one
    // owner that asks for it through ImageToChange before every read or
    // change (the GUI's pages): the pixels may be let go of at the end of
    // every upload from now on, and come back read from the card.
    virtual void LetGoOfPixelsAfterUploads() {}
    // The image with its pixels in main memory, to read or change and then
    // reload; unlike ImageWithPixels, the pixels may go again after the next
    // upload.
    virtual Image* ImageToChange() { return GetImageFromTexture(true); }
    // Brings back the pixels that only the card holds now, before the
    // window's context may be made again (a mode change).
    virtual void HoldPixels() {}
};

} // namespace Texture
} // namespace Render
