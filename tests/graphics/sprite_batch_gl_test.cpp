// The overlay's sprites in runs on the real renderer (under Xvfb): sprites
// that overlap keep their order whatever their textures, sprites apart share
// one draw per texture, and a mixed overlay (turned, tinted, half-seen,
// hidden, blended, one switched to the world) shows what it shows drawn
// sprite by sprite.
#include "support/GlWindowTest.h"
#include "support/PictureDifference.h"
#include "renderer_support.h"

#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/scene/Sprite.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using Render::Texture::Image;
using Render::Texture::SpriteObject;
using renderer_test::Fill;
using renderer_test::Near;
using renderer_test::Rgba;
using renderer_test::WindowPixel;
using vec3 = math::vector<double, 3>;

Rgba const red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
    white{255, 255, 255, 255};

class SpriteBatchGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        m_graphics->UseTextureCompression(false);
    }
    void TearDown() override
    {
        m_graphics->UseSpriteBatching(true);
        GlWindowTest::TearDown();
    }

    int Plain(Rgba colour, bool alpha = false)
    {
        Image* const image = m_graphics->CreateImage(4, 4, alpha ? 32 : 24);
        Fill(*image, 0, 0, 4, 4, colour);
        return m_graphics->CreateTexture(image, false, alpha, false);
    }
    // An overlay sprite whose top-left corner is at window fraction (x, y),
    // w by h window fractions large, drawn in the order of its z.
    SpriteObject* Overlay(int texture, double x, double y, double w, double h, double z)
    {
        SpriteObject* const sprite = m_graphics->CreateSpriteObject(texture, true);
        double const size = SpriteObject::Screen_Size;
        sprite->SetScale(vec3(w * size / 2, h * size / 2, 1.0));
        sprite->m_Position[2] = z;
        sprite->SetScreenPosition(x * size, y * size);
        return sprite;
    }
    // One frame, its draw calls of overlay sprites counted.
    int Frame()
    {
        m_graphics->UpdateScreenSprites();
        m_graphics->OverlayBatch().ResetDrawCount();
        m_graphics->RenderScene();
        return m_graphics->OverlayBatch().DrawCount();
    }
    std::vector<unsigned char> Picture(bool batched)
    {
        m_graphics->UseSpriteBatching(batched);
        Frame();
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(SpriteBatchGL, ASpriteOverAnotherTextureStaysOverIt)
{
    int const reds = Plain(red);
    // Red, then green over its right part, then red again over green's right
    // part: the second red may not join the first one's draw.
    Overlay(reds, 0.0, 0.0, 0.4, 0.4, 0.0);
    Overlay(Plain(green), 0.3, 0.0, 0.4, 0.4, 1.0);
    Overlay(reds, 0.6, 0.0, 0.3, 0.4, 2.0);
    EXPECT_EQ(Frame(), 3);
    EXPECT_TRUE(Near(WindowPixel(0.1, 0.2), red));
    EXPECT_TRUE(Near(WindowPixel(0.35, 0.2), green));
    EXPECT_TRUE(Near(WindowPixel(0.65, 0.2), red));
    EXPECT_TRUE(Near(WindowPixel(0.8, 0.2), red));
}

TEST_F(SpriteBatchGL, SpritesThatTouchKeepTheirOrder)
{
    int const reds = Plain(red);
    Overlay(reds, 0.0, 0.0, 0.25, 0.25, 0.0);
    Overlay(Plain(green), 0.25, 0.0, 0.25, 0.25, 1.0);
    Overlay(reds, 0.5, 0.0, 0.25, 0.25, 2.0);
    EXPECT_EQ(Frame(), 3);
}

TEST_F(SpriteBatchGL, SpritesApartShareOneDrawPerTexture)
{
    int const reds = Plain(red);
    int const greens = Plain(green);
    // A row of squares apart, alternating red and green, drawn left to right.
    for (int i = 0; i < 6; ++i)
        Overlay(i % 2 ? greens : reds, 0.05 + i * 0.15, 0.4, 0.1, 0.1, i);
    EXPECT_EQ(Frame(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(WindowPixel(0.1 + i * 0.15, 0.45), i % 2 ? green : red)) << i;
    EXPECT_TRUE(Near(WindowPixel(0.17, 0.45), {0, 0, 0, 0}));

    // Tints are part of a run's state.
    Overlay(reds, 0.05, 0.7, 0.1, 0.1, 10)->m_UseColor = true;
    EXPECT_EQ(Frame(), 3);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(SpriteBatchGL, AMixedOverlayLooksAsDrawnSpriteBySprite)
{
    Image* const image = m_graphics->CreateImage(8, 8, 32);
    Fill(*image, 0, 0, 8, 8, {255, 255, 255, 128});
    Fill(*image, 0, 0, 4, 4, {255, 0, 0, 255});
    Fill(*image, 4, 4, 4, 4, {0, 0, 0, 0});
    int const veil = m_graphics->CreateTexture(image, false, true, false);
    int const blues = Plain(blue);
    int const whites = Plain(white);

    Overlay(blues, 0.0, 0.0, 1.0, 1.0, 0.0);
    SpriteObject* const turned = Overlay(veil, 0.1, 0.1, 0.3, 0.3, 1.0);
    turned->m_Blend = true;
    turned->m_Rotation[2] = 30.0;
    SpriteObject* const swung = Overlay(veil, 0.5, 0.1, 0.3, 0.3, 1.0);
    swung->m_Blend = true;
    swung->m_Rotation[1] = 40.0;
    swung->m_Rotation[0] = 15.0;
    SpriteObject* const tinted = Overlay(whites, 0.2, 0.5, 0.3, 0.3, 2.0);
    tinted->m_UseColor = true;
    tinted->m_Color[0] = 1.0f;
    tinted->m_Color[1] = 0.5f;
    tinted->m_Color[2] = 0.0f;
    int const modes[] = {SpriteObject::Top_Left, SpriteObject::Bottom_Left,
                         SpriteObject::Bottom_Right, SpriteObject::Top_Right};
    for (int i = 0; i < 4; ++i)
        Overlay(whites, 0.55 + i * 0.1, 0.6, 0.08, 0.1, 3.0)->m_DrawMode = modes[i];
    Overlay(whites, 0.6, 0.8, 0.1, 0.1, 3.0)->m_DrawMode = 7;
    Overlay(whites, 0.8, 0.8, 0.1, 0.1, 3.0)->m_Visible = false;
    // Switched to the world after it joined the overlay: placed at its z.
    Overlay(whites, 0.05, 0.8, 0.1, 0.1, 2.5)->m_Screen = false;
    SpriteObject* const over = Overlay(veil, 0.3, 0.3, 0.4, 0.4, 4.0);
    over->m_Blend = true;

    std::vector<unsigned char> const single = Picture(false);
    std::vector<unsigned char> const batched = Picture(true);
    auto const [differing, largest] = picture_difference::ComparePictures(single, batched);
    // The corners round otherwise than the driver's matrix: a few pixels on the
    // veil's sharp steps, magnified 40 times, filter a little differently; a
    // sprite out of order or misplaced changes many pixels by far more.
    EXPECT_LE(largest, 8) << differing << " pixels differ";
    EXPECT_LT(differing, 500) << "by up to " << largest;
    // The picture is what the sprites make, not an empty frame both ways.
    EXPECT_TRUE(Near(WindowPixel(0.95, 0.05), blue));
    EXPECT_TRUE(Near(WindowPixel(0.25, 0.55), {255, 128, 0, 255}));
}

} // namespace
