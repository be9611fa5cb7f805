/*
 * Moves pixels from OpenGL to disk through one tightly packed RGB buffer. ReadFrame fills it from
 * the back buffer, turning the rows over; Columns and Paste cut and combine such buffers on the
 * CPU, and SavePng hands the rows to libpng as they lie. Failures in saving come back as false
 * with a reason, while MakeFolders, which prepares the target path, gives only false.
 */
#include "tools/review/Snapshot.h"

#include <GL/gl.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace Review
{

Snapshot::Snapshot(int width, int height)
    : m_width(width), m_height(height),
      m_rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0)
{
}

Snapshot Snapshot::ReadFrame(int width, int height)
{
    Snapshot shot(width, height);
    std::vector<unsigned char> rows(shot.m_rgb.size());
    // GL's default alignment of 4 would pad rows whose byte length is no multiple of 4: at width
    // 801, 2403 bytes become 2404, and the read would overrun `rows`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // GL hands the bottom row first.
    std::size_t const stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&shot.m_rgb[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    return shot;
}

Snapshot Snapshot::Columns(int left, int width) const
{
    Snapshot piece(width, m_height);
    // The negative offset shifts the wanted columns to 0 and Paste cuts the rest: with left 250
    // and width 300, source columns 250 to 549 land on 0 to 299. Columns outside the source stay
    // black.
    piece.Paste(*this, -left, 0);
    return piece;
}

void Snapshot::Paste(Snapshot const& piece, int x, int y)
{
    for (int row = 0; row < piece.m_height; ++row)
    {
        int const ty = y + row;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int col = 0; col < piece.m_width; ++col)
        {
            int const tx = x + col;
            if (tx < 0 || tx >= m_width)
                continue;
            std::memcpy(&m_rgb[(static_cast<std::size_t>(ty) * m_width + tx) * 3],
                        &piece.m_rgb[(static_cast<std::size_t>(row) * piece.m_width + col) * 3], 3);
        }
    }
}

bool Snapshot::SavePng(std::string const& path, std::string& error) const
{
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        error = "cannot start the PNG writer for \"" + path + "\"";
        return false;
    }
    // libpng reports errors in the calls below by jumping back here, so this branch must release
    // both the structs and the file.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = "cannot write \"" + path + "\" as PNG";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < m_height; ++y)
        png_write_row(png, &m_rgb[static_cast<std::size_t>(y) * m_width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(file) != 0)
    {
        error = "cannot finish \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool MakeFolders(std::string const& path)
{
    // Searching from 1 skips a leading slash: "/tmp/a" makes "/tmp", then "/tmp/a".
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        std::string const part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also arises for a plain file, so the final path must prove to be a folder.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace Review
