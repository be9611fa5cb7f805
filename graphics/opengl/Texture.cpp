#include "graphics/opengl/Texture.h"

#include "graphics/Image.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>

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
                                                     bool mipMappingOn, bool compress)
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
    texture->Upload();
    return texture;
}

void OpenGLTexture::Upload()
{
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
    if (m_Compress && GLEW_ARB_texture_compression)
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
}

Image* OpenGLTexture::GetImageFromTexture(bool asIs)
{
    if (asIs || !m_Image || m_Image->GetBpp() == 8)
        return m_Image;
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
