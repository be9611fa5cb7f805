// Textures: OpenGL 2D textures made from a Render::Texture::Image.
//
// A texture's resource id is also its OpenGL texture name, so drawing code
// binds the id directly. The texture keeps a pointer to its source image but
// does not own it (the renderer's image list does); the image must outlive
// the texture, which is why the renderer refuses to delete an image that a
// texture still uses. Sides must be powers of two; mip levels are built only
// for squares of 64 to 512 pixels. Needs the renderer's OpenGL context.
//
// ReloadTexture only marks the texture stale: the pixels go to OpenGL once,
// when the renderer next draws (UploadIfStale at the start of its scene) or
// when the texture is read back, however often the image changed and was
// reloaded in between. A screen page composed from dozens of widgets is
// sent once, not once a widget.
//
// A texture read from a file for its own (LetGoOfPixels) keeps no copy of
// its pixels in main memory once they are uploaded: the image keeps its size
// and depth, and its pixels come back, read from the card or, when the card
// lost them with the window's context, from the file again, when the image
// is asked for (ImageWithPixels) or uploaded again (mip levels switched, the
// context rebuilt). A page of the GUI (LetGoOfPixelsAfterUploads) lets go
// of its pixels at the end of each upload and has them read back from the
// card when its owner next reads or changes it (ImageToChange); it has no
// file, so the renderer holds its pixels again before a mode change
// (HoldPixels). Such a texture that RenderToTexture draws into lets go of
// its image's pixels as well, which the frame on the card outdates; they are
// read back when next asked for.
#pragma once

#include "graphics/GraphicTexture.h"
#include "graphics/particles/ParticleOutline.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Render
{
namespace Texture
{

class OpenGLTexture : public GraphicTexture
{
public:
    class NotAPowerOfTwoException
    {
    };

    OpenGLTexture(int id, bool alpha);
    // Frees the OpenGL texture object, not the image.
    ~OpenGLTexture() override;
    OpenGLTexture(OpenGLTexture const&) = delete;
    OpenGLTexture& operator=(OpenGLTexture const&) = delete;

    void Init(int id);

    // Uploads the image as texture `id`, or with uploadNow false marks it
    // stale for the next frame's UploadIfStale. mipmap is honoured only for
    // squares of 64 to 512 and only built while mipMappingOn; compress needs
    // the driver's texture compression. Throws NotAPowerOfTwoException.
    static OpenGLTexture* CreateTextureFromImage(int id, Image* image, bool mipmap, bool alpha,
                                                 bool mipMappingOn, bool compress,
                                                 bool uploadNow = true);

    Image* GetImageFromTexture(bool asIs) override;
    void ReloadTexture() override;
    // Sends the image when ReloadTexture marked it since the last upload.
    void UploadIfStale();
    bool Stale() const { return m_Stale; }
    // How many times the image went to OpenGL.
    int UploadCount() const { return m_Uploads; }
    int GetWidth() const override;
    int GetHeight() const override;
    bool UsingMipMapping() const override { return m_MipMap; }
    void LetGoOfPixels(std::string const& path, bool halved) override;
    Image* ImageWithPixels() override;
    void LetGoOfPixelsAfterUploads() override;
    Image* ImageToChange() override;
    // After the frame was drawn into level 0 on the card (RenderToTexture):
    // true when the texture lets go of its pixels after uploads and so of
    // its image's, now outdated; false when the frame is to be read back
    // into the image.
    bool LetGoOfPixelsDrawnOnTheCard();
    void HoldPixels() override;
    // True while the image holds no pixels (see LetGoOfPixels).
    bool PixelsLetGo() const { return m_LetGo; }

    // Applies the renderer's mip-mapping setting; only mip-mapped textures
    // change. Turning it off drops the mip levels.
    void SetMipMappingState(bool on);

    // True when every texel that linear filtering may take for a point of the rectangle
    // [s0, s1] x [t0, t1] of texture coordinates, and one texel more all round, had alpha 0
    // in what the texture last received (upload or RenderToTexture): drawn blended, with the
    // alpha test, such a rectangle lets no pixel through. False whenever that cannot be told:
    // no alpha, mip levels, compression, or an image not of 32 bits.
    bool ClearOver(double s0, double t0, double s1, double t1) const;
    // Takes note of which texels of the image have alpha above 0, once for each time the
    // texture receives the image's pixels.
    void NoteClearTexels();
    // The part of a particle's square that can show this texture when drawn blended with the
    // alpha test (Render::Particle::ParticleOutline), from the same note of the texels with
    // alpha above 0, worked out at the first asking after each time the texture received its
    // pixels. The whole square whenever ClearOver cannot tell.
    Particle::ParticleOutline const& OutlineForParticles();

    // One-colour areas. A sprite that shows a page's slot filled with one colour needs no
    // texture: drawn in that colour it shows the same pixels for far less work. Whether an
    // area is of one colour is judged while the pixels are at hand, so the areas are asked
    // for ahead: WatchOneColour takes a rectangle [s0, s1] x [t0, t1] of texture coordinates,
    // and every upload from then on judges every rectangle watched (ForgetOneColourAreas
    // drops them, so that the renderer can ask again for those its sprites still show).
    // OneColourOver is true, with the colour (R in the lowest byte, then G, B and A, which
    // is 255 without alpha), when every texel that linear filtering may take for a point of
    // the rectangle held that one colour in what the texture last received (an upload, or a
    // read-back of what was drawn into it); false for a rectangle not judged, one reaching
    // past the texture's sides, and a texture with mip levels or compression.
    void WatchOneColour(double s0, double t0, double s1, double t1);
    void ForgetOneColourAreas();
    bool OneColourOver(double s0, double t0, double s1, double t1, std::uint32_t& rgba) const;

    int m_ResourceID;
    // Uploaded as RGBA rather than RGB.
    bool m_Alpha;
    Image* m_Image;
    bool m_MipMap;
    bool m_MipMappingOn;
    bool m_Compress;

private:
    void Upload();
    // Frees the image's pixels when the texture may (see LetGoOfPixels).
    void DropPixels();
    // Gives the image its pixels again after DropPixels.
    void BringBackPixels();
    bool ReadBackInto(unsigned char* data);
    // True when the card keeps each channel of level 0 in 8 bits, so the
    // pixels read back are those uploaded.
    bool EightBitsAChannel() const;
    bool ReadFileInto(unsigned char* data);
    // True when the card was asked to keep the pixels compressed, so that what it holds is not
    // what was sent.
    bool SentCompressed() const;
    // True when the card gives back exactly the pixels the image holds: uncompressed, and in
    // the layout the upload sends (32 bits with alpha, 24 without).
    bool ComesBackAsSent() const;
    // Drops the note of the clear texels and the particle outline drawn from it: what the
    // texture holds is no longer known.
    void ForgetClearTexels();
    // The texels linear filtering may take over the rectangle, as a key of the one-colour
    // areas; false when they reach past a side.
    bool OneColourKey(double s0, double t0, double s1, double t1, std::uint64_t& key) const;
    // Judges every watched area from the pixels sent, rows bottom first, `bytes` a texel.
    void JudgeOneColourAreas(unsigned char const* pixels, int bytes);

    bool m_Stale = false;
    int m_Uploads = 0;
    // One bit per texel of the image whose alpha is above 0, rows as the image's (top
    // first), m_ShownWords words a row; empty when ClearOver cannot tell.
    std::vector<std::uint64_t> m_Shown;
    int m_ShownWords = 0;
    int m_ShownWidth = 0;
    int m_ShownHeight = 0;
    // The watched areas by key: the colour once judged of one colour, else NotOneColour.
    static constexpr std::uint64_t NotOneColour = ~std::uint64_t{0};
    std::unordered_map<std::uint64_t, std::uint64_t> m_OneColourAreas;
    // OutlineForParticles' answer while m_OutlineKnown.
    Particle::ParticleOutline m_Outline;
    bool m_OutlineKnown = false;
    // Where the pixels come from again, while the texture may let go of them.
    std::string m_SourcePath;
    bool m_SourceHalved = false;
    bool m_MayLetGo = false;
    bool m_LetGo = false;
};

} // namespace Texture
} // namespace Render
