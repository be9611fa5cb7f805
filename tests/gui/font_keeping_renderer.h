// A renderer that stands in front of another one (the null renderer or the
// OpenGL one) and forwards every call to it, but loads and keeps font
// families of its own, so that page files with texts can be built while the
// renderer behind it has no font families. It takes Render::Graphics::
// Instance() over from the inner renderer and gives it back when destroyed,
// destroying the inner one too unless told otherwise.
#pragma once

#include "graphics/Graphics.h"
#include "graphics/font/FontFamilyRegistry.h"
#include "platform/GameWindow.h"

#include <string>

namespace page_test
{

// Constructing this over a live renderer puts it in s_graphics, so code that asks for Instance()
// reaches it from then on. Font calls end in m_fonts; the other overrides pass their arguments and
// results through m_inner unchanged, so ids and pointers handed out are the inner renderer's own.
// Destruction goes in a fixed order: the fonts, then the instance pointer, then the inner
// renderer.
class FontKeepingRenderer : public Render::Graphics
{
public:
    // `inner` must be Render::Graphics::Instance().
    explicit FontKeepingRenderer(Render::Graphics* inner, bool destroyInner = true)
        : m_inner(inner), m_destroyInner(destroyInner)
    {
        // The previous instance is replaced, not destroyed; m_inner keeps it for the destructor.
        // Wrappers put on top of each other must be destroyed in reverse order, because each one
        // restores its own m_inner whatever s_graphics holds by then.
        s_graphics = this;
    }
    ~FontKeepingRenderer() override
    {
        // The families go while the inner renderer still exists. Left to the member's own
        // destructor, they would go after this body, when the inner renderer may already be
        // destroyed.
        m_fonts.Clear();
        // This must come before Destroy(), which takes no argument and so works on the current
        // instance. With the pointer still on this object, it would be aimed at a renderer already
        // in destruction.
        s_graphics = m_inner;
        // With the flag false, the inner renderer stays alive as Instance() and its creator still
        // has to destroy it.
        if (m_destroyInner)
            Render::Graphics::Destroy();
    }

    // Borrowed pointer: unless destroyInner was false, it dangles once this object is gone.
    Render::Graphics* inner() const { return m_inner; }

    Render::FontFamily* LoadFontFamily(std::string const& path) override
    {
        // The window must exist before a font is loaded, since the pointer is used unchecked. Its
        // size is read on each call, not kept from construction.
        Window::GameWindow const* const w = Window::GameWindow::Instance();
        return m_fonts.Load(path, w->m_width, w->m_height);
    }
    // Empties this object's registry only; the inner renderer is not told.
    void ClearFontFamilies() override { m_fonts.Clear(); }

    int LoadMesh(std::istream& s, bool st) override { return m_inner->LoadMesh(s, st); }
    int LoadAnimMesh(std::istream& s) override { return m_inner->LoadAnimMesh(s); }
    // The flags go on by position. All four are bool, so a swapped pair would still compile.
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
    // Images come from the inner renderer, through LoadTheImage or CreateImage, so it must also be
    // the one to delete them.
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
    // As with images, the object was made by the inner renderer and goes back to it.
    void DeleteObject(Render::GraphicObject* o) override { m_inner->DeleteObject(o); }
    int WorldToScreen(void* p) override { return m_inner->WorldToScreen(p); }

private:
    Render::Graphics* m_inner;
    // Read only in the destructor.
    bool m_destroyInner;
    Render::FontFamilyRegistry m_fonts;
};

} // namespace page_test
