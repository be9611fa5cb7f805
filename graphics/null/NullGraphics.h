// Render::NullGraphics: a renderer without OpenGL, for the headless unit
// tests of the GUI, the game and the HUD.
//
// It shares the real renderer's registry (graphics/GraphicsRegistry.h), so
// images are really decoded, resource ids come from the same run-wide
// counter, and textures, sprites, overlay objects and particle generators
// are created, looked up, unloaded and deleted exactly as on screen; only
// nothing is drawn. Textures are plain records of their image and flags;
// particle generators count the effects they were asked for and keep each
// create call with its arguments in their own m_Calls (they run no
// effects). Operations
// whose only effect would be on screen are written to m_Calls as short
// texts ("SetSize 800 600", "ReloadTexture 3", "RenderAll") for tests to
// look at. Meshes are read and kept as on screen, and mesh and animated
// mesh objects are made from them: UpdateAllAnimation plays animations and
// calls their end callbacks exactly as the real renderer does, with every
// object counting as in view; nothing has a display list. The world object
// is read from the scene's world section by the same reader as on screen
// (its ground meshes loaded and kept like any other) and deleted the same
// way. Font families are not kept, as in the real renderer until their code
// exists.
#pragma once

#include "graphics/GraphicTexture.h"
#include "graphics/GraphicsRegistry.h"
#include "graphics/font/FontFamilyRegistry.h"
#include "graphics/scene/ViewFrustum.h"

#include <string>
#include <vector>

namespace Render
{

class OpenGLMesh;
class OpenGLStaticMesh;
class OpenGLMeshObject;
class OpenGLAnimMeshObject;
class OpenGLWorldObject;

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
    void CreateExplosion(int duration, int count, double size, bool gravity, int spread,
                         int interval) override;
    void CreateSpray(int duration, int count, double sourceRadius, double targetRadius, double size,
                     bool gravity, int spread, int interval) override;
    void CreateFireball(int duration, int count, double radius, bool trail, double size,
                        bool gravity) override;
    void CreateFirework(int duration, int count, double startRadius, double endRadius, bool trail,
                        double size, bool gravity, int burstLead, int spread,
                        int interval) override;
    void SetMaxParticels(int max) override;

    int m_Explosions;
    int m_Sprays;
    int m_Fireballs;
    int m_Fireworks;
    // Each create call as its name and arguments in order, flags as 0 or 1
    // ("CreateExplosion 1000 50 0.05 0 0 10"); oldest first.
    std::vector<std::string> m_Calls;
};

class NullGraphics : public GraphicsRegistry<NullTexture, NullParticleGenerator>
{
public:
    // Installs the null renderer as Render::Graphics::Instance(); throws
    // SetUpFailure when a renderer exists. Free it with Graphics::Destroy().
    static NullGraphics* Create(int width = 800, int height = 600);
    ~NullGraphics() override;

    // Note the call, then read as every renderer does.
    int LoadMesh(std::istream& stream, bool isStatic) override;
    int LoadAnimMesh(std::istream& stream) override;
    WorldObject* CreateWorldObject(std::istream& stream) override;
    FontFamily* LoadFontFamily(std::string const& path) override;
    void ClearFontFamilies() override;
    // Loads as every renderer does, and notes the request in m_TextureLoads.
    int LoadTexture(std::string const& path, bool mipmap, bool alpha, bool reducible,
                    bool compress) override;
    void ReloadTexture(int textureID) override;
    int GetMaxTextureSize() const override { return 2048; }
    MeshObject* CreateMeshObject(int meshID, int textureID, bool blended, bool sorted) override;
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
    void DeleteObject(GraphicObject* object) override;

    // The world object read by CreateWorldObject, or null.
    OpenGLWorldObject* World() const { return m_WorldObject; }
    bool UsingParticles() const { return m_UseParticles; }
    bool UsingMipMapping() const { return m_UseMipMapping; }
    bool UsingFullSizeImages() const { return m_UseFullSizeImages; }
    bool UsingTextureCompression() const { return m_UseTextureCompression; }
    bool UsingInterpolation() const { return m_UseInterpolation; }
    // Opaque, blended and sorted mesh objects alike, in order of creation.
    std::vector<OpenGLMeshObject*> const& MeshObjects() const { return m_MeshObjects; }

    int m_Width;
    int m_Height;
    camera m_Camera;
    // Empties m_Calls and m_TextureLoads, for a long run (a fuzzer's) that
    // reads none of them.
    void ClearCallLogs();

    // One entry per recorded call, oldest first; tests may clear it.
    std::vector<std::string> m_Calls;
    // Every LoadTexture request as "path mipmap alpha reducible compress"
    // (flags 0 or 1), oldest first, whether or not the picture could be read.
    std::vector<std::string> m_TextureLoads;

private:
    FontFamilyRegistry m_FontFamilies;
    NullGraphics();

    NullTexture* MakeTexture(int id, Texture::Image* image, bool mipmap, bool alpha,
                             bool compress) override;
    void RemoveObjectsOfTexture(int id) override;
    void RemoveObjectsOfMesh(int id) override;
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }

    std::vector<OpenGLMeshObject*> m_MeshObjects;
    bool m_UseInterpolation;
    // Never built: everything is in view.
    ViewFrustum m_Frustum;
    OpenGLWorldObject* m_WorldObject;
};

} // namespace Render
