// The waypoint file: the two-waypoint example, its bytes, the number format,
// and the reader's refusal of short, forged and inconsistent files.
#include "ai/AIMapWaypoints.h"

#include "support/TestTemp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{

// The count of waypoints, then for each one x, y, its connection count with target and distance
// pairs, and its route count. A route is total distance, node count, number of waypoints and the
// waypoints themselves. So "50 1 2 0 1" is 50 units in one step over two waypoints, 0 and 1. The
// distance fits the positions: hypot(40 - 10, 60 - 20) = 50.
std::string const TwoWaypoints = "2\n10\n20\n1\n1\n50\n\n2\n0\n0\n1\n0\n\n50\n1\n2\n0\n1\n\n\n"
                                 "40\n60\n1\n0\n50\n\n2\n50\n1\n2\n1\n0\n\n0\n0\n1\n1\n\n\n";

// The returned list is empty both after a refusal and for a network of none, so callers have to
// look at ok to tell them apart.
std::vector<s_AIMAPWAYPOINTS> Load(std::string const& text, bool* ok)
{
    std::istringstream in(text);
    std::vector<s_AIMAPWAYPOINTS> list;
    *ok = LoadAIMapWayPoints(in, &list);
    return list;
}

// Read in binary so that sizes and cuts count the bytes as they lie on disk.
std::string ReadFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A list that holds one marker waypoint, to see that a failed load leaves it.
std::vector<s_AIMAPWAYPOINTS> Marker()
{
    s_AIMAPWAYPOINTS w;
    w.x = 7.5;
    w.y = -3.25;
    return {w};
}

} // namespace

TEST(WaypointFile, TheTwoWaypointExampleLoadsAsDescribed)
{
    bool ok = false;
    std::vector<s_AIMAPWAYPOINTS> const list = Load(TwoWaypoints, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(list.size(), 2u);
    // Exact comparison works because these small whole numbers are held exactly in a double.
    EXPECT_EQ(list[0].x, 10.0);
    EXPECT_EQ(list[0].y, 20.0);
    ASSERT_EQ(list[0].connections.size(), 1u);
    EXPECT_EQ(list[0].connections[0].target, 1u);
    EXPECT_EQ(list[0].connections[0].distance, 50.0);
    ASSERT_EQ(list[0].paths.size(), 2u);
    // The route from a waypoint to itself holds only that waypoint and takes no steps.
    EXPECT_EQ(list[0].paths[0].waypoints, std::vector<unsigned>({0}));
    EXPECT_EQ(list[0].paths[0].nodeCount, 0u);
    EXPECT_EQ(list[0].paths[1].waypoints, std::vector<unsigned>({0, 1}));
    EXPECT_EQ(list[0].paths[1].totalDistance, 50.0);
    EXPECT_EQ(list[0].paths[1].nodeCount, 1u);
    EXPECT_EQ(list[1].x, 40.0);
    EXPECT_EQ(list[1].y, 60.0);
    EXPECT_EQ(list[1].paths[0].waypoints, std::vector<unsigned>({1, 0}));
    EXPECT_EQ(list[1].paths[1].waypoints, std::vector<unsigned>({1}));
}

TEST(WaypointFile, TheExampleSavesBackByteForByte)
{
    bool ok = false;
    std::vector<s_AIMAPWAYPOINTS> const list = Load(TwoWaypoints, &ok);
    ASSERT_TRUE(ok);
    std::ostringstream out;
    EXPECT_TRUE(SaveAIMapWayPoints(out, list));
    EXPECT_EQ(out.str(), TwoWaypoints);

    std::string const path = TestTempPath("two_waypoints.txt");
    ASSERT_TRUE(SaveAIMapWayPoints(path, list));
    // The file is read while the test still runs, so the save by path must have written everything
    // out by the time it returns.
    std::ifstream in(path);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), TwoWaypoints);
    std::vector<s_AIMAPWAYPOINTS> again;
    EXPECT_TRUE(LoadAIMapWayPoints(path, &again));
    EXPECT_EQ(again.size(), 2u);
}

TEST(WaypointFile, LineBreaksCarryNoMeaning)
{
    std::string spaced = TwoWaypoints;
    // The spaces still separate the values. Saving the loaded list must bring back the usual line
    // breaks, which shows that no value was shifted or lost.
    std::replace(spaced.begin(), spaced.end(), '\n', ' ');
    bool ok = false;
    std::vector<s_AIMAPWAYPOINTS> const list = Load(spaced, &ok);
    EXPECT_TRUE(ok);
    std::ostringstream out;
    SaveAIMapWayPoints(out, list);
    EXPECT_EQ(out.str(), TwoWaypoints);
}

TEST(WaypointFile, DoublesAreWrittenWithSixSignificantDigits)
{
    struct Case
    {
        double value;
        char const* text;
    };
    // The default stream format: 1234.5678 rounds to 1234.57, 1234567 has too many digits and goes
    // to an exponent, 0.00001 is small enough to do so too, and trailing zeros are dropped.
    for (Case const c : {Case{1234.5678, "1234.57"}, Case{1234567.0, "1.23457e+06"},
                         Case{12.5, "12.5"}, Case{10.0, "10"}, Case{0.00001, "1e-05"}})
    {
        s_AIMAPWAYPOINTS w;
        w.x = c.value;
        std::ostringstream out;
        out << w;
        // x is the first value written for a waypoint, so the text up to the first line break is x
        // alone.
        EXPECT_EQ(out.str().substr(0, out.str().find('\n')), c.text) << c.value;
    }
}

TEST(WaypointFile, AZeroCountIsAnEmptyNetwork)
{
    bool ok = false;
    EXPECT_TRUE(Load("0\n", &ok).empty());
    EXPECT_TRUE(ok);
}

// Every file that is short, forged or inconsistent is refused and the list
// keeps what it held (the level's nodes, in the game).
TEST(WaypointFile, BadFilesAreRefusedAndLeaveTheListAsItWas)
{
    std::string cut = TwoWaypoints;
    // The last number would still parse, but with nothing after it the reader can't tell whether
    // more digits were cut off, so such a file counts as short.
    while (cut.back() == '\n')
        cut.pop_back(); // the last value now ends the file
    // The first waypoint gives one route although there are two waypoints; the rest is the plain
    // example.
    std::string const oneRouteShort = "2\n10\n20\n1\n1\n50\n\n1\n0\n0\n1\n0\n\n\n40\n60\n1\n0\n50\n"
                                      "\n2\n50\n1\n2\n1\n0\n\n0\n0\n1\n1\n\n\n";
    // One waypoint whose single connection leads to waypoint 5.
    std::string const targetOutOfRange = "1\n0\n0\n1\n5\n1\n\n1\n0\n0\n1\n0\n\n\n";
    // The only route of waypoint 0 starts at 3.
    std::string const routeFromElsewhere = "1\n0\n0\n0\n1\n0\n0\n1\n3\n\n\n";
    // The route lists two waypoints, so its node count would have to be 1, but it says 5.
    std::string const routeCountWrong = "1\n0\n0\n0\n1\n2\n5\n2\n0\n0\n\n\n";
    // Two connections are announced in a network of one waypoint.
    std::string const moreConnectionsThanWaypoints = "1\n0\n0\n2\n0\n1\n0\n1\n1\n0\n0\n1\n0\n\n\n";
    struct Case
    {
        char const* name;
        std::string text;
    };
    // 4000000000 fits a 32-bit unsigned value, so parsing alone doesn't refuse it. A stream also
    // reads "-1" into an unsigned type as its largest value instead of failing, so the negative
    // count needs refusing as well.
    for (Case const& c :
         {Case{"empty", ""}, Case{"announces three, holds two", "3" + TwoWaypoints.substr(1)},
          Case{"not a number", "2\n10\nten\n"}, Case{"cut inside the last value", cut},
          Case{"huge count", "4000000000\n"}, Case{"count past the cap", "100000\n0\n0\n0\n0\n"},
          Case{"huge route length", "1\n0\n0\n0\n1\n0\n0\n4000000000\n"},
          Case{"fewer routes than waypoints", oneRouteShort},
          Case{"target out of range", targetOutOfRange},
          Case{"route not from its owner", routeFromElsewhere},
          Case{"node count disagrees", routeCountWrong},
          Case{"more connections than waypoints", moreConnectionsThanWaypoints},
          Case{"negative count", "-1\n"}})
    {
        std::istringstream in(c.text);
        std::vector<s_AIMAPWAYPOINTS> list = Marker();
        EXPECT_FALSE(LoadAIMapWayPoints(in, &list)) << c.name;
        ASSERT_EQ(list.size(), 1u) << c.name;
        EXPECT_EQ(list[0].x, 7.5) << c.name;
    }
}

TEST(WaypointFile, AFileReplacesWhatTheListHeld)
{
    std::istringstream in(TwoWaypoints);
    std::vector<s_AIMAPWAYPOINTS> list = Marker();
    // Two markers match the size of the example, so the size alone can't tell a replaced list from
    // an untouched one; x being 10 and not 7.5 does. Appending would give four.
    list.push_back(list.front());
    ASSERT_TRUE(LoadAIMapWayPoints(in, &list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].x, 10.0);
}

TEST(WaypointFile, AMissingFileLeavesTheListAndANullListIsRefused)
{
    std::vector<s_AIMAPWAYPOINTS> list = Marker();
    EXPECT_FALSE(LoadAIMapWayPoints(TestTempPath("no_such_highway.txt"), &list));
    EXPECT_EQ(list.size(), 1u);
    std::istringstream in(TwoWaypoints);
    // The text is the valid example, which leaves the null list as the only reason to refuse.
    EXPECT_FALSE(LoadAIMapWayPoints(in, nullptr));
}

// A file that opens and is refused is one stderr line naming it; a missing
// one is said nowhere, since the level's nodes serve then.
TEST(WaypointFile, ARefusedFileIsOneLineNamingIt)
{
    std::string const shipped =
        ReadFile(std::string(PORCHLARK_SOURCE_DIR) + "/resources/levels/suburbs/node_highway.txt");
    // Also keeps size() - 4 below from wrapping round, as it would on a file shorter than four
    // bytes.
    ASSERT_GT(shipped.size(), 100u);
    // Saved files end in three line breaks, so dropping four bytes takes the last digit of the
    // last waypoint number as well.
    struct
    {
        char const* name;
        std::string bytes;
    } const cases[] = {
        {"half_highway.txt", shipped.substr(0, shipped.size() / 2)},
        {"cut_highway.txt", shipped.substr(0, shipped.size() - 4)},
        {"empty_highway.txt", ""},
    };
    for (auto const& c : cases)
    {
        std::string const path = TestTempPath(c.name);
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before it is loaded.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<s_AIMAPWAYPOINTS> list = Marker();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadAIMapWayPoints(path, &list)) << c.name;
        std::string const said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(list.size(), 1u) << c.name;
        // One line break means one message, even when the fault is found deep in the file.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
    }
    ::testing::internal::CaptureStderr();
    std::vector<s_AIMAPWAYPOINTS> list = Marker();
    LoadAIMapWayPoints(TestTempPath("no_such_highway.txt"), &list);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The checks one step past what holds: a connection to waypoint N (one past
// the last) and a route that stops short of its destination are refused,
// as read from a file and as the route builder hands a list over.
TEST(WaypointFile, AConnectionToOnePastTheLastAndARouteThatMissesItsDestinationAreRefused)
{
    bool ok = false;
    std::vector<s_AIMAPWAYPOINTS> const good = Load(TwoWaypoints, &ok);
    ASSERT_TRUE(ok);
    // The undamaged list must pass first, so that each refusal below comes from the damage.
    ASSERT_TRUE(CheckAIMapWayPoints(good));
    struct Case
    {
        char const* name;
        void (*damage)(std::vector<s_AIMAPWAYPOINTS>&);
    } const cases[] = {
        {"a connection to waypoint 2 of 2",
         [](std::vector<s_AIMAPWAYPOINTS>& l) { l[0].connections[0].target = 2; }},
        {"a route from 0 to 1 that ends at 0",
         [](std::vector<s_AIMAPWAYPOINTS>& l) {
             // The length stays 2 and the first entry stays the owner, so the node count still
             // agrees and only the destination is wrong.
             l[0].paths[1].waypoints = {0, 0};
         }},
        {"a route from 1 to 0 that ends at 1",
         [](std::vector<s_AIMAPWAYPOINTS>& l) {
             l[1].paths[0].waypoints = {1, 1};
         }},
    };
    for (Case const& c : cases)
    {
        std::vector<s_AIMAPWAYPOINTS> damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(CheckAIMapWayPoints(damaged)) << c.name;
        std::ostringstream out;
        // Saving doesn't check the list, which is how a damaged one gets into a file for the
        // loader to refuse.
        ASSERT_TRUE(SaveAIMapWayPoints(out, damaged)) << c.name;
        std::istringstream in(out.str());
        std::vector<s_AIMAPWAYPOINTS> list = Marker();
        EXPECT_FALSE(LoadAIMapWayPoints(in, &list)) << c.name;
        ASSERT_EQ(list.size(), 1u) << c.name;
        EXPECT_EQ(list[0].x, 7.5) << c.name;
    }
}
