// Render::NullGraphics: a renderer without OpenGL, for the headless unit
// tests of the GUI, the game and the HUD.
//
// It shares the real renderer's registry (graphics/GraphicsRegistry.h), so
// images are really decoded, resource ids come from the same run-wide
// counter, and textures, sprites, overlay objects and particle generators
// are created, looked up, unloaded and deleted exactly as on screen; only
// nothing is drawn. Textures are plain records of their image and flags,
// particle generators count the effects they were asked for. Operations
// whose only effect would be on screen are written to m_Calls as short
// texts ("SetSize 800 600", "ReloadTexture 3", "RenderAll") for tests to
// look at. Meshes, the world object and font families are not kept, as in
// the real renderer until their code exists.
#pragma once

#include "graphics/GraphicsRegistry.h"
#include "graphics/opengl/Texture.h"

#include <string>
#include <vector>

namespace Render
{

class NullTexture : public Texture::GraphicTexture
{
public:
    NullTexture(int id, Texture::Image* image, bool mipmap, bool alpha, bool compress);

    Texture::Image* GetImageFromTexture(bool) override { return m_Image; }
    void ReloadTexture() override { ++m_Reloads; }
    int GetWidth() const override;
    int GetHeight() const override;
    bool UsingMipMapping() const override { return m_MipMap; }

    int m_ResourceID;
    Texture::Image* m_Image;
    // As the OpenGL texture would have it: only squares of 64 to 512.
    bool m_MipMap;
    bool m_Alpha;
    bool m_Compress;
    int m_Reloads;
};

class NullParticleGenerator : public ParticleGenerator
{
public:
    NullParticleGenerator(int textureID, bool screen, int maxParticles);

    void SetScale(math::vector<double, 3> const& scale) override { m_Scale = scale; }
    void CreateExplosion(int, int, double, bool, int, int) override { ++m_Explosions; }
    void CreateSpray(int, int, double, double, double, bool, int, int) override { ++m_Sprays; }
    void CreateFireball(int, int, double, bool, double, bool) override { ++m_Fireballs; }
    void CreateFirework(int, int, double, double, bool, double, bool, int, int, int) override
    {
        ++m_Fireworks;
    }
    void SetMaxParticels(int max) override;

    int m_Explosions;
    int m_Sprays;
    int m_Fireballs;
    int m_Fireworks;
};

class NullGraphics : public GraphicsRegistry<NullTexture, NullParticleGenerator>
{
public:
    // Installs the null renderer as Render::Graphics::Instance(); throws
    // SetUpFailure when a renderer exists. Free it with Graphics::Destroy().
    static NullGraphics* Create(int width = 800, int height = 600);

    int LoadMesh(std::istream& stream, bool isStatic) override;
    int LoadAnimMesh(std::istream& stream) override;
    WorldObject* CreateWorldObject(std::istream& stream) override;
    FontFamily* LoadFontFamily(std::string const& path) override;
    void ClearFontFamilies() override;
    void ReloadTexture(int textureID) override;
    int GetMaxTextureSize() const override { return 2048; }
    MeshObject* CreateMeshObject(int meshID, int textureID, bool blended, bool sorted) override;
    AnimMeshObject* CreateAnimMeshObject(int meshID, int textureID) override;
    ParticleGenerator* CreateParticleGenerator(int textureID, int maxParticles,
                                               bool screen) override;
    void UpdateAllAnimation(int time) override;
    void UseInterpolation(bool on) override;
    void UseMipMapping(bool on) override;
    void UpdateScreenSprites() override;
    void UpdateParticles(int time) override;
    void UseParticles(bool on) override;
    void OptimizeCulling(MeshObject* object) override;
    void SetSize(int width, int height) override;
    void RenderAll() override;
    // The real renderer's checks, without drawing: the id back for a square,
    // not mip-mapped texture, else NullResourceID.
    int RenderToTexture(int textureID) override;
    void SetCamera(camera const& view) override;
    int WorldToScreen(void*) override { return 0; }

    bool UsingParticles() const { return m_UseParticles; }
    bool UsingMipMapping() const { return m_UseMipMapping; }
    bool UsingFullSizeImages() const { return m_UseFullSizeImages; }
    bool UsingTextureCompression() const { return m_UseTextureCompression; }

    int m_Width;
    int m_Height;
    camera m_Camera;
    // One entry per recorded call, oldest first; tests may clear it.
    std::vector<std::string> m_Calls;

private:
    NullGraphics();

    NullTexture* MakeTexture(int id, Texture::Image* image, bool mipmap, bool alpha,
                             bool compress) override;
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }
};

} // namespace Render
