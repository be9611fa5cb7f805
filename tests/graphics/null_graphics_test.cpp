// The renderer's registry, through the null renderer that shares it with the
// OpenGL one: ids, images, textures, sprites, overlay order, unloading and
// deletion.
#include "renderer_support.h"

#include "graphics/ImageHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Render::GraphicObject;
using Render::Graphics;
using Render::ImageHolder;
using Render::NullGraphics;
using Render::NullParticleGenerator;
using Render::Texture::Image;
using Render::Texture::SpriteObject;
using renderer_test::NullRendererTest;
using ::testing::Contains;
using vec3 = math::vector<double, 3>;

// Compares addresses only and never looks inside the image, so a test may pass a pointer whose
// image has already been deleted.
bool Holds(std::vector<Image*> const& images, Image const* image)
{
    return std::find(images.begin(), images.end(), image) != images.end();
}

TEST(Renderer, InstanceAndDestroyNeedARenderer)
{
    // With no renderer installed both calls throw instead of answering null. The same pair is
    // checked again after Destroy, so tearing down has to lead back to this starting state.
    EXPECT_THROW(Graphics::Instance(), Graphics::SetUpFailure);
    EXPECT_THROW(Graphics::Destroy(), Graphics::SetUpFailure);
    NullGraphics* const graphics = NullGraphics::Create();
    EXPECT_EQ(Graphics::Instance(), graphics);
    // A second Create has to fail without replacing or removing the first renderer; the next line
    // checks that Instance still gives the old pointer.
    EXPECT_THROW(NullGraphics::Create(), Graphics::SetUpFailure);
    EXPECT_EQ(Graphics::Instance(), graphics);
    // The renderer is shared by the whole process, so this call also clears the way for other
    // tests that begin by expecting none.
    Graphics::Destroy();
    EXPECT_THROW(Graphics::Instance(), Graphics::SetUpFailure);
    EXPECT_THROW(Graphics::Destroy(), Graphics::SetUpFailure);
}

TEST(Renderer, GraphicsOrNullAnswersNullWithoutARenderer)
{
    // Where Instance throws, this accessor reports the same state as a null pointer, before the
    // first Create as well as after Destroy.
    EXPECT_EQ(Render::GraphicsOrNull(), nullptr);
    NullGraphics* const graphics = NullGraphics::Create();
    EXPECT_EQ(Render::GraphicsOrNull(), graphics);
    Graphics::Destroy();
    EXPECT_EQ(Render::GraphicsOrNull(), nullptr);
}

TEST(Renderer, NewGraphicObjectDefaults)
{
    // No renderer exists in this test, so an object can be built on its own and the id 42 is
    // stored without being looked up. The written constructor also allows the const object to be
    // declared without an initialiser.
    struct Plain : GraphicObject
    {
        Plain() : GraphicObject(42) {}
        void SetScale(vec3 const& s) override { m_Scale = s; }
    } const object;
    EXPECT_EQ(object.m_Scale, vec3());
    EXPECT_EQ(object.m_Position, vec3());
    EXPECT_EQ(object.m_Rotation, vec3());
    EXPECT_TRUE(object.m_Visible);
    EXPECT_EQ(object.m_ResourceID, 42);
}

TEST_F(NullRendererTest, ImagesThatCannotBeMadeAreNotKept)
{
    // A zero side, an unsupported depth of 16 bits and a missing file each give null rather than
    // an exception. The empty registry afterwards shows that no half-made image stays behind.
    EXPECT_EQ(m_graphics->CreateImage(0, 16, 24), nullptr);
    EXPECT_EQ(m_graphics->CreateImage(16, 16, 16), nullptr);
    EXPECT_EQ(m_graphics->LoadTheImage(PORCHLARK_TEST_DATA "/graphics/no-such-file.png"), nullptr);
    EXPECT_TRUE(m_graphics->Images().empty());
    Image* const image = m_graphics->CreateImage(16, 8, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(Holds(m_graphics->Images(), image));
}

TEST_F(NullRendererTest, IdsComeFromOneCounterAndNeverRepeat)
{
    // The starting value is only a placeholder: the first round skips the comparison, so the test
    // assumes nothing about where the counter begins beyond ids not being negative.
    int previous = Graphics::NullResourceID;
    for (int i = 0; i < 4; ++i)
    {
        int const id =
            m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
        if (i > 0)
        {
            EXPECT_EQ(id, previous + 1);
        }
        EXPECT_GE(id, 0);
        previous = id;
    }
    // The newest id is released just before another is asked for. If freed ids were handed out
    // again, the next one would equal previous; it has to be previous + 1.
    m_graphics->UnloadResource(previous);
    int const next =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    EXPECT_EQ(next, previous + 1);
}

TEST_F(NullRendererTest, TextureSidesMustBePowersOfTwo)
{
    // Each side is judged by itself, so 64 x 32 passes without being square, while 48 x 64 fails
    // because of 48. The smallest side allowed is 2: although 1 is a power of two, both 1 x 1 and
    // 2 x 1 are refused.
    struct Case
    {
        int width, height;
        bool accepted;
    } const cases[] = {{64, 32, true}, {2, 2, true}, {48, 64, false}, {1, 1, false}, {2, 1, false}};
    for (Case const& c : cases)
    {
        Image* const image = m_graphics->CreateImage(c.width, c.height, 24);
        // The image itself can be made at every one of these sizes, 48 x 64 included. The
        // restriction belongs to CreateTexture alone.
        ASSERT_NE(image, nullptr);
        if (c.accepted)
            EXPECT_NO_THROW(m_graphics->CreateTexture(image, false, false, false))
                << c.width << "x" << c.height;
        else
            EXPECT_THROW(m_graphics->CreateTexture(image, false, false, false), Graphics::BadSize)
                << c.width << "x" << c.height;
    }
    // A null image is reported with the same exception as a bad size, so the null from a failed
    // CreateImage ends up here if it is passed straight on.
    EXPECT_THROW(m_graphics->CreateTexture(nullptr, false, false, false), Graphics::BadSize);
}

TEST_F(NullRendererTest, AnImageHasAtMostOneTexture)
{
    Image* const image = m_graphics->CreateImage(8, 8, 32);
    int const id = m_graphics->CreateTexture(image, false, true, false);
    // The second request turns all three flags round, yet it gets the existing id back. The flags
    // of the first call stand, which is why m_Alpha is still true below although this call passed
    // false for it.
    EXPECT_EQ(m_graphics->CreateTexture(image, true, false, true), id);
    ASSERT_EQ(m_graphics->Textures().size(), 1u);
    EXPECT_TRUE(m_graphics->Textures()[0]->m_Alpha);
    EXPECT_EQ(m_graphics->GetImageFromTexture(id), image);
    EXPECT_EQ(m_graphics->GetImageFromTexture(Graphics::NullResourceID), nullptr);
}

TEST_F(NullRendererTest, MipMapsOnlyForMidSizedSquares)
{
    // Every case asks for mipmaps, so the request alone is not enough. Among these sides 64 and
    // 512 are the outermost that get them; 32 and 1024 are quietly made without, and no error is
    // raised.
    struct Case
    {
        int side;
        bool mipmapped;
    } const cases[] = {{32, false}, {64, true}, {256, true}, {512, true}, {1024, false}};
    for (Case const& c : cases)
    {
        int const id = m_graphics->CreateTexture(m_graphics->CreateImage(c.side, c.side, 24), true,
                                                 false, false);
        EXPECT_EQ(m_graphics->FindTexture(id)->UsingMipMapping(), c.mipmapped) << c.side;
    }
}

TEST_F(NullRendererTest, CompressionFollowsTheSettingAtCreation)
{
    // Compression takes both the renderer's setting and the texture's own request. This texture
    // asks while the setting is off, and since the flags are read only at the end, switching the
    // setting on later must not change it.
    int const plain =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, true);
    m_graphics->UseTextureCompression(true);
    int const packed =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, true);
    int const declined =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    EXPECT_FALSE(m_graphics->FindTexture(plain)->m_Compress);
    EXPECT_TRUE(m_graphics->FindTexture(packed)->m_Compress);
    EXPECT_FALSE(m_graphics->FindTexture(declined)->m_Compress);
}

TEST_F(NullRendererTest, AnImageInUseCannotBeDeleted)
{
    Image* const image = m_graphics->CreateImage(4, 4, 24);
    int const id = m_graphics->CreateTexture(image, false, false, false);
    // Refusal is signalled by the return value, not by an exception, and the image has to stay
    // registered because the texture still refers to it.
    EXPECT_FALSE(m_graphics->DeleteImage(image));
    EXPECT_TRUE(Holds(m_graphics->Images(), image));

    m_graphics->UnloadResource(id);
    EXPECT_TRUE(m_graphics->Textures().empty());
    EXPECT_TRUE(Holds(m_graphics->Images(), image)); // unloading leaves the image
    EXPECT_TRUE(m_graphics->DeleteImage(image));
    EXPECT_FALSE(Holds(m_graphics->Images(), image));
    // Releasing it again must not free it twice.
    EXPECT_FALSE(m_graphics->DeleteImage(image));
}

TEST_F(NullRendererTest, LoadTextureReadsTheFileAndHalvesReducibleImagesOnRequest)
{
    std::string const path = renderer_test::WriteBmp("load_texture.bmp", 16, 8);
    EXPECT_EQ(
        m_graphics->LoadTexture(::testing::TempDir() + "missing.bmp", false, false, true, false),
        Graphics::NullResourceID);
    // The failed load must not leave an image in the registry.
    EXPECT_TRUE(m_graphics->Images().empty());

    int const full = m_graphics->LoadTexture(path, false, false, true, false);
    ASSERT_NE(full, Graphics::NullResourceID);
    EXPECT_EQ(m_graphics->FindTexture(full)->GetWidth(), 16);
    EXPECT_EQ(m_graphics->FindTexture(full)->GetHeight(), 8);

    // From here on a load may halve its picture, but only if the fourth argument permits it. The
    // next load passes false there and keeps its width of 16.
    m_graphics->UseFullSizeImages(false);
    int const kept = m_graphics->LoadTexture(path, false, false, false, false);
    EXPECT_EQ(m_graphics->FindTexture(kept)->GetWidth(), 16);

    // The images of the two earlier loads are still registered, so the check below compares with
    // this count instead of a fixed number.
    std::size_t const imagesBefore = m_graphics->Images().size();
    int const halved = m_graphics->LoadTexture(path, false, false, true, false);
    Image const* const half = m_graphics->GetImageFromTexture(halved);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->m_Width, 8);
    EXPECT_EQ(half->m_Height, 4);
    // The full-size picture was released: one image more, not two.
    EXPECT_EQ(m_graphics->Images().size(), imagesBefore + 1);
    // Each pixel is the mean of a 2 x 2 block: red x * 16 averages to 16 * 2x + 8.
    unsigned char const* const pixel = half->m_Data + (1 * 8 + 3) * 3;
    // The pixel lies in row 1, column 3 of the half-size picture, which covers source columns 6
    // and 7 and rows 2 and 3. Red is (96 + 112) / 2 = 104, and green in the same way (32 + 48) / 2
    // = 40.
    EXPECT_EQ(pixel[0], 16 * 6 + 8);
    EXPECT_EQ(pixel[1], 16 * 2 + 8);
    EXPECT_EQ(pixel[2], 7);
}

TEST_F(NullRendererTest, PalettisedImagesAreNotHalved)
{
    // The setting and the request are the ones that halve a 24-bit picture, so only the palette
    // makes the difference. Averaging palette indices would give the index of some unrelated
    // colour, not a blend.
    m_graphics->UseFullSizeImages(false);
    std::string const path = renderer_test::WriteBmp("grey.bmp", 8, 8, true);
    int const id = m_graphics->LoadTexture(path, false, false, true, false);
    ASSERT_NE(id, Graphics::NullResourceID);
    EXPECT_EQ(m_graphics->FindTexture(id)->GetWidth(), 8);
}

TEST_F(NullRendererTest, SpriteCreation)
{
    // A sprite needs a real texture, and the null id is refused with an exception instead of a
    // null result.
    EXPECT_THROW(m_graphics->CreateSpriteObject(Graphics::NullResourceID, false),
                 Graphics::BadResourceID);
    int const id =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    // The second argument decides which list receives the sprite. A world sprite appears in
    // Sprites and an overlay one in ScreenObjectList, neither in both, hence a size of one for
    // each.
    SpriteObject* const world = m_graphics->CreateSpriteObject(id, false);
    SpriteObject* const screen = m_graphics->CreateSpriteObject(id, true);
    ASSERT_EQ(m_graphics->Sprites().size(), 1u);
    EXPECT_EQ(m_graphics->Sprites()[0], world);
    ASSERT_EQ(m_graphics->ScreenObjectList().size(), 1u);
    EXPECT_EQ(m_graphics->ScreenObjectList()[0]->m_Object, screen);

    EXPECT_EQ(screen->m_ResourceID, id);
    EXPECT_TRUE(screen->m_Screen);
    EXPECT_FALSE(world->m_Screen);
    EXPECT_EQ(world->m_Scale, vec3(1.0, 1.0, 1.0));
    EXPECT_EQ(world->m_DrawMode, SpriteObject::Quad_Draw);
    EXPECT_FALSE(world->m_Blend);
    EXPECT_FALSE(world->m_UseColor);
    // The texture's vertical coordinate is 1 at the top and 0 at the bottom, so the default
    // corners show the whole image.
    EXPECT_EQ(world->m_TexCoords[SpriteObject::Top_Left], (math::vector<double, 2>(0.0, 1.0)));
    EXPECT_EQ(world->m_TexCoords[SpriteObject::Bottom_Right], (math::vector<double, 2>(1.0, 0.0)));
}

TEST_F(NullRendererTest, ScreenPositionIsTheTopLeftCorner)
{
    int const id =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    SpriteObject* const sprite = m_graphics->CreateSpriteObject(id, true);
    // The depth is set beforehand to show that placing the sprite on the screen changes x and y
    // only.
    sprite->m_Position[2] = 0.25;
    sprite->SetScale(vec3(1.0, 0.5, 0.0));
    sprite->SetScreenPosition(0, 0);
    // Scale acts as half the sprite's extent. The screen's top left corner is at (-5.77, 5.77),
    // and the centre moves inwards by the scale: -5.77 + 1.0 = -4.77 and 5.77 - 0.5 = 5.27.
    EXPECT_NEAR(sprite->m_Position[0], -4.77, 1e-12);
    EXPECT_NEAR(sprite->m_Position[1], 5.27, 1e-12);
    EXPECT_EQ(sprite->m_Position[2], 0.25);
    // Half the screen's width brings the left edge to 0, so the centre is at 0 + 1.0. The second
    // coordinate counts downwards, which lowers y from 5.27 to 4.27.
    sprite->SetScreenPosition(SpriteObject::Screen_Size / 2, 1.0);
    EXPECT_NEAR(sprite->m_Position[0], 1.0, 1e-12);
    EXPECT_NEAR(sprite->m_Position[1], 4.27, 1e-12);
}

TEST_F(NullRendererTest, OverlayIsSortedByDepthThenResourceId)
{
    int const first =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    int const second =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    SpriteObject* const back = m_graphics->CreateSpriteObject(second, true);
    SpriteObject* const front = m_graphics->CreateSpriteObject(first, true);
    SpriteObject* const tieLow = m_graphics->CreateSpriteObject(first, true);
    SpriteObject* const tieHigh = m_graphics->CreateSpriteObject(second, true);
    // The depths are written straight into sprites that are already listed, so the order is only
    // relied on after UpdateScreenSprites has run.
    back->m_Position[2] = 0.5;
    front->m_Position[2] = 0.1;
    tieLow->m_Position[2] = 0.3;
    tieHigh->m_Position[2] = 0.3;

    m_graphics->UpdateScreenSprites();
    std::vector<GraphicObject*> order;
    for (auto const* wrapper : m_graphics->ScreenObjectList())
        order.push_back(wrapper->m_Object);
    // Smaller depths come first: 0.1, then the two at 0.3, then 0.5. The tie is settled by
    // resource id, and first has the lower one because ids count upwards.
    EXPECT_EQ(order, (std::vector<GraphicObject*>{front, tieLow, tieHigh, back}));
}

// Two textures with a world sprite, an overlay sprite, a world generator and
// an overlay generator each.
class UnloadTest : public NullRendererTest
{
protected:
    // Each round adds one entry to Sprites, ParticleGenerators and ScreenParticleGenerators but
    // two to ScreenObjectList. The first texture's objects are created before the second's, which
    // the tests that pick element 0 depend on.
    void SetUp() override
    {
        NullRendererTest::SetUp();
        for (int t = 0; t < 2; ++t)
        {
            m_image[t] = m_graphics->CreateImage(4, 4, 24);
            m_id[t] = m_graphics->CreateTexture(m_image[t], false, false, false);
            m_graphics->CreateSpriteObject(m_id[t], false);
            m_graphics->CreateSpriteObject(m_id[t], true);
            m_graphics->CreateParticleGenerator(m_id[t], 100, false);
            m_graphics->CreateParticleGenerator(m_id[t], 100, true);
        }
    }

    // Every object left shows the second texture, and there are n of each.
    void ExpectOnlySecondLeft(std::size_t n)
    {
        auto const second = [this](GraphicObject const* o) { return o->m_ResourceID == m_id[1]; };
        EXPECT_EQ(m_graphics->Sprites().size(), n);
        EXPECT_EQ(m_graphics->ParticleGenerators().size(), n);
        EXPECT_EQ(m_graphics->ScreenParticleGenerators().size(), n);
        // An overlay generator is listed twice, once among the screen generators and once in a
        // wrapper beside the overlay sprites. That makes two wrappers for each texture, and the
        // last loop below reaches these generators as well.
        EXPECT_EQ(m_graphics->ScreenObjectList().size(), 2 * n);
        for (auto const* o : m_graphics->Sprites())
            EXPECT_TRUE(second(o));
        for (auto const* o : m_graphics->ParticleGenerators())
            EXPECT_TRUE(second(o));
        for (auto const* w : m_graphics->ScreenObjectList())
            EXPECT_TRUE(second(w->m_Object));
    }

    // Index 0 is the texture whose objects the tests remove, index 1 the one that has to come
    // through untouched.
    Image* m_image[2] = {};
    int m_id[2] = {};
};

TEST_F(UnloadTest, UnloadingATextureTakesEverythingShowingIt)
{
    m_graphics->UnloadResource(m_id[0]);
    EXPECT_EQ(m_graphics->FindTexture(m_id[0]), nullptr);
    EXPECT_NE(m_graphics->FindTexture(m_id[1]), nullptr);
    ExpectOnlySecondLeft(1);
    EXPECT_TRUE(Holds(m_graphics->Images(), m_image[0]));

    // Unloading an id that is already gone, or the null id, has to do nothing; the counts are
    // checked again to prove it.
    m_graphics->UnloadResource(m_id[0]);
    m_graphics->UnloadResource(Graphics::NullResourceID);
    ExpectOnlySecondLeft(1);
}

TEST_F(UnloadTest, DeleteObjectFreesOneObjectOfAnyKind)
{
    // Null is accepted and ignored.
    m_graphics->DeleteObject(nullptr);
    m_graphics->DeleteObject(m_graphics->Sprites()[0]);
    m_graphics->DeleteObject(m_graphics->ParticleGenerators()[0]);
    // The overlay ones go with their wrappers (and the generator with its
    // entry in the update list).
    m_graphics->DeleteObject(m_graphics->ScreenParticleGenerators()[0]);
    // The overlay list mixes sprites and generators, so the sprite is found by its type and
    // texture instead of by position. It is deleted only after the loop, because deleting removes
    // its wrapper from the list being walked.
    GraphicObject* screenSprite = nullptr;
    for (auto const* wrapper : m_graphics->ScreenObjectList())
        if (dynamic_cast<SpriteObject*>(wrapper->m_Object) &&
            wrapper->m_Object->m_ResourceID == m_id[0])
            screenSprite = wrapper->m_Object;
    ASSERT_NE(screenSprite, nullptr);
    m_graphics->DeleteObject(screenSprite);
    // Four single deletions leave the same lists as unloading the first texture would, though
    // nothing here unloads the texture itself.
    ExpectOnlySecondLeft(1);

    // An object the renderer does not hold is left alone.
    Render::Texture::OpenGLSprite stranger(m_id[1], false);
    // The sprite lives on the stack, so freeing it would be an error. It shows the second texture
    // like the survivors do, which means objects must be recognised by address and not by resource
    // id.
    m_graphics->DeleteObject(&stranger);
    ExpectOnlySecondLeft(1);
}

TEST_F(NullRendererTest, ParticleGenerators)
{
    EXPECT_THROW(m_graphics->CreateParticleGenerator(Graphics::NullResourceID, 10, false),
                 Graphics::BadResourceID);
    int const id = m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 32), false, true, false);
    Render::ParticleGenerator* const generator = m_graphics->CreateParticleGenerator(id, 300, true);
    EXPECT_EQ(generator->m_ResourceID, id);
    EXPECT_EQ(generator->m_MaxParticles, 300);
    EXPECT_TRUE(generator->m_Screen);
    EXPECT_EQ(generator->m_DefaultSize, 1.0);
    EXPECT_FALSE(generator->m_Blend);
    generator->CreateExplosion(1000, 50, 0.05, false, 0, 0);
    // A negative limit is ignored and the 300 given at creation stays.
    generator->SetMaxParticels(-1);
    EXPECT_EQ(generator->m_MaxParticles, 300);
    // The explosion count is read through the null renderer's own generator type, so the cast also
    // proves which type the renderer creates.
    auto const* const recorded = dynamic_cast<NullParticleGenerator*>(generator);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->m_Explosions, 1);
}

TEST_F(NullRendererTest, SizeAndScreenCallsAreRecorded)
{
    EXPECT_EQ(m_graphics->m_Width, 800);
    EXPECT_EQ(m_graphics->m_Height, 600);
    // A rejected size must leave the old one in force and must not be recorded either: the exact
    // comparison below finds only the valid SetSize and RenderAll.
    EXPECT_THROW(m_graphics->SetSize(0, 600), Graphics::BadSize);
    EXPECT_THROW(m_graphics->SetSize(800, -1), Graphics::BadSize);
    EXPECT_EQ(m_graphics->m_Width, 800);
    EXPECT_EQ(m_graphics->m_Height, 600);
    m_graphics->SetSize(1024, 768);
    m_graphics->RenderAll();
    EXPECT_EQ(m_graphics->m_Calls, (std::vector<std::string>{"SetSize 1024 768", "RenderAll"}));

    int const id =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    m_graphics->ReloadTexture(id);
    // An unknown id is tolerated without an exception, and the reload count of the real texture
    // stays at 1.
    m_graphics->ReloadTexture(id + 1000);
    // Contains is used here, so the check does not depend on what other calls have been recorded
    // by now.
    EXPECT_THAT(m_graphics->m_Calls, Contains("ReloadTexture " + std::to_string(id)));
    EXPECT_EQ(m_graphics->FindTexture(id)->m_Reloads, 1);
    EXPECT_EQ(m_graphics->WorldToScreen(nullptr), 0);
}

TEST_F(NullRendererTest, RenderToTextureNeedsASquareSingleLevelTexture)
{
    int const square =
        m_graphics->CreateTexture(m_graphics->CreateImage(256, 256, 24), false, false, false);
    // Each rejected texture breaks one condition: this one is not square, and the next is square
    // but carries mipmaps, which a side of 256 gets on request.
    int const wide =
        m_graphics->CreateTexture(m_graphics->CreateImage(256, 128, 24), false, false, false);
    int const mipmapped =
        m_graphics->CreateTexture(m_graphics->CreateImage(256, 256, 24), true, false, false);
    EXPECT_EQ(m_graphics->RenderToTexture(square), square);
    EXPECT_EQ(m_graphics->RenderToTexture(wide), Graphics::NullResourceID);
    EXPECT_EQ(m_graphics->RenderToTexture(mipmapped), Graphics::NullResourceID);
    // An id that belongs to no texture gives the null id as well, not an exception.
    EXPECT_EQ(m_graphics->RenderToTexture(mipmapped + 1000), Graphics::NullResourceID);
}

// The holder makes and frees its images through whatever renderer is
// installed.
TEST_F(NullRendererTest, ImageHolderOwnsItsImageThroughTheRenderer)
{
    // Declared outside the inner scope so that the address can still be looked up once the holder
    // has gone; the image is not accessed through it after that.
    Image* held = nullptr;
    {
        ImageHolder holder(8, 4, 24);
        held = holder.get();
        EXPECT_TRUE(Holds(m_graphics->Images(), held));
    }
    EXPECT_FALSE(Holds(m_graphics->Images(), held));
    // CreateImage would answer null for a zero width; the holder turns that failure into an
    // exception, so no holder is left without the image it was asked for.
    EXPECT_THROW(ImageHolder(0, 4, 24), ImageHolder::image_error);
}

TEST_F(NullRendererTest, ImageHolderCopiesAreDeep)
{
    // The 8-bit case is the one whose palette has to be copied too. The pixel data take 8, 24 and
    // 32 bytes.
    struct Case
    {
        int bpp;
    } const cases[] = {{8}, {24}, {32}};
    for (Case const& c : cases)
    {
        ImageHolder original(4, 2, c.bpp);
        // The largest value is 31 * 7 + 1 = 218, so nothing wraps round in a byte and every byte
        // differs from the others. A shifted or shortened copy would therefore be noticed.
        for (int i = 0; i < 4 * 2 * c.bpp / 8; ++i)
            original->m_Data[i] = static_cast<unsigned char>(i * 7 + 1);
        if (original->m_Palette)
            original->m_Palette[3] = {1, 2, 3, 4};
        ImageHolder const copy(original);
        // Equal contents would prove nothing if both holders shared one image, so the addresses
        // are compared first.
        ASSERT_NE(copy.get(), original.get());
        EXPECT_TRUE(
            std::equal(original->m_Data, original->m_Data + 4 * 2 * c.bpp / 8, copy->m_Data))
            << c.bpp << " bits";
        if (c.bpp == 8)
        {
            EXPECT_EQ(copy->m_Palette[3].alpha, 4);
        }
    }
}

TEST_F(NullRendererTest, ImageHolderAssignmentAndReuse)
{
    ImageHolder holder(4, 4, 8);
    Image* const mine = holder.get();
    // Assigning a holder to itself must not release the image before it has been read.
    holder = holder;
    EXPECT_EQ(holder.get(), mine);
    holder = ImageHolder();
    EXPECT_EQ(holder.get(), mine); // an empty holder leaves the image in place

    // One pixel and one palette entry are marked so that the next request can be seen to clear
    // them. Asking for the same size and depth keeps the image object but sets both back to zero.
    holder->m_Data[5] = 9;
    holder->m_Palette[1] = {5, 5, 5, 5};
    holder(4, 4, 8);
    EXPECT_EQ(holder.get(), mine);
    EXPECT_EQ(holder->m_Data[5], 0);
    EXPECT_EQ(holder->m_Palette[1].alpha, 0);

    // A different size or depth cannot reuse the old image, so it is replaced and the former one
    // leaves the registry.
    holder(2, 2, 24);
    EXPECT_NE(holder.get(), nullptr);
    EXPECT_EQ(holder->GetBpp(), 24);
    EXPECT_FALSE(Holds(m_graphics->Images(), mine));
    Image* const current = holder.get();
    // The unsupported depth makes the request fail, and the holder must still have its previous
    // image. That rules out releasing the old one before a replacement is certain.
    EXPECT_THROW(holder(2, 2, 16), ImageHolder::image_error);
    EXPECT_EQ(holder.get(), current);
}

TEST_F(NullRendererTest, AnImageHandedToATextureOutlivesItsHolder)
{
    Image* image = nullptr;
    int id = Graphics::NullResourceID;
    {
        ImageHolder holder(4, 4, 24);
        image = holder.get();
        // Once a texture uses the image, the end of the holder's scope no longer removes it, in
        // keeping with DeleteImage refusing an image in use. It stays registered and can be
        // reached through the texture's id.
        id = m_graphics->CreateTexture(image, false, false, false);
    }
    EXPECT_TRUE(Holds(m_graphics->Images(), image));
    EXPECT_EQ(m_graphics->GetImageFromTexture(id), image);
}

TEST(ImageHolderWithoutRenderer, CannotMakeImages)
{
    // This test does not use the fixture, so no renderer is installed. The same arguments work
    // when there is one, and its absence is reported as the holder's own image_error, not as
    // SetUpFailure.
    EXPECT_THROW(ImageHolder(4, 4, 24), ImageHolder::image_error);
}

} // namespace
