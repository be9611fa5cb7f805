/*
 * Checks the text helpers that level files are read with, from single words up to whole position
 * and box files. Words are sorted by their first character and numbers are read leniently, while
 * the file readers turn stream text into points and walls in level units. A level unit is 39.37
 * file units, the second coordinate changes sign and the third is not kept. The files are given as
 * strings, and the cases show which damage costs one entry, one line or the rest of the file.
 */
#include "game/SceneText.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
typedef SceneText::vec2 vec2;

// Dividing by 39.37 is seldom exact in binary, so points are compared with a small tolerance.
void ExpectPoint(vec2 const& actual, vec2 const& expected)
{
    EXPECT_NEAR(actual[0], expected[0], 1e-9);
    EXPECT_NEAR(actual[1], expected[1], 1e-9);
}

// Only the first character decides: '<' makes a tag, a letter a name, and a digit, '-' or '.' a
// number, even when the rest is no number. A path starting with "../" therefore counts as a
// number, not as a name. Everything else listed here is skipped, including '+' and letters outside
// ASCII.
TEST(SceneText, ClassifiesWordsByTheirFirstCharacter)
{
    struct
    {
        char const* word;
        SceneText::WordClass expected;
    } const cases[] = {
        {"<Dimensions>", SceneText::TagWord},
        {"<", SceneText::TagWord},
        {"resources/a.png", SceneText::NameWord},
        {"Z9", SceneText::NameWord},
        {"12", SceneText::NumberWord},
        {"-nan", SceneText::NumberWord},
        {".5", SceneText::NumberWord},
        {"../up.pos", SceneText::NumberWord},
        {"/abs", SceneText::SkippedWord},
        {"_x", SceneText::SkippedWord},
        {"+3", SceneText::SkippedWord},
        {"\"q\"", SceneText::SkippedWord},
        {"#", SceneText::SkippedWord},
        {"\xC3\xA9t\xC3\xA9", SceneText::SkippedWord},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SceneText::Classify(c.word), c.expected) << c.word;
}

// Reading stops at the first character that does not fit, so "12abc" gives 12, and a word with no
// digits gives 0. Results that are infinite or not a number also become 0, which keeps them out of
// the level's geometry; "1e999" is 0 and not a huge value.
TEST(SceneText, RealsTakeTheValidPrefixAndRefuseWhatIsNotFinite)
{
    struct
    {
        char const* word;
        double expected;
    } const cases[] = {{"60", 60.0},   {"-3", -3.0},    {"10.5", 10.5},  {"12abc", 12.0},
                       {"-", 0.0},     {".", 0.0},      {"1e3", 1000.0}, {"-nan", 0.0},
                       {"1e999", 0.0}, {"-1e999", 0.0}, {"-inf", 0.0},   {"1e-999", 0.0}};
    for (auto const& c : cases)
        EXPECT_EQ(SceneText::ToReal(c.word, "test.scn"), c.expected) << c.word;
}

// Here too the valid prefix counts: "1.9" stops at the point and gives 1, and ".5" has no digit
// before it and gives 0. Values too large for an int stop at its limits instead of wrapping round.
TEST(SceneText, IntegersClampInsteadOfOverflowing)
{
    struct
    {
        char const* word;
        int expected;
    } const cases[] = {{"3", 3},
                       {"-4", -4},
                       {"7x", 7},
                       {"1.9", 1},
                       {"-", 0},
                       {".5", 0},
                       {"99999999999999", INT_MAX},
                       {"-99999999999999", INT_MIN}};
    for (auto const& c : cases)
        EXPECT_EQ(SceneText::ToInteger(c.word), c.expected) << c.word;
}

TEST(SceneText, OpensOnlyRegularFiles)
{
    std::ifstream in;
    EXPECT_TRUE(SceneText::OpenTextFile("tests/game/fixtures/level/spots.pos", in));
    // A directory can be opened as a stream on Linux and /dev/zero never ends, so a successful
    // open is not enough: the path has to name a regular file.
    for (char const* path :
         {"", "tests/game/fixtures/level/none.pos", "tests/game/fixtures", "/dev/zero"})
    {
        std::ifstream other;
        EXPECT_FALSE(SceneText::OpenTextFile(path, other)) << path;
        EXPECT_FALSE(other.is_open());
    }
}

// One position file and the points it should add, without the point the test puts in beforehand.
struct PositionCase
{
    char const* name;
    char const* text;
    std::vector<vec2> expected;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(PositionCase const& c, std::ostream* out)
{
    *out << c.name;
}

class PositionFile : public ::testing::TestWithParam<PositionCase>
{
};

TEST_P(PositionFile, AppendsTheLevelPointOfEveryEntry)
{
    std::istringstream in(GetParam().text);
    // A point already in the list shows that reading appends and leaves earlier entries alone.
    std::vector<vec2> points{vec2(-1.0, -1.0)};
    SceneText::ReadPositions(in, "test.pos", points);
    // Has to stop the test on a mismatch, since the loop below indexes points by the expected
    // count.
    ASSERT_EQ(points.size(), GetParam().expected.size() + 1);
    ExpectPoint(points[0], vec2(-1.0, -1.0));
    for (std::size_t i = 0; i < GetParam().expected.size(); ++i)
        ExpectPoint(points[i + 1], GetParam().expected[i]);
}

// In the first case 393.7 / 39.37 gives 10 and -787.4 / 39.37 gives -20, which changes sign to 20.
// The height may be missing, but a tag with nothing after it on its line adds no point, and
// neither does a last line without a line break. An unreadable number counts as 0 and spoils what
// follows: the case with "x" has three entries but yields two points.
INSTANTIATE_TEST_SUITE_P(
    Lines, PositionFile,
    ::testing::Values(
        PositionCase{"Example", "Node 7 Position: 393.7 -787.4 12 \n", {vec2(10.0, 20.0)}},
        PositionCase{"TwoOnALine",
                     "Position: 0 0 0 Position: 39.37 39.37 0 \n",
                     {vec2(0.0, 0.0), vec2(1.0, -1.0)}},
        PositionCase{"TwoNumbersStillAdd", "Position: 393.7 -787.4\n", {vec2(10.0, 20.0)}},
        PositionCase{"TagEndingItsLineIsNotLookedAt", "Position:\n393.7 -787.4 12\n", {}},
        PositionCase{"OtherWordsIgnored", "Position 1 2 3 \nposition: 1 2 3 \n", {}},
        PositionCase{"UnreadableNumberCountsAsZero",
                     "Position: 39.37 x 5 Position: 78.74 0 0 \n"
                     "Position: 78.74 0 0 \n",
                     {vec2(1.0, 0.0), vec2(2.0, 0.0)}},
        PositionCase{"OverflowIsRefused", "Position: 1e999 -39.37 0 \n", {vec2(0.0, 0.0)}},
        PositionCase{"NanIsRefused", "Position: -nan 39.37 0 \n", {vec2(0.0, 0.0)}},
        PositionCase{"LastLineWithoutBreakIsDropped", "Position: 39.37 0 0 ", {}},
        PositionCase{"Empty", "", {}}),
    [](::testing::TestParamInfo<PositionCase> const& info) { return info.param.name; });

// A position file cut short or garbled keeps the points of its whole text
// lines and says so once, naming the file and the line.
TEST(PositionFile, ADamagedFileKeepsItsWholeLinesAndSaysSoInOneLine)
{
    struct Case
    {
        char const* name;
        std::string text;
        std::size_t points;
        // The complete error output, so an empty string demands silence and a second message would
        // fail the case.
        char const* said;
    };
    // Every whole line gives the point (1, 0), so one comparison fits all the points of all the
    // cases.
    std::string const good = "Position: 39.37 0 0 \n";
    std::vector<Case> const cases = {
        {"whole", good + good, 2, ""},
        {"cut inside its last line", good + good + "Position: 39.", 2,
         "level: test.pos: line 3 ends without a line break (the file is cut short?); the file is "
         "read in part\n"},
        {"garbled line", good + "Pos\xE9tion: 39.37 0 0 \n" + good + "\x80\n", 2,
         "level: test.pos: line 2 is not text; the file is read in part\n"},
        {"garbled number", good + "Position: 3\xB9.37 0 0 \n", 1,
         "level: test.pos: line 2 is not text; the file is read in part\n"},
        {"windows line ends", "Position: 39.37 0 0 \r\n", 1, ""},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::vector<vec2> points;
        ::testing::internal::CaptureStderr();
        SceneText::ReadPositions(in, "test.pos", points);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(points.size(), c.points);
        for (vec2 const& p : points)
            ExpectPoint(p, vec2(1.0, 0.0));
    }
}

struct BoxCase
{
    char const* name;
    char const* text;
    std::size_t count;
};

void PrintTo(BoxCase const& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<collision::Box> ReadBoxes(char const* text)
{
    std::istringstream in(text);
    std::vector<collision::Box> boxes;
    SceneText::ReadBoxes(in, "test.box", boxes);
    return boxes;
}

// Four corners of three numbers each, the third a height. In level units they are (0, 0), (2, 0),
// (0, -4) and (2, -4), counted from P0 to P3.
char const* const ExampleBox = "Vertices:\n0 0 0\n78.74 0 0\n0 157.48 0\n78.74 157.48 0\n";

// The centre (1, -2) lies midway between P1 and P2. m_U and m_V are half sides: P1 - P3 is (0, 4),
// which gives (0, 2), and the side of length 2 gives (1, 0).
TEST(BoxFile, BuildsTheExampleWall)
{
    std::vector<collision::Box> const boxes = ReadBoxes(ExampleBox);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectPoint(boxes[0].m_BoundingCircle.center, vec2(1.0, -2.0));
    ExpectPoint(boxes[0].m_U, vec2(0.0, 2.0));
    ExpectPoint(boxes[0].m_V, vec2(1.0, 0.0));
    // Corner 0 is P1, corner 2 is P2.
    ExpectPoint(boxes[0].GetCorner(0), vec2(2.0, 0.0));
    ExpectPoint(boxes[0].GetCorner(2), vec2(0.0, -4.0));
}

TEST(BoxFile, TinyHalfAxisComponentsBecomeZero)
{
    // P1 - P3 is (0.00015, 4) in level units.
    std::vector<collision::Box> const boxes =
        ReadBoxes("Vertices:\n0 0 0 78.74 0 0 0 157.48 0 78.7340945 157.48 0\n");
    ASSERT_EQ(boxes.size(), 1u);
    // Half of 0.00015 is 0.000075, small enough to be set to 0. The comparison is exact because a
    // merely tiny value would leave the wall slightly askew.
    EXPECT_EQ(boxes[0].m_U[0], 0.0);
    EXPECT_NEAR(boxes[0].m_U[1], 2.0, 1e-9);
}

class BoxFileCount : public ::testing::TestWithParam<BoxCase>
{
};

// Looks only at how many walls survive; their shape is covered by the tests above.
TEST_P(BoxFileCount, KeepsOnlyUsableWalls)
{
    EXPECT_EQ(ReadBoxes(GetParam().text).size(), GetParam().count);
}

// The twelve numbers may be spread over lines, but the line "Vertices:" has to match exactly, so a
// trailing blank or carriage return means no wall begins. A wall with a side of no length is
// dropped alone and the next one is still read. A number that cannot be read ends the whole file,
// so the good wall after the "x" is lost as well and the count is 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BoxFileCount,
    ::testing::Values(BoxCase{"NumbersSpreadOverLines",
                              "x\nVertices:\n0 0\n0 78.74 0 0 0 157.48\n0 78.74 "
                              "157.48 0 trailing words\nVertices:\n"
                              "0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n",
                              2},
                      BoxCase{"TrailingBlankBeginsNoBox",
                              "Vertices: \n0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n", 0},
                      BoxCase{"CarriageReturnBeginsNoBox",
                              "Vertices:\r\n0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n", 0},
                      BoxCase{"RepeatedVerticesDropped",
                              "Vertices:\n1 1 0 1 1 0 1 1 0 1 1 0\nVertices:\n"
                              "0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n",
                              1},
                      BoxCase{"ZeroSideDropped", "Vertices:\n0 0 0 78.74 0 0 0 0 0 78.74 0 0\n", 0},
                      // The twelfth number (a height) is missing: the wall is whole, the
                      // file ends there.
                      BoxCase{"TruncatedLastNumber",
                              "Vertices:\n0 0 0 78.74 0 0 0 157.48 0 78.74 157.48\nVertices:\n"
                              "0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n",
                              1},
                      BoxCase{"UnreadableNumberEndsTheFile",
                              "Vertices:\n0 0 0 x 0 0 0 157.48 0 78.74 157.48 0\nVertices:\n"
                              "0 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n",
                              0},
                      BoxCase{"OverflowEndsTheFile",
                              "Vertices:\n1e999 0 0 78.74 0 0 0 157.48 0 78.74 157.48 0\n", 0},
                      // A short side this far out vanishes when the corners are formed.
                      BoxCase{"SideLostFarFromTheOrigin",
                              "Vertices:\n39.37 0 0 39.37 3 0 0 -3e55 0 0 -1e55 0\n", 0},
                      BoxCase{"VerticesWithoutNumbers", "Vertices:\n", 0}, BoxCase{"Empty", "", 0}),
    [](::testing::TestParamInfo<BoxCase> const& info) { return info.param.name; });

} // namespace
