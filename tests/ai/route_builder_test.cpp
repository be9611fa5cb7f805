// The route search over the highway and the readable route listing.
#include "ai/AIModule.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// A highway of n waypoints, each with n default routes, joined one way by
// the given connections (from, to, length).
struct Net
{
    c_AIMODULE module;

    Net(unsigned n, std::vector<std::tuple<unsigned, unsigned, double>> const& links)
    {
        for (unsigned i = 0; i < n; ++i)
            module.KB_AddHighwayNode(i, 0.0);
        for (auto const& l : links)
            module.m_KB.highway[std::get<0>(l)].connections.push_back(
                {std::get<1>(l), std::get<2>(l)});
        // Each waypoint gets an entry for each target, so paths[to] can be indexed at once. An
        // entry with no waypoints means that no route is stored.
        for (s_AIMAPWAYPOINTS& w : module.m_KB.highway)
            w.paths.assign(n, s_AIWPPATHS());
    }
    void Store(unsigned from, unsigned to, std::vector<unsigned> const& route, double length)
    {
        s_AIWPPATHS& p = module.m_KB.highway[from].paths[to];
        p.waypoints = route;
        p.totalDistance = length;
        // The count is of steps, not of waypoints: {1, 4, 3} gives 2. The route must hold at least
        // its start, or the unsigned subtraction would wrap around.
        p.nodeCount = static_cast<unsigned>(route.size() - 1);
    }
    s_AIWPPATHS Find(unsigned from, unsigned to, unsigned depth = 6)
    {
        s_AIWPPATHS best;
        // The search begins with a path that holds just the start and has length 0. When nothing
        // is found, best keeps its defaults, which is how the tests recognise a failed search.
        module.KB_GetOptimalPath(depth, {from}, to, &best, 0.0);
        return best;
    }
};

} // namespace

TEST(RouteBuilder, ADirectConnectionWinsOverAShorterChain)
{
    // The chain over 1 is only 2 long against 10 for the direct connection. The direct one is
    // still taken at each depth, so it must be settled before any neighbour is tried.
    Net net(3, {{0, 2, 10.0}, {0, 1, 1.0}, {1, 2, 1.0}});
    for (unsigned depth : {0u, 1u, 6u})
    {
        s_AIWPPATHS const r = net.Find(0, 2, depth);
        EXPECT_EQ(r.waypoints, std::vector<unsigned>({0, 2})) << depth;
        EXPECT_EQ(r.totalDistance, 10.0);
        EXPECT_EQ(r.nodeCount, 1u);
    }
}

TEST(RouteBuilder, StoredRoutesOfNeighboursAreUsedAsTheyAre)
{
    // w = 0 with neighbours u = 1 (3) and v = 2 (4); t = 3.
    Net net(5, {{0, 1, 3.0}, {0, 2, 4.0}, {1, 4, 10.0}, {2, 3, 5.0}});
    // No connection leads from 4 to 3, so this route can only come from the store. Over waypoint 1
    // the total is 3 + 10 = 13, over waypoint 2 it is 4 + 5 = 9, and the second wins.
    net.Store(1, 3, {1, 4, 3}, 10.0);
    net.Store(2, 3, {2, 3}, 5.0);
    s_AIWPPATHS const r = net.Find(0, 3);
    EXPECT_EQ(r.waypoints, std::vector<unsigned>({0, 2, 3}));
    EXPECT_EQ(r.totalDistance, 9.0);
    EXPECT_EQ(r.nodeCount, 2u);
}

TEST(RouteBuilder, OfEqualLengthsTheFirstFoundStays)
{
    Net net(4, {{0, 1, 2.0}, {0, 2, 2.0}, {1, 3, 3.0}, {2, 3, 3.0}});
    // Both routes are 5 long. A later route has to be strictly shorter to replace the best one, so
    // the order of the connections decides a tie.
    EXPECT_EQ(net.Find(0, 3).waypoints, std::vector<unsigned>({0, 1, 3}));
}

TEST(RouteBuilder, DepthZeroWithoutADirectConnectionFindsNothing)
{
    Net net(3, {{0, 1, 1.0}, {1, 2, 1.0}});
    // Depth is the number of waypoints allowed in between: 0 permits just a direct connection, and
    // 1 is enough for the way over waypoint 1.
    s_AIWPPATHS const r = net.Find(0, 2, 0);
    EXPECT_TRUE(r.waypoints.empty());
    EXPECT_EQ(r.nodeCount, 0u);
    EXPECT_EQ(net.Find(0, 2, 1).waypoints, std::vector<unsigned>({0, 1, 2}));
}

TEST(RouteBuilder, CyclesEndTheSearch)
{
    Net net(4, {{0, 1, 1.0}, {1, 0, 1.0}, {1, 2, 1.0}, {2, 1, 1.0}, {2, 0, 1.0}, {0, 2, 5.0}});
    // 3 is unreachable: every path is tried once and nothing is found.
    EXPECT_TRUE(net.Find(0, 3, 50).waypoints.empty());
}

TEST(RouteBuilder, TheListingOfTwoPointsReadsExactly)
{
    c_AIMODULE module;
    module.KB_AddHighwayNode(10, 20);
    module.KB_AddHighwayNode(40, 60);
    s_AIMAPWAYPOINTS& w = module.m_KB.highway[0];
    w.connections.push_back({1, 50.0});
    w.paths.resize(2);
    w.paths[0].waypoints = {0};
    // The fields are total distance, step count and waypoints. The distance from (10, 20) to (40,
    // 60) is the root of 900 + 1600, which is 50.
    w.paths[1] = {50.0, 1, {0, 1}};
    std::ostringstream out;
    module.WriteRouteListing(out);
    std::string const expected = "DEBUG OUT result for Map Waypoint System.\n"
                                 "-----------------------------------------\n"
                                 "================\n"
                                 "    Point #0\n"
                                 "================\n"
                                 "World X = 10\n"
                                 "World Y = 20\n"
                                 "Connects Directly To:\n"
                                 "----------------------\n"
                                 "Point 1 w/ distance = 50\n"
                                 "Best Routes To Each Waypoint:\n"
                                 "-----------------------------\n"
                                 "Point 0 ( 0 nodes. )\n"
                                 " 0     Total Distance = 0\n"
                                 "Point 1 ( 1 node. )\n"
                                 " 0 1     Total Distance = 50\n"
                                 "\n";
    std::string const text = out.str();
    ASSERT_GE(text.size(), expected.size());
    // Only the beginning is compared, because the section for point 1 follows it. The expected
    // text also pins the wording of the counts, "0 nodes." but "1 node.", and whole distances
    // printed without decimals.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(RouteBuilder, AnEmptyHighwayListsTheTwoHeaderLines)
{
    c_AIMODULE module;
    std::ostringstream out;
    // With no waypoints the header must still be written, and nothing may follow it.
    module.WriteRouteListing(out);
    EXPECT_EQ(out.str(), "DEBUG OUT result for Map Waypoint System.\n"
                         "-----------------------------------------\n");
}
