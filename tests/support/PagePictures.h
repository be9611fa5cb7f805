// page_pictures::CheckPng: a picture the pages or the HUD name, checked
// without the game's decoder: the PNG signature, every chunk's CRC, IHDR
// first, an 8-bit non-interlaced picture of a known colour type, image data
// and an end chunk. `path` is relative to the source tree. The failure's
// text names the first fault found ("missing or empty", "bad CRC in IDAT").
#pragma once

#include <cstdint>
#include <string>

namespace page_pictures
{

struct PngInfo
{
    bool ok = false;
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

PngInfo CheckPng(std::string const& path);

} // namespace page_pictures
