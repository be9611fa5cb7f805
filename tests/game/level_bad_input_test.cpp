// What the level reader does with text that is not a good level: every
// problem is said in one stderr line, what could be read is kept, and
// nothing crashes.
#include "game/Level.h"

#include "graphics/null/NullGraphics.h"
#include "support/TestTemp.h"
#include "level_renderer_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using level_test::FixturePath;
using level_test::LevelRendererTest;
typedef Level::vec2 vec2;

// A newline at the end adds no empty line: "a\n" gives one entry and empty text gives none, so
// silence can be expected as an empty list.
std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each expected line in order, by a piece of its text.
void ExpectLines(std::string const& captured, std::vector<std::string> const& pieces)
{
    std::vector<std::string> const lines = Lines(captured);
    // Stops here on a different count, since the loop indexes both lists by the same number. Being
    // in a helper, it returns from the helper alone and the calling test goes on.
    ASSERT_EQ(lines.size(), pieces.size()) << captured;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with "level: ".
        EXPECT_EQ(lines[i].rfind("level: ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(pieces[i]), std::string::npos) << lines[i];
    }
}

// One scene text with what must be said and kept. The name also becomes the test's name, so it has
// to be unique and made of letters and digits.
struct BadScene
{
    char const* name;
    char const* text;
    // A piece of each expected message, in the order they are written. An empty list demands
    // silence.
    std::vector<std::string> lines;
    // Entries that must remain after loading, given in this order by the cases below.
    std::size_t starts, doors, gags, boxes;
};

// Prints the case by its name, which keeps failure messages short.
void PrintTo(BadScene const& c, std::ostream* out)
{
    *out << c.name;
}

// LevelRendererTest is already a test fixture, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class BadSceneText : public LevelRendererTest, public ::testing::WithParamInterface<BadScene>
{
};

TEST_P(BadSceneText, SaysWhatIsWrongOnceAndKeepsTheRest)
{
    BadScene const& c = GetParam();
    Level level;
    std::istringstream in(c.text);
    ::testing::internal::CaptureStderr();
    // Bad text is reported but is not a failed load, so the result is true in all these cases. The
    // second argument is a name for messages; the text itself comes from the stream.
    EXPECT_TRUE(level.LoadScene(in, "case.scn"));
    ExpectLines(::testing::internal::GetCapturedStderr(), c.lines);
    EXPECT_EQ(level.m_StartLocations.size(), c.starts);
    EXPECT_EQ(level.m_TotHotspots.size(), c.doors);
    EXPECT_EQ(level.m_GagHotspots.size(), c.gags);
    EXPECT_EQ(level.m_BoundingBoxes.size(), c.boxes);
    // Frees the scene inside the test, before the fixture is taken down.
    level.FreeScene();
}

// A lone coordinate is dropped: starts "1 2 3" leave one. A door takes four numbers, yet one with
// just its first pair is kept, so six numbers make two doors. A word ends a list of numbers, so in
// "4 5 6 name 7 8" the pair after the name is not read. Numbers that are not finite are reported
// one by one, and both their entries stay. A missing file costs one message, and the sections
// after it are still read. In the wall file box 2 is dropped and the two others are kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadSceneText,
    ::testing::Values(
        BadScene{"GoodTextSaysNothing",
                 "<Dimensions> 60 40 <Start_Locations> 1 2 <Tot_Hotspots> 1 2 3 4\n",
                 {},
                 1,
                 1,
                 0,
                 0},
        BadScene{"OneDimension",
                 "<Dimensions> 60\n<Start_Locations> 1 2\n",
                 {"the last entry of <Dimensions> is incomplete"},
                 1,
                 0,
                 0,
                 0},
        BadScene{"DoorCutShort",
                 "<Start_Locations> 1 2 <Tot_Hotspots> 1 2 3 4 5 6 <X>\n",
                 {"the last entry of <Tot_Hotspots> is incomplete"},
                 1,
                 2,
                 0,
                 0},
        BadScene{"LoneX",
                 "<Start_Locations> 1 2 3 <Gag_Hotspots> 4 5\n",
                 {"the last entry of <Start_Locations> is incomplete"},
                 1,
                 0,
                 1,
                 0},
        BadScene{"CutShortByAName",
                 "<Start_Locations> 1 2 <Gag_Hotspots> 4 5 6 name 7 8\n",
                 {"the last entry of <Gag_Hotspots> is incomplete"},
                 1,
                 0,
                 1,
                 0},
        BadScene{"CutShortByTheEnd",
                 "<Start_Locations> 1 2 <Gag_Hotspots> 4 5 6\n",
                 {"the last entry of <Gag_Hotspots> is incomplete"},
                 1,
                 0,
                 1,
                 0},
        BadScene{"TextureWithoutItsFlag",
                 "<Object_Textures> 0 tests/none.bmp <Start_Locations> 1 2\n",
                 {"the last entry of <Object_Textures> is incomplete"},
                 1,
                 0,
                 0,
                 0},
        BadScene{"NumbersThatAreNotFinite",
                 "<Start_Locations> -nan 2 1e999 4\n",
                 {"\"-nan\" is not finite", "\"1e999\" is not finite"},
                 2,
                 0,
                 0,
                 0},
        BadScene{"MissingFiles",
                 "<Normal_Hotspots> tests/none.pos <AI_Nodes> tests/none2.pos "
                 "<Bounding_Boxes> tests/none.box <Start_Locations> 1 2\n",
                 {"cannot open the position file \"tests/none.pos\"",
                  "cannot open the position file \"tests/none2.pos\"",
                  "cannot open the box file \"tests/none.box\""},
                 1,
                 0,
                 0,
                 0},
        BadScene{"DegenerateWallDroppedAtLoad",
                 "<Bounding_Boxes> tests/game/fixtures/level/walls.box <Start_Locations> 1 2\n",
                 {"walls.box: wall box 2 has a zero or non-finite side and is dropped"},
                 1,
                 0,
                 0,
                 2},
        BadScene{"NoStartLocations",
                 "<Dimensions> 6 4\n",
                 {"no start locations; players start at the centre"},
                 0,
                 0,
                 0,
                 0}),
    [](::testing::TestParamInfo<BadScene> const& info) { return info.param.name; });

// Position and box files given straight to the level, from a temporary file.
struct BadFile
{
    char const* name;
    char const* text;
    // Pieces of the expected messages in order; empty when the file is good.
    std::vector<std::string> lines;
    // Positions or wall boxes that must be in the level afterwards, depending on which of the two
    // suites uses the case.
    std::size_t count;
};

void PrintTo(BadFile const& c, std::ostream* out)
{
    *out << c.name;
}

// No renderer is created here, so reading positions must not need one.
class BadPositionFile : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadPositionFile, AddsWhatItCouldAndSaysWhy)
{
    std::string const path = TestTempPath("bad.pos");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the level opens it.
    std::ofstream(path) << GetParam().text;
    Level level;
    ::testing::internal::CaptureStderr();
    // True even for an empty file; the problem shows in the message and the count.
    EXPECT_TRUE(level.CreateHotspots(path));
    ExpectLines(::testing::internal::GetCapturedStderr(), GetParam().lines);
    EXPECT_EQ(level.m_NormalHotspots.size(), GetParam().count);
    // Whatever the file said, a position that is kept must hold finite numbers, because a bad one
    // is replaced by 0.
    for (vec2 const& p : level.m_NormalHotspots)
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    std::remove(path.c_str());
}

// Two bad numbers on one line, "1e999 -nan", give a single message and the entry stays with zeros.
// An entry number is compared with the count so far, starting at 0, but never decides where the
// entry goes: after entry 0, number 1000000000 is reported and stored as the second, so the list
// has size 2 and not a billion. A line without a number is accepted, as in the first line of the
// good file.
INSTANTIATE_TEST_SUITE_P(Files, BadPositionFile,
                         ::testing::Values(BadFile{"NotFinite",
                                                   "Position: 1e999 -nan 0 \n",
                                                   {"line 1: unreadable position number, 0 used"},
                                                   1},
                                           BadFile{"Unreadable",
                                                   "Position: 39.37 x 0 \nPosition: 39.37 0 0 \n",
                                                   {"line 1: unreadable position number, 0 used"},
                                                   2},
                                           BadFile{"Empty", "", {"bad.pos: holds no positions"}, 0},
                                           BadFile{"EntryNumberOfABillion",
                                                   "Node 0 Position: 0 0 0 end\n"
                                                   "Node 1000000000 Position: 0 0 0 end\n",
                                                   {"bad.pos: line 2: entry number 1000000000 "
                                                    "where 1 was due"},
                                                   2},
                                           BadFile{"EntryNumberOfTheLargestInt",
                                                   "Spot 2147483647 Position: 0 0 0 end\n",
                                                   {"bad.pos: line 1: entry number 2147483647 "
                                                    "where 0 was due"},
                                                   1},
                                           BadFile{"Good",
                                                   "Position: 39.37 0 0 \nSpot 1 Position: 0 0 0 "
                                                   "end\n",
                                                   {},
                                                   2}),
                         [](::testing::TestParamInfo<BadFile> const& info)
                         { return info.param.name; });

// Wall boxes are read without a renderer too, and share the case type of the position files.
class BadBoxFile : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadBoxFile, KeepsOnlyUsableWallsAndSaysWhy)
{
    std::string const path = TestTempPath("bad.box");
    std::ofstream(path) << GetParam().text;
    Level level;
    ::testing::internal::CaptureStderr();
    // Returns true even when no wall could be used.
    EXPECT_TRUE(level.CreateBoundingBoxes(path));
    ExpectLines(::testing::internal::GetCapturedStderr(), GetParam().lines);
    EXPECT_EQ(level.m_BoundingBoxes.size(), GetParam().count);
    std::remove(path.c_str());
}

// Four equal vertices give sides of length zero, so that box is dropped. An unreadable vertex is
// treated more strictly than an unreadable position: it is not replaced by 0 but ends the reading,
// so the good second box of "UnreadableVertexEndsTheFile" is not kept either and the count is 0.
// Boxes are numbered from 1 in the messages. The good box has sides of 78.74 and 157.48.
INSTANTIATE_TEST_SUITE_P(
    Files, BadBoxFile,
    ::testing::Values(
        BadFile{"RepeatedVertices",
                "Vertices:\n1 1 0 1 1 0 1 1 0 1 1 0\n",
                {"wall box 1 has a zero or non-finite side and is dropped"},
                0},
        BadFile{"Overflow",
                "Vertices:\n1e999 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n",
                {"wall box 1: unreadable vertex number; the rest of the file is not read"},
                0},
        BadFile{"UnreadableVertexEndsTheFile",
                "Vertices:\n0 0 0 -nan 0 0 0 157.48 0 78.74 157.48 0\n"
                "Vertices:\n0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n",
                {"wall box 1: unreadable vertex number; the rest of the file is not read"},
                0},
        BadFile{"Empty", "", {"bad.box: holds no wall boxes"}, 0},
        BadFile{"Good", "Vertices:\n0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n", {}, 1}),
    [](::testing::TestParamInfo<BadFile> const& info) { return info.param.name; });

// The suburb's own house mesh, damaged the ways a disk or an editor damages
// it: the renderer's mesh reader refuses each, and the level goes on without
// the object made of it, saying so once with the file's name.
struct DamagedMesh
{
    char const* name;
    // A plain function pointer, so the lambdas in the cases below must not capture anything. It
    // gets the good mesh's text and returns the damaged one.
    std::string (*damage)(std::string const& mesh);
};

void PrintTo(DamagedMesh const& c, std::ostream* out)
{
    *out << c.name;
}

std::string ReplaceLine(std::string const& text, std::size_t line, std::string const& with)
{
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line; ++i)
        begin = text.find('\n', begin) + 1;
    return text.substr(0, begin) + with + text.substr(text.find('\n', begin));
}

// Makes the renderer before a case and destroys it after. The file path is built from the case's
// name, so the cases do not write over one another.
class DamagedLevelMesh : public ::testing::TestWithParam<DamagedMesh>
{
protected:
    void SetUp() override { Render::NullGraphics::Create(); }
    void TearDown() override
    {
        Render::Graphics::Destroy();
        // Runs even when an assertion ended the test early, so the damaged file is not left
        // behind.
        std::remove(m_path.c_str());
    }
    // Relative: a scene file skips a word that begins with '/'.
    std::string m_path =
        std::filesystem::relative(TestTempPath(std::string(GetParam().name) + ".mesh")).string();
};

TEST_P(DamagedLevelMesh, LeavesItsObjectOutWithOneLineNamingTheFile)
{
    std::string const good = "resources/levels/suburbs/meshes/house_0.mesh";
    std::ifstream file(good);
    std::stringstream whole;
    whole << file.rdbuf();
    // An unopened file would give an empty string here. Stopping keeps the damage functions from
    // working on text that has no lines.
    ASSERT_GT(whole.str().size(), 1000u);
    // Written and closed within this statement, ahead of the load that reads it.
    std::ofstream(m_path) << GetParam().damage(whole.str());

    Level level;
    // Mesh 1 is the damaged file and mesh 2 the good one. The twelve object numbers are three
    // groups of four with the mesh second, so the damaged mesh is wanted by two objects and the
    // good one by one. That is what gives the check for a single message its point.
    std::istringstream in("<Object_Textures> 0 0 " + FixturePath("wall.bmp") +
                          "\n<Object_Meshes> 1 1 " + m_path + " 2 1 " + good +
                          "\n<Level_Objects> 0 1 0 0 0 2 0 0 0 1 1 0\n<Start_Locations> 1 2\n");
    ::testing::internal::CaptureStderr();
    // Starts as false so that a load that throws also fails the check on the result.
    bool loaded = false;
    // The renderer's refusal has to be caught inside the level; the caller sees a normal,
    // successful load.
    EXPECT_NO_THROW(loaded = level.LoadScene(in, "case.scn"));
    std::string const said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded);
    // Counts the lines that name the damaged file. Two kinds of line are accepted: the level's
    // own, which must start with the scene's name, and the mesh reader's fixed complaint, which
    // names no file and may come any number of times.
    std::size_t naming = 0;
    for (std::string const& line : Lines(said))
        if (line.find(m_path) != std::string::npos)
        {
            ++naming;
            EXPECT_EQ(line.rfind("level: case.scn: ", 0), 0u) << line;
        }
        else
            EXPECT_EQ(line, "**unknown mesh file format**");
    // One message for the file, although two objects asked for it.
    EXPECT_EQ(naming, 1u) << said;
    // The good house stands; the scene after the objects is read.
    EXPECT_EQ(level.m_LevelObjects.size(), 1u);
    EXPECT_EQ(level.m_StartLocations.size(), 1u);
    // The objects must go back while the renderer exists, and TearDown destroys it.
    level.FreeScene();
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, DamagedLevelMesh,
    ::testing::Values(DamagedMesh{"StripCountOfTwoToThe31Less1", [](std::string const& m)
                                  { return ReplaceLine(m, 0, "2147483647"); }},
                      DamagedMesh{"VertexCountOfNineHundredMillion", [](std::string const& m)
                                  { return ReplaceLine(m, 1, "999999999"); }},
                      DamagedMesh{"NegativeStripCount",
                                  [](std::string const& m) { return ReplaceLine(m, 0, "-7"); }},
                      DamagedMesh{"NegativeVertexCount",
                                  [](std::string const& m) { return ReplaceLine(m, 1, "-7"); }},
                      DamagedMesh{"CutTo30Percent", [](std::string const& m)
                                  { return m.substr(0, m.size() * 3 / 10); }}),
    [](::testing::TestParamInfo<DamagedMesh> const& info) { return info.param.name; });

// A static mesh has no triangle list to sort: the renderer refuses a sorted
// object of it, and the level goes on without that object.
TEST(LevelObjectTheRendererRefuses, IsLeftOutWithOneLineNamingItsMesh)
{
    // This test has no fixture, so it creates the renderer itself and destroys it at the end.
    Render::NullGraphics::Create();
    {
        // The same house file as above, undamaged, so the refusal comes from how the object is
        // used and not from reading the mesh.
        std::string const mesh = "resources/levels/suburbs/meshes/house_0.mesh";
        // Lives in the inner block, so the level is destroyed before the renderer.
        Level level;
        // Both objects use texture 0 and mesh 2 and differ in the last of their four numbers. The
        // first, with 1, asks for sorting and is refused; the second, with 0, is built. One object
        // is left, which shows that the mesh itself stays usable.
        std::istringstream in("<Object_Textures> 0 0 " + FixturePath("wall.bmp") +
                              "\n<Object_Meshes> 2 1 " + mesh +
                              "\n<Level_Objects> 0 2 0 1 0 2 0 0\n<Start_Locations> 1 2\n");
        ::testing::internal::CaptureStderr();
        bool loaded = false;
        EXPECT_NO_THROW(loaded = level.LoadScene(in, "case.scn"));
        std::vector<std::string> const lines = Lines(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(loaded);
        // Must stop the test on a wrong count, since the next check reads the first line. Here the
        // mesh loads well, so no complaint from the mesh reader is expected beside the level's
        // line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"" + mesh + "\""), std::string::npos) << lines[0];
        EXPECT_EQ(level.m_LevelObjects.size(), 1u);
        EXPECT_EQ(level.m_StartLocations.size(), 1u);
        // Called before the renderer is destroyed below, as the remaining object belongs to it.
        level.FreeScene();
    }
    Render::Graphics::Destroy();
}

// Every cut of the fixture scene, at every byte, loads without a crash and
// speaks only in the level's own lines.
TEST_F(LevelRendererTest, EveryTruncationOfASceneLoadsWhatItHolds)
{
    std::ifstream file(FixturePath("suburb.scn"));
    std::stringstream whole;
    whole << file.rdbuf();
    std::string const text = whole.str();
    // Without this, a fixture that could not be opened would leave one empty cut to try and the
    // test would pass having checked nothing.
    ASSERT_GT(text.size(), 100u);
    // Runs from the empty text at 0 to the whole scene at text.size(), so both ends are covered.
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
    {
        // A new level for each cut, so nothing read from a shorter text can hide what a longer one
        // does.
        Level level;
        std::istringstream in(text.substr(0, cut));
        ::testing::internal::CaptureStderr();
        // The result is not checked; what counts is that the call returns and what it leaves
        // behind.
        level.LoadScene(in, "cut.scn");
        std::string const said = ::testing::internal::GetCapturedStderr();
        // A cut can fall inside a file name or a section name. Whatever that causes has to be
        // reported by the level itself, so here a bare line from another reader is a failure.
        for (std::string const& line : Lines(said))
            EXPECT_EQ(line.rfind("level: ", 0), 0u) << "cut " << cut << ": " << line;
        // A cut inside a number leaves a shorter number or a piece of one, and the start positions
        // must still be finite.
        for (vec2 const& p : level.m_StartLocations)
            EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
        level.FreeScene();
        // The renderer is shared by all the cuts, so an object left over from a half-read scene
        // would show here, with the cut that caused it.
        EXPECT_TRUE(m_renderer->m_Objects.empty()) << "cut " << cut;
    }
}

} // namespace
