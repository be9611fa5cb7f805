// The suburb's shipped waypoint network: it loads, it agrees with the level
// and with its own counts, its routes run where they say along connections,
// every connection is walkable by the widest player, every hot spot of the
// level lies within sight (20 units) of the network, and rebuilding it from
// its inputs gives the same bytes.
#include "ai/AIMapWaypoints.h"
#include "ai/RouteBuilder.h"
#include "game/Level.h"
#include "game/model/WallMovement.h"
#include "support/ai/Suburb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{

// The trailing slash lets each test append a bare file name.
std::string const Dir = std::string(PORCHLARK_SOURCE_DIR) + "/resources/levels/suburbs/";
// The largest collision radius of any character.
double const PlayerRadius = 0.45;
double const SightDistance = 20.0;

// A file that can't be opened comes back as an empty string, so the byte comparison that uses this
// fails instead of stopping with an error.
std::string ReadAll(std::string const& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShippedHighway : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may index the level and
    // the highway without checking the load again.
    void SetUp() override
    {
        ASSERT_TRUE(level.CreateAIWaypoints(Dir + "ai_nodes.txt"));
        for (char const* f : {"walls_edge.txt", "walls_houses.txt", "walls_props.txt"})
            ASSERT_TRUE(level.CreateBoundingBoxes(Dir + f));
        ASSERT_TRUE(level.CreateHotspots(Dir + "item_spots.txt"));
        ASSERT_TRUE(LoadAIMapWayPoints(Dir + "node_highway.txt", &highway));
    }

    // Distance from p to the segment a-b.
    static double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
    {
        double const dx = bx - ax;
        double const dy = by - ay;
        double const len2 = dx * dx + dy * dy;
        // The projection of p onto the line, as a fraction of the way from a to b. Two equal ends
        // give 0, which avoids a division by zero and measures to a. With a (0,0), b (10,0) and p
        // (13,4), t is 130/100 = 1.3, is clamped to 1, and the result is hypot(3, 4) = 5.
        double t = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
        t = std::max(0.0, std::min(1.0, t));
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
    }
    // Measures to the connections as segments, not to the waypoints alone, so a spot beside the
    // middle of a long connection counts as near. A network without connections gives 1e300, which
    // fails the limit on sight distance.
    double DistanceToNetwork(double x, double y) const
    {
        double best = 1e300;
        for (s_AIMAPWAYPOINTS const& w : highway)
            for (s_AIWPCONNECTION const& c : w.connections)
                best = std::min(best, SegmentDistance(x, y, w.x, w.y, highway[c.target].x,
                                                      highway[c.target].y));
        return best;
    }

    Level level;
    // A waypoint's index here is its number: connection targets and the entries of a route are
    // indexes into this list.
    std::vector<s_AIMAPWAYPOINTS> highway;
};

} // namespace

TEST_F(ShippedHighway, CountsAndPositionsAgreeWithTheLevel)
{
    // Asserted before the loop because the same index is used on both lists.
    ASSERT_EQ(highway.size(), level.m_AINodes.size());
    ASSERT_GT(highway.size(), 1u);
    for (std::size_t i = 0; i < highway.size(); ++i)
    {
        // The file keeps six significant digits, so 123.4567 is stored as 123.457, off by 0.0003.
        // Below 1000 the rounding stays within 0.0005, inside this tolerance.
        EXPECT_NEAR(highway[i].x, level.m_AINodes[i][0], 1e-3) << i;
        EXPECT_NEAR(highway[i].y, level.m_AINodes[i][1], 1e-3) << i;
        // One route for each destination, the waypoint itself included, which is what lets the
        // route test use paths[b] as the route to b.
        EXPECT_EQ(highway[i].paths.size(), highway.size()) << i;
        EXPECT_FALSE(highway[i].connections.empty()) << i;
    }
}

TEST_F(ShippedHighway, EveryRouteRunsFromItsOwnerToItsDestinationAlongConnections)
{
    std::size_t const n = highway.size();
    for (unsigned a = 0; a < n; ++a)
        for (unsigned b = 0; b < n; ++b)
        {
            // When a equals b the route holds that one waypoint, the step loop doesn't run and the
            // sum stays 0.
            s_AIWPPATHS const& p = highway[a].paths[b];
            ASSERT_FALSE(p.waypoints.empty()) << a << " to " << b << ": the network is connected";
            // nodeCount is the number of steps, one less than the waypoints listed: a route {0, 1}
            // has nodeCount 1.
            EXPECT_EQ(p.nodeCount + 1u, p.waypoints.size());
            EXPECT_EQ(p.waypoints.front(), a);
            EXPECT_EQ(p.waypoints.back(), b);
            double sum = 0.0;
            for (std::size_t k = 0; k + 1 < p.waypoints.size(); ++k)
            {
                unsigned const from = p.waypoints[k];
                unsigned const to = p.waypoints[k + 1];
                // Both ends are asserted before either is used as an index or searched for.
                ASSERT_LT(from, n);
                ASSERT_LT(to, n);
                bool joined = false;
                // The loop doesn't stop at a match, so a second connection to the same target
                // would be added too and push the sum off the stored total.
                for (s_AIWPCONNECTION const& c : highway[from].connections)
                    if (c.target == to)
                    {
                        joined = true;
                        sum += c.distance;
                    }
                EXPECT_TRUE(joined) << a << " to " << b << " step " << k;
            }
            // The allowance grows with the length because each stored distance is rounded: a route
            // of 500 units may differ by about 0.5.
            EXPECT_NEAR(sum, p.totalDistance, 1e-3 * (1.0 + sum)) << a << " to " << b;
        }
}

TEST_F(ShippedHighway, EveryConnectionIsClearOfTheWallsForTheWidestPlayer)
{
    for (std::size_t i = 0; i < highway.size(); ++i)
        for (s_AIWPCONNECTION const& c : highway[i].connections)
        {
            // Has to hold before the next line takes a reference to the target.
            ASSERT_LT(c.target, highway.size());
            s_AIMAPWAYPOINTS const& t = highway[c.target];
            EXPECT_NEAR(c.distance, std::hypot(t.x - highway[i].x, t.y - highway[i].y), 1e-3);
            math::vector<double, 2> reached;
            // False is the result wanted for a clear move. Each connection is tried from its owner
            // to its target, so a pair joined both ways is tried in both directions.
            EXPECT_FALSE(walls::CheckMovement(
                level.m_BoundingBoxes, math::vector<double, 2>(highway[i].x, highway[i].y),
                math::vector<double, 2>(t.x, t.y), PlayerRadius, &reached, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
                << i << " to " << c.target;
        }
}

TEST_F(ShippedHighway, EveryHotSpotLiesWithinSightOfAConnection)
{
    // The level's scene file holds the doors, gag spots and the drop box at
    // the centre; the item stations stand on the item spots.
    std::vector<std::pair<std::string, math::vector<double, 2>>> spots;
    spots.push_back({"drop box", math::vector<double, 2>(0.0, 0.0)});
    for (math::vector<double, 2> const& p : level.m_NormalHotspots)
        spots.push_back({"station spot", p});
    for (SceneSpot const& spot : ReadSceneSpots(Dir + "suburbs.scn"))
    {
        if (spot.section == "<Tot_Hotspots>")
            spots.push_back({"door", spot.at});
        else if (spot.section == "<Gag_Hotspots>")
            spots.push_back({"gag spot", spot.at});
    }
    // The loop below would pass on an empty list, so this floor catches a scene file that yields
    // too few spots.
    ASSERT_GT(spots.size(), 30u);
    for (auto const& s : spots)
        EXPECT_LT(DistanceToNetwork(s.second[0], s.second[1]), SightDistance)
            << s.first << " at " << s.second[0] << ", " << s.second[1];
}

TEST_F(ShippedHighway, RebuildingFromTheLinksGivesTheSameBytes)
{
    std::ifstream in(Dir + "waypoint_links.txt");
    RouteBuilder::Links links;
    std::string error;
    ASSERT_TRUE(RouteBuilder::ReadLinks(in, &links, &error)) << error;
    c_AIMODULE module;
    // The positions come from the level's nodes and only the joins from the link file. The result
    // is left in module.m_KB.highway, which is saved below.
    ASSERT_TRUE(RouteBuilder::Build(module, level.m_AINodes, links, &error)) << error;
    std::ostringstream out;
    ASSERT_TRUE(SaveAIMapWayPoints(out, module.m_KB.highway));
    // Comparing inside EXPECT_TRUE keeps a failure down to the message; EXPECT_EQ would print the
    // contents of both files.
    EXPECT_TRUE(out.str() == ReadAll(Dir + "node_highway.txt"))
        << "node_highway.txt is stale: run porchlark-routes from the source tree";
}

TEST(RouteLinks, MalformedLinkFilesAreRefusedWithAReason)
{
    // In turn: an empty file, two waypoints announced but one listed, a link to waypoint 2 of 2, a
    // link from a waypoint to itself, and a wrong first word.
    for (char const* text :
         {"", "waypoints 2\n0 0 0\n", "waypoints 2\n0 0 0\n1 1 1\nlinks 1\n0 2\n",
          "waypoints 1\n0 0 0\nlinks 1\n0 0\n", "points 1\n"})
    {
        std::istringstream in(text);
        RouteBuilder::Links links;
        std::string error;
        EXPECT_FALSE(RouteBuilder::ReadLinks(in, &links, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}
