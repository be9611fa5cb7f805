/*
 * Reads single pixels back from the larger picture an image is packed into, and lists the names in
 * the picture cache, so that tests can check what widgets composed and loaded.
 */
#include "widget_pixels_support.h"

#include "graphics/Image.h"
#include "gui/ZBImage.h"

namespace widget_test
{

std::ostream& operator<<(std::ostream& out, Rgba const& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba PixelOf(GUI::ZBImage const& image, int x, int y)
{
    Render::Texture::Image const* const picture = image.textureImage();
    GUI::ZBImage::Rectangle const& slot = image.textureRect();
    // The slot counts the border on both sides: a 10 x 10 image has a 12 x 12 slot and accepts 0
    // to 9.
    if (!picture || picture->GetBpp() != 32 || x < 0 || y < 0 || x >= slot.w - 2 || y >= slot.h - 2)
        return Rgba{-1, -1, -1, -1};
    // Skips the border, then counts whole rows of the shared picture: slot (20, 30) and pixel (5,
    // 5) give row 36, column 26, at 4 bytes a pixel.
    unsigned char const* const p =
        picture->m_Data +
        (static_cast<long>(slot.y + 1 + y) * picture->m_Width + slot.x + 1 + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

std::vector<std::string> CachedPictures()
{
    std::vector<std::string> names;
    for (GUI::ZBImage::ImageCacheEntry const* entry : GUI::ZBImage::mImageCache)
        names.push_back(entry->name);
    return names;
}

} // namespace widget_test
