// A recording renderer for the level tests: it keeps real images and
// textures (decoded from the fixture files), hands out mesh ids for any mesh
// stream, places mesh objects and makes a world object that reads its part
// of the scene file the way the real one skips through it. Every call the
// level makes on it is logged in m_Calls ("UnloadResource 7", ...).
#pragma once

#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace level_test
{

class FakeMeshObject : public Render::MeshObject
{
public:
    FakeMeshObject(int mesh, int texture) : MeshObject(mesh) { m_TextureID = texture; }
    void SetScale(math::vector<double, 3> const& scale) override { m_Scale = scale; }
    bool m_Culled = false;
};

class FakeWorldObject : public Render::WorldObject
{
public:
    FakeWorldObject() : WorldObject(Render::Graphics::NullResourceID) {}
    void SetScale(math::vector<double, 3> const& scale) override { m_Scale = scale; }
    void SetupSkyBox(int, double, bool) override {}
    void RemapSkyBoxTexture(double) override {}
};

class LevelTestRenderer : public Render::Graphics
{
public:
    // Installs itself as Render::Graphics::Instance(); free it with
    // Render::Graphics::Destroy().
    static LevelTestRenderer* Create();
    ~LevelTestRenderer() override;

    int LoadMesh(std::istream& stream, bool isStatic) override;
    int LoadAnimMesh(std::istream&) override { return NullResourceID; }
    int LoadTexture(std::string const& path, bool mipmap, bool alpha, bool reducible,
                    bool compress) override;
    // Skips lines up to "<Ground_Meshes>" and the line after it.
    Render::WorldObject* CreateWorldObject(std::istream& stream) override;
    Render::FontFamily* LoadFontFamily(std::string const&) override { return nullptr; }
    void ClearFontFamilies() override {}
    Render::Texture::Image* LoadTheImage(std::string const& path) override;
    Render::Texture::Image* CreateImage(int width, int height, int bpp) override;
    int CreateTexture(Render::Texture::Image*, bool, bool, bool) override { return NullResourceID; }
    Render::Texture::Image* GetImageFromTexture(int textureID) override;
    void ReloadTexture(int) override {}
    bool DeleteImage(Render::Texture::Image* image) override;
    int GetMaxTextureSize() const override { return 2048; }
    Render::Texture::SpriteObject* CreateSpriteObject(int, bool) override { throw BadResourceID(); }
    Render::MeshObject* CreateMeshObject(int meshID, int textureID, bool blended,
                                         bool sorted) override;
    Render::AnimMeshObject* CreateAnimMeshObject(int, int) override { throw BadResourceID(); }
    Render::ParticleGenerator* CreateParticleGenerator(int, int, bool) override
    {
        throw BadResourceID();
    }
    void UpdateAllAnimation(int) override {}
    void UseInterpolation(bool) override {}
    void UseMipMapping(bool) override {}
    void UseFullSizeImages(bool) override {}
    void UseTextureCompression(bool) override {}
    void UpdateScreenSprites() override {}
    void UpdateParticles(int) override {}
    void UseParticles(bool) override {}
    void OptimizeCulling(Render::MeshObject* object) override;
    void SetSize(int, int) override {}
    void RenderAll() override {}
    int RenderToTexture(int) override { return NullResourceID; }
    void SetCamera(Render::camera const&) override {}
    void UnloadResource(int resourceID) override;
    void DeleteObject(Render::GraphicObject* object) override;
    int WorldToScreen(void*) override { return 0; }

    std::vector<std::string> m_Calls;
    std::map<int, Render::Texture::Image*> m_Textures;
    std::set<int> m_Meshes;
    std::set<Render::Texture::Image*> m_Images;
    std::vector<Render::GraphicObject*> m_Objects;
    // Set to make every mesh load fail (-1), as a parse error would.
    bool m_FailMeshes = false;

private:
    LevelTestRenderer() = default;
    int m_NextID = 1;
};

// Installs a LevelTestRenderer for one test.
class LevelRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { m_renderer = LevelTestRenderer::Create(); }
    void TearDown() override { Render::Graphics::Destroy(); }

    LevelTestRenderer* m_renderer = nullptr;
};

// The fixture level written by tools/make_level_fixtures.py.
std::string FixturePath(std::string const& name);

} // namespace level_test
