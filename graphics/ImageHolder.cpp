/*
 * Makes, deep-copies and releases renderer images for a holder that owns at most one. The Graphics
 * object is looked up anew on each call, so once it is gone making an image fails with image_error
 * and releasing does nothing. Assignment and resizing both finish the new image before Reset frees
 * the old one.
 */
#include "graphics/ImageHolder.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <cassert>
#include <cstring>

namespace Render
{

namespace
{

Texture::Image* create_image(int width, int height, int bpp)
{
    Graphics* const graphics = GraphicsOrNull();
    return graphics ? graphics->CreateImage(width, height, bpp) : nullptr;
}

Texture::Image* copy_image(Texture::Image const* image)
{
    if (!image)
        return nullptr;
    Texture::Image* const copy = create_image(image->m_Width, image->m_Height, image->GetBpp());
    if (!copy)
        return nullptr;
    copy->CopyRect(0, 0, *image, 0, 0, image->m_Width, image->m_Height);
    // At 8 bits CopyRect has copied palette indices only; without this step the new palette would
    // stay all zero.
    if (copy->m_Palette)
        copy->CopyPalette(*image, 0, 256);
    return copy;
}

void free_image(Texture::Image* image)
{
    // A renderer that is gone took its images with it.
    if (Graphics* const graphics = GraphicsOrNull())
        graphics->DeleteImage(image);
}

} // namespace

ImageHolder::ImageHolder(int width, int height, int bpp) : m_image(create_image(width, height, bpp))
{
    if (!m_image)
        throw image_error();
}

ImageHolder::ImageHolder(ImageHolder const& other) : m_image(nullptr)
{
    if (other.m_image)
    {
        m_image = copy_image(other.m_image);
        if (!m_image)
            throw image_error();
    }
}

ImageHolder::~ImageHolder()
{
    Reset(nullptr);
}

ImageHolder& ImageHolder::operator=(ImageHolder const& other)
{
    if (this == &other || !other.m_image)
        return *this;
    Texture::Image* const copy = copy_image(other.m_image);
    if (!copy)
        throw image_error();
    Reset(copy);
    return *this;
}

ImageHolder& ImageHolder::operator()(int width, int height, int bpp)
{
    if (m_image && m_image->m_Width == width && m_image->m_Height == height &&
        m_image->GetBpp() == bpp)
    {
        // Rows have no padding, so 640 x 480 at 24 bits clears 640 * 480 * 3 = 921600 bytes; the
        // cast keeps the product out of int.
        std::memset(m_image->m_Data, 0, static_cast<std::size_t>(width) * height * (bpp / 8));
        if (m_image->m_Palette)
        {
            assert(bpp == 8);
            std::memset(m_image->m_Palette, 0, 256 * sizeof(Texture::PaletteEntry));
        }
        return *this;
    }
    Texture::Image* const fresh = create_image(width, height, bpp);
    if (!fresh)
        throw image_error();
    Reset(fresh);
    return *this;
}

void ImageHolder::Reset(Texture::Image* image)
{
    // Freeing the image already held would leave m_image dangling.
    if (image == m_image)
        return;
    if (m_image)
        free_image(m_image);
    m_image = image;
}

Texture::Image* ImageHolder::Release()
{
    Texture::Image* const image = m_image;
    // Clearing the pointer keeps the destructor from freeing an image that the caller now has to
    // release.
    m_image = nullptr;
    return image;
}

} // namespace Render
