// Render::Graphics: the abstract renderer every other subsystem draws
// through, reached with Instance().
//
// The window creates the one renderer (Render::OpenGLGraphics::Create) once
// its OpenGL context exists and destroys it with Destroy(); both Instance()
// and Destroy() throw SetUpFailure while there is none. Code that may run
// before the window or after its teardown (destructors, clean-up, the menu
// camera) asks GraphicsOrNull() instead and skips its work on null. The unit
// tests of the GUI, game and HUD install Render::NullGraphics instead.
//
// The renderer owns every image, texture, mesh, font family and scene object
// it hands out. Callers keep integer resource ids (NullResourceID, -1, means
// none and is what every failed load returns) and raw pointers they never
// delete; they free things only through DeleteObject, UnloadResource,
// DeleteImage or the renderer's destruction. Create operations given an id
// of the wrong kind throw BadResourceID; sizes the renderer cannot use throw
// BadSize. Main thread only.
#pragma once

#include "platform/Vector.h"

#include <iosfwd>
#include <string>

namespace Render
{

class GraphicObject;
class MeshObject;
class AnimMeshObject;
class WorldObject;
class ParticleGenerator;
class FontFamily;

namespace Texture
{
class Image;
class SpriteObject;
} // namespace Texture

// The view handed to SetCamera, copied whole.
struct camera
{
    math::vector<double, 3> eye;
    math::vector<double, 3> center;
    math::vector<double, 3> up;
};

class Graphics
{
public:
    class SetUpFailure
    {
    };
    class BadResourceID
    {
    };
    class BadSize
    {
    };

    static constexpr int NullResourceID = -1;

    // The renderer; throws SetUpFailure before Create or after Destroy.
    static Graphics* Instance();
    // Deletes the renderer; throws SetUpFailure when there is none.
    static void Destroy();

    // The slots below keep the order the rest of the program was built
    // against; do not reorder them.
    virtual ~Graphics() {}

    virtual int LoadMesh(std::istream& stream, bool isStatic) = 0;
    virtual int LoadAnimMesh(std::istream& stream) = 0;
    virtual int LoadTexture(std::string const& path, bool mipmap, bool alpha, bool reducible,
                            bool compress) = 0;
    virtual WorldObject* CreateWorldObject(std::istream& stream) = 0;
    virtual FontFamily* LoadFontFamily(std::string const& path) = 0;
    virtual void ClearFontFamilies() = 0;
    // Null when the file cannot be read or decoded.
    virtual Texture::Image* LoadTheImage(std::string const& path) = 0;
    // Null for a size of 0 or less or a depth other than 8, 24 or 32.
    virtual Texture::Image* CreateImage(int width, int height, int bpp) = 0;
    // Throws BadSize unless both sides are powers of two (2 or more). An image
    // that already has a texture gets that texture's id back.
    virtual int CreateTexture(Texture::Image* image, bool mipmap, bool alpha, bool compress) = 0;
    // As CreateTexture without mip levels or compression, for an image that
    // is drawn into before it first shows (a page of menu pictures): the
    // renderer may keep its pixels until the next frame it draws, as after
    // ReloadTexture, rather than send the blank image now and again then.
    virtual int CreateTextureDrawnLater(Texture::Image* image, bool alpha)
    {
        return CreateTexture(image, false, alpha, false);
    }
    virtual Texture::Image* GetImageFromTexture(int textureID) = 0;
    virtual void ReloadTexture(int textureID) = 0;
    // For an image that only its owner reads and changes, each time through
    // ImageToChange: once uploaded, its pixels need not stay in main memory
    // (see GraphicTexture::LetGoOfPixelsAfterUploads).
    virtual void LetGoOfPixelsAfterUploads(int /*textureID*/) {}
    // The texture's image with its pixels, to read or change (then reload);
    // null for an unknown id.
    virtual Texture::Image* ImageToChange(int textureID) { return GetImageFromTexture(textureID); }
    // Before the window's mode changes: every texture holds its pixels again
    // that could not come back from a file.
    virtual void HoldPixels() {}
    // False, and nothing happens, while a texture still uses the image.
    virtual bool DeleteImage(Texture::Image* image) = 0;
    virtual int GetMaxTextureSize() const = 0;
    virtual Texture::SpriteObject* CreateSpriteObject(int textureID, bool screen) = 0;
    virtual MeshObject* CreateMeshObject(int meshID, int textureID, bool blended, bool sorted) = 0;
    virtual AnimMeshObject* CreateAnimMeshObject(int meshID, int textureID) = 0;
    virtual ParticleGenerator* CreateParticleGenerator(int textureID, int maxParticles,
                                                       bool screen) = 0;
    // `time` is the game clock in milliseconds, not an elapsed time.
    virtual void UpdateAllAnimation(int time) = 0;
    virtual void UseInterpolation(bool on) = 0;
    virtual void UseMipMapping(bool on) = 0;
    virtual void UseFullSizeImages(bool on) = 0;
    virtual void UseTextureCompression(bool on) = 0;
    // Re-sorts the overlay into drawing order; call after adding overlay
    // objects or changing their z.
    virtual void UpdateScreenSprites() = 0;
    // `time` is the game clock in milliseconds.
    virtual void UpdateParticles(int time) = 0;
    virtual void UseParticles(bool on) = 0;
    virtual void OptimizeCulling(MeshObject* object) = 0;
    // Throws BadSize when either side is 0 or less.
    virtual void SetSize(int width, int height) = 0;
    virtual void RenderAll() = 0;
    virtual int RenderToTexture(int textureID) = 0;
    virtual void SetCamera(camera const& view) = 0;
    // Ids that name nothing are ignored.
    virtual void UnloadResource(int resourceID) = 0;
    // Null and objects the renderer does not hold are ignored.
    virtual void DeleteObject(GraphicObject* object) = 0;
    virtual int WorldToScreen(void* unused) = 0;

protected:
    // What the implementations make and free images with: bad sizes and
    // unreadable files come back as null, nothing is printed.
    static Texture::Image* CreateImageInternal(int width, int height, int bpp);
    static Texture::Image* LoadImageInternal(std::string const& path);
    static void DeleteImageInternal(Texture::Image* image);

    static Graphics* s_graphics;
    friend Graphics* GraphicsOrNull();
};

// The renderer, or null before Create and after Destroy: for the code that
// has nothing to draw or free without one. While Destroy runs it still
// answers the renderer being destroyed, as Instance() does.
Graphics* GraphicsOrNull();

// Unloads a texture and deletes the picture it was made from, for the owners
// that loaded a texture for themselves alone. NullResourceID is ignored.
void UnloadTextureAndImage(Graphics& graphics, int textureID);

} // namespace Render
