// The OpenGL renderer on the real window (under Xvfb): creation, texture
// names, sizes and matrices, render-to-texture, mip-mapping, and what the
// overlay puts on screen, read back with glReadPixels.
#include "support/GlWindowTest.h"
#include "renderer_support.h"

#include "graphics/Text.h"
#include "graphics/opengl/OpenGLGraphics.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Render::Graphics;
using Render::OpenGLGraphics;
using Render::Texture::Image;
using Render::Texture::SpriteObject;
using renderer_test::Fill;
using renderer_test::Near;
using renderer_test::Rgba;
using renderer_test::WindowPixel;
using vec3 = math::vector<double, 3>;

int g_swaps = 0;
void CountSwap()
{
    ++g_swaps;
}

class RendererGL : public GlWindowTest
{
protected:
    // A texture of one colour, or of four quadrants (top-left, top-right,
    // bottom-left, bottom-right of the picture).
    int Texture(int side, std::array<Rgba, 4> const& quadrants, bool alpha = false,
                bool mipmap = false)
    {
        Image* const image = m_graphics->CreateImage(side, side, alpha ? 32 : 24);
        int const h = side / 2;
        Fill(*image, 0, 0, h, h, quadrants[0]);
        Fill(*image, h, 0, h, h, quadrants[1]);
        Fill(*image, 0, h, h, h, quadrants[2]);
        Fill(*image, h, h, h, h, quadrants[3]);
        return m_graphics->CreateTexture(image, mipmap, alpha, false);
    }
    int Plain(int side, Rgba colour) { return Texture(side, {colour, colour, colour, colour}); }

    // An overlay sprite whose top-left corner is at window fraction (x, y)
    // and which spans `size` overlay units each way.
    SpriteObject* Overlay(int texture, double x, double y, double size, double z = 0)
    {
        SpriteObject* const sprite = m_graphics->CreateSpriteObject(texture, true);
        sprite->SetScale(vec3(size / 2, size / 2, 1.0));
        sprite->m_Position[2] = z;
        sprite->SetScreenPosition(x * SpriteObject::Screen_Size, y * SpriteObject::Screen_Size);
        return sprite;
    }
    // A blended overlay sprite at (0.1, 0.1), 4 overlay units each way, showing the texture's
    // rectangle [s0, s1] x [t0, t1].
    SpriteObject* OverlayOf(int texture, double s0, double t0, double s1, double t1)
    {
        SpriteObject* const s = Overlay(texture, 0.1, 0.1, 4.0);
        s->m_Blend = true;
        s->m_TexCoords[SpriteObject::Top_Left] = math::vector<double, 2>(s0, t1);
        s->m_TexCoords[SpriteObject::Bottom_Left] = math::vector<double, 2>(s0, t0);
        s->m_TexCoords[SpriteObject::Bottom_Right] = math::vector<double, 2>(s1, t0);
        s->m_TexCoords[SpriteObject::Top_Right] = math::vector<double, 2>(s1, t1);
        return s;
    }
};

Rgba const red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
    white{255, 255, 255, 255}, black{0, 0, 0, 0};

TEST(RendererWithoutContext, SaysGlewFailedAndStillWorks)
{
    ::testing::internal::CaptureStderr();
    OpenGLGraphics* const graphics = OpenGLGraphics::Create(800, 600, &CountSwap);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "GLEW COULD NOT BE INITIALIZED!\n");
    g_swaps = 0;
    graphics->RenderAll();
    EXPECT_EQ(g_swaps, 1);
    Graphics::Destroy();
}

TEST_F(RendererGL, ASecondRendererIsRefused)
{
    EXPECT_THROW(OpenGLGraphics::Create(800, 600, nullptr), Graphics::SetUpFailure);
    EXPECT_EQ(Graphics::Instance(), m_graphics);
    EXPECT_EQ(m_graphics->Width(), 800);
    EXPECT_EQ(m_graphics->Height(), 600);
    EXPECT_GT(m_graphics->GetMaxTextureSize(), 0);
}

TEST_F(RendererGL, TextureIdsAreTheirOpenGLNames)
{
    int const first = Plain(4, red);
    int const second = Plain(4, green);
    EXPECT_EQ(second, first + 1);
    glBindTexture(GL_TEXTURE_2D, second);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4);
    EXPECT_TRUE(glIsTexture(second));
    m_graphics->UnloadResource(second);
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(m_graphics->FindTexture(second), nullptr);
}

TEST_F(RendererGL, ATextureReloadedManyTimesBeforeAFrameIsSentOnceWithItsLastPixels)
{
    int const id = Plain(4, red);
    Render::Texture::OpenGLTexture* const texture = m_graphics->FindTexture(id);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(1, texture->UploadCount());
    Image* const image = texture->GetImageFromTexture(true);
    for (Rgba const& colour : {green, blue, white})
    {
        Fill(*image, 0, 0, 4, 4, colour);
        m_graphics->ReloadTexture(id);
    }
    EXPECT_EQ(1, texture->UploadCount());
    m_graphics->RenderScene();
    EXPECT_EQ(2, texture->UploadCount());
    GLubyte texel[3] = {};
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<GLubyte> texels(4 * 4 * 3);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    std::copy(texels.begin(), texels.begin() + 3, texel);
    EXPECT_EQ(255, texel[0]);
    EXPECT_EQ(255, texel[1]);
    EXPECT_EQ(255, texel[2]);
    // Nothing changed since: the next frame sends nothing.
    m_graphics->RenderScene();
    EXPECT_EQ(2, texture->UploadCount());
}

TEST_F(RendererGL, SetSizeRefusesEmptySizesAndKeepsTheViewport)
{
    EXPECT_THROW(m_graphics->SetSize(0, 600), Graphics::BadSize);
    EXPECT_THROW(m_graphics->SetSize(800, -1), Graphics::BadSize);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    m_graphics->SetSize(640, 480);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(m_graphics->Width(), 640);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
}

TEST_F(RendererGL, TheFrameCullsWithTheCameraOfThatFrame)
{
    Render::camera view;
    view.eye = vec3(0.0, 0.0, 5.0);
    view.up = vec3(0.0, 1.0, 0.0);
    m_graphics->SetCamera(view);
    m_graphics->RenderScene();
    EXPECT_TRUE(m_graphics->Frustum().CheckPoint(0, 0, 0));
    EXPECT_FALSE(m_graphics->Frustum().CheckPoint(0, 0, 10));
    // Without overlay objects the frame leaves the matrix mode alone.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);

    view.eye = vec3(0.0, 0.0, -5.0);
    m_graphics->SetCamera(view);
    m_graphics->RenderAll();
    EXPECT_TRUE(m_graphics->Frustum().CheckPoint(0, 0, 0));
    EXPECT_FALSE(m_graphics->Frustum().CheckPoint(0, 0, -10));
}

TEST_F(RendererGL, RenderAllPresentsThroughTheSwapCallback)
{
    // Swap the window's renderer for one of our own on the same context; the
    // window destroys whichever renderer is installed.
    Graphics::Destroy();
    OpenGLGraphics* const own = OpenGLGraphics::Create(800, 600, &CountSwap);
    g_swaps = 0;
    own->RenderScene();
    EXPECT_EQ(g_swaps, 0);
    own->RenderAll();
    own->RenderAll();
    EXPECT_EQ(g_swaps, 2);

    Graphics::Destroy();
    EXPECT_THROW(OpenGLGraphics::Create(0, 600, &CountSwap), Graphics::BadSize);
    EXPECT_THROW(Graphics::Instance(), Graphics::SetUpFailure);
    OpenGLGraphics::Create(800, 600, nullptr)->RenderAll();
}

TEST_F(RendererGL, RenderToTextureNeedsASquareSingleLevelTexture)
{
    int const square = Plain(256, red);
    Image* const image = m_graphics->CreateImage(256, 128, 24);
    int const wide = m_graphics->CreateTexture(image, false, false, false);
    int const mipmapped = Texture(256, {red, red, red, red}, false, true);
    EXPECT_EQ(m_graphics->RenderToTexture(wide), Graphics::NullResourceID);
    EXPECT_EQ(m_graphics->RenderToTexture(mipmapped), Graphics::NullResourceID);
    EXPECT_EQ(m_graphics->RenderToTexture(square + 1000), Graphics::NullResourceID);

    // A blue square in the lower-left corner of the frame lands in the
    // texture and, read back, in its image.
    Overlay(Plain(4, blue), 0.0, 0.5, SpriteObject::Screen_Size / 2);
    EXPECT_EQ(m_graphics->RenderToTexture(square), square);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    Image const* const shot = m_graphics->GetImageFromTexture(square);
    unsigned char const* const bottomLeft = shot->m_Data + (255 * 256 + 2) * 3;
    EXPECT_TRUE(Near({bottomLeft[0], bottomLeft[1], bottomLeft[2], 255}, blue));
    EXPECT_EQ(shot->m_Data[0], 0); // the top of the texture was above the square
}

// The menu's page turns draw into their texture on the card alone: one that keeps its pixels
// there after uploads holds none of the frame in main memory, and hands out what the frame gave
// the card when asked, as a texture that reads it back holds it.
TEST_F(RendererGL, AFrameDrawnIntoATextureOnTheCardAloneComesBackWhenAskedFor)
{
    int const readBack = Plain(256, red);
    int const onTheCard = Plain(256, red);
    m_graphics->LetGoOfPixelsAfterUploads(onTheCard);
    Overlay(Plain(4, blue), 0.0, 0.5, SpriteObject::Screen_Size / 2);
    Overlay(Plain(4, green), 0.5, 0.0, SpriteObject::Screen_Size / 4);
    ASSERT_EQ(m_graphics->RenderToTexture(readBack), readBack);
    ASSERT_EQ(m_graphics->RenderToTexture(onTheCard), onTheCard);
    Render::Texture::OpenGLTexture* const texture = m_graphics->FindTexture(onTheCard);
    Image* const image = texture->GetImageFromTexture(true);
    EXPECT_TRUE(texture->PixelsLetGo());
    EXPECT_EQ(image->m_Data, nullptr);

    Image const* const expected = m_graphics->GetImageFromTexture(readBack);
    std::size_t const bytes = 256 * 256 * 3;
    std::vector<unsigned char> const frame(expected->m_Data, expected->m_Data + bytes);
    ASSERT_TRUE(Near({frame[(255 * 256 + 2) * 3], frame[(255 * 256 + 2) * 3 + 1],
                      frame[(255 * 256 + 2) * 3 + 2], 255},
                     blue));
    Image* const back = m_graphics->ImageToChange(onTheCard);
    ASSERT_EQ(back, image);
    ASSERT_NE(back->m_Data, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(back->m_Data, back->m_Data + bytes), frame);
}

TEST_F(RendererGL, MipMappingCanBeSwitchedOffAndOnAgain)
{
    // Texture ids double as OpenGL names, and name 0 is the default texture,
    // which cannot be deleted and made anew: keep the first id out of this.
    Texture(4, {red, green, blue, white}, false, true);
    int const big = Texture(256, {red, green, blue, white}, false, true);
    int const small = Texture(32, {red, green, blue, white}, false, true);
    EXPECT_TRUE(m_graphics->FindTexture(big)->UsingMipMapping());
    EXPECT_FALSE(m_graphics->FindTexture(small)->UsingMipMapping());
    glBindTexture(GL_TEXTURE_2D, big);
    GLint level1 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(level1, 128);

    m_graphics->UseMipMapping(false);
    glBindTexture(GL_TEXTURE_2D, big);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(level1, 0);
    m_graphics->UseMipMapping(true);

    EXPECT_EQ(m_graphics->FindTexture(big)->m_ResourceID, big);
    std::vector<unsigned char> pixels(256 * 256 * 3);
    glBindTexture(GL_TEXTURE_2D, big);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // OpenGL's first row is the picture's bottom: bottom-left is blue.
    EXPECT_TRUE(Near({pixels[0], pixels[1], pixels[2], 255}, blue));
    unsigned char const* const last = pixels.data() + (256 * 256 - 1) * 3;
    EXPECT_TRUE(Near({last[0], last[1], last[2], 255}, green));
}

// The texture's level 0 as the picture's rows, top first.
std::vector<unsigned char> CardPixels(int id, int width, int height)
{
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<unsigned char> topDown(bottomUp.size());
    std::size_t const row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, topDown.data() + y * row);
    return topDown;
}

// A picture read from a file keeps no copy of its pixels in main memory once they are on the
// card; the card and the image handed out still show the file's pixels after a mip-level
// switch and after the card lost them (as a window's context made again loses them).
TEST_F(RendererGL, APictureLetGoAfterUploadComesBackTheSame)
{
    Plain(4, red); // keeps texture name 0, which cannot be deleted, out of this
    std::string const path = std::string(PORCHLARK_SOURCE_DIR) + "/resources/Star.png";
    for (bool const halved : {false, true})
    {
        SCOPED_TRACE(halved ? "halved" : "full size");
        std::unique_ptr<Image> file(Image::LoadTheImage(path));
        ASSERT_TRUE(file && file->GetBpp() == 32);
        if (halved)
        {
            auto half = std::make_unique<Image>(file->m_Width / 2, file->m_Height / 2, 32);
            half->BlitScale(0, 0, half->m_Width, half->m_Height, *file, 0, 0, file->m_Width,
                            file->m_Height, true);
            file = std::move(half);
        }
        int const width = file->m_Width, height = file->m_Height;
        std::vector<unsigned char> const expected(file->m_Data, file->m_Data + width * height * 4);

        m_graphics->UseFullSizeImages(!halved);
        int const id = m_graphics->LoadTexture(path, true, true, true, false);
        m_graphics->UseFullSizeImages(true);
        Render::Texture::OpenGLTexture* const texture = m_graphics->FindTexture(id);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->PixelsLetGo());
        EXPECT_EQ(texture->UsingMipMapping(), !halved);
        EXPECT_EQ(CardPixels(id, width, height), expected);

        m_graphics->UseMipMapping(false);
        EXPECT_EQ(CardPixels(id, width, height), expected);
        m_graphics->UseMipMapping(true);
        EXPECT_EQ(CardPixels(id, width, height), expected);
        EXPECT_TRUE(texture->PixelsLetGo());

        GLuint const name = static_cast<GLuint>(id);
        glDeleteTextures(1, &name);
        m_graphics->ReloadTexture(id);
        m_graphics->RenderScene();
        EXPECT_EQ(CardPixels(id, width, height), expected);

        Image* const image = m_graphics->GetImageFromTexture(id);
        ASSERT_TRUE(image && image->m_Data);
        EXPECT_FALSE(texture->PixelsLetGo());
        EXPECT_EQ(std::vector<unsigned char>(image->m_Data, image->m_Data + width * height * 4),
                  expected);
        Render::UnloadTextureAndImage(*m_graphics, id);
    }
}

// A picture made and changed in main memory by its owner (a GUI page) keeps its pixels there
// only from a change to the upload that sends it: each change finds the pixels that went to the
// card, the card shows every change, and before a mode change the pixels are held again, so a
// card that then loses them gets them back whole.
TEST_F(RendererGL, APageLetGoAfterEachUploadKeepsEveryChange)
{
    Plain(4, red); // keeps texture name 0, which cannot be deleted, out of this
    int const side = 64;
    int const id = Texture(side, {red, green, blue, white}, true);
    Render::Texture::OpenGLTexture* const texture = m_graphics->FindTexture(id);
    ASSERT_NE(texture, nullptr);
    Image* const image = texture->GetImageFromTexture(true);
    std::size_t const bytes = static_cast<std::size_t>(side) * side * 4;
    std::vector<unsigned char> expected(image->m_Data, image->m_Data + bytes);

    m_graphics->LetGoOfPixelsAfterUploads(id);
    EXPECT_FALSE(texture->PixelsLetGo()); // until the next upload
    for (int change = 0; change < 3; ++change)
    {
        SCOPED_TRACE("change " + std::to_string(change));
        Image* const pixels = m_graphics->ImageToChange(id);
        ASSERT_EQ(pixels, image);
        ASSERT_NE(pixels->m_Data, nullptr);
        EXPECT_FALSE(texture->PixelsLetGo());
        EXPECT_EQ(std::vector<unsigned char>(pixels->m_Data, pixels->m_Data + bytes), expected);
        Fill(*pixels, 8 * change, 4, 8, 8,
             Rgba{10, 20, static_cast<unsigned char>(30 + change),
                  static_cast<unsigned char>(40 * change)});
        expected.assign(pixels->m_Data, pixels->m_Data + bytes);
        m_graphics->ReloadTexture(id);
        m_graphics->RenderScene();
        EXPECT_TRUE(texture->PixelsLetGo());
        EXPECT_EQ(image->m_Data, nullptr);
        EXPECT_EQ(CardPixels(id, side, side), expected);
    }

    m_graphics->HoldPixels();
    EXPECT_FALSE(texture->PixelsLetGo());
    ASSERT_NE(image->m_Data, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(image->m_Data, image->m_Data + bytes), expected);
    GLuint const name = static_cast<GLuint>(id);
    glDeleteTextures(1, &name);
    m_graphics->ReloadTexture(id);
    m_graphics->RenderScene();
    EXPECT_EQ(CardPixels(id, side, side), expected);
    EXPECT_TRUE(texture->PixelsLetGo());
    Render::UnloadTextureAndImage(*m_graphics, id);
}

TEST_F(RendererGL, AnOverlaySpriteShowsItsTextureUpright)
{
    m_graphics->UseTextureCompression(false);
    // Top-left quarter of the window.
    Overlay(Texture(64, {red, green, blue, white}), 0.0, 0.0, SpriteObject::Screen_Size / 2);
    m_graphics->RenderAll();
    EXPECT_TRUE(Near(WindowPixel(0.12, 0.12), red));
    EXPECT_TRUE(Near(WindowPixel(0.37, 0.12), green));
    EXPECT_TRUE(Near(WindowPixel(0.12, 0.37), blue));
    EXPECT_TRUE(Near(WindowPixel(0.37, 0.37), white));
    EXPECT_TRUE(Near(WindowPixel(0.75, 0.75), black));
    EXPECT_TRUE(Near(WindowPixel(0.55, 0.2), black));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(RendererGL, TriangleModesDrawHalfTheSquare)
{
    // The two diagonals cut the square into four pieces; each triangle covers
    // the two pieces on the side of its first corner.
    enum Piece
    {
        Top,
        Left,
        Bottom,
        Right
    };
    double const at[4][2] = {{0.5, 0.15}, {0.15, 0.5}, {0.5, 0.85}, {0.85, 0.5}};
    struct Case
    {
        int mode;
        Piece lit[2];
    } const cases[] = {{SpriteObject::Top_Left, {Left, Bottom}},
                       {SpriteObject::Bottom_Left, {Bottom, Right}},
                       {SpriteObject::Bottom_Right, {Right, Top}},
                       {SpriteObject::Top_Right, {Top, Left}}};
    SpriteObject* const sprite = Overlay(Plain(4, white), 0.0, 0.0, SpriteObject::Screen_Size);
    for (Case const& c : cases)
    {
        sprite->m_DrawMode = c.mode;
        m_graphics->RenderScene();
        for (int piece = Top; piece <= Right; ++piece)
        {
            bool const lit = piece == c.lit[0] || piece == c.lit[1];
            EXPECT_TRUE(Near(WindowPixel(at[piece][0], at[piece][1]), lit ? white : black))
                << "mode " << c.mode << ", piece " << piece;
        }
    }
    sprite->m_DrawMode = 7;
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.5, 0.15), black));
}

TEST_F(RendererGL, OverlayDepthDecidesWhatIsOnTop)
{
    SpriteObject* const redSprite = Overlay(Plain(4, red), 0.0, 0.0, 6.0, 0.5);
    Overlay(Plain(4, green), 0.0, 0.0, 6.0, 0.1);
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.2, 0.2), green)); // drawn in creation order until sorted
    m_graphics->UpdateScreenSprites();
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.2, 0.2), red));

    redSprite->m_Visible = false;
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.2, 0.2), green));
}

TEST_F(RendererGL, BlendedAndTintedSprites)
{
    Image* const image = m_graphics->CreateImage(4, 4, 32);
    Fill(*image, 0, 0, 4, 4, {255, 255, 255, 128});
    int const halfWhite = m_graphics->CreateTexture(image, false, true, false);
    Overlay(Plain(4, blue), 0.0, 0.0, SpriteObject::Screen_Size, 0.0);
    SpriteObject* const veil = Overlay(halfWhite, 0.0, 0.0, SpriteObject::Screen_Size, 1.0);
    m_graphics->UpdateScreenSprites();

    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.5, 0.5), white)); // unblended, the veil covers all

    veil->m_Blend = true;
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.5, 0.5), {128, 128, 255, 255}));

    veil->m_Blend = false;
    veil->m_UseColor = true;
    veil->m_Color[0] = 1.0f;
    veil->m_Color[1] = 0.0f;
    veil->m_Color[2] = 0.0f;
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.5, 0.5), red));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f); // put back to white
}

TEST_F(RendererGL, UnloadedAndDeletedSpritesAreNoLongerDrawn)
{
    int const texture = Plain(4, green);
    SpriteObject* const left = Overlay(texture, 0.0, 0.0, SpriteObject::Screen_Size / 2);
    Overlay(Plain(4, red), 0.5, 0.0, SpriteObject::Screen_Size / 2);
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.25, 0.25), green));
    m_graphics->DeleteObject(left);
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.25, 0.25), black));
    EXPECT_TRUE(Near(WindowPixel(0.75, 0.25), red));

    Overlay(texture, 0.0, 0.0, SpriteObject::Screen_Size / 2);
    m_graphics->UnloadResource(texture);
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.25, 0.25), black));
    EXPECT_EQ(m_graphics->ScreenObjectList().size(), 1u);
}

TEST_F(RendererGL, AWorldSpriteIsSeenByTheCamera)
{
    Render::camera view;
    view.eye = vec3(0.0, 0.0, 5.0);
    view.up = vec3(0.0, 1.0, 0.0);
    m_graphics->SetCamera(view);
    m_graphics->CreateSpriteObject(Plain(4, blue), false);
    m_graphics->RenderScene();
    EXPECT_TRUE(Near(WindowPixel(0.5, 0.5), blue));
    EXPECT_TRUE(Near(WindowPixel(0.05, 0.05), black));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

} // namespace

// A line of text and a textured sprite together on the overlay: the text,
// rendered by FreeType into its palette image, is laid onto a black picture
// that becomes a texture.
TEST_F(RendererGL, TextAndSpriteShowOnTheOverlay)
{
    m_graphics->UseTextureCompression(false);
    Render::FontFamily* const family =
        m_graphics->LoadFontFamily("resources/fonts/verasans.fontfamily");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(m_graphics->LoadFontFamily("resources/fonts/verasans.fontfamily"), family);
    Render::Text text(family);
    text.m_Text = "Porchlark";
    text.m_CharWidth = text.m_CharHeight = 40;
    text.SetColor(255, 255, 255);
    text.Render();
    ASSERT_NE(text.m_Image.get(), nullptr);
    ASSERT_GT(text.m_Width, 40);

    Image* const canvas = m_graphics->CreateImage(256, 64, 24);
    canvas->FillRect(0, 0, 0, 0, 0, 256, 64);
    canvas->BlitAlpha(0, 0, *text.m_Image.get(), 0, 0, text.m_Image->m_Width,
                      text.m_Image->m_Height, 255);
    int const label = m_graphics->CreateTexture(canvas, false, false, false);
    // The text across the top half of the window, a red square below it.
    Overlay(label, 0.0, 0.0, SpriteObject::Screen_Size);
    Overlay(Plain(16, red), 0.5, 0.75, SpriteObject::Screen_Size / 4);
    m_graphics->RenderAll();

    // Some of the text's row is lit, most of the window's right side is not.
    int lit = 0;
    std::vector<unsigned char> row(800 * 4);
    for (int y = 0; y < 150; y += 5)
    {
        glReadPixels(0, 599 - y, 800, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        for (int x = 0; x < 800; ++x)
            lit += row[x * 4] > 128 && row[x * 4 + 1] > 128 && row[x * 4 + 2] > 128;
    }
    EXPECT_GT(lit, 100);
    EXPECT_TRUE(Near(WindowPixel(0.6, 0.85), red));
    EXPECT_TRUE(Near(WindowPixel(0.95, 0.95), black));
}

// A blended overlay sprite over texels that were all transparent at the texture's last
// upload is left out, since its alpha test would let no pixel through; one whose filtering
// reaches a single shown texel (beside its rectangle, or across the texture's repeat) is
// drawn, as are unblended ones and ones whose texels were filled since.
TEST_F(RendererGL, SpritesOverClearTexelsAreLeftOutOfTheOverlay)
{
    // Columns 0 to 31 transparent, 32 to 63 opaque red; column 63 is the repeat's neighbour
    // of column 0.
    Image* const image = m_graphics->CreateImage(64, 64, 32);
    Fill(*image, 32, 0, 32, 64, {255, 0, 0, 255});
    int const texture = m_graphics->CreateTexture(image, false, true, false);
    auto const sprite = [&](double s0, double s1, bool blend)
    {
        SpriteObject* const s = OverlayOf(texture, s0, 0.0, s1, 1.0);
        s->m_Blend = blend;
        return s;
    };
    auto const skippedAlone = [&](SpriteObject* shown)
    {
        for (Render::ScreenObjects* wrapper : m_graphics->ScreenObjectList())
            wrapper->m_Object->m_Visible = wrapper->m_Object == shown;
        m_graphics->ResetClearSpritesSkipped();
        m_graphics->RenderScene();
        return m_graphics->ClearSpritesSkipped();
    };
    SpriteObject* const clear = sprite(4 / 64.0, 28 / 64.0, true);
    SpriteObject* const touching = sprite(4 / 64.0, 32 / 64.0, true);
    SpriteObject* const wrapping = sprite(0.0, 28 / 64.0, true);
    SpriteObject* const opaque = sprite(4 / 64.0, 28 / 64.0, false);
    m_graphics->UpdateScreenSprites();
    EXPECT_EQ(skippedAlone(clear), 1);
    EXPECT_TRUE(Near(WindowPixel(0.2, 0.2), black));
    EXPECT_EQ(skippedAlone(touching), 0);
    EXPECT_EQ(skippedAlone(wrapping), 0);
    EXPECT_EQ(skippedAlone(opaque), 0);

    m_graphics->SkipClearSprites(false);
    EXPECT_EQ(skippedAlone(clear), 0);
    EXPECT_TRUE(Near(WindowPixel(0.2, 0.2), black));
    m_graphics->SkipClearSprites(true);

    // Filled but not uploaded, the texture still holds clear texels; uploaded, it shows.
    Fill(*image, 0, 0, 32, 64, {0, 0, 255, 255});
    EXPECT_EQ(skippedAlone(clear), 1);
    m_graphics->ReloadTexture(texture);
    EXPECT_EQ(skippedAlone(clear), 0);
    EXPECT_TRUE(Near(WindowPixel(0.2, 0.2), blue));
}

// A sprite whose texels are all one colour where filtering takes them is drawn untextured in
// that colour, over a backdrop of many colours, and the frame is byte for byte the frame drawn
// with every sprite textured; one whose filtering reaches another colour (beside its
// rectangle, across the repeat), a tinted one and one on a mip-mapped texture are drawn
// textured; a page changed and sent again is judged again.
TEST_F(RendererGL, SpritesOverOneColourAreDrawnFlatWithTheSamePixels)
{
    Image* const backdropImage = m_graphics->CreateImage(64, 64, 32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            Fill(*backdropImage, x, y, 1, 1,
                 {static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4),
                  static_cast<unsigned char>((x * 7 + y * 13) & 255), 255});
    SpriteObject* const backdrop =
        Overlay(m_graphics->CreateTexture(backdropImage, false, true, false), 0.0, 0.0, 12.0, -1);
    backdrop->SetScreenPosition(0, 0);

    // Columns 0 to 31 a panel's see-through blue, 32 to 63 opaque orange.
    Rgba const panel{14, 18, 44, 215};
    Image* const image = m_graphics->CreateImage(64, 64, 32);
    Fill(*image, 0, 0, 32, 64, panel);
    Fill(*image, 32, 0, 32, 64, {200, 100, 50, 255});
    int const page = m_graphics->CreateTexture(image, false, true, false);
    int const mipmapped = Texture(64, {panel, panel, panel, panel}, true, true);
    auto const sprite = [&](int texture, double s0, double s1)
    { return OverlayOf(texture, s0, 0.25, s1, 0.75); };
    SpriteObject* const inside = sprite(page, 1 / 64.0, 31 / 64.0);
    SpriteObject* const touching = sprite(page, 4 / 64.0, 32 / 64.0);
    SpriteObject* const wrapping = sprite(page, 0.0, 28 / 64.0);
    SpriteObject* const tinted = sprite(page, 4 / 64.0, 28 / 64.0);
    tinted->m_UseColor = true;
    tinted->m_Color[1] = 0.5f;
    SpriteObject* const onMipmaps = sprite(mipmapped, 4 / 64.0, 28 / 64.0);
    m_graphics->UpdateScreenSprites();
    // A new texture goes to the card at once, before any sprite showed it: the page is sent
    // again so that its sprites' areas are judged.
    m_graphics->ReloadTexture(page);
    m_graphics->ReloadTexture(mipmapped);

    auto const frame = [&](SpriteObject* shown, bool flat)
    {
        for (Render::ScreenObjects* wrapper : m_graphics->ScreenObjectList())
            wrapper->m_Object->m_Visible =
                wrapper->m_Object == shown || wrapper->m_Object == backdrop;
        m_graphics->DrawOneColourSpritesFlat(flat);
        m_graphics->ResetFlatSpritesDrawn();
        m_graphics->RenderScene();
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto const firstDifference =
        [](std::vector<unsigned char> const& a, std::vector<unsigned char> const& b)
    { return std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin(); };
    struct Case
    {
        char const* name;
        SpriteObject* sprite;
        int flat;
    };
    for (Case const& c :
         {Case{"inside", inside, 1}, Case{"touching", touching, 0}, Case{"wrapping", wrapping, 0},
          Case{"tinted", tinted, 0}, Case{"on mip levels", onMipmaps, 0}})
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> const textured = frame(c.sprite, false);
        std::vector<unsigned char> const drawn = frame(c.sprite, true);
        EXPECT_EQ(m_graphics->FlatSpritesDrawn(), c.flat);
        EXPECT_EQ(firstDifference(textured, drawn), static_cast<long>(textured.size()));
    }
    Rgba const shown = WindowPixel(0.2, 0.2);

    // Filled in another colour and sent again, the area is judged again.
    Fill(*image, 0, 0, 32, 64, {90, 200, 30, 128});
    m_graphics->ReloadTexture(page);
    std::vector<unsigned char> const drawn = frame(inside, true);
    EXPECT_EQ(m_graphics->FlatSpritesDrawn(), 1);
    EXPECT_FALSE(Near(WindowPixel(0.2, 0.2), shown));
    std::vector<unsigned char> const textured = frame(inside, false);
    EXPECT_EQ(firstDifference(textured, drawn), static_cast<long>(textured.size()));
    m_graphics->DrawOneColourSpritesFlat(true);
}
