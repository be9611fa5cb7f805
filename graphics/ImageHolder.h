// Render::ImageHolder: the owning handle through which code outside the
// renderer keeps one image.
//
// The image is made through the renderer (CreateImage) and released through
// it (DeleteImage), never with plain delete, so it lives in the renderer's
// image list like every other image. The renderer keeps an image that a
// texture still uses, so an image handed to a texture outlives its holder.
// Copying a holder makes a deep copy of its image. Every failure to make an
// image (no renderer, bad size) throws image_error and leaves the holder as
// it was.
#pragma once

namespace Render
{
namespace Texture
{
class Image;
}

class ImageHolder
{
public:
    class image_error
    {
    };

    // Holds nothing.
    ImageHolder() : m_image(nullptr) {}
    // Adopts an image the renderer made elsewhere (null allowed).
    explicit ImageHolder(Texture::Image* image) : m_image(image) {}
    // A new blank image.
    ImageHolder(int width, int height, int bpp);
    ImageHolder(ImageHolder const& other);
    ~ImageHolder();

    // Copies the other's image; an empty other leaves this holder unchanged.
    ImageHolder& operator=(ImageHolder const& other);
    // An image of exactly this size and depth: the held one cleared to 0 when
    // it already fits, else a new one.
    ImageHolder& operator()(int width, int height, int bpp);

    // Releases the held image (unless it is `image`) and holds `image`.
    void Reset(Texture::Image* image);
    // Gives the image up without releasing it.
    Texture::Image* Release();

    Texture::Image* get() const { return m_image; }
    Texture::Image* operator->() const { return m_image; }
    Texture::Image& operator*() const { return *m_image; }

    Texture::Image* m_image;
};

} // namespace Render
