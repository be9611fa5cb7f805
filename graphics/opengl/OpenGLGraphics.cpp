/*
 * Draws the loaded scene with OpenGL and owns what that needs: opaque, blended, sorted and
 * animated mesh objects in separate lists, the world object, the particle pool and the fonts.
 * RenderAll runs RenderScene and then swaps: stale textures are uploaded, the view frustum is
 * rebuilt, the world is drawn with its see-through meshes after the solid ones, and the overlay
 * comes last. Overlay sprites gather in m_SpriteBatch, which is flushed before anything drawn on
 * its own, so that the list's order holds. Creating the renderer and drawing with it need a
 * current OpenGL context.
 */
#include "graphics/opengl/OpenGLGraphics.h"

#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLSortedMeshObject.h"
#include "graphics/opengl/ClipMatrix.h"
#include "graphics/opengl/ParticleDrawing.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/scene/WorldSection.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace Render
{

namespace
{
// The rectangle of texture coordinates a sprite's corners span.
void TexCoordBounds(Texture::OpenGLSprite const& sprite, double& s0, double& t0, double& s1,
                    double& t1)
{
    // Starting from a corner rather than from 0 keeps the rectangle tight: s values of 0.5, 0.5,
    // 0.75 and 0.75 give 0.5 to 0.75, and a mirrored sprite gives the same.
    s0 = s1 = sprite.m_TexCoords[0][0];
    t0 = t1 = sprite.m_TexCoords[0][1];
    for (auto const& corner : sprite.m_TexCoords)
    {
        s0 = std::min(s0, corner[0]);
        s1 = std::max(s1, corner[0]);
        t0 = std::min(t0, corner[1]);
        t1 = std::max(t1, corner[1]);
    }
}
} // namespace

int OpenGLGraphics::m_NextResourceID = 0;

int NextResourceID()
{
    return OpenGLGraphics::GetNextResourceID();
}

int OpenGLGraphics::GetNextResourceID()
{
    // The counter belongs to the class, not to one renderer, so the numbering 0, 1, 2 goes on
    // where it stood when a renderer is destroyed and another made.
    return m_NextResourceID++;
}

OpenGLGraphics::OpenGLGraphics()
    : m_UseInterpolation(true), m_Width(0), m_Height(0), m_WorldObject(nullptr), m_Frustum(1),
      m_ParticleManager(new Particle::ParticleManager(5000, 10)), m_SwapBuffers(nullptr)
{
    // Without GLEW the renderer still works, only without extensions (no
    // texture compression).
    if (glewInit() != GLEW_OK)
        std::fputs("GLEW COULD NOT BE INITIALIZED!\n", stderr);
}

OpenGLGraphics* OpenGLGraphics::Create(int width, int height, void (*swap)())
{
    if (s_graphics)
        throw SetUpFailure();
    OpenGLGraphics* const graphics = new OpenGLGraphics();
    try
    {
        graphics->SetSize(width, height);
    }
    catch (...)
    {
        delete graphics;
        throw;
    }
    graphics->m_SwapBuffers = swap;
    Texture::Image::LimitPictureSide(graphics->GetMaxTextureSize());
    s_graphics = graphics;
    return graphics;
}

OpenGLGraphics::~OpenGLGraphics()
{
    FreeMeshes();
    // Generators hand their particles back to the pool as they go, so they
    // must be freed before it.
    FreeRegistry();
    delete m_ParticleManager;
    m_ParticleManager = nullptr;
    ClearFontFamilies();
    delete m_WorldObject;
    m_WorldObject = nullptr;
}

FontFamily* OpenGLGraphics::LoadFontFamily(std::string const& path)
{
    return m_FontFamilies.Load(path, m_Width, m_Height);
}

void OpenGLGraphics::ClearFontFamilies()
{
    m_FontFamilies.Clear();
}

int OpenGLGraphics::GetMaxTextureSize() const
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void OpenGLGraphics::UseInterpolation(bool on)
{
    m_UseInterpolation = on;
}

void OpenGLGraphics::UseMipMapping(bool on)
{
    // The flag reaches textures made later, through MakeTexture; those already there are switched
    // one by one.
    m_UseMipMapping = on;
    for (Texture::OpenGLTexture* texture : m_Textures)
        texture->SetMipMappingState(on);
}

Texture::OpenGLTexture* OpenGLGraphics::MakeTexture(int id, Texture::Image* image, bool mipmap,
                                                    bool alpha, bool compress)
{
    try
    {
        // The last argument is false only while CreateTextureDrawnLater runs. A picture whose
        // sides the texture class refuses is reported as BadSize, just as a bad window size is.
        return Texture::OpenGLTexture::CreateTextureFromImage(
            id, image, mipmap, alpha, m_UseMipMapping, compress, !m_UploadWithFrame);
    }
    catch (Texture::OpenGLTexture::NotAPowerOfTwoException const&)
    {
        throw BadSize();
    }
}

int OpenGLGraphics::CreateTextureDrawnLater(Texture::Image* image, bool alpha)
{
    // The flag reaches MakeTexture without being an argument of CreateTexture. It has to be
    // cleared on both ways out, or every later texture would be left for the frame as well.
    m_UploadWithFrame = true;
    try
    {
        int const id = CreateTexture(image, false, alpha, false);
        m_UploadWithFrame = false;
        return id;
    }
    catch (...)
    {
        m_UploadWithFrame = false;
        throw;
    }
}

void OpenGLGraphics::ReloadTextures()
{
    for (Texture::OpenGLTexture* texture : m_Textures)
        texture->ReloadTexture();
}

void OpenGLGraphics::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw BadSize();
    m_Width = width;
    m_Height = height;
    m_FontFamilies.SetDeviceResolution(width, height);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(width) / height, 1.0, 1024.0);
    gluLookAt(0, 4, 6, 0, 1, 0, 0, 1, 0);
    ReloadTextures();
    // The font code sets its families' resolution here.
    ReloadMeshLists();
}

void OpenGLGraphics::SetCamera(camera const& view)
{
    m_Camera = view;
    // The camera goes into the projection matrix, which leaves the model-view matrix for placing
    // objects. The cast keeps the fraction of the aspect: 800 by 600 gives 1.33, not 1.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<double>(m_Width) / m_Height, 0.3, 128.0);
    gluLookAt(view.eye[0], view.eye[1], view.eye[2], view.center[0], view.center[1], view.center[2],
              view.up[0], view.up[1], view.up[2]);
}

void OpenGLGraphics::RenderAll()
{
    RenderScene();
    if (m_SwapBuffers)
        m_SwapBuffers();
}

void OpenGLGraphics::UploadStaleTextures()
{
    // This runs for every frame, so the walk over the overlay is spared when no picture has
    // changed.
    bool const anyStale = std::any_of(m_Textures.begin(), m_Textures.end(),
                                      [](Texture::OpenGLTexture const* t) { return t->Stale(); });
    if (!anyStale)
        return;
    // Judged whether or not the flat drawing is on, so that switching it shows the same.
    for (Texture::OpenGLTexture* texture : m_Textures)
        if (texture->Stale())
            texture->ForgetOneColourAreas();
    m_LastOverlayTexture = nullptr;
    for (ScreenObjects const* wrapper : m_ScreenObjects)
    {
        if (!dynamic_cast<ScreenSpriteObject const*>(wrapper))
            continue;
        auto const* const sprite = static_cast<Texture::OpenGLSprite const*>(wrapper->m_Object);
        // World and tinted sprites are left out, as DrawScreenObject never draws those as one flat
        // colour.
        if (!sprite || !sprite->m_Screen || sprite->m_UseColor)
            continue;
        Texture::OpenGLTexture* const texture = OverlayTexture(*sprite);
        if (!texture || !texture->Stale())
            continue;
        double s0, t0, s1, t1;
        TexCoordBounds(*sprite, s0, t0, s1, t1);
        texture->WatchOneColour(s0, t0, s1, t1);
    }
    // The remembered pointer must not outlive the walk: a texture deleted between frames would
    // leave it dangling.
    m_LastOverlayTexture = nullptr;
    // Comes after the loop above, which still needs Stale to tell the changed textures from the
    // others.
    for (Texture::OpenGLTexture* texture : m_Textures)
        texture->UploadIfStale();
}

void OpenGLGraphics::RenderScene()
{
    UploadStaleTextures();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The current colour is white but while a tinted sprite draws, so a texel taken as it is
    // shows what the texel times the colour showed, and a software rasteriser then spends
    // nothing on the colour for each pixel. Tinted sprites modulate for their own draw.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The frame culls in world space; the ground builds its own planes.
    math::matrix<double, 4> worldClip = ReadClipMatrix();
    // Built from the matrices as the camera left them, and before the particles, which are drawn
    // with this frustum.
    m_Frustum.CreateFrustum(worldClip);
    DrawOpaqueMeshes();
    for (OpenGLAnimMeshObject* object : m_AnimMeshObjects)
        DrawAnimMesh(object);
    DrawTerrain();
    DrawSkyBox();
    // See-through meshes follow the solid ones, the terrain and the sky, so they blend with what
    // is already there behind them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With eight bits of alpha, 2 / 255 = 0.008 is dropped and 3 / 255 = 0.012 is drawn. A dropped
    // texel leaves no depth behind either.
    glAlphaFunc(GL_GREATER, 0.01f);
    glEnable(GL_ALPHA_TEST);
    for (OpenGLMeshObject* object : m_BlendedMeshObjects)
        DrawMesh(object);
    for (OpenGLSortedMeshObject* object : m_SortedMeshObjects)
        DrawSortedMesh(object);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    for (Texture::OpenGLSprite* sprite : m_Sprites)
        DrawSprite(sprite);
    if (m_UseParticles)
        for (Particle::OpenGLParticleGenerator* generator : m_ParticleGenerators)
            DrawParticles(*generator);
    // A software driver keeps what every draw of a frame needs until it has
    // drawn the frame out: the world's draws sent ahead of the overlay's let
    // it draw them and reuse that memory for the overlay (2 MB at the menu).
    glFlush();
    DrawOverlay();
}

void OpenGLGraphics::DrawOverlay()
{
    if (m_ScreenObjects.empty())
        return;
    // RenderScene does not load the camera's matrix again, so it is pushed here and popped at the
    // end; the model-view matrix is kept the same way.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A window higher than wide would give an aspect of 0; it is drawn as 1.
    gluPerspective(60.0, static_cast<double>(std::max(1, m_Width / m_Height)), 1.0, 1024.0);
    // From 10 units away with a 60 degree view, the plane z = 0 shows 10 * tan 30 = 5.77 units
    // above and below the centre.
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    m_LastOverlayTexture = nullptr;
    for (ScreenObjects const* wrapper : m_ScreenObjects)
        DrawScreenObject(*wrapper);
    // The last batched sprites must be drawn while the overlay's matrices are in place; after the
    // pops they would be placed by the world's camera.
    m_SpriteBatch.Flush();
    m_LastOverlayTexture = nullptr;
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void OpenGLGraphics::DrawScreenObject(ScreenObjects const& wrapper)
{
    if (dynamic_cast<ScreenSpriteObject const*>(&wrapper))
    {
        auto* const sprite = static_cast<Texture::OpenGLSprite*>(wrapper.m_Object);
        // A sprite switched to the world after it joined the overlay is drawn on its own, as
        // DrawSprite places world sprites (depth tested, at its z).
        if (!sprite)
            return;
        if (m_SkipClearSprites && sprite->m_Screen && ShowsNothing(*sprite))
        {
            ++m_ClearSpritesSkipped;
            return;
        }
        if (m_BatchOverlaySprites && sprite->m_Screen)
        {
            std::uint32_t rgba = 0;
            bool flat = false;
            if (m_FlatOneColourSprites && sprite->m_Visible && !sprite->m_UseColor)
                if (Texture::OpenGLTexture const* const texture = OverlayTexture(*sprite))
                {
                    double s0, t0, s1, t1;
                    TexCoordBounds(*sprite, s0, t0, s1, t1);
                    flat = texture->OneColourOver(s0, t0, s1, t1, rgba);
                }
            // The colour is passed only when the sprite's whole rectangle has one colour;
            // otherwise the batch gets null. A flat sprite is counted only when Add returns true.
            if (m_SpriteBatch.Add(*sprite, flat ? &rgba : nullptr) && flat)
                ++m_FlatSpritesDrawn;
        }
        else
        {
            // Sprites still waiting in the batch come earlier in the list, so they are drawn
            // first; otherwise they would end up on top of this one.
            m_SpriteBatch.Flush();
            DrawSprite(sprite);
        }
    }
    else if (dynamic_cast<ScreenParticleObject const*>(&wrapper))
        if (auto* const generator =
                dynamic_cast<Particle::OpenGLParticleGenerator*>(wrapper.m_Object))
        {
            m_SpriteBatch.Flush();
            DrawParticles(*generator);
        }
}

// Remembers one texture, so a run of sprites sharing it costs one lookup. A failed lookup is not
// remembered and is tried again for the next sprite.
Texture::OpenGLTexture* OpenGLGraphics::OverlayTexture(Texture::OpenGLSprite const& sprite)
{
    // The sprites of one page of pictures follow each other.
    if (!m_LastOverlayTexture || m_LastOverlayTexture->m_ResourceID != sprite.m_ResourceID)
        m_LastOverlayTexture = FindTexture(sprite.m_ResourceID);
    return m_LastOverlayTexture;
}

void OpenGLGraphics::DrawParticles(Particle::OpenGLParticleGenerator const& generator)
{
    Texture::OpenGLTexture* const texture = FindTexture(generator.m_ResourceID);
    Particle::DrawParticles(generator, &m_Frustum,
                            texture ? &texture->OutlineForParticles() : nullptr);
}

bool OpenGLGraphics::ShowsNothing(Texture::OpenGLSprite const& sprite)
{
    // Without blending even a clear texel is painted, so only a blended sprite can show nothing.
    // An invisible sprite also answers false and so stays out of m_ClearSpritesSkipped.
    if (!sprite.m_Visible || !sprite.m_Blend)
        return false;
    Texture::OpenGLTexture const* const texture = OverlayTexture(sprite);
    if (!texture)
        return false;
    double s0, t0, s1, t1;
    TexCoordBounds(sprite, s0, t0, s1, t1);
    return texture->ClearOver(s0, t0, s1, t1);
}

int OpenGLGraphics::RenderToTexture(int textureID)
{
    Texture::OpenGLTexture* const texture = FindTexture(textureID);
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0 ||
        texture->GetWidth() != texture->GetHeight() || texture->UsingMipMapping())
        return NullResourceID;
    int const side = texture->GetWidth();
    // The scene is drawn at the texture's size into the lower left corner of the current buffer
    // and copied from there. RenderScene is called because RenderAll would also swap the buffers.
    glViewport(0, 0, side, side);
    RenderScene();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureID));
    glCopyTexImage2D(GL_TEXTURE_2D, 0, texture->m_Alpha ? GL_RGBA : GL_RGB, 0, 0, side, side, 0);
    glViewport(0, 0, m_Width, m_Height);
    // The card holds the frame; a texture that keeps its pixels there alone
    // need not read it back.
    if (!texture->LetGoOfPixelsDrawnOnTheCard())
        texture->GetImageFromTexture(false);
    return textureID;
}

void OpenGLGraphics::DrawSprite(Texture::OpenGLSprite* sprite)
{
    using Texture::SpriteObject;
    if (!sprite || !sprite->m_Visible)
        return;
    bool const world = !sprite->m_Screen;
    // World sprites are hidden by what stands in front of them; overlay sprites rely on the order
    // of their list.
    if (world)
        glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(sprite->m_ResourceID));
    if (sprite->m_UseColor)
    {
        glColor3f(sprite->m_Color[0], sprite->m_Color[1], sprite->m_Color[2]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    if (sprite->m_Blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.01f);
        glEnable(GL_ALPHA_TEST);
    }

    glPushMatrix();
    // OpenGL applies the last call first: the corners are scaled, then turned about z, y and x,
    // then moved. Another order of calls would place a turned sprite differently.
    glTranslated(sprite->m_Position[0], sprite->m_Position[1], world ? sprite->m_Position[2] : 0);
    if (sprite->m_Rotation[0] != 0)
        glRotated(sprite->m_Rotation[0], 1, 0, 0);
    if (sprite->m_Rotation[1] != 0)
        glRotated(sprite->m_Rotation[1], 0, 1, 0);
    if (sprite->m_Rotation[2] != 0)
        glRotated(sprite->m_Rotation[2], 0, 0, 1);
    // The corners lie at -1 and 1, so a scale is half a side: 2 gives a sprite 4 units wide.
    glScaled(sprite->m_Scale[0], sprite->m_Scale[1], 1);

    // Corners in the cyclic order the draw modes start from.
    static const double corners[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    auto corner = [sprite](int c)
    {
        glTexCoord2d(sprite->m_TexCoords[c][0], sprite->m_TexCoords[c][1]);
        glVertex3d(corners[c][0], corners[c][1], 0);
    };
    int const mode = sprite->m_DrawMode;
    if (mode == SpriteObject::Quad_Draw)
    {
        glBegin(GL_QUADS);
        for (int c = 0; c < 4; ++c)
            corner(c);
        glEnd();
    }
    else if (mode >= SpriteObject::Top_Left && mode <= SpriteObject::Top_Right)
    {
        // The mode is the number of the first corner, and the next two follow round the square: a
        // mode of 3 would give (3 + k) % 4 = 3, 0, 1. A mode that fits neither branch draws
        // nothing.
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k)
            corner((mode + k) % 4);
        glEnd();
    }
    glPopMatrix();

    // White and GL_REPLACE are what the rest of the frame counts on; left as they are, the tint
    // and GL_MODULATE would colour whatever is drawn next.
    if (sprite->m_UseColor)
    {
        glColor3f(1, 1, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    if (sprite->m_Blend)
    {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    glDisable(GL_TEXTURE_2D);
    if (world)
        glDisable(GL_DEPTH_TEST);
}

void OpenGLGraphics::RemoveObjectsOfTexture(int id)
{
    auto const textured = [id](MeshObject const* object) { return object->m_TextureID == id; };
    RemoveAndDeleteIf(m_MeshObjects, textured);
    RemoveAndDeleteIf(m_BlendedMeshObjects, textured);
    RemoveAndDeleteIf(m_AnimMeshObjects, textured);
}

void OpenGLGraphics::DeleteObject(GraphicObject* object)
{
    if (!object)
        return;
    if (object == m_WorldObject)
    {
        OpenGLWorldObject* const world = m_WorldObject;
        m_WorldObject = nullptr;
        WorldSection::Release(*this, world);
        return;
    }
    if (MeshObject* const mesh = dynamic_cast<MeshObject*>(object))
    {
        // Each call tells whether its list held the object, and the chain stops at the first that
        // did, so a deleted object is not looked at again by the cast below.
        if (RemoveAndDelete(m_MeshObjects, mesh) || RemoveAndDelete(m_BlendedMeshObjects, mesh) ||
            RemoveAndDelete(m_SortedMeshObjects, mesh))
            return;
        if (AnimMeshObject* const anim = dynamic_cast<AnimMeshObject*>(object))
            RemoveAndDelete(m_AnimMeshObjects, anim);
        return;
    }
    GraphicsRegistry::DeleteObject(object);
}

} // namespace Render
