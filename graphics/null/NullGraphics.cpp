#include "graphics/null/NullGraphics.h"

#include <string>

namespace Render
{

NullTexture::NullTexture(int id, Texture::Image* image, bool mipmap, bool alpha, bool compress)
    : m_ResourceID(id), m_Image(image),
      m_MipMap(mipmap && Texture::CanMipMap(image->m_Width, image->m_Height)), m_Alpha(alpha),
      m_Compress(compress), m_Reloads(0)
{
}

int NullTexture::GetWidth() const
{
    return m_Image ? m_Image->m_Width : 0;
}

int NullTexture::GetHeight() const
{
    return m_Image ? m_Image->m_Height : 0;
}

NullParticleGenerator::NullParticleGenerator(int textureID, bool screen, int maxParticles)
    : ParticleGenerator(textureID, screen, maxParticles), m_Explosions(0), m_Sprays(0),
      m_Fireballs(0), m_Fireworks(0)
{
}

void NullParticleGenerator::SetMaxParticels(int max)
{
    if (max >= 0)
        m_MaxParticles = max;
}

NullGraphics::NullGraphics() : m_Width(0), m_Height(0) {}

NullGraphics* NullGraphics::Create(int width, int height)
{
    if (s_graphics)
        throw SetUpFailure();
    NullGraphics* const graphics = new NullGraphics();
    try
    {
        graphics->SetSize(width, height);
    }
    catch (...)
    {
        delete graphics;
        throw;
    }
    graphics->m_Calls.clear();
    s_graphics = graphics;
    return graphics;
}

NullTexture* NullGraphics::MakeTexture(int id, Texture::Image* image, bool mipmap, bool alpha,
                                       bool compress)
{
    return new NullTexture(id, image, mipmap, alpha, compress);
}

int NullGraphics::LoadMesh(std::istream&, bool isStatic)
{
    Record(isStatic ? "LoadMesh static" : "LoadMesh dynamic");
    return NullResourceID;
}

int NullGraphics::LoadAnimMesh(std::istream&)
{
    Record("LoadAnimMesh");
    return NullResourceID;
}

WorldObject* NullGraphics::CreateWorldObject(std::istream&)
{
    Record("CreateWorldObject");
    return nullptr;
}

FontFamily* NullGraphics::LoadFontFamily(std::string const& path)
{
    Record("LoadFontFamily " + path);
    return nullptr;
}

void NullGraphics::ClearFontFamilies()
{
    Record("ClearFontFamilies");
}

void NullGraphics::ReloadTexture(int textureID)
{
    Record("ReloadTexture " + std::to_string(textureID));
    GraphicsRegistry::ReloadTexture(textureID);
}

MeshObject* NullGraphics::CreateMeshObject(int, int, bool, bool)
{
    throw BadResourceID();
}

AnimMeshObject* NullGraphics::CreateAnimMeshObject(int, int)
{
    throw BadResourceID();
}

ParticleGenerator* NullGraphics::CreateParticleGenerator(int textureID, int maxParticles,
                                                         bool screen)
{
    if (!FindTexture(textureID))
        throw BadResourceID();
    NullParticleGenerator* const generator =
        new NullParticleGenerator(textureID, screen, maxParticles);
    AddParticleGenerator(generator, screen);
    return generator;
}

void NullGraphics::UpdateAllAnimation(int time)
{
    Record("UpdateAllAnimation " + std::to_string(time));
}

void NullGraphics::UseInterpolation(bool on)
{
    Record(on ? "UseInterpolation on" : "UseInterpolation off");
}

void NullGraphics::UseMipMapping(bool on)
{
    m_UseMipMapping = on;
    Record(on ? "UseMipMapping on" : "UseMipMapping off");
}

void NullGraphics::UpdateScreenSprites()
{
    Record("UpdateScreenSprites");
    GraphicsRegistry::UpdateScreenSprites();
}

void NullGraphics::UpdateParticles(int time)
{
    Record("UpdateParticles " + std::to_string(time));
}

void NullGraphics::UseParticles(bool on)
{
    m_UseParticles = on;
    Record(on ? "UseParticles on" : "UseParticles off");
}

void NullGraphics::OptimizeCulling(MeshObject*)
{
    Record("OptimizeCulling");
}

void NullGraphics::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw BadSize();
    m_Width = width;
    m_Height = height;
    Record("SetSize " + std::to_string(width) + " " + std::to_string(height));
}

void NullGraphics::RenderAll()
{
    Record("RenderAll");
}

int NullGraphics::RenderToTexture(int textureID)
{
    Record("RenderToTexture " + std::to_string(textureID));
    NullTexture const* const texture = FindTexture(textureID);
    if (!texture || texture->GetWidth() == 0 || texture->GetWidth() != texture->GetHeight() ||
        texture->UsingMipMapping())
        return NullResourceID;
    return textureID;
}

void NullGraphics::SetCamera(camera const& view)
{
    m_Camera = view;
    Record("SetCamera");
}

} // namespace Render
