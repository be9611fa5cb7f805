// Render::OpenGLGraphics: the renderer on the window's OpenGL context, the
// one implementation of Render::Graphics in the game.
//
// The window makes it with Create right after its context is current and
// destroys it through Render::Graphics::Destroy before the context goes.
// Every frame: SetCamera, then RenderAll, which draws the passes in a fixed
// order (opaque meshes nearest first, animated meshes, terrain, the sky,
// blended and sorted meshes, world sprites, world particles, then the screen
// overlay) and calls the window's swap function. The opaque passes go from
// near to far so that hidden pixels are rejected before they are shaded:
// the terrain wins ties of depth against what came before it, and the sky
// goes last, at the far plane and only where they left the depth buffer
// clear, so every pixel is the one drawing sky, terrain, meshes and animated
// meshes in that order would show. SetCamera and SetSize multiply the
// look-at into the projection matrix and leave GL_PROJECTION current; the model-view matrix stays
// identity outside the objects' own push and pop. Each draw switches on the states it needs and off
// again, so between passes texturing, depth test, culling and blending are off.
//
// The overlay is seen by a camera at (0, 0, 10) with a 60 degree field of
// view, so it is about 11.547 units high, origin at the window's centre; its
// aspect is the integer quotient of width by height (at least 1), so the
// game's windows show as many units across, stretched.
//
// Everything here calls OpenGL; what does not lives beside it: the meshes
// and their objects in graphics/mesh/ (the mesh slots' bodies and their
// display lists in OpenGLGraphicsMeshes.cpp), the world object (sky box and
// ground, read by Render::WorldSection), sprites and the frustum in
// graphics/scene/, the particle generators and effects in
// graphics/particles/ (the world slots' bodies and the particles' drawing in
// OpenGLGraphicsWorld.cpp and ParticleDrawing.cpp), the overlay sprites'
// runs in SpriteBatch.cpp.
// Font families are filled in by the font code: until then their slots hand
// out nothing.
#pragma once

#include "graphics/GraphicsRegistry.h"
#include "graphics/font/FontFamilyRegistry.h"
#include "graphics/opengl/SpriteBatch.h"
#include "graphics/opengl/Texture.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/scene/ViewFrustum.h"

#include <map>
#include <utility>
#include <vector>

namespace Render
{

class OpenGLMesh;
class OpenGLStaticMesh;
class OpenGLMeshObject;
class OpenGLSortedMeshObject;
class OpenGLAnimMeshObject;
class OpenGLWorldObject;
class QuadNode;

namespace Particle
{
class ParticleManager;
}

class OpenGLGraphics
    : public GraphicsRegistry<Texture::OpenGLTexture, Particle::OpenGLParticleGenerator>
{
public:
    // Makes the one renderer on the current OpenGL context, sized width x
    // height pixels; swap presents a finished frame (may be null). Throws
    // SetUpFailure when a renderer exists, BadSize for a size of 0 or less.
    static OpenGLGraphics* Create(int width, int height, void (*swap)());

    // The next resource id of the run.
    static int GetNextResourceID();

    ~OpenGLGraphics() override;

    WorldObject* CreateWorldObject(std::istream& stream) override;
    FontFamily* LoadFontFamily(std::string const& path) override;
    void ClearFontFamilies() override;
    int GetMaxTextureSize() const override;
    MeshObject* CreateMeshObject(int meshID, int textureID, bool blended, bool sorted) override;
    ParticleGenerator* CreateParticleGenerator(int textureID, int maxParticles,
                                               bool screen) override;
    void UpdateAllAnimation(int time) override;
    void UseInterpolation(bool on) override;
    void UseMipMapping(bool on) override;
    void UpdateParticles(int time) override;
    void UseParticles(bool on) override;
    void OptimizeCulling(MeshObject* object) override;
    void SetSize(int width, int height) override;
    void RenderAll() override;
    // Draws the frame into a square, not mip-mapped texture and reads it back
    // into the texture's image; NullResourceID when the texture cannot take it.
    int RenderToTexture(int textureID) override;
    void SetCamera(camera const& view) override;
    void DeleteObject(GraphicObject* object) override;
    int WorldToScreen(void*) override { return 0; }

    // The frame without presenting it.
    void RenderScene();
    // Uploads every texture's image again.
    void ReloadTextures();
    void DrawSprite(Texture::OpenGLSprite* sprite);
    // On (the default), the overlay's sprites go to the driver in runs, one draw call for each
    // run of consecutive sprites sharing a texture and draw state (Render::SpriteBatch);
    // off, each is drawn on its own with DrawSprite. Both show the same pixels up to the
    // rounding of the edges; the single draws remain for comparison.
    void UseSpriteBatching(bool on) { m_BatchOverlaySprites = on; }
    // The overlay's batch, for its draw count.
    SpriteBatch& OverlayBatch() { return m_SpriteBatch; }
    // On (the default), an overlay sprite drawn blended whose texels were all transparent when
    // its texture last received its pixels (Texture::OpenGLTexture::ClearOver) is left out of
    // the frame: its alpha test would let none of its pixels through, so the frame is the same
    // without the cost of filling it. The GUI's empty frame backgrounds are such sprites, as
    // large as the panels they stand behind. Off, every sprite is drawn, for comparison.
    void SkipClearSprites(bool on) { m_SkipClearSprites = on; }
    // Overlay sprites left out so since the last reset (for tests and benchmarks).
    int ClearSpritesSkipped() const { return m_ClearSpritesSkipped; }
    void ResetClearSpritesSkipped() { m_ClearSpritesSkipped = 0; }
    // On (the default), an untinted overlay sprite whose texels are all of one colour where
    // linear filtering takes them (Texture::OpenGLTexture::OneColourOver) is drawn untextured
    // in that colour: every pixel it covers takes that colour either way, so the frame is the
    // same without a texel fetched. The panels behind the menus' buttons are such sprites.
    // The areas are judged as pages go to the card, for the overlay sprites of the page at
    // that moment. Off, every sprite is drawn textured, for comparison.
    void DrawOneColourSpritesFlat(bool on) { m_FlatOneColourSprites = on; }
    // Overlay sprites drawn so since the last reset (for tests and benchmarks).
    int FlatSpritesDrawn() const { return m_FlatSpritesDrawn; }
    void ResetFlatSpritesDrawn() { m_FlatSpritesDrawn = 0; }

    // Mesh objects: the display list of an opaque or blended object (none
    // for sorted ones), all of them rebuilt, and the draws of the frame.
    void CreateMeshList(OpenGLMeshObject* object);
    void ReloadMeshLists();
    void DrawMesh(OpenGLMeshObject* object);
    // The opaque mesh objects in view, part by part across them, nearest
    // centre first.
    void DrawOpaqueMeshes();
    void DrawSortedMesh(OpenGLSortedMeshObject* object);
    void DrawAnimMesh(OpenGLAnimMeshObject* object);
    // Read-only views of the mesh object lists, for the world code and tests.
    std::vector<OpenGLMeshObject*> const& MeshObjects() const { return m_MeshObjects; }
    std::vector<OpenGLMeshObject*> const& BlendedMeshObjects() const
    {
        return m_BlendedMeshObjects;
    }
    std::vector<OpenGLSortedMeshObject*> const& SortedMeshObjects() const
    {
        return m_SortedMeshObjects;
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    camera const& Camera() const { return m_Camera; }
    ViewFrustum const& Frustum() const { return m_Frustum; }
    // The level's world object, or null.
    OpenGLWorldObject* World() const { return m_WorldObject; }
    Particle::ParticleManager* ParticlePool() const { return m_ParticleManager; }

private:
    FontFamilyRegistry m_FontFamilies;
    OpenGLGraphics();

    Texture::OpenGLTexture* MakeTexture(int id, Texture::Image* image, bool mipmap, bool alpha,
                                        bool compress) override;
    int CreateTextureDrawnLater(Texture::Image* image, bool alpha) override;
    void RemoveObjectsOfTexture(int id) override;

    void DrawSkyBox();
    // Draws the ground and rebuilds the frame's frustum.
    void DrawTerrain();
    // The ground down to the mesh roots, then each visible mesh's leaves in
    // one block of triangles.
    void DrawQuadTree(QuadNode* node);
    void DrawQuadNode(QuadNode* node, OpenGLMesh* mesh, bool textured);
    // True when the node's box lies outside the view.
    bool CullQuadTree(QuadNode* node);
    void DrawOverlay();
    // One overlay wrapper: its sprite (into the batch when batching), or
    // its particle generator (never culled, after the batch's run is drawn);
    // other generators show nothing.
    void DrawScreenObject(ScreenObjects const& wrapper);
    // A world or overlay generator's particles (Render::Particle::DrawParticles), each as the
    // outline of its texture.
    void DrawParticles(Particle::OpenGLParticleGenerator const& generator);
    // Whether an overlay sprite would let no pixel through (see SkipClearSprites).
    bool ShowsNothing(Texture::OpenGLSprite const& sprite);
    // The texture of an overlay sprite, remembered from one sprite to the next.
    Texture::OpenGLTexture* OverlayTexture(Texture::OpenGLSprite const& sprite);
    // Sends the textures marked stale; first each of those pages is asked to judge the areas
    // of one colour its overlay sprites show (see DrawOneColourSpritesFlat).
    void UploadStaleTextures();
    // The binding, placement and geometry of a mesh object, as its lists
    // hold them: `count` vertices of a triangle list (strips of a static
    // mesh) from `first`, or the whole mesh for a count below 0. The caller
    // has texturing (for a textured object), culling and the depth test on.
    void RecordMeshGeometry(OpenGLMeshObject* object, int first, int count);
    // The same drawn directly, with the state it needs turned on and off.
    void DrawMeshGeometry(OpenGLMeshObject* object, int first, int count);
    // Whether the object has lists to draw it by; its lists in view called
    // in their order, under the caller's state.
    static bool HasMeshLists(OpenGLMeshObject const* object);
    // A mesh object that is shown and whose bound reaches into this frame's frustum.
    bool InView(OpenGLMeshObject const* object) const;
    void CallMeshLists(OpenGLMeshObject* object);
    // An object whose list is missing, drawn directly, said once.
    void DrawUnlistedMesh(OpenGLMeshObject* object);
    // A large mesh's parts, each in a list of its own with its world-space
    // bound, replacing any it had; none for small meshes.
    void CreatePartLists(OpenGLMeshObject* object);
    void RemoveObjectsOfMesh(int id) override;
    // Deletes every mesh object and mesh.
    void FreeMeshes();

    static int m_NextResourceID;

    std::vector<OpenGLMeshObject*> m_MeshObjects;
    std::vector<OpenGLMeshObject*> m_BlendedMeshObjects;
    std::vector<OpenGLSortedMeshObject*> m_SortedMeshObjects;
    bool m_UseInterpolation;
    // While CreateTextureDrawnLater makes its texture: the first upload waits for the frame.
    bool m_UploadWithFrame = false;
    int m_Width;
    int m_Height;
    OpenGLWorldObject* m_WorldObject;
    ViewFrustum m_Frustum;
    // The frame's planes in the ground meshes' own space, for the terrain.
    ViewFrustum m_GroundFrustum{1};
    // The frame's opaque draws: a list of an object's (one of its parts,
    // or its whole list; 0 for an object without one), by distance.
    struct OpaqueDraw
    {
        double distance;
        OpenGLMeshObject* object;
        int list;
    };
    std::vector<OpaqueDraw> m_OpaqueOrder;
    Particle::ParticleManager* m_ParticleManager;
    camera m_Camera;
    void (*m_SwapBuffers)();
    SpriteBatch m_SpriteBatch;
    bool m_BatchOverlaySprites = true;
    bool m_SkipClearSprites = true;
    int m_ClearSpritesSkipped = 0;
    bool m_FlatOneColourSprites = true;
    int m_FlatSpritesDrawn = 0;
    // The texture of the overlay sprite drawn last, while the overlay is drawn.
    Texture::OpenGLTexture* m_LastOverlayTexture = nullptr;
};

} // namespace Render
