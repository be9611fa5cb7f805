#include "widget_test_support.h"
#include "TestTemp.h"

#include "graphics/font/FontFamilyRegistry.h"
#include "gui/ZBImage.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace widget_test
{

SizedWindow::SizedWindow(int width, int height)
{
    m_width = width;
    m_height = height;
    s_window = this;
}

SizedWindow::~SizedWindow()
{
    s_window = nullptr;
}

namespace
{
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
} // namespace

std::string WritePicture(std::string const& name, int width, int height, unsigned char r,
                         unsigned char g, unsigned char b, unsigned char a)
{
    std::uint32_t const pixels = static_cast<std::uint32_t>(width * height * 4);
    std::vector<unsigned char> file{'B', 'M'};
    put32(file, 54 + pixels);
    put32(file, 0);
    put32(file, 54);
    put32(file, 40);
    put32(file, static_cast<std::uint32_t>(width));
    put32(file, static_cast<std::uint32_t>(height));
    put16(file, 1);
    put16(file, 32);
    for (int i = 0; i < 6; ++i)
        put32(file, 0);
    for (int i = 0; i < width * height; ++i)
        file.insert(file.end(), {b, g, r, a});
    std::string const path = TestTempPath(name + ".bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char const*>(file.data()), static_cast<long>(file.size()));
    return path;
}

// Stands in front of the null renderer and forwards everything to it, but
// keeps font families of its own.
class TextRenderer : public Render::Graphics
{
public:
    TextRenderer(int width, int height)
        : m_inner(Render::NullGraphics::Create(width, height)), m_width(width), m_height(height)
    {
        s_graphics = this;
    }
    ~TextRenderer() override
    {
        m_fonts.Clear();
        s_graphics = m_inner;
        Render::Graphics::Destroy();
    }

    Render::NullGraphics* inner() const { return m_inner; }

    Render::FontFamily* LoadFontFamily(std::string const& path) override
    {
        return m_fonts.Load(path, m_width, m_height);
    }
    void ClearFontFamilies() override { m_fonts.Clear(); }

    int LoadMesh(std::istream& s, bool st) override { return m_inner->LoadMesh(s, st); }
    int LoadAnimMesh(std::istream& s) override { return m_inner->LoadAnimMesh(s); }
    int LoadTexture(std::string const& p, bool m, bool a, bool r, bool c) override
    {
        return m_inner->LoadTexture(p, m, a, r, c);
    }
    Render::WorldObject* CreateWorldObject(std::istream& s) override
    {
        return m_inner->CreateWorldObject(s);
    }
    Render::Texture::Image* LoadTheImage(std::string const& p) override
    {
        return m_inner->LoadTheImage(p);
    }
    Render::Texture::Image* CreateImage(int w, int h, int bpp) override
    {
        return m_inner->CreateImage(w, h, bpp);
    }
    int CreateTexture(Render::Texture::Image* i, bool m, bool a, bool c) override
    {
        return m_inner->CreateTexture(i, m, a, c);
    }
    Render::Texture::Image* GetImageFromTexture(int id) override
    {
        return m_inner->GetImageFromTexture(id);
    }
    void ReloadTexture(int id) override { m_inner->ReloadTexture(id); }
    bool DeleteImage(Render::Texture::Image* i) override { return m_inner->DeleteImage(i); }
    int GetMaxTextureSize() const override { return m_inner->GetMaxTextureSize(); }
    Render::Texture::SpriteObject* CreateSpriteObject(int id, bool screen) override
    {
        return m_inner->CreateSpriteObject(id, screen);
    }
    Render::MeshObject* CreateMeshObject(int m, int t, bool b, bool s) override
    {
        return m_inner->CreateMeshObject(m, t, b, s);
    }
    Render::AnimMeshObject* CreateAnimMeshObject(int m, int t) override
    {
        return m_inner->CreateAnimMeshObject(m, t);
    }
    Render::ParticleGenerator* CreateParticleGenerator(int t, int n, bool s) override
    {
        return m_inner->CreateParticleGenerator(t, n, s);
    }
    void UpdateAllAnimation(int t) override { m_inner->UpdateAllAnimation(t); }
    void UseInterpolation(bool on) override { m_inner->UseInterpolation(on); }
    void UseMipMapping(bool on) override { m_inner->UseMipMapping(on); }
    void UseFullSizeImages(bool on) override { m_inner->UseFullSizeImages(on); }
    void UseTextureCompression(bool on) override { m_inner->UseTextureCompression(on); }
    void UpdateScreenSprites() override { m_inner->UpdateScreenSprites(); }
    void UpdateParticles(int t) override { m_inner->UpdateParticles(t); }
    void UseParticles(bool on) override { m_inner->UseParticles(on); }
    void OptimizeCulling(Render::MeshObject* o) override { m_inner->OptimizeCulling(o); }
    void SetSize(int w, int h) override { m_inner->SetSize(w, h); }
    void RenderAll() override { m_inner->RenderAll(); }
    int RenderToTexture(int id) override { return m_inner->RenderToTexture(id); }
    void SetCamera(Render::camera const& v) override { m_inner->SetCamera(v); }
    void UnloadResource(int id) override { m_inner->UnloadResource(id); }
    void DeleteObject(Render::GraphicObject* o) override { m_inner->DeleteObject(o); }
    int WorldToScreen(void* p) override { return m_inner->WorldToScreen(p); }

private:
    Render::NullGraphics* m_inner;
    int m_width;
    int m_height;
    Render::FontFamilyRegistry m_fonts;
};

void WidgetTest::SetUp()
{
    Platform::SetFixedTicks(0);
    cTimer::DestroyTimer();
    m_window = std::make_unique<SizedWindow>(800, 600);
    m_renderer = new TextRenderer(800, 600);
}

void WidgetTest::TearDown()
{
    GUI::ZBImage::DeleteAllTextures();
    GUI::ZBImage::DeleteImageCache();
    delete m_renderer;
    m_renderer = nullptr;
    m_window.reset();
    cTimer::DestroyTimer();
    Platform::UseRealTicks();
}

Render::NullGraphics* WidgetTest::graphics() const
{
    return m_renderer->inner();
}

void WidgetTest::At(unsigned int ticks)
{
    Platform::SetFixedTicks(ticks);
}

int WidgetTest::reloads() const
{
    auto const& calls = graphics()->m_Calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](std::string const& c)
                                          { return c.rfind("ReloadTexture", 0) == 0; }));
}

} // namespace widget_test
