/*
 * Runs gag stations against a recording renderer and reads back what they made there. The first
 * station loads five pictures into static state shared by all stations, the texture IDs and a
 * flag; a station then takes its own sprite and particle burst, both using the ID at its gag's
 * index. Setters pass size, turn and height on to the sprite, while the burst moves when the
 * station is used. The remaining cases cover copying, unloading and loads that fail. Because the
 * pictures outlive the stations, a test that wants a fresh load has to call UnloadTextures first.
 */
#include "game/GagStation.h"

#include "marker_renderer_support.h"

#include "support/TestTemp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using marker_test::ExpectVector;
using marker_test::MarkerTest;

// The whole list is compared with the renderer's record, so the order counts as well as the paths.
// A picture's place here is also its index in GagTextures.
std::vector<std::string> const GagLoads = {
    "resources/hotspots/whipsnap.png 0 1 0 1", "resources/hotspots/creampie.png 0 1 0 1",
    "resources/hotspots/whoopie.png 0 1 0 1",  "resources/hotspots/bagocoal.png 0 1 0 1",
    "resources/hotspots/snakecan.png 0 1 0 1",
};

class GagStationTest : public MarkerTest
{
protected:
    // Meant for tests with one live station: a second sprite fails the count. The check does not
    // stop the test, so null comes back when there is no sprite and a caller may want to assert on
    // it first.
    Render::Texture::OpenGLSprite* Picture() const
    {
        EXPECT_EQ(1u, m_graphics->Sprites().size());
        return m_graphics->Sprites().empty() ? nullptr : m_graphics->Sprites().back();
    }
    Render::NullParticleGenerator* Burst() const
    {
        EXPECT_EQ(1u, m_graphics->ParticleGenerators().size());
        return m_graphics->ParticleGenerators().empty() ? nullptr
                                                        : m_graphics->ParticleGenerators().back();
    }
};

TEST_F(GagStationTest, TheFirstStationLoadsAllFivePicturesOnce)
{
    {
        // The inner block ends both stations before the later checks, which then see what is left
        // without any station.
        GagStation first(WhoopieCushion);
        EXPECT_EQ(GagLoads, m_graphics->m_TextureLoads);
        EXPECT_TRUE(GagStation::ms_TexturesInitalized);
        GagStation second(SnakeCan);
        EXPECT_EQ(5u, m_graphics->m_TextureLoads.size());
    }
    // Deleting the stations keeps the pictures.
    EXPECT_TRUE(GagStation::ms_TexturesInitalized);
    EXPECT_EQ(5u, m_graphics->Textures().size());
    // With the flag already set, a direct call loads nothing and the record stays at five entries.
    GagStation::InitalizeTextures();
    EXPECT_EQ(5u, m_graphics->m_TextureLoads.size());
}

TEST_F(GagStationTest, AStationShowsItsGagFlatWithABurstOfTheSamePicture)
{
    GagStation station(WhoopieCushion);
    EXPECT_EQ(WhoopieCushion, station.m_Gag);
    // The pick-up radius stays zero until SetStationSize is called, although the picture is
    // already drawn at scale 1.
    EXPECT_EQ(0.0, station.m_Circle.radius);
    EXPECT_EQ(0.0, station.m_BaseHeight);
    // The third load is the whoopie cushion's picture.
    ASSERT_EQ(5u, m_graphics->Textures().size());
    int const whoopie = m_graphics->Textures()[2]->m_ResourceID;
    EXPECT_EQ(whoopie, GagStation::GagTextures[WhoopieCushion]);

    auto* picture = Picture();
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(whoopie, picture->m_ResourceID);
    EXPECT_FALSE(picture->m_Screen);
    EXPECT_TRUE(picture->m_Blend);
    EXPECT_FALSE(picture->m_UseColor);
    // A quarter turn about x lays the picture flat. Hotspots use +90 for the same purpose, so the
    // signs are not interchangeable.
    ExpectVector(picture->m_Rotation, -90, 0, 0, "rotation");
    ExpectVector(picture->m_Position, 0, 0, 0, "position");
    ExpectVector(picture->m_Scale, 1, 1, 1, "scale");

    auto* burst = Burst();
    ASSERT_NE(nullptr, burst);
    EXPECT_EQ(whoopie, burst->m_ResourceID);
    EXPECT_EQ(2000, burst->m_MaxParticles);
    EXPECT_FALSE(burst->m_Screen);
    EXPECT_TRUE(burst->m_Blend);
    ExpectVector(burst->m_Direction, 0, 4, 0, "emission");
    // Building the station must not set off the burst; that waits for StationUsed.
    EXPECT_TRUE(burst->m_Calls.empty());
}

TEST_F(GagStationTest, SizeSetsPickUpRadiusAndPictureScale)
{
    GagStation station(CreamPie);
    station.SetStationSize(1.5);
    EXPECT_EQ(1.5, station.m_Circle.radius);
    // The size goes to x and y alone. The picture is flat, so its z scale stays 1.
    ExpectVector(Picture()->m_Scale, 1.5, 1.5, 1, "scale");
}

TEST_F(GagStationTest, OrientationTurnsThePictureHalfTurnsAboutTheVertical)
{
    GagStation station(BagOCoal);
    struct
    {
        // One unit of orientation is 180 degrees, so 0.25 gives 45. The result is not wrapped into
        // one turn: -1.0 stays -180 and does not become 180.
        double value, degrees;
    } const cases[] = {{0.0, 0.0}, {1.0, 180.0}, {-0.5, -90.0}, {-1.0, -180.0}, {0.25, 45.0}};
    for (auto const& c : cases)
    {
        station.SetOrientation(c.value);
        ExpectVector(Picture()->m_Rotation, -90, 0, c.degrees, "rotation");
    }
}

TEST_F(GagStationTest, HeightPositionMovesThePictureButNotTheBurst)
{
    GagStation station(WhipperSnapper);
    // Writing the centre moves nothing by itself. SetHeightPosition is the call that carries
    // centre and height to the picture, so it has to follow such a change.
    station.m_Circle.center = math::vector<double, 2>(4.0, -2.0);
    station.m_BaseHeight = 1.0;
    // The offset is added to the base height, 1.0 + 0.1 = 1.1. The circle's second coordinate
    // becomes the picture's z, giving (4, 1.1, -2).
    station.SetHeightPosition(0.1);
    ExpectVector(Picture()->m_Position, 4, 1.1, -2, "picture");
    ExpectVector(Burst()->m_Position, 0, 0, 0, "burst before use");

    // Using the station first brings the burst to the picture's place and then starts one
    // explosion there.
    station.StationUsed();
    ExpectVector(Burst()->m_Position, 4, 1.1, -2, "burst");
    EXPECT_EQ(Burst()->m_Calls, std::vector<std::string>{"CreateExplosion 800 500 0.2 0 0 0"});

    // Moved right after use: the running burst stays where it started.
    station.m_Circle.center = math::vector<double, 2>(-8.0, 9.0);
    // The offset is taken from the base height again, not from the last height: 1.0 - 0.1 = 0.9,
    // where adding to 1.1 would give 1.0.
    station.SetHeightPosition(-0.1);
    ExpectVector(Picture()->m_Position, -8, 0.9, 9, "moved picture");
    ExpectVector(Burst()->m_Position, 4, 1.1, -2, "burst stays");

    station.StationUsed();
    EXPECT_EQ(2, Burst()->m_Explosions);
    ExpectVector(Burst()->m_Position, -8, 0.9, 9, "second burst");
}

TEST_F(GagStationTest, CopyGetsItsOwnPictureAndBurst)
{
    // Made on the heap so that it can be deleted while the copy lives on. A sprite or burst shared
    // by the two would be gone by the checks below.
    GagStation* source = new GagStation(SnakeCan);
    source->m_Circle.center = math::vector<double, 2>(1.0, 2.0);
    source->SetStationSize(1.5);
    source->m_BaseHeight = 0.3;
    source->SetOrientation(0.5);
    source->SetHeightPosition(0.0);

    GagStation copy(*source);
    EXPECT_EQ(SnakeCan, copy.m_Gag);
    EXPECT_EQ(1.5, copy.m_Circle.radius);
    EXPECT_EQ(1.0, copy.m_Circle.center[0]);
    EXPECT_EQ(0.3, copy.m_BaseHeight);
    delete source;
    EXPECT_EQ(5u, m_graphics->m_TextureLoads.size());
    auto* picture = Picture();
    // Gag, radius, centre and base height are copied, but the new sprite starts from its defaults.
    // The copy has radius 1.5 and a picture of scale 1 until its setters are called.
    ExpectVector(picture->m_Position, 0, 0, 0, "copy's picture position");
    ExpectVector(picture->m_Scale, 1, 1, 1, "copy's picture scale");
    ExpectVector(picture->m_Rotation, -90, 0, 0, "copy's picture rotation");
    EXPECT_EQ(GagStation::GagTextures[SnakeCan], Burst()->m_ResourceID);
}

TEST_F(GagStationTest, DestroyingAStationDeletesPictureAndBurst)
{
    delete new GagStation(CreamPie);
    EXPECT_TRUE(m_graphics->Sprites().empty());
    EXPECT_TRUE(m_graphics->ParticleGenerators().empty());
}

TEST_F(GagStationTest, UnloadTexturesReleasesAllFiveAndTheNextStationLoadsThemAgain)
{
    GagStation::UnloadTextures(); // nothing loaded: nothing happens
    EXPECT_FALSE(GagStation::ms_TexturesInitalized);

    delete new GagStation(CreamPie);
    GagStation::UnloadTextures();
    EXPECT_FALSE(GagStation::ms_TexturesInitalized);
    EXPECT_TRUE(m_graphics->Textures().empty());
    EXPECT_TRUE(m_graphics->Images().empty());
    for (int id : GagStation::GagTextures)
        EXPECT_EQ(Render::Graphics::NullResourceID, id);

    GagStation again(CreamPie);
    // The record of loads is not cleared by unloading, so five more loads make ten.
    EXPECT_EQ(10u, m_graphics->m_TextureLoads.size());
    EXPECT_TRUE(GagStation::ms_TexturesInitalized);
}

TEST_F(GagStationTest, GagsOutsideZeroToFourMakeNoStation)
{
    // The gag is an index into five textures. 5 and -1 are the nearest values outside it, and both
    // must be refused before a sprite or burst is left behind.
    for (int bad : {5, -1, 6, 200})
    {
        SCOPED_TRACE(bad);
        EXPECT_THROW(GagStation(static_cast<Gag>(bad)), Render::Graphics::BadResourceID);
    }
    EXPECT_TRUE(m_graphics->Sprites().empty());
    EXPECT_TRUE(m_graphics->ParticleGenerators().empty());
}

TEST_F(GagStationTest, MissingPicturesFailTheirStationsUntilUnloaded)
{
    // The picture paths are relative, so leaving the source tree makes all five files impossible
    // to find.
    LeaveSourceTree();
    EXPECT_THROW(GagStation{CreamPie}, Render::Graphics::BadResourceID);
    // Missing files still count as a finished attempt: the flag is set while the IDs stay null.
    // Later stations therefore fail without trying the disk again.
    EXPECT_TRUE(GagStation::ms_TexturesInitalized);
    for (int id : GagStation::GagTextures)
        EXPECT_EQ(Render::Graphics::NullResourceID, id);
    EXPECT_TRUE(m_graphics->Sprites().empty());

    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    // Still failing: the flag is set, nothing is loaded again.
    EXPECT_THROW(GagStation{CreamPie}, Render::Graphics::BadResourceID);
    // Failed loads are recorded too. The five entries are the first attempt's, which shows that
    // the second station tried none.
    EXPECT_EQ(5u, m_graphics->m_TextureLoads.size());
    GagStation::UnloadTextures();
    GagStation station(CreamPie);
    EXPECT_EQ(10u, m_graphics->m_TextureLoads.size());
}

TEST_F(GagStationTest, APictureOfTheWrongSizeLeavesNothingLoaded)
{
    namespace fs = std::filesystem;
    fs::path const root = TestTempPath("gag-pictures");
    fs::create_directories(root / "resources/hotspots");
    fs::copy_file("resources/hotspots/whipsnap.png", root / "resources/hotspots/whipsnap.png",
                  fs::copy_options::overwrite_existing);
    // 2 x 1 pixels: not a texture size.
    fs::copy_file("tests/game/fixtures/level/height24.bmp",
                  root / "resources/hotspots/creampie.png", fs::copy_options::overwrite_existing);
    // Changed after the copying, because the source paths above are relative to the source tree.
    ASSERT_EQ(0, chdir(root.c_str()));

    EXPECT_THROW(GagStation{WhipperSnapper}, Render::Graphics::BadSize);
    // Unlike a missing file, a bad size stops the loading and leaves the flag clear, so the next
    // station tries again without an unload.
    EXPECT_FALSE(GagStation::ms_TexturesInitalized);
    // The first picture loads, the second throws, and the other three are not attempted.
    EXPECT_EQ(2u, m_graphics->m_TextureLoads.size());
    // The whippersnapper's picture, loaded before the failure, is given back.
    EXPECT_TRUE(m_graphics->Textures().empty());
    for (int id : GagStation::GagTextures)
        EXPECT_EQ(Render::Graphics::NullResourceID, id);
    EXPECT_TRUE(m_graphics->Sprites().empty());

    // Back in the source tree before the temporary one is removed, and so that the last station
    // finds the real pictures.
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    fs::remove_all(root);
    GagStation station(WhipperSnapper);
    EXPECT_EQ(5u, m_graphics->Textures().size());
}

TEST_F(GagStationTest, WithoutARendererGagStationsGoQuietly)
{
    GagStation* station = new GagStation(WhipperSnapper);
    // The renderer goes first on purpose, so the station's destructor and the unload must cope
    // with having none.
    DestroyRenderer();
    delete station;
    GagStation::UnloadTextures();
    EXPECT_FALSE(GagStation::ms_TexturesInitalized);
    EXPECT_THROW(GagStation{WhipperSnapper}, Render::Graphics::SetUpFailure);
    EXPECT_THROW(GagStation::InitalizeTextures(), Render::Graphics::SetUpFailure);
}

} // namespace
