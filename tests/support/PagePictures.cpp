/*
 * Loads a whole picture into memory and walks its PNG chunks once, without decompressing a pixel.
 * Each chunk's length is held against the bytes that remain before its CRC or body is read, so the
 * reads stay inside the buffer. The first fault sets the error text and returns with ok still
 * false.
 */
#include "PagePictures.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace page_pictures
{

namespace
{

// Table-driven CRC-32, low bit first: it starts from all ones and is inverted at the end, as PNG
// stores it. The table is built once, on the first call.
std::uint32_t Crc(unsigned char const* p, std::size_t n)
{
    static std::array<std::uint32_t, 256> const table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Be32(unsigned char const* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

} // namespace

PngInfo CheckPng(std::string const& path)
{
    PngInfo info;
    std::ifstream in(std::string(PORCHLARK_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    std::string const bytes = read.str();
    auto const* p = reinterpret_cast<unsigned char const*>(bytes.data());
    static unsigned char const signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, p))
    {
        info.error = bytes.empty() ? "missing or empty" : "no PNG signature";
        return info;
    }
    std::size_t pos = 8;
    bool header = false, data = false, end = false;
    // A chunk takes at least 12 bytes: length, type and CRC, four each. Bytes after IEND are not
    // looked at.
    while (pos + 12 <= bytes.size() && !end)
    {
        std::uint32_t const length = Be32(p + pos);
        // Subtracting from the size cannot wrap, as the loop condition holds, whereas a sum with a
        // huge length could. With 45 bytes and pos 33, only length 0 passes.
        if (length > bytes.size() - pos - 12)
        {
            info.error = "chunk runs past the end";
            return info;
        }
        std::string const type(bytes, pos + 4, 4);
        // The CRC covers type and body but not the length field.
        if (Crc(p + pos + 4, length + 4) != Be32(p + pos + 8 + length))
        {
            info.error = "bad CRC in " + type;
            return info;
        }
        unsigned char const* body = p + pos + 8;
        if (!header && type != "IHDR")
        {
            info.error = "IHDR is not the first chunk";
            return info;
        }
        if (type == "IHDR")
        {
            // The length test comes first so that body[8] and body[12] exist.
            if (length != 13 || body[8] != 8 || body[12] != 0)
            {
                info.error = "not an 8-bit, non-interlaced picture";
                return info;
            }
            unsigned char const colour = body[9];
            if (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6)
            {
                info.error = "unknown colour type";
                return info;
            }
            info.width = Be32(body);
            info.height = Be32(body + 4);
            header = true;
        }
        else if (type == "IDAT")
            data = true;
        else if (type == "IEND")
            end = true;
        // A 13-byte IHDR at 8 puts the next chunk at 33.
        pos += 12 + length;
    }
    if (!data || !end)
    {
        info.error = "no image data or no end chunk";
        return info;
    }
    info.ok = info.width > 0 && info.height > 0;
    if (!info.ok)
        info.error = "empty picture";
    return info;
}

} // namespace page_pictures
