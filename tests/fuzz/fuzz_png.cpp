// Any bytes given to the PNG reader end in an image or an ImageLoadException.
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
        std::unique_ptr<Render::Texture::Image> image(Render::Texture::Image::LoadPNG(stream));
        // Touch every byte so that a wrong size shows up under the sanitizers.
        unsigned sum = 0;
        std::size_t const bytes =
            static_cast<std::size_t>(image->m_Width) * image->m_Height * image->GetBpp() / 8;
        for (std::size_t i = 0; i < bytes; ++i)
            sum += image->m_Data[i];
        return static_cast<int>(sum & 0);
    }
    catch (Render::Texture::Image::ImageLoadException const&)
    {
    }
    return 0;
}
