#include "graphics/opengl/Texture.h"

#include "graphics/Image.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Render
{
namespace Texture
{

OpenGLTexture::OpenGLTexture(int id, bool alpha)
    : m_ResourceID(id), m_Alpha(alpha), m_Image(nullptr), m_MipMap(false), m_MipMappingOn(false),
      m_Compress(false)
{
    Init(id);
}

OpenGLTexture::~OpenGLTexture()
{
    GLuint const name = static_cast<GLuint>(m_ResourceID);
    glDeleteTextures(1, &name);
}

void OpenGLTexture::Init(int id)
{
    // Binding an unused name creates the texture object under that name; it
    // takes its pixels on the first upload.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
}

OpenGLTexture* OpenGLTexture::CreateTextureFromImage(int id, Image* image, bool mipmap, bool alpha,
                                                     bool mipMappingOn, bool compress,
                                                     bool uploadNow)
{
    if (!image || !image->IsImagePowerOfTwo())
        throw NotAPowerOfTwoException();
    if (!CanMipMap(image->m_Width, image->m_Height))
        mipmap = false;
    OpenGLTexture* const texture = new OpenGLTexture(id, alpha);
    texture->m_Image = image;
    texture->m_MipMap = mipmap;
    texture->m_Compress = compress;
    texture->m_MipMappingOn = mipMappingOn;
    if (uploadNow)
        texture->Upload();
    else
        texture->m_Stale = true;
    return texture;
}

void OpenGLTexture::Upload()
{
    if (m_LetGo)
        BringBackPixels();
    m_Stale = false;
    ++m_Uploads;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_ResourceID));
    // Written whole by the conversion: no zero fill first.
    std::unique_ptr<unsigned char[]> const pixels(
        new unsigned char[static_cast<std::size_t>(m_Image->m_Width) * m_Image->m_Height *
                          (m_Alpha ? 4 : 3)]);
    if (m_Alpha)
        m_Image->ConvertToRGBAFlip(pixels.get());
    else
        m_Image->ConvertToRGBFlip(pixels.get());

    GLint internalFormat = m_Alpha ? 4 : 3;
    if (SentCompressed())
        internalFormat = m_Alpha ? GL_COMPRESSED_RGBA_ARB : GL_COMPRESSED_RGB_ARB;
    GLenum const format = m_Alpha ? GL_RGBA : GL_RGB;

    // RGB rows of narrow images are not 4-byte multiples.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (m_MipMap && m_MipMappingOn)
    {
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, m_Image->m_Width, m_Image->m_Height,
                          format, GL_UNSIGNED_BYTE, pixels.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    else
    {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, m_Image->m_Width, m_Image->m_Height, 0,
                     format, GL_UNSIGNED_BYTE, pixels.get());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    JudgeOneColourAreas(pixels.get(), m_Alpha ? 4 : 3);
    NoteClearTexels();
    DropPixels();
}

void OpenGLTexture::LetGoOfPixels(std::string const& path, bool halved)
{
    if (!ComesBackAsSent())
        return;
    m_SourcePath = path;
    m_SourceHalved = halved;
    m_MayLetGo = true;
    if (!m_Stale)
        DropPixels();
}

Image* OpenGLTexture::ImageWithPixels()
{
    // Whoever holds the image from now on may read or change it.
    m_MayLetGo = false;
    if (m_LetGo)
        BringBackPixels();
    return m_Image;
}

void OpenGLTexture::LetGoOfPixelsAfterUploads()
{
    if (!ComesBackAsSent() || (m_MipMap && m_MipMappingOn))
        return;
    m_SourcePath.clear();
    m_SourceHalved = false;
    m_MayLetGo = true;
}

bool OpenGLTexture::LetGoOfPixelsDrawnOnTheCard()
{
    if (!m_Image || !m_MayLetGo || !m_SourcePath.empty())
        return false;
    // What the image held, sent or not, is drawn over on the card.
    m_Stale = false;
    // Without the pixels no one can tell which texels are clear.
    ForgetClearTexels();
    DropPixels();
    return m_LetGo;
}

Image* OpenGLTexture::ImageToChange()
{
    if (m_LetGo)
        BringBackPixels();
    return m_Image;
}

void OpenGLTexture::HoldPixels()
{
    // Those read from a file come back from it.
    if (m_LetGo && m_SourcePath.empty())
        BringBackPixels();
}

bool OpenGLTexture::EightBitsAChannel() const
{
    // A driver may keep a texture of an unsized format in fewer bits.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_ResourceID));
    GLenum const alphaSize = m_Alpha ? GL_TEXTURE_ALPHA_SIZE : GL_TEXTURE_RED_SIZE;
    for (GLenum const channel : {GLenum{GL_TEXTURE_RED_SIZE}, GLenum{GL_TEXTURE_GREEN_SIZE},
                                 GLenum{GL_TEXTURE_BLUE_SIZE}, alphaSize})
    {
        GLint bits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channel, &bits);
        if (bits != 8)
            return false;
    }
    return true;
}

void OpenGLTexture::DropPixels()
{
    // Checked on the uploaded level: a texture made to be drawn later has none before.
    if (!m_MayLetGo || m_LetGo || !m_Image || !m_Image->m_Data || !EightBitsAChannel())
        return;
    std::free(m_Image->m_Data);
    m_Image->m_Data = nullptr;
    m_LetGo = true;
}

void OpenGLTexture::BringBackPixels()
{
    std::size_t const bytes =
        static_cast<std::size_t>(m_Image->m_Width) * m_Image->m_Height * (m_Image->GetBpp() / 8);
    // Image owns m_Data as malloc'ed memory; calloc leaves it blank should
    // neither the card nor the file give the pixels back.
    unsigned char* const data = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!data)
        throw std::bad_alloc();
    if (!ReadBackInto(data) && !ReadFileInto(data))
        std::fprintf(stderr, "the picture %s could not be read again; it shows blank\n",
                     m_SourcePath.c_str());
    m_Image->m_Data = data;
    m_LetGo = false;
}

bool OpenGLTexture::ReadBackInto(unsigned char* data)
{
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_ResourceID));
    // A context made again since the upload holds nothing under this name.
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width != m_Image->m_Width || height != m_Image->m_Height)
        return false;
    std::size_t const row = static_cast<std::size_t>(width) * (m_Image->GetBpp() / 8);
    std::vector<unsigned char> pixels(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, m_Alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // OpenGL's first row is the image's last.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + static_cast<std::size_t>(height - 1 - y) * row,
                    pixels.data() + static_cast<std::size_t>(y) * row, row);
    return true;
}

bool OpenGLTexture::ReadFileInto(unsigned char* data)
{
    if (m_SourcePath.empty())
        return false;
    std::unique_ptr<Image> read;
    try
    {
        read.reset(Image::LoadTheImage(m_SourcePath));
        if (read && m_SourceHalved)
            if (std::unique_ptr<Image> half =
                    read->Halved([](int width, int height, int bpp)
                                 { return std::make_unique<Image>(width, height, bpp); }))
                read = std::move(half);
    }
    catch (Image::ImageLoadException const&)
    {
        return false;
    }
    catch (Image::ImageFormatException const&)
    {
        return false;
    }
    // The file may have changed since: only the same size and depth will do.
    if (!read || read->m_Width != m_Image->m_Width || read->m_Height != m_Image->m_Height ||
        read->GetBpp() != m_Image->GetBpp())
        return false;
    std::memcpy(data, read->m_Data,
                static_cast<std::size_t>(read->m_Width) * read->m_Height * (read->GetBpp() / 8));
    return true;
}

bool OpenGLTexture::SentCompressed() const
{
    return m_Compress && GLEW_ARB_texture_compression;
}

bool OpenGLTexture::ComesBackAsSent() const
{
    return m_Image && !SentCompressed() && m_Image->GetBpp() == (m_Alpha ? 32 : 24);
}

void OpenGLTexture::ForgetClearTexels()
{
    m_Shown.clear();
    m_ShownWords = 0;
    m_ShownWidth = 0;
    m_ShownHeight = 0;
    m_OutlineKnown = false;
}

void OpenGLTexture::NoteClearTexels()
{
    ForgetClearTexels();
    if (!m_Image || !m_Alpha || m_Image->GetBpp() != 32 || (m_MipMap && m_MipMappingOn) ||
        SentCompressed())
        return;
    int const width = m_Image->m_Width;
    int const height = m_Image->m_Height;
    m_ShownWords = (width + 63) / 64;
    m_ShownWidth = width;
    m_ShownHeight = height;
    m_Shown.resize(static_cast<std::size_t>(m_ShownWords) * height);
    unsigned char const* alpha = m_Image->m_Data + 3;
    std::uint64_t* word = m_Shown.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 64, ++word)
        {
            int const count = std::min(64, width - x);
            std::uint64_t bits = 0;
            for (int b = 0; b < count; ++b, alpha += 4)
                bits |= static_cast<std::uint64_t>(*alpha != 0) << b;
            *word = bits;
        }
}

Particle::ParticleOutline const& OpenGLTexture::OutlineForParticles()
{
    if (m_OutlineKnown)
        return m_Outline;
    m_OutlineKnown = true;
    m_Outline = Particle::ParticleOutline();
    if (m_Shown.empty())
        return m_Outline;
    std::vector<Particle::ParticleOutline::ShownRow> rows(static_cast<std::size_t>(m_ShownHeight));
    for (int v = 0; v < m_ShownHeight; ++v)
    {
        // Texture row v (from the bottom) is image row height - 1 - v.
        std::uint64_t const* const row =
            m_Shown.data() + static_cast<std::size_t>(m_ShownHeight - 1 - v) * m_ShownWords;
        Particle::ParticleOutline::ShownRow shown{0, -1};
        for (int w = 0; w < m_ShownWords; ++w)
            if (row[w])
            {
                shown.first = w * 64 + __builtin_ctzll(row[w]);
                break;
            }
        for (int w = m_ShownWords; w-- > 0;)
            if (row[w])
            {
                shown.last = w * 64 + 63 - __builtin_clzll(row[w]);
                break;
            }
        rows[static_cast<std::size_t>(v)] = shown;
    }
    m_Outline = Particle::ParticleOutline::Of(m_ShownWidth, m_ShownHeight, rows);
    return m_Outline;
}

namespace
{
// The texel columns (or rows) that linear filtering may take for coordinates from `low` to
// `high` on a side of `size` texels, widened by one texel each way; may run past either end,
// where the texture repeats.
void Footprint(double low, double high, int size, long long& first, long long& last)
{
    first = static_cast<long long>(std::floor(low * size - 0.5)) - 1;
    last = static_cast<long long>(std::floor(high * size - 0.5)) + 2;
}
} // namespace

bool OpenGLTexture::ClearOver(double s0, double t0, double s1, double t1) const
{
    if (m_Shown.empty())
        return false;
    double const limit = 1e6;
    for (double const c : {s0, t0, s1, t1})
        if (!(std::fabs(c) < limit))
            return false;
    int const width = m_ShownWidth;
    int const height = m_ShownHeight;
    long long firstX = 0, lastX = 0, firstV = 0, lastV = 0;
    Footprint(std::min(s0, s1), std::max(s0, s1), width, firstX, lastX);
    Footprint(std::min(t0, t1), std::max(t0, t1), height, firstV, lastV);
    if (lastX - firstX + 1 >= width)
    {
        firstX = 0;
        lastX = width - 1;
    }
    if (lastV - firstV + 1 >= height)
    {
        firstV = 0;
        lastV = height - 1;
    }
    auto const wrap = [](long long i, int size)
    { return static_cast<int>(((i % size) + size) % size); };
    for (long long v = firstV; v <= lastV; ++v)
    {
        // Texture row v (from the bottom) is image row height - 1 - v.
        int const y = height - 1 - wrap(v, height);
        std::uint64_t const* const row =
            m_Shown.data() + static_cast<std::size_t>(y) * m_ShownWords;
        for (long long i = firstX; i <= lastX;)
        {
            int const x = wrap(i, width);
            // The texels from x to the end of its word, of the row or of the footprint.
            long long const run = std::min<long long>({64 - (x & 63), width - x, lastX - i + 1});
            std::uint64_t const mask =
                (run == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << run) - 1)) << (x & 63);
            if (row[x >> 6] & mask)
                return false;
            i += run;
        }
    }
    return true;
}

bool OpenGLTexture::OneColourKey(double s0, double t0, double s1, double t1,
                                 std::uint64_t& key) const
{
    if (!m_Image)
        return false;
    int const width = m_Image->m_Width;
    int const height = m_Image->m_Height;
    double const limit = 65535.0;
    if (width > limit || height > limit)
        return false;
    // A pixel centre inside the sprite takes coordinates inside its rectangle up to the
    // rounding of the rasteriser, which a quarter of a texel covers many times over; linear
    // filtering then takes the texels either side of the coordinate less half a texel.
    double const slack = 0.25;
    double const sides[4] = {
        std::min(s0, s1) * width - 0.5 - slack, std::max(s0, s1) * width - 0.5 + slack,
        std::min(t0, t1) * height - 0.5 - slack, std::max(t0, t1) * height - 0.5 + slack};
    // Below 0 the filtering reaches round the texture's repeat.
    for (double const side : sides)
        if (!(side >= 0.0 && side < limit))
            return false;
    std::uint64_t const firstX = static_cast<std::uint64_t>(std::floor(sides[0]));
    std::uint64_t const lastX = static_cast<std::uint64_t>(std::floor(sides[1])) + 1;
    std::uint64_t const firstV = static_cast<std::uint64_t>(std::floor(sides[2]));
    std::uint64_t const lastV = static_cast<std::uint64_t>(std::floor(sides[3])) + 1;
    if (lastX >= static_cast<std::uint64_t>(width) || lastV >= static_cast<std::uint64_t>(height))
        return false;
    key = firstX | lastX << 16 | firstV << 32 | lastV << 48;
    return true;
}

void OpenGLTexture::WatchOneColour(double s0, double t0, double s1, double t1)
{
    std::uint64_t key = 0;
    if (OneColourKey(s0, t0, s1, t1, key))
        m_OneColourAreas.emplace(key, NotOneColour);
}

void OpenGLTexture::ForgetOneColourAreas()
{
    m_OneColourAreas.clear();
}

bool OpenGLTexture::OneColourOver(double s0, double t0, double s1, double t1,
                                  std::uint32_t& rgba) const
{
    if (m_OneColourAreas.empty())
        return false;
    std::uint64_t key = 0;
    if (!OneColourKey(s0, t0, s1, t1, key))
        return false;
    auto const found = m_OneColourAreas.find(key);
    if (found == m_OneColourAreas.end() || found->second == NotOneColour)
        return false;
    rgba = static_cast<std::uint32_t>(found->second);
    return true;
}

void OpenGLTexture::JudgeOneColourAreas(unsigned char const* pixels, int bytes)
{
    bool const judged = pixels && m_Image && !(m_MipMap && m_MipMappingOn) && !SentCompressed();
    std::size_t const row = judged ? static_cast<std::size_t>(m_Image->m_Width) * bytes : 0;
    for (auto& area : m_OneColourAreas)
    {
        area.second = NotOneColour;
        if (!judged)
            continue;
        std::uint64_t const key = area.first;
        std::size_t const firstX = key & 0xffff;
        std::size_t const lastX = key >> 16 & 0xffff;
        std::size_t const firstV = key >> 32 & 0xffff;
        std::size_t const lastV = key >> 48 & 0xffff;
        unsigned char const* const colour = pixels + firstV * row + firstX * bytes;
        std::size_t const run = (lastX - firstX + 1) * bytes;
        bool same = true;
        for (std::size_t v = firstV; same && v <= lastV; ++v)
        {
            unsigned char const* texel = pixels + v * row + firstX * bytes;
            for (unsigned char const* const end = texel + run; same && texel < end; texel += bytes)
                same = std::memcmp(texel, colour, static_cast<std::size_t>(bytes)) == 0;
        }
        if (same)
            area.second = std::uint64_t{colour[0]} | std::uint64_t{colour[1]} << 8 |
                          std::uint64_t{colour[2]} << 16 |
                          std::uint64_t{bytes == 4 ? colour[3] : 255u} << 24;
    }
}

Image* OpenGLTexture::GetImageFromTexture(bool asIs)
{
    if (asIs || !m_Image || m_Image->GetBpp() == 8)
        return m_Image;
    ImageWithPixels();
    UploadIfStale();

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_ResourceID));
    // The read-back buffer is sized from what the texture really holds, and
    // only the part both share is copied.
    GLint texWidth = 0, texHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texHeight);
    if (texWidth <= 0 || texHeight <= 0)
        return m_Image;
    int const readBytes = m_Alpha ? 4 : 3;
    // Written whole by OpenGL: no zero fill first.
    std::unique_ptr<unsigned char[]> const pixels(
        new unsigned char[static_cast<std::size_t>(texWidth) * texHeight * readBytes]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, m_Alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.get());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    int const imageBytes = m_Image->GetBpp() / 8;
    int const width = std::min<int>(texWidth, m_Image->m_Width);
    int const height = std::min<int>(texHeight, m_Image->m_Height);
    // OpenGL's first row is the image's last.
    for (int row = 0; row < height; ++row)
    {
        unsigned char const* from =
            pixels.get() + static_cast<std::size_t>(row) * texWidth * readBytes;
        unsigned char* to =
            m_Image->m_Data +
            (static_cast<std::size_t>(m_Image->m_Height) - 1 - row) * m_Image->m_Width * imageBytes;
        for (int x = 0; x < width; ++x, from += readBytes, to += imageBytes)
        {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            if (imageBytes == 4 && readBytes == 4)
                to[3] = from[3];
        }
    }
    // What was drawn into the texture is what it now shows.
    if (texWidth == m_Image->m_Width && texHeight == m_Image->m_Height)
        JudgeOneColourAreas(pixels.get(), readBytes);
    else
        JudgeOneColourAreas(nullptr, readBytes);
    NoteClearTexels();
    return m_Image;
}

void OpenGLTexture::ReloadTexture()
{
    if (m_Image)
        m_Stale = true;
}

void OpenGLTexture::UploadIfStale()
{
    if (m_Stale && m_Image)
        Upload();
}

int OpenGLTexture::GetWidth() const
{
    return m_Image ? m_Image->m_Width : 0;
}

int OpenGLTexture::GetHeight() const
{
    return m_Image ? m_Image->m_Height : 0;
}

void OpenGLTexture::SetMipMappingState(bool on)
{
    if (!m_MipMap || on == m_MipMappingOn)
        return;
    m_MipMappingOn = on;
    // The pixels come back from the card before it forgets them.
    if (m_LetGo)
        BringBackPixels();
    if (!on)
    {
        GLuint const name = static_cast<GLuint>(m_ResourceID);
        glDeleteTextures(1, &name);
        Init(m_ResourceID);
    }
    if (m_Image)
        Upload();
}

} // namespace Texture
} // namespace Render
