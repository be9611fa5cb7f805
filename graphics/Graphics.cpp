/*
 * Holds the pointer to the one renderer and the image operations that need no drawing code.
 * Instance and Destroy throw SetUpFailure while there is no renderer, whereas GraphicsOrNull
 * returns null. Creating or loading an image turns the image's own exception into a null result,
 * which callers have to test for.
 */
#include "graphics/Graphics.h"

#include "graphics/Image.h"

namespace Render
{

Graphics* Graphics::s_graphics = nullptr;

Graphics* Graphics::Instance()
{
    if (!s_graphics)
        throw SetUpFailure();
    return s_graphics;
}

Graphics* GraphicsOrNull()
{
    return Graphics::s_graphics;
}

void Graphics::Destroy()
{
    if (!s_graphics)
        throw SetUpFailure();
    // Cleared only afterwards: what the destructor frees may still ask for
    // the renderer it belongs to.
    delete s_graphics;
    s_graphics = nullptr;
}

Texture::Image* Graphics::CreateImageInternal(int width, int height, int bpp)
{
    try
    {
        return new Texture::Image(width, height, bpp);
    }
    catch (Texture::Image::ImageFormatException const&)
    {
        return nullptr;
    }
}

Texture::Image* Graphics::LoadImageInternal(std::string const& path)
{
    try
    {
        return Texture::Image::LoadTheImage(path);
    }
    catch (Texture::Image::ImageLoadException const&)
    {
        return nullptr;
    }
}

void Graphics::DeleteImageInternal(Texture::Image* image)
{
    delete image;
}

void UnloadTextureAndImage(Graphics& graphics, int textureID)
{
    if (textureID == Graphics::NullResourceID)
        return;
    // Fetched first, because the id no longer leads to the image once the texture is unloaded. The
    // image goes last, since the texture points to it without owning it.
    Texture::Image* const image = graphics.GetImageFromTexture(textureID);
    graphics.UnloadResource(textureID);
    graphics.DeleteImage(image);
}

} // namespace Render
