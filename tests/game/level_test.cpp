/*
 * Feeds scene text and fixture files to a Level, then checks what the level stores and what it
 * asks of the renderer. The loading tests install a renderer first and destroy it last, and the
 * level lets go of its scene in between, because freeing a scene calls back into the renderer.
 * With LevelTestRenderer the call log and the containers serve as evidence; NullGraphics shows
 * that a load also works with another renderer. The height and unit tests need no renderer, as
 * they fill the map and the dimensions by hand. Fixture paths are relative, so the tests have to
 * run from the source root.
 */
#include "game/Level.h"

#include "game/LoadingThread.h"
#include "graphics/Image.h"
#include "graphics/null/NullGraphics.h"
#include "level_renderer_support.h"

#include "graphics/scene/OpenGLWorldObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace
{
using level_test::FixturePath;
using level_test::LevelRendererTest;
typedef Level::vec2 vec2;
typedef std::pair<vec2, vec2> Door;

// A size mismatch leaves only this helper, not the calling test, but it does so before the loop
// could index past the shorter list.
void ExpectPoints(std::vector<vec2> const& actual, std::vector<vec2> const& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i][0], expected[i][0], 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i][1], expected[i][1], 1e-9) << "point " << i;
    }
}

// Lays each door out as two points in a row, so that ExpectPoints can compare doors as well. A
// door read only halfway still gives two points, the second being (0, 0).
std::vector<vec2> Flatten(std::vector<Door> const& doors)
{
    std::vector<vec2> points;
    for (Door const& d : doors)
    {
        points.push_back(d.first);
        points.push_back(d.second);
    }
    return points;
}

// Compares whole log entries, so "UnloadResource 1" does not also count "UnloadResource 12".
int Count(std::vector<std::string> const& calls, std::string const& call)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Scene text read straight from memory.
struct SceneCase
{
    char const* name;
    char const* text;
    // The expected m_FirstDimension and m_SecondDimension; 0 where the text sets none, as a new
    // level starts with 0.
    double first, second;
    std::vector<Door> doors;
    std::vector<vec2> starts;
    std::vector<vec2> gags;
};

// GoogleTest finds this overload by the type of its argument and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(SceneCase const& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the renderer set-up with the parameter, so every case gets a fresh renderer with an empty
// log.
class SceneWords : public LevelRendererTest, public ::testing::WithParamInterface<SceneCase>
{
};

TEST_P(SceneWords, FillTheLevel)
{
    SceneCase const& c = GetParam();
    Level level;
    std::istringstream in(c.text);
    // The reader answers true for every one of these texts, even those with dropped or stray
    // words: odd input inside a section is no failed load.
    EXPECT_TRUE(level.LoadScene(in, "case.scn"));
    EXPECT_EQ(level.m_FirstDimension, c.first);
    EXPECT_EQ(level.m_SecondDimension, c.second);
    ExpectPoints(Flatten(level.m_TotHotspots), Flatten(c.doors));
    ExpectPoints(level.m_StartLocations, c.starts);
    ExpectPoints(level.m_GagHotspots, c.gags);
    // Frees the scene while the renderer from SetUp still exists.
    level.FreeScene();
}

// Coordinates pair up in reading order. Six numbers make one full door and a second whose other
// half stays (0, 0). In "1 2 3 stop 5 6 7 8" the word closes the section, so the lone 3 is lost,
// the door keeps (1, 2) and the later numbers go nowhere. Words that start with '/', '_', '+' or a
// quote are skipped without closing anything. Infinite, NaN or overflowing coordinates turn into 0
// but keep their place: "-inf 2 3 1e999" gives (0, 2) and (3, 0). A last line without a line break
// is not read at all.
INSTANTIATE_TEST_SUITE_P(
    Sections, SceneWords,
    ::testing::Values(
        SceneCase{"Dimensions", "<Dimensions> 60 40\n", 60, 40, {}, {}, {}},
        SceneCase{"LastLineWithoutBreakIsDropped", "<Dimensions> 60 40", 0, 0, {}, {}, {}},
        SceneCase{"WordsMaySpreadOverLines", "<Dimensions>\n60\n\n40\n", 60, 40, {}, {}, {}},
        SceneCase{"NameClosesDimensions", "<Dimensions> 5 name 7\n", 5, 0, {}, {}, {}},
        SceneCase{"NonFiniteDimensionsRefused", "<Dimensions> -nan 1e999\n", 0, 0, {}, {}, {}},
        SceneCase{"Doors",
                  "<Tot_Hotspots> 1 2 3 4 5 6 <X>\n",
                  0,
                  0,
                  {{vec2(1, 2), vec2(3, 4)}, {vec2(5, 6), vec2(0, 0)}},
                  {},
                  {}},
        SceneCase{"NameClosesDoors",
                  "<Tot_Hotspots> 1 2 3 stop 5 6 7 8\n",
                  0,
                  0,
                  {{vec2(1, 2), vec2(0, 0)}},
                  {},
                  {}},
        SceneCase{"Starts",
                  "<Start_Locations> 10.5 -3\n12 -3\n",
                  0,
                  0,
                  {},
                  {vec2(10.5, -3), vec2(12, -3)},
                  {}},
        SceneCase{
            "LoneXDropped", "<Start_Locations> 1 2 3 <Gag_Hotspots>\n", 0, 0, {}, {vec2(1, 2)}, {}},
        SceneCase{"NonFiniteCoordinatesAreZero",
                  "<Start_Locations> -inf 2 3 1e999 <Gag_Hotspots> -nan -nan\n",
                  0,
                  0,
                  {},
                  {vec2(0, 2), vec2(3, 0)},
                  {vec2(0, 0)}},
        SceneCase{"StrayWordsIgnored",
                  "junk 1 2 <Nope> 3 4 <Gag_Hotspots> /x _y +z \"q\" 7 8 name 9 9\n",
                  0,
                  0,
                  {},
                  {},
                  {vec2(7, 8)}},
        SceneCase{"SectionsRepeat",
                  "<Gag_Hotspots> 1 1 <Dimensions> 2 3 <Gag_Hotspots> 4 4\n",
                  2,
                  3,
                  {},
                  {},
                  {vec2(1, 1), vec2(4, 4)}},
        SceneCase{"InertTagsSwallowOneWord",
                  "<Skybox> 1 <Dimensions> 6 7 <Ground_Objects> sky 8\n",
                  6,
                  7,
                  {},
                  {},
                  {}}),
    [](::testing::TestParamInfo<SceneCase> const& info) { return info.param.name; });

TEST_F(LevelRendererTest, TextureTriplesLoadWithTheirAlphaFlag)
{
    std::string const wall = FixturePath("wall.bmp");
    Level level;
    // Each entry is an index, an alpha flag and a path. The trailing "5" is followed by a path
    // where the flag belongs, so it loads nothing.
    std::istringstream in("<Object_Textures> 3 1 " + wall + " 4 0 /skipped " + wall + " 5 " + wall +
                          "\n");
    EXPECT_TRUE(level.LoadScene(in, "case.scn"));
    // 3 with alpha, 4 without (the '/' word is skipped); "5 name" closes the
    // section before the flag.
    EXPECT_EQ(Count(m_renderer->m_Calls, "LoadTexture " + wall + " 1111"), 1);
    // The digits stand for mipmap, alpha, reducible and compress in that order. Only the second
    // differs between the two loads, since only alpha comes from the scene.
    EXPECT_EQ(Count(m_renderer->m_Calls, "LoadTexture " + wall + " 1011"), 1);
    EXPECT_EQ(m_renderer->m_Textures.size(), 2u);
}

TEST_F(LevelRendererTest, ObjectBeforeItsTablesEndsTheLoad)
{
    Level level;
    // The object refers to index 1 while neither the texture table nor the mesh table has an
    // entry. The load stops right there, which the dimensions prove: they come later in the text
    // and stay 0.
    std::istringstream in("<Level_Objects> 1 1 0 0\n<Dimensions> 3 4\n");
    EXPECT_FALSE(level.LoadScene(in, "case.scn"));
    EXPECT_EQ(level.m_FirstDimension, 0.0);
    EXPECT_TRUE(level.m_LevelObjects.empty());
}

TEST_F(LevelRendererTest, MissingMeshFileLeavesItsIndexOut)
{
    Level level;
    // The mesh file does not open, so index 2 never enters the table and the object that needs it
    // ends the load. The renderer is not even asked, hence no LoadMesh in the log.
    std::istringstream in("<Object_Textures> 1 0 " + FixturePath("wall.bmp") +
                          "\n<Object_Meshes> 2 1 " + FixturePath("missing.mesh") +
                          "\n<Level_Objects> 1 2 0 0\n");
    EXPECT_FALSE(level.LoadScene(in, "case.scn"));
    EXPECT_EQ(Count(m_renderer->m_Calls, "LoadMesh static"), 0);
}

TEST_F(LevelRendererTest, FailedMeshParseLeavesItsObjectOutAndSaysWhichFile)
{
    // Here the file opens and only the renderer refuses it. Unlike a missing file, this keeps the
    // load going: the answer is true, the object is left out and the error output has to name the
    // mesh file in quotes.
    m_renderer->m_FailMeshes = true;
    Level level;
    std::istringstream in("<Object_Textures> 1 0 " + FixturePath("wall.bmp") +
                          "\n<Object_Meshes> 2 0 " + FixturePath("wall.mesh") +
                          "\n<Level_Objects> 1 2 0 0\n");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(level.LoadScene(in, "case.scn"));
    std::string const said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"" + FixturePath("wall.mesh") + "\""), std::string::npos) << said;
    EXPECT_TRUE(level.m_LevelObjects.empty());
    // The 0 before the path asks for a dynamic mesh; a 1 there would ask for a static one.
    EXPECT_EQ(Count(m_renderer->m_Calls, "LoadMesh dynamic"), 1);
}

// Loads the fixture scene anew for each test, so a test may free or reload the level without
// touching the next one.
class FixtureLevel : public LevelRendererTest
{
protected:
    void SetUp() override
    {
        LevelRendererTest::SetUp();
        // If the load fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(m_level.LoadSceneFile(FixturePath("suburb.scn")));
    }
    void TearDown() override
    {
        // Has to come before the base TearDown: FreeScene hands objects, ids and images back to
        // the renderer, which the base destroys.
        m_level.FreeScene();
        LevelRendererTest::TearDown();
    }

    Level m_level;
};

TEST_F(FixtureLevel, ReadsEverySection)
{
    EXPECT_EQ(m_level.m_FirstDimension, 60.0);
    EXPECT_EQ(m_level.m_SecondDimension, 40.0);
    EXPECT_NE(m_level.m_WorldObject, nullptr);
    ExpectPoints(m_level.m_NormalHotspots, {vec2(10, 20), vec2(0, 0), vec2(-10, -10)});
    // Two doors of two points each, flattened: the first is (12, -8) with (1.5708, 3.1416), the
    // second (-12, 8) with (4.7124, 0).
    ExpectPoints(Flatten(m_level.m_TotHotspots),
                 {vec2(12, -8), vec2(1.5708, 3.1416), vec2(-12, 8), vec2(4.7124, 0)});
    ExpectPoints(m_level.m_StartLocations, {vec2(1, 1), vec2(-1, 1), vec2(1, -1), vec2(-1, -1)});
    // The second AI file does not exist and adds nothing.
    ExpectPoints(m_level.m_AINodes, {vec2(2, 2), vec2(-2, -2)});
    ExpectPoints(m_level.m_GagHotspots, {vec2(5, 5), vec2(-5, -5)});

    // An assertion rather than an expectation, as the lines below index both boxes. Each box is
    // compared as three points: the centre of its circle and its two side vectors.
    ASSERT_EQ(m_level.m_BoundingBoxes.size(), 2u);
    ExpectPoints({m_level.m_BoundingBoxes[0].m_BoundingCircle.center,
                  m_level.m_BoundingBoxes[0].m_U, m_level.m_BoundingBoxes[0].m_V},
                 {vec2(1, -2), vec2(0, 2), vec2(1, 0)});
    ExpectPoints({m_level.m_BoundingBoxes[1].m_BoundingCircle.center,
                  m_level.m_BoundingBoxes[1].m_U, m_level.m_BoundingBoxes[1].m_V},
                 {vec2(11, -1), vec2(0, 1), vec2(1, 0)});
}

// A sample is byte * 3.183 / 255 - 1.89, so heights run from -1.89 for byte 0 to 1.293 for byte
// 255. The middle values of the top row fit bytes 1 and 128: 128 * 3.183 / 255 is 1.59774, less
// 1.89 gives -0.29226. The second row starts with byte 10, which would turn up in row 0 if the
// rows were stored the other way round.
TEST_F(FixtureLevel, BuildsTheHeightMapTopRowFirst)
{
    ASSERT_EQ(m_level.m_HeightMap.size(), 2u);
    ASSERT_EQ(m_level.m_HeightMap[0].size(), 4u);
    std::vector<double> const& top = m_level.m_HeightMap[0];
    EXPECT_DOUBLE_EQ(top[0], -1.89);
    EXPECT_NEAR(top[1], -1.87752, 1e-5);
    EXPECT_NEAR(top[2], -0.29226, 1e-5);
    EXPECT_DOUBLE_EQ(top[3], 1.293);
    EXPECT_NEAR(m_level.m_HeightMap[1][0], 10 * 3.183 / 255 - 1.89, 1e-12);
}

TEST_F(FixtureLevel, PlacesTheModelsUprightInLevelUnits)
{
    ASSERT_EQ(m_level.m_LevelObjects.size(), 3u);
    std::vector<int> textures;
    for (LevelObject const* record : m_level.m_LevelObjects)
    {
        // The cast reaches m_Culled, which only the test object has. OptimizeCulling is what sets
        // it, so a true value shows that the level passed the object there.
        auto const* object = dynamic_cast<level_test::FakeMeshObject const*>(record->m_Object);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->m_Position.is_zero());
        EXPECT_EQ(object->m_Rotation, (math::vector<double, 3>(-90.0, 0.0, 0.0)));
        // 0.0254 is nearly 1 / 39.37, the inverse of the factor in ConvertLevelToWorld, so models
        // built in model units come out in level units.
        EXPECT_EQ(object->m_Scale, (math::vector<double, 3>(0.0254, 0.0254, 0.0254)));
        EXPECT_TRUE(object->m_Culled);
        textures.push_back(object->m_TextureID);
    }
    // The third object's texture did not load: it shows the mesh's own.
    EXPECT_NE(textures[0], Render::Graphics::NullResourceID);
    EXPECT_EQ(textures[1], textures[0]);
    EXPECT_EQ(textures[2], Render::Graphics::NullResourceID);
}

TEST_F(FixtureLevel, FreeSceneUnloadsSharedResourcesOnceAndKeepsTheDimensions)
{
    // The ids are noted first, because FreeScene deletes the objects that hold them.
    int const mesh = m_level.m_LevelObjects.front()->m_Object->m_ResourceID;
    int const texture = m_level.m_LevelObjects.front()->m_Object->m_TextureID;
    // Drops the entries from loading, so the counts below cover FreeScene alone.
    m_renderer->m_Calls.clear();
    m_level.FreeScene();

    std::vector<std::string> const& calls = m_renderer->m_Calls;
    EXPECT_EQ(Count(calls, "DeleteObject"), 4); // the world and three models
    // The first two models share a texture, so unloading per object would log its id twice. The
    // third has no texture of its own, and its null id, -1, must not reach the renderer.
    EXPECT_EQ(Count(calls, "UnloadResource " + std::to_string(mesh)), 1);
    EXPECT_EQ(Count(calls, "UnloadResource " + std::to_string(texture)), 1);
    EXPECT_EQ(Count(calls, "UnloadResource -1"), 0);
    EXPECT_EQ(Count(calls, "DeleteImage"), 1);
    // Meshes first.
    EXPECT_LT(std::find(calls.begin(), calls.end(), "UnloadResource " + std::to_string(mesh)),
              std::find(calls.begin(), calls.end(), "UnloadResource " + std::to_string(texture)));

    EXPECT_EQ(m_level.m_WorldObject, nullptr);
    EXPECT_TRUE(m_level.m_LevelObjects.empty());
    EXPECT_TRUE(m_level.m_HeightMap.empty());
    EXPECT_TRUE(m_level.m_NormalHotspots.empty());
    EXPECT_TRUE(m_level.m_TotHotspots.empty());
    EXPECT_TRUE(m_level.m_GagHotspots.empty());
    EXPECT_TRUE(m_level.m_StartLocations.empty());
    EXPECT_TRUE(m_level.m_AINodes.empty());
    EXPECT_TRUE(m_level.m_BoundingBoxes.empty());
    // The dimensions outlive the scene; everything else checked here is emptied.
    EXPECT_EQ(m_level.m_FirstDimension, 60.0);
    EXPECT_EQ(m_level.m_SecondDimension, 40.0);
    // Only the objects are gone.
    EXPECT_TRUE(m_renderer->m_Objects.empty());

    m_renderer->m_Calls.clear();
    // Freeing an empty level must ask nothing of the renderer. TearDown depends on this too, since
    // it frees the level once more after this test.
    m_level.FreeScene();
    EXPECT_TRUE(m_renderer->m_Calls.empty());
}

// SetUp has already loaded the scene once. If the second load did not free the first, every list
// would double, for instance eight start locations instead of four.
TEST_F(FixtureLevel, ReloadReplacesTheSceneInsteadOfDoublingIt)
{
    ASSERT_TRUE(m_level.LoadSceneFile(FixturePath("suburb.scn")));
    EXPECT_EQ(m_level.m_LevelObjects.size(), 3u);
    EXPECT_EQ(m_level.m_HeightMap.size(), 2u);
    EXPECT_EQ(m_level.m_StartLocations.size(), 4u);
    EXPECT_EQ(m_level.m_BoundingBoxes.size(), 2u);
    EXPECT_EQ(m_level.m_NormalHotspots.size(), 3u);
    // One world object and three models, none left over from the first load.
    EXPECT_EQ(m_renderer->m_Objects.size(), 4u);
}

TEST_F(LevelRendererTest, SceneThatDoesNotOpenLeavesTheLevelAlone)
{
    Level level;
    // A marker put in by hand: it survives only if LoadSceneFile makes sure that the scene can be
    // read before it clears the level. The second path is a folder, which must be refused like a
    // missing file.
    level.m_GagHotspots.push_back(vec2(1, 1));
    for (char const* path : {"tests/game/fixtures/level/none.scn", "tests/game/fixtures/level"})
        EXPECT_FALSE(level.LoadSceneFile(path));
    EXPECT_EQ(level.m_GagHotspots.size(), 1u);
}

TEST_F(LevelRendererTest, MissingHeightMapEndsTheLoadKeepingWhatWasRead)
{
    Level level;
    // A height map that cannot be loaded stops the reading, unlike the missing files in
    // MissingFilesAreSkipped. The first dimension stays 8 and is not overwritten by the 1 that
    // follows.
    std::istringstream in("<Dimensions> 8 9 <Height_Map> tests/none.bmp\n<Dimensions> 1 1\n");
    EXPECT_FALSE(level.LoadScene(in, "case.scn"));
    EXPECT_EQ(level.m_FirstDimension, 8.0);
    EXPECT_TRUE(level.m_HeightMap.empty());
}

TEST_F(LevelRendererTest, MissingFilesAreSkipped)
{
    Level level;
    // Called directly, each reader reports its missing file with false. LoadScene does not pass
    // that on: it reads further, reaches the start location behind them and answers true.
    EXPECT_FALSE(level.CreateHotspots("tests/none.pos"));
    EXPECT_FALSE(level.CreateAIWaypoints("tests/none.pos"));
    EXPECT_FALSE(level.CreateBoundingBoxes("tests/none.box"));
    std::istringstream in("<Normal_Hotspots> tests/none.pos <Bounding_Boxes> tests/none.box "
                          "<Start_Locations> 1 2\n");
    EXPECT_TRUE(level.LoadScene(in, "case.scn"));
    EXPECT_TRUE(level.m_NormalHotspots.empty());
    EXPECT_TRUE(level.m_BoundingBoxes.empty());
    EXPECT_EQ(level.m_StartLocations.size(), 1u);
}

TEST_F(LevelRendererTest, TwoNodeFilesReadInOrder)
{
    Level level;
    std::string const nodes = FixturePath("nodes.pos");
    std::string const spots = FixturePath("spots.pos");
    // The files are named in the opposite order to their declarations above, so the expected list,
    // three spots and then two nodes, follows the scene text. The second file adds to the first
    // instead of replacing it.
    std::istringstream in("<AI_Nodes> " + spots + " " + nodes + "\n");
    EXPECT_TRUE(level.LoadScene(in, "case.scn"));
    ExpectPoints(level.m_AINodes,
                 {vec2(10, 20), vec2(0, 0), vec2(-10, -10), vec2(2, 2), vec2(-2, -2)});
}

TEST_F(LevelRendererTest, ColourHeightMapUsesTheFirstByte)
{
    Level level;
    // With several bytes per pixel one byte is enough for the height: the two pixels give the
    // lowest and the highest value, as bytes 0 and 255 do.
    ASSERT_TRUE(level.BuildTheHeightMap(FixturePath("height24.bmp"), *m_renderer));
    ASSERT_EQ(level.m_HeightMap.size(), 1u);
    ASSERT_EQ(level.m_HeightMap[0].size(), 2u);
    EXPECT_DOUBLE_EQ(level.m_HeightMap[0][0], -1.89);
    EXPECT_DOUBLE_EQ(level.m_HeightMap[0][1], 1.293);
    EXPECT_FALSE(level.BuildTheHeightMap("tests/none.bmp", *m_renderer));
    // The failed second call leaves the map of the first in place.
    EXPECT_EQ(level.m_HeightMap.size(), 1u);
    // The image went back to the renderer.
    EXPECT_TRUE(m_renderer->m_Images.empty());
}

TEST(LevelWithNullRenderer, LoadsTheFixtureLevel)
{
    // The inner block ends the life of the level before Destroy takes its renderer away.
    Render::NullGraphics::Create();
    {
        Level level;
        // The fixture's mesh file is a stub no mesh reader accepts: the world
        // keeps its sky without that ground mesh, and the placed objects
        // made of it are left out; each says so naming the file.
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(level.LoadSceneFile(FixturePath("suburb.scn")));
        std::string const said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("\"" + FixturePath("wall.mesh") + "\""), std::string::npos) << said;
        EXPECT_NE(said.find("level: the ground mesh " + FixturePath("wall.mesh") +
                            " cannot be read (damaged)"),
                  std::string::npos)
            << said;
        EXPECT_EQ(level.m_HeightMap.size(), 2u);
        ASSERT_NE(level.m_WorldObject, nullptr);
        // The cast to a reference throws if the world object is of another type, so it checks the
        // type as well as the empty list.
        EXPECT_TRUE(
            dynamic_cast<Render::OpenGLWorldObject&>(*level.m_WorldObject).m_GroundMeshes.empty());
        EXPECT_TRUE(level.m_LevelObjects.empty());
        EXPECT_EQ(level.m_StartLocations.size(), 4u);
        level.FreeScene();
    }
    Render::Graphics::Destroy();
}

// Height lookup on a 2 x 2 map whose samples name their cell: [r][c] = 10 r + c.
struct HeightCase
{
    vec2 point;
    double expected;
};

void PrintTo(HeightCase const& c, std::ostream* out)
{
    *out << "(" << c.point[0] << ", " << c.point[1] << ") -> " << c.expected;
}

// A 10 x 10 level centred on the origin, so both axes run from -5 to 5 and each of the four cells
// is 5 units wide.
class HeightLookup : public ::testing::TestWithParam<HeightCase>
{
protected:
    HeightLookup()
    {
        m_level.m_FirstDimension = 10;
        m_level.m_SecondDimension = 10;
        m_level.m_HeightMap = {{0, 1}, {10, 11}};
    }
    Level m_level;
};

TEST_P(HeightLookup, ReadsTheCellUnderThePoint)
{
    // Exact equality is right here: a lookup returns the sample of one cell and does not blend
    // neighbours.
    EXPECT_EQ(m_level.CalcHeight(GetParam().point), GetParam().expected);
}

double const NaN = std::numeric_limits<double>::quiet_NaN();
double const Inf = std::numeric_limits<double>::infinity();

// For (-2.5, 2.5) x gives column (-2.5 + 5) / 10 * 2 = 0.5, cut to 0, and y gives row 1.5, cut to
// 1, so the sample is 10. Finite points outside are moved to the nearest edge: (100, -100) ends in
// column 1 of row 0. A point that is not finite gets 0 instead of an edge cell; clamped, (0, Inf)
// would read 11.
INSTANTIATE_TEST_SUITE_P(Cells, HeightLookup,
                         ::testing::Values(HeightCase{vec2(-5, -5), 0}, HeightCase{vec2(0, 0), 11},
                                           HeightCase{vec2(-2.5, 2.5), 10},
                                           HeightCase{vec2(5, 5), 11},
                                           HeightCase{vec2(100, 100), 11},
                                           HeightCase{vec2(100, -100), 1},
                                           HeightCase{vec2(NaN, 0), 0}, HeightCase{vec2(0, Inf), 0},
                                           HeightCase{vec2(-Inf, -Inf), 0}));

TEST(Level, HeightLookupNeverLeavesTheMap)
{
    Level level;
    EXPECT_EQ(level.CalcHeight(vec2(1, 1)), 0.0) << "no map";
    level.m_HeightMap = {{5}};
    // Dimensions of 0 would mean a division by zero on the way to the cell, so the height is 0
    // although a map exists.
    EXPECT_EQ(level.CalcHeight(vec2(1, 1)), 0.0) << "no dimensions";
    level.m_FirstDimension = -4;
    level.m_SecondDimension = 4;
    EXPECT_EQ(level.CalcHeight(vec2(1, 1)), 0.0) << "negative dimension";
    level.m_FirstDimension = 4;
    EXPECT_EQ(level.CalcHeight(vec2(1, 1)), 5.0);
    // A second, narrower map below a wider one: the column stays in its row.
    level.m_HeightMap = {{0, 1, 2, 3}, {10}};
    // The row is (1.9 + 2) / 4 * 2 = 1.95, cut to 1. Counted over the four samples of the first
    // row the column would be 3, but row 1 has a single sample, so it must fall back to that one.
    EXPECT_EQ(level.CalcHeight(vec2(1.9, 1.9)), 10.0);
    level.m_HeightMap = {{}, {}};
    EXPECT_EQ(level.CalcHeight(vec2(1, 1)), 0.0) << "empty rows";
    level.m_FirstDimension = 1e-310;
    level.m_HeightMap = {{7, 8}};
    // Dividing by 1e-310 overflows to infinity, while y plus half the dimension is exactly 0.
    // Their product is NaN, which must not become an index; the answer is 0 and neither 7 nor 8.
    EXPECT_EQ(level.CalcHeight(vec2(0, -0.5e-310)), 0.0) << "0 * inf";
}

// The unequal sides show a swap of the axes at once: x runs from -25 to 25 and y from -50 to 50.
// The converted point holds the row first, taken from y, and then the column, taken from x.
TEST(Level, RowsFollowTheFirstDimensionAndYColumnsTheSecondAndX)
{
    Level level;
    level.m_FirstDimension = 100;
    level.m_SecondDimension = 50;
    level.m_HeightMap = {{0, 1}, {10, 11}};
    vec2 const corner = level.ConvertLevelToHeightMap(vec2(-25, -50));
    EXPECT_EQ(corner[0], 0.0);
    EXPECT_EQ(corner[1], 0.0);
    vec2 const middle = level.ConvertLevelToHeightMap(vec2(0, -50));
    EXPECT_EQ(middle[0], 0.0);
    EXPECT_EQ(middle[1], 1.0);
    EXPECT_EQ(level.CalcHeight(vec2(-25, 0)), 10.0);
    // Column (24 + 25) / 50 * 2 = 1.96 and row (-49 + 50) / 100 * 2 = 0.02 are cut to 1 and 0, the
    // sample 1.
    EXPECT_EQ(level.CalcHeight(vec2(24, -49)), 1.0);
    vec2 const clamped = level.ConvertLevelToHeightMap(vec2(500, 500));
    // The clamp stops 0.0001 short of the two rows, so cutting the fraction off gives 1, the last
    // valid index, and not 2.
    EXPECT_DOUBLE_EQ(clamped[0], 1.9999);
    EXPECT_DOUBLE_EQ(clamped[1], 1.9999);
}

TEST(Level, ConvertsLevelUnitsToModelUnits)
{
    Level level;
    // Both coordinates are multiplied by 39.37 and keep their sign and order; there is no shift to
    // a corner as in the height map.
    vec2 const model = level.ConvertLevelToWorld(vec2(1, -2));
    EXPECT_DOUBLE_EQ(model[0], 39.37);
    EXPECT_DOUBLE_EQ(model[1], -78.74);
}

TEST(Level, StartLocationsCountRoundAndDefaultToTheCentre)
{
    Level level;
    // With no locations there is nothing to count round, so any index has to give the origin.
    EXPECT_EQ(level.StartLocation(3), vec2(0, 0));
    level.m_StartLocations = {vec2(1, 1), vec2(2, 2), vec2(3, 3)};
    EXPECT_EQ(level.StartLocation(1), vec2(2, 2));
    // Index 3 in a list of three wraps to 3 % 3 = 0, so more players than locations share them in
    // turn.
    EXPECT_EQ(level.StartLocation(3), vec2(1, 1));
}

// Calls run() directly, so the load happens on the thread of the test and its effects can be
// checked right after. A renderer is installed only for the second call, as the first has no level
// and must return before needing one.
TEST(LoadingThread, RunsTheLoadOnlyWithALevel)
{
    LoadingThread thread;
    EXPECT_EQ(thread.m_Level, nullptr);
    EXPECT_TRUE(thread.m_SceneFile.empty());
    thread.run(); // nothing to load
    Render::NullGraphics::Create();
    {
        Level level;
        thread.m_Level = &level;
        thread.m_SceneFile = "tests/game/fixtures/level/missing.scn";
        thread.run();
        // The scene file does not exist, so run() comes back normally and the level keeps its
        // initial dimension.
        EXPECT_EQ(level.m_FirstDimension, 0.0);
        EXPECT_EQ(thread.wait(), 0); // never started
    }
    Render::Graphics::Destroy();
}

} // namespace
