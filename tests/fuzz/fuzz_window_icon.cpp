// Any icon-sized file named as the window icon and read by the game's own
// picture reader, as a path the way the window is handed it: the file
// becomes an image or an ImageLoadException, and an image converts to the
// top-down RGBA pixels an icon is made of, every pixel read once.
#include "InputFile.h"
#include "graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// An icon is a few kilobytes (the shipped one is 32 x 32 at 24 bits);
// larger files are the picture readers' own targets.
constexpr std::size_t kLargestIcon = 64 * 1024;
// The most pixels converted in full: far more than any icon.
constexpr std::size_t kLargestConverted = 256 * 256;

FuzzSupport::InputFile const& Icon()
{
    static FuzzSupport::InputFile const file("porchlark-fuzz-window-icon", ".bmp");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size > kLargestIcon)
        return 0;
    Icon().Write(data, size);
    try
    {
        std::unique_ptr<Render::Texture::Image> icon(
            Render::Texture::Image::LoadTheImage(Icon().path()));
        if (!icon || icon->m_Width <= 0 || icon->m_Height <= 0 ||
            icon->m_Width > Render::Texture::Image::MaxPictureSide() ||
            icon->m_Height > Render::Texture::Image::MaxPictureSide())
            std::abort();
        std::size_t const pixels = static_cast<std::size_t>(icon->m_Width) * icon->m_Height;
        if (pixels > kLargestConverted)
        {
            // A header may ask for far more rows than the file holds (they stay
            // black); such pictures are only checked at their corners, to keep
            // the runs fast.
            std::size_t const last = pixels * icon->GetBpp() / 8 - 1;
            volatile unsigned char corners = icon->m_Data[0] ^ icon->m_Data[last];
            (void)corners;
            return 0;
        }
        std::unique_ptr<unsigned char[]> rgba(icon->ConvertToRGBAFlip(nullptr));
        unsigned sum = 0;
        for (std::size_t i = 0; i < pixels * 4; ++i)
            sum += rgba[i];
        return static_cast<int>(sum & 0);
    }
    catch (Render::Texture::Image::ImageLoadException const&)
    {
    }
    return 0;
}
