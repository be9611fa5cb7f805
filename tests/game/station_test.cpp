#include "game/Station.h"

#include "marker_renderer_support.h"

#include <gtest/gtest.h>

namespace
{
using marker_test::ExpectColor;
using marker_test::ExpectVector;
using marker_test::MarkerTest;
using marker_test::TableColors;

// The arrow's entry as it appears in the renderer's m_TextureLoads, path first and then the load's
// numbers.
std::string const ArrowLoad = "resources/hotspots/arrow.png 0 1 0 1";

class StationTest : public MarkerTest
{
protected:
    // The arrow and the cross arrow of the only station alive.
    std::vector<Render::Texture::OpenGLSprite*> Arrows() const
    {
        // Sprites are found by the shared texture, so with two stations alive this would return
        // four arrows.
        return SpritesOf(Station::ArrowTexture);
    }

    void ExpectArrowColors(float r, float g, float b, char const* what) const
    {
        auto const arrows = Arrows();
        // Leaves only this helper when it fails, but it keeps the two lookups below inside the
        // vector.
        ASSERT_EQ(2u, arrows.size());
        ExpectColor(arrows[0]->m_Color, r, g, b, what);
        ExpectColor(arrows[1]->m_Color, r, g, b, what);
    }
};

TEST_F(StationTest, NewStationIsABlackFootprintSpotAndCrossedArrowsAtTheOrigin)
{
    Station station;
    EXPECT_EQ(Black, station.m_Color);
    EXPECT_EQ(0.0, station.m_Circle.radius);
    EXPECT_EQ(0.0, station.m_Circle.center[0]);
    EXPECT_EQ(0.0, station.m_Circle.center[1]);
    EXPECT_EQ(0.0, station.m_DoorFacing[0]);
    EXPECT_EQ(0.0, station.m_DoorFacing[1]);
    EXPECT_EQ(0.0, station.m_BaseHeight);
    EXPECT_EQ(0, station.m_WhoopieOwner);
    EXPECT_EQ(Black, station.m_Hotspot.m_Color);
    EXPECT_TRUE(station.IsGrayScale());

    // Both arrows use one texture, so three sprites need only two loads.
    EXPECT_EQ(m_graphics->m_TextureLoads,
              (std::vector<std::string>{"resources/hotspots/whitespot.png 0 1 0 1", ArrowLoad}));
    EXPECT_EQ(3u, m_graphics->Sprites().size());
    auto const arrows = Arrows();
    ASSERT_EQ(2u, arrows.size());
    for (auto* arrow : arrows)
    {
        EXPECT_FALSE(arrow->m_Screen);
        EXPECT_TRUE(arrow->m_Blend);
        EXPECT_TRUE(arrow->m_UseColor);
        EXPECT_TRUE(arrow->m_Visible);
        ExpectVector(arrow->m_Scale, 1, 1, 1, "arrow scale");
        ExpectVector(arrow->m_Position, 0, 0, 0, "arrow position");
        ExpectColor(arrow->m_Color, 0, 0, 0, "arrow colour");
    }
    ExpectVector(arrows[0]->m_Rotation, 0, 0, 0, "arrow rotation");
    // The quarter turn about the vertical axis is what makes the two flat pictures cross.
    ExpectVector(arrows[1]->m_Rotation, 0, 90, 0, "cross arrow rotation");
}

TEST_F(StationTest, IsGrayScaleHoldsForBlackAndWhiteOnly)
{
    Station station;
    for (auto const& c : TableColors())
    {
        station.SetColor(static_cast<ItemColor>(c.colour));
        // Of the table's colours only 0 and 8 count as grey.
        EXPECT_EQ(c.colour == 0 || c.colour == 8, station.IsGrayScale()) << c.colour;
    }
}

TEST_F(StationTest, SetColorTintsSpotAndBothArrows)
{
    Station station;
    for (auto const& c : TableColors())
    {
        SCOPED_TRACE(c.colour);
        station.SetColor(static_cast<ItemColor>(c.colour));
        EXPECT_EQ(c.colour, station.m_Color);
        EXPECT_EQ(c.colour, station.m_Hotspot.m_Color);
        ExpectColor(station.m_Hotspot.m_Sprite->m_Color, c.r, c.g, c.b, "spot");
        ExpectArrowColors(c.r, c.g, c.b, "arrows");
    }
}

// Both conversions change the tint and leave m_Color alone, which is why SetColor(m_Color) brings
// the colour back. IsGrayScale follows the tint: it turns true while m_Color is still Purple.
TEST_F(StationTest, GreyAndPinkAreTintsThatSetColorUndoes)
{
    Station station;
    station.SetColor(Purple);
    station.ConvertToGrayScale();
    EXPECT_TRUE(station.IsGrayScale());
    EXPECT_EQ(Purple, station.m_Color);
    // A weighted sum of purple's parts: 0.21 + 0.0413 + 0.099 = 0.3503, used for red, green and
    // blue alike.
    float const grey = static_cast<float>(0.30 * 0.7f + 0.59 * 0.07f + 0.11 * 0.9f);
    ExpectArrowColors(grey, grey, grey, "grey arrows");
    ExpectColor(station.m_Hotspot.m_Sprite->m_Color, grey, grey, grey, "grey spot");
    station.SetColor(station.m_Color);
    ExpectArrowColors(0.7f, 0.07f, 0.9f, "arrows restored from grey");
    ExpectColor(station.m_Hotspot.m_Sprite->m_Color, 0.7f, 0.07f, 0.9f, "spot restored");

    station.ConvertToPink();
    EXPECT_FALSE(station.IsGrayScale());
    EXPECT_EQ(Purple, station.m_Color);
    ExpectArrowColors(1.0f, 0.25f, 0.96f, "pink arrows");
    ExpectColor(station.m_Hotspot.m_Sprite->m_Color, 1.0f, 0.25f, 0.96f, "pink spot");

    // Grey is worked out from the tint of the moment, here pink: 0.3 + 0.1475 + 0.1056 = 0.5531.
    // Starting from m_Color would give purple's 0.3503 again.
    station.ConvertToGrayScale();
    auto const arrows = Arrows();
    for (auto* arrow : arrows)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(0.5531, arrow->m_Color[i], 5e-5);
    station.SetColor(station.m_Color);
    ExpectArrowColors(0.7f, 0.07f, 0.9f, "arrows restored from pink");
}

TEST_F(StationTest, ColoursOutsideTheTableAreIgnored)
{
    Station station;
    station.SetColor(Orange);
    // 9 is the first number past the table. A refused colour leaves the number and the tint as
    // they were, for the spot too.
    for (int bad : {9, -1, 12, 1000})
    {
        SCOPED_TRACE(bad);
        station.SetColor(static_cast<ItemColor>(bad));
        EXPECT_EQ(Orange, station.m_Color);
        EXPECT_EQ(Orange, station.m_Hotspot.m_Color);
        ExpectArrowColors(1.0f, 0.5f, 0.0f, "arrows");
    }
}

TEST_F(StationTest, SetHeightPositionPlacesSpotOnTheBaseAndArrowsThreeAbove)
{
    Station station;
    station.m_Circle.center = math::vector<double, 2>(12.0, -4.0);
    station.m_BaseHeight = 0.7;
    // Nothing moves until the game asks.
    ExpectVector(station.m_Hotspot.m_Sprite->m_Position, 0, 0, 0, "spot before");

    // The first offset moves the spot and the second the arrows, both counted from m_BaseHeight.
    // The circle's second coordinate becomes the sprite's z.
    station.SetHeightPosition(0.0, 0.0);
    ExpectVector(station.m_Hotspot.m_Sprite->m_Position, 12, 0.7, -4, "spot");
    for (auto* arrow : Arrows())
        ExpectVector(arrow->m_Position, 12, 3.7, -4, "arrow");

    // The spot comes to 0.7 + 0.1 = 0.8 and the arrows to 0.7 + 3 - 0.25 = 3.45.
    station.SetHeightPosition(0.1, -0.25);
    ExpectVector(station.m_Hotspot.m_Sprite->m_Position, 12, 0.8, -4, "bobbing spot");
    for (auto* arrow : Arrows())
        ExpectVector(arrow->m_Position, 12, 3.45, -4, "bobbing arrow");
}

TEST_F(StationTest, SetArrowVisableLeavesTheSpotAlone)
{
    Station station;
    station.m_Hotspot.SetVisible(false);
    station.SetArrowVisable(false);
    for (auto* arrow : Arrows())
        EXPECT_FALSE(arrow->m_Visible);
    station.m_Hotspot.SetVisible(true);
    station.SetArrowVisable(true);
    for (auto* arrow : Arrows())
        EXPECT_TRUE(arrow->m_Visible);
    station.SetArrowVisable(false);
    EXPECT_TRUE(station.m_Hotspot.IsVisible());
}

// A copy takes over the colour, circle, base height and the spot's present tint, but starts with
// no door facing and with whoopie owner 0. Its three sprites are new ones, so deleting the source
// does not touch them.
TEST_F(StationTest, CopyHasMarkersOfItsOwnThatOutliveTheSource)
{
    Station* source = new Station;
    source->m_Circle.center = math::vector<double, 2>(2.0, 3.0);
    source->m_Circle.radius = 1.5;
    source->m_BaseHeight = 0.4;
    source->m_DoorFacing = math::vector<double, 2>(1.0, 2.0);
    source->m_WhoopieOwner = 5;
    source->SetColor(Red);
    // Only the spot turns pink while the arrows stay red, so the copied spot shows whether the
    // tint itself was copied or just the colour number.
    source->m_Hotspot.ConvertToPink();

    Station copy(*source);
    EXPECT_EQ(Red, copy.m_Color);
    EXPECT_EQ(1.5, copy.m_Circle.radius);
    EXPECT_EQ(2.0, copy.m_Circle.center[0]);
    EXPECT_EQ(3.0, copy.m_Circle.center[1]);
    EXPECT_EQ(0.4, copy.m_BaseHeight);
    EXPECT_EQ(0.0, copy.m_DoorFacing[0]);
    EXPECT_EQ(0.0, copy.m_DoorFacing[1]);
    EXPECT_EQ(0, copy.m_WhoopieOwner);
    ExpectColor(copy.m_Hotspot.m_Sprite->m_Color, 1.0f, 0.25f, 0.96f, "copied spot tint");
    EXPECT_EQ(6u, m_graphics->Sprites().size());
    EXPECT_EQ(2u, m_graphics->m_TextureLoads.size()); // spot and arrow, once each

    delete source;
    EXPECT_EQ(3u, m_graphics->Sprites().size());
    // Checked only now, because before the delete the lookup would have found the source's arrows
    // as well.
    ExpectArrowColors(1.0f, 0.0f, 0.0f, "copy's arrows");
    for (auto* sprite : m_graphics->Sprites())
        EXPECT_TRUE(sprite->m_Visible);
    copy.SetHeightPosition(0.0, 0.0);
    ExpectVector(copy.m_Hotspot.m_Sprite->m_Position, 2, 0.4, 3, "copy's spot");
}

TEST_F(StationTest, DeletingTheLastStationKeepsTheArrowTexture)
{
    delete new Station;
    EXPECT_TRUE(m_graphics->Sprites().empty());
    int const arrow = Station::ArrowTexture;
    EXPECT_NE(Render::Graphics::NullResourceID, arrow);

    Station next;
    EXPECT_EQ(arrow, Station::ArrowTexture);
    // Still the first station's two loads: the second station reused both textures.
    EXPECT_EQ(2u, m_graphics->m_TextureLoads.size());
}

TEST_F(StationTest, AnUnloadedArrowIsLoadedAgainByTheNextStation)
{
    delete new Station;
    int const arrow = Station::ArrowTexture;
    Station::UnloadTexture();
    EXPECT_EQ(Render::Graphics::NullResourceID, Station::ArrowTexture);
    Station::UnloadTexture();                     // nothing left to unload
    EXPECT_EQ(1u, m_graphics->Textures().size()); // the spot's
    Station again;
    // A new number shows that the static was filled by a fresh load and not left at its old value.
    EXPECT_NE(arrow, Station::ArrowTexture);
    EXPECT_EQ(m_graphics->m_TextureLoads.back(), ArrowLoad);
    EXPECT_EQ(3u, m_graphics->m_TextureLoads.size());
}

TEST_F(StationTest, AMissingArrowPictureMakesNoStationAndFreesItsSpot)
{
    // With the spot's texture already there, the constructor gets past its spot and fails at the
    // arrow.
    delete new Hotspot; // the spot texture stays loaded
    LeaveSourceTree();
    EXPECT_THROW(Station(), Render::Graphics::BadResourceID);
    EXPECT_EQ(Render::Graphics::NullResourceID, Station::ArrowTexture);
    // When a constructor throws, C++ destroys the members already built, so the spot takes its
    // sprite with it.
    EXPECT_TRUE(m_graphics->Sprites().empty());

    // The failed load left no texture number behind, so the next station tries again and succeeds.
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    Station station;
    EXPECT_EQ(2u, Arrows().size());
}

TEST_F(StationTest, WithoutARendererStationsGoQuietly)
{
    Station* station = new Station;
    // The renderer goes first on purpose: the destructor and UnloadTexture have to cope without
    // one, and the static number must still be reset.
    DestroyRenderer();
    delete station;
    Station::UnloadTexture();
    EXPECT_EQ(Render::Graphics::NullResourceID, Station::ArrowTexture);
    EXPECT_THROW(Station(), Render::Graphics::SetUpFailure);
}

} // namespace
