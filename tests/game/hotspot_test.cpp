/*
 * Checks the coloured floor spots through the sprites they make in a recording renderer. The spots
 * share one static texture, loaded by the first spot and kept until UnloadTexture, while each owns
 * a sprite that is deleted with it. A spot remembers a logical colour apart from the colour shown:
 * the grey and pink tints change the sprite alone, and SetColor with the remembered colour takes
 * them off again. The last cases cover copies, a missing picture and a renderer that has already
 * gone.
 */
#include "game/Hotspot.h"

#include "marker_renderer_support.h"

#include <gtest/gtest.h>

namespace
{
using marker_test::ExpectColor;
using marker_test::ExpectVector;
using marker_test::MarkerTest;
using marker_test::TableColors;

// The record the renderer keeps for one load. Comparing it whole also fixes the load's arguments,
// not just the path.
std::string const SpotLoad = "resources/hotspots/whitespot.png 0 1 0 1";

class HotspotTest : public MarkerTest
{
};

TEST_F(HotspotTest, NewSpotIsBlackFlatVisibleAtTheOrigin)
{
    Hotspot spot;
    EXPECT_EQ(Black, spot.m_Color);
    ASSERT_NE(nullptr, spot.m_Sprite);
    EXPECT_FALSE(spot.m_Sprite->m_Screen);
    EXPECT_TRUE(spot.m_Sprite->m_Blend);
    EXPECT_TRUE(spot.m_Sprite->m_UseColor);
    EXPECT_TRUE(spot.IsVisible());
    ExpectColor(spot.m_Sprite->m_Color, 0, 0, 0, "colour");
    ExpectVector(spot.m_Sprite->m_Rotation, 90, 0, 0, "rotation");
    ExpectVector(spot.m_Sprite->m_Position, 0, 0, 0, "position");
    ExpectVector(spot.m_Sprite->m_Scale, 1, 1, 1, "scale");
    EXPECT_EQ(Hotspot::SpotTexture, spot.m_Sprite->m_ResourceID);
}

TEST_F(HotspotTest, TheFirstSpotLoadsThePictureOnceUntilItIsUnloaded)
{
    // Declared outside the block so that the ID can still be compared once both spots are gone.
    int first;
    {
        Hotspot one;
        EXPECT_EQ(m_graphics->m_TextureLoads, std::vector<std::string>{SpotLoad});
        first = Hotspot::SpotTexture;
        EXPECT_NE(Render::Graphics::NullResourceID, first);
        Hotspot two;
        EXPECT_EQ(1u, m_graphics->m_TextureLoads.size());
        EXPECT_EQ(first, two.m_Sprite->m_ResourceID);
    }
    // Deleting every spot keeps the texture.
    EXPECT_EQ(first, Hotspot::SpotTexture);
    EXPECT_EQ(1u, m_graphics->Textures().size());

    Hotspot::UnloadTexture();
    EXPECT_EQ(Render::Graphics::NullResourceID, Hotspot::SpotTexture);
    EXPECT_TRUE(m_graphics->Textures().empty());
    EXPECT_TRUE(m_graphics->Images().empty());
    // A second unload finds the null ID and must do nothing.
    Hotspot::UnloadTexture();
    EXPECT_EQ(Render::Graphics::NullResourceID, Hotspot::SpotTexture);

    Hotspot again;
    EXPECT_EQ(m_graphics->m_TextureLoads, (std::vector<std::string>{SpotLoad, SpotLoad}));
    // The reload gives a new ID, so one remembered from before an unload no longer names the spot
    // texture.
    EXPECT_NE(first, Hotspot::SpotTexture);
    EXPECT_EQ(Hotspot::SpotTexture, again.m_Sprite->m_ResourceID);
}

TEST_F(HotspotTest, ColourTablesHoldTheGameColours)
{
    for (auto const& c : TableColors())
        ExpectColor(ItemColorValues[c.colour], c.r, c.g, c.b, "table entry");
    ExpectColor(PinkColorValues, 1.0f, 0.25f, 0.96f, "pink");
}

TEST_F(HotspotTest, SetColorShowsTheTableColourAndTintsKeepTheLogicalColour)
{
    Hotspot spot;
    for (auto const& c : TableColors())
    {
        SCOPED_TRACE(c.colour);
        ItemColor const colour = static_cast<ItemColor>(c.colour);
        // On the second and later rounds the sprite still shows the last restored colour, so this
        // also covers going from one table colour to another.
        spot.SetColor(colour);
        EXPECT_EQ(colour, spot.m_Color);
        ExpectColor(spot.m_Sprite->m_Color, c.r, c.g, c.b, "table colour");

        spot.ConvertToGrayScale();
        // The three weights add up to 1, so brightness stays within range: blue (0, 0, 1) becomes
        // 0.11 and a grey is its own grey. That is why converting twice below changes nothing.
        float const grey = static_cast<float>(0.30 * c.r + 0.59 * c.g + 0.11 * c.b);
        ExpectColor(spot.m_Sprite->m_Color, grey, grey, grey, "grey");
        spot.ConvertToGrayScale();
        ExpectColor(spot.m_Sprite->m_Color, grey, grey, grey, "grey twice");
        EXPECT_EQ(colour, spot.m_Color);
        // Setting the colour the spot already has is how a tint is removed, so SetColor must not
        // return early when the colour is unchanged.
        spot.SetColor(spot.m_Color);
        ExpectColor(spot.m_Sprite->m_Color, c.r, c.g, c.b, "restored from grey");

        spot.ConvertToPink();
        ExpectColor(spot.m_Sprite->m_Color, 1.0f, 0.25f, 0.96f, "pink");
        EXPECT_EQ(colour, spot.m_Color);
        spot.SetColor(spot.m_Color);
        ExpectColor(spot.m_Sprite->m_Color, c.r, c.g, c.b, "restored from pink");
    }
}

TEST_F(HotspotTest, PinkTurnsToItsGrey)
{
    Hotspot spot;
    spot.ConvertToPink();
    // The grey is worked out from the colour shown, not from the logical one: 0.30 * 1 + 0.59 *
    // 0.25 + 0.11 * 0.96 = 0.5531. The spot's own black would have given 0.
    spot.ConvertToGrayScale();
    EXPECT_NEAR(0.5531, spot.m_Sprite->m_Color[0], 5e-5);
    ExpectColor(spot.m_Sprite->m_Color, spot.m_Sprite->m_Color[0], spot.m_Sprite->m_Color[0],
                spot.m_Sprite->m_Color[0], "grey");
}

TEST_F(HotspotTest, ColoursOutsideTheTableAreIgnored)
{
    Hotspot spot;
    spot.SetColor(Green);
    // Green under pink lets the loop notice either change: a new logical colour, or a sprite
    // repainted from the old one.
    spot.ConvertToPink();
    // The colour is an index into the table, so values below and above it must be turned away
    // before the lookup.
    for (int bad : {9, 10, -1, 255, 1 << 20})
    {
        SCOPED_TRACE(bad);
        spot.SetColor(static_cast<ItemColor>(bad));
        EXPECT_EQ(Green, spot.m_Color);
        ExpectColor(spot.m_Sprite->m_Color, 1.0f, 0.25f, 0.96f, "still pink");
    }
}

TEST_F(HotspotTest, SizePositionAndVisibilityGoToTheSprite)
{
    Hotspot spot;
    spot.SetSize(1.5);
    // The size scales x and y; z stays 1.
    ExpectVector(spot.m_Sprite->m_Scale, 1.5, 1.5, 1, "scale");
    spot.SetPosition(4.0, 0.25, -7.0);
    ExpectVector(spot.m_Sprite->m_Position, 4, 0.25, -7, "position");
    math::vector<double, 3> at(-1.0, 2.0, 3.0);
    spot.SetPosition(at);
    ExpectVector(spot.m_Sprite->m_Position, -1, 2, 3, "position vector");
    spot.SetVisible(false);
    EXPECT_FALSE(spot.IsVisible());
    EXPECT_FALSE(spot.m_Sprite->m_Visible);
    spot.SetVisible(true);
    EXPECT_TRUE(spot.IsVisible());
}

TEST_F(HotspotTest, CopyOfAPinkSpotIsPinkWithASpriteOfItsOwnAtTheOrigin)
{
    // On the heap, so that it can be deleted before the copy is used for the last time.
    Hotspot* source = new Hotspot;
    source->SetColor(Blue);
    source->ConvertToPink();
    source->SetSize(3.0);
    source->SetPosition(5.0, 1.0, 6.0);
    source->SetVisible(false);

    // The logical colour and the shown tint are copied. Size, position and visibility are not: the
    // new sprite is visible at the origin with scale 1, and the caller has to place it.
    Hotspot copy(*source);
    EXPECT_EQ(Blue, copy.m_Color);
    EXPECT_NE(source->m_Sprite, copy.m_Sprite);
    ExpectColor(copy.m_Sprite->m_Color, 1.0f, 0.25f, 0.96f, "pink copy");
    ExpectVector(copy.m_Sprite->m_Position, 0, 0, 0, "position");
    ExpectVector(copy.m_Sprite->m_Scale, 1, 1, 1, "scale");
    ExpectVector(copy.m_Sprite->m_Rotation, 90, 0, 0, "rotation");
    EXPECT_TRUE(copy.IsVisible());
    EXPECT_EQ(1u, m_graphics->m_TextureLoads.size());

    delete source;
    // One sprite is left and it is the copy's, so deleting the source did not take it away.
    ASSERT_EQ(1u, m_graphics->Sprites().size());
    EXPECT_EQ(copy.m_Sprite, m_graphics->Sprites()[0]);
    copy.SetColor(copy.m_Color);
    ExpectColor(copy.m_Sprite->m_Color, 0, 0, 1, "blue again");
}

TEST_F(HotspotTest, DestroyingASpotDeletesItsSprite)
{
    {
        Hotspot spot;
        EXPECT_EQ(1u, m_graphics->Sprites().size());
    }
    EXPECT_TRUE(m_graphics->Sprites().empty());
}

TEST_F(HotspotTest, AMissingPictureMakesNoSpotAndTheNextSpotTriesAgain)
{
    LeaveSourceTree();
    // The constructor throws, the ID stays null and no sprite remains. With a null ID the next
    // spot loads again, whereas gag stations keep a flag and wait for an unload.
    EXPECT_THROW(Hotspot(), Render::Graphics::BadResourceID);
    EXPECT_EQ(Render::Graphics::NullResourceID, Hotspot::SpotTexture);
    EXPECT_TRUE(m_graphics->Sprites().empty());

    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    Hotspot spot;
    // Both attempts are in the record, the failed one included.
    EXPECT_EQ(m_graphics->m_TextureLoads, (std::vector<std::string>{SpotLoad, SpotLoad}));
    EXPECT_NE(Render::Graphics::NullResourceID, Hotspot::SpotTexture);
}

TEST_F(HotspotTest, WithoutARendererSpotsCannotBeMadeButGoQuietly)
{
    Hotspot* spot = new Hotspot;
    // Destroyed while a spot is alive, so the destructor and the unload run without a renderer.
    // The unload still has to reset the ID.
    DestroyRenderer();
    delete spot;
    Hotspot::UnloadTexture();
    EXPECT_EQ(Render::Graphics::NullResourceID, Hotspot::SpotTexture);
    EXPECT_THROW(Hotspot(), Render::Graphics::SetUpFailure);
}

} // namespace
