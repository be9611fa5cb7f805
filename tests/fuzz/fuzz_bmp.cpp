// Any bytes given to the BMP reader end in an image or an ImageLoadException.
#include "graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<char const*>(data), size));
    try
    {
        std::unique_ptr<Render::Texture::Image> image(Render::Texture::Image::LoadBMP(stream));
        // Converting reads every pixel and, for 8 bits, the palette. A header may ask for a
        // picture far larger than the file (the rows missing stay black); those are only
        // checked at their corners, to keep the runs fast.
        std::size_t const pixels = static_cast<std::size_t>(image->m_Width) * image->m_Height;
        if (pixels <= (std::size_t{1} << 20))
        {
            std::unique_ptr<unsigned char[]> rgba(image->ConvertToRGBAFlip(nullptr));
        }
        else
        {
            std::size_t const last = pixels * image->GetBpp() / 8 - 1;
            volatile unsigned char corners = image->m_Data[0] ^ image->m_Data[last];
            (void)corners;
        }
    }
    catch (Render::Texture::Image::ImageLoadException const&)
    {
    }
    return 0;
}
