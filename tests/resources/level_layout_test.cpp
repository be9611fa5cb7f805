// The suburb level's layout against the rules of a match: a clear drop box,
// enough well-spread station spots, doors that face their houses, proper
// wall boxes round the edge, and a connected waypoint network that keeps
// clear of the walls and reaches every place a player has to go.
#include "content_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <unistd.h>

using namespace content;

namespace
{

char const* const SceneFile = "resources/levels/suburbs/suburbs.scn";
char const* const LinksFile = "resources/levels/suburbs/waypoint_links.txt";
constexpr double PlayerRadius = 0.45;

class SuburbLayout : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        scene = new Scene(ReadScene(SceneFile));
        items = new std::vector<Point>;
        nodes = new std::vector<Point>;
        walls = new std::vector<WallBox>;
        for (auto const& f : scene->normalHotspotFiles)
            for (Point p : ReadPositions(f))
                items->push_back(p);
        for (auto const& f : scene->aiNodeFiles)
            for (Point p : ReadPositions(f))
                nodes->push_back(p);
        for (auto const& f : scene->boxFiles)
            for (WallBox const& b : ReadBoxes(f))
                walls->push_back(b);
        links = new Links(ReadLinks(LinksFile));
    }
    static void TearDownTestSuite()
    {
        delete scene;
        delete items;
        delete nodes;
        delete walls;
        delete links;
    }

    static double WallDistance(Point p)
    {
        double best = 1e9;
        for (WallBox const& b : *walls)
            best = std::min(best, BoxDistance(p, b));
        return best;
    }

    // Every place a station can stand: the drop box, doors, item and gag spots.
    static std::vector<std::pair<std::string, Point>> Spots()
    {
        std::vector<std::pair<std::string, Point>> out{{"drop box", Point{0, 0}}};
        for (Door const& d : scene->doors)
            out.emplace_back("door", d.spot);
        for (Point p : *items)
            out.emplace_back("item spot", p);
        for (Point p : scene->gags)
            out.emplace_back("gag spot", p);
        return out;
    }

    static Scene* scene;
    static std::vector<Point>* items;
    static std::vector<Point>* nodes;
    static std::vector<WallBox>* walls;
    static Links* links;
};

Scene* SuburbLayout::scene = nullptr;
std::vector<Point>* SuburbLayout::items = nullptr;
std::vector<Point>* SuburbLayout::nodes = nullptr;
std::vector<WallBox>* SuburbLayout::walls = nullptr;
Links* SuburbLayout::links = nullptr;

TEST_F(SuburbLayout, HasWhatAMatchPlacesOnIt)
{
    ASSERT_TRUE(scene->opened);
    struct
    {
        char const* what;
        size_t count;
        size_t least;
    } const counts[] = {{"item-station spots", items->size(), 15},
                        {"doors", scene->doors.size(), 3},
                        {"gag spots", scene->gags.size(), 6},
                        {"start locations", scene->starts.size(), 8},
                        {"wall boxes", walls->size(), 5},
                        {"waypoints", nodes->size(), 2},
                        {"placed objects", scene->levelObjects.size(), 1}};
    for (auto const& c : counts)
    {
        EXPECT_GE(c.count, c.least) << c.what;
        EXPECT_LE(c.count, 127u) << c.what << " travel as signed bytes";
    }
    EXPECT_EQ(8u, scene->starts.size());
}

TEST_F(SuburbLayout, NothingCrowdsTheDropBox)
{
    for (auto const& s : Spots())
    {
        if (s.first == "drop box")
            continue;
        EXPECT_GE(Distance(s.second, Point{0, 0}), 4.5)
            << s.first << " at " << s.second.x << ", " << s.second.y;
    }
    for (Point p : scene->starts)
        EXPECT_GE(Distance(p, Point{0, 0}), 4.5) << "start at " << p.x << ", " << p.y;
    EXPECT_GE(WallDistance(Point{0, 0}), 4.5);
}

TEST_F(SuburbLayout, StationSpotsAreSpreadOut)
{
    auto const spots = Spots();
    for (size_t i = 0; i < spots.size(); ++i)
        for (size_t j = i + 1; j < spots.size(); ++j)
            EXPECT_GE(Distance(spots[i].second, spots[j].second), 3.5)
                << spots[i].first << " at " << spots[i].second.x << ", " << spots[i].second.y
                << " and " << spots[j].first << " at " << spots[j].second.x << ", "
                << spots[j].second.y;
}

TEST_F(SuburbLayout, PlacesStandInsideTheLevelAndClearOfWalls)
{
    double const halfX = scene->secondDimension / 2, halfY = scene->firstDimension / 2;
    auto check = [&](std::string const& what, Point p, double clearance)
    {
        EXPECT_LT(std::fabs(p.x), halfX) << what;
        EXPECT_LT(std::fabs(p.y), halfY) << what;
        EXPECT_GE(WallDistance(p), clearance) << what << " at " << p.x << ", " << p.y;
    };
    for (auto const& s : Spots())
        check(s.first, s.second, s.first == "door" ? PlayerRadius : 1.0);
    for (Point p : scene->starts)
        check("start", p, 1.0);
    for (size_t i = 0; i < scene->starts.size(); ++i)
        for (size_t j = i + 1; j < scene->starts.size(); ++j)
            EXPECT_GT(Distance(scene->starts[i], scene->starts[j]), 2 * PlayerRadius);
}

TEST_F(SuburbLayout, DoorsFaceTheirHouses)
{
    double const twoPi = 6.283185307179586;
    for (Door const& d : scene->doors)
    {
        EXPECT_GE(d.facing, 0);
        EXPECT_LT(d.facing, twoPi);
        EXPECT_GE(d.camera, 0);
        EXPECT_LT(d.camera, twoPi);
        // Two metres the way a knocker faces there is a house wall.
        Point ahead{d.spot.x + 2 * std::cos(d.facing), d.spot.y + 2 * std::sin(d.facing)};
        EXPECT_LT(WallDistance(ahead), 0.01) << "door at " << d.spot.x << ", " << d.spot.y;
        Point behind{d.spot.x - 2 * std::cos(d.facing), d.spot.y - 2 * std::sin(d.facing)};
        EXPECT_GT(WallDistance(behind), PlayerRadius) << "door at " << d.spot.x << ", " << d.spot.y;
    }
}

TEST_F(SuburbLayout, WallBoxesAreProperRectangles)
{
    for (WallBox const& b : *walls)
    {
        double const lu = std::hypot(b.u.x, b.u.y), lv = std::hypot(b.v.x, b.v.y);
        EXPECT_GT(lu, 0.05);
        EXPECT_GT(lv, 0.05);
        EXPECT_NEAR(0.0, (b.u.x * b.v.x + b.u.y * b.v.y) / (lu * lv), 1e-3) << "axes not square";
        // Listed as the level expects: the orientation of a row-by-row rectangle.
        EXPECT_LT(b.u.x * b.v.y - b.u.y * b.v.x, 0)
            << "box at " << b.centre.x << ", " << b.centre.y;
    }
}

TEST_F(SuburbLayout, TheEdgeIsWalledAllRound)
{
    double const halfX = scene->secondDimension / 2, halfY = scene->firstDimension / 2;
    ASSERT_GT(halfX, 2);
    ASSERT_GT(halfY, 2);
    // A player never reaches the level's border: a wall stands a metre inside it everywhere.
    for (double t = -1; t <= 1.0001; t += 0.01)
    {
        Point const ring[] = {{t * (halfX - 1), halfY - 1},
                              {t * (halfX - 1), -(halfY - 1)},
                              {halfX - 1, t * (halfY - 1)},
                              {-(halfX - 1), t * (halfY - 1)}};
        for (Point p : ring)
            EXPECT_LT(WallDistance(p), 1e-9) << "gap in the edge at " << p.x << ", " << p.y;
    }
}

TEST_F(SuburbLayout, WaypointFilesAgree)
{
    ASSERT_TRUE(links->ok);
    ASSERT_EQ(nodes->size(), links->nodes.size());
    for (size_t i = 0; i < nodes->size(); ++i)
        EXPECT_LT(Distance((*nodes)[i], links->nodes[i]), 0.002) << "waypoint " << i;
}

TEST_F(SuburbLayout, WaypointsFormOneClearNetwork)
{
    int const n = static_cast<int>(links->nodes.size());
    ASSERT_GT(n, 1);
    std::vector<std::set<int>> next(n);
    std::set<std::pair<int, int>> seen;
    for (auto const& l : links->pairs)
    {
        ASSERT_GE(l.first, 0);
        ASSERT_LT(l.first, n);
        ASSERT_GE(l.second, 0);
        ASSERT_LT(l.second, n);
        EXPECT_NE(l.first, l.second);
        EXPECT_TRUE(seen.insert(std::minmax(l.first, l.second)).second) << "link listed twice";
        next[l.first].insert(l.second);
        next[l.second].insert(l.first);
    }
    std::vector<int> todo{0};
    std::set<int> reached{0};
    while (!todo.empty())
    {
        int i = todo.back();
        todo.pop_back();
        for (int j : next[i])
            if (reached.insert(j).second)
                todo.push_back(j);
    }
    EXPECT_EQ(static_cast<size_t>(n), reached.size()) << "the network falls apart";
    for (int i = 0; i < n; ++i)
    {
        EXPECT_FALSE(next[i].empty()) << "waypoint " << i << " has no link";
        EXPECT_GE(WallDistance(links->nodes[i]), PlayerRadius + 0.1) << "waypoint " << i;
    }
    for (auto const& l : links->pairs)
        for (WallBox const& b : *walls)
            EXPECT_GE(SegmentBoxDistance(links->nodes[l.first], links->nodes[l.second], b),
                      PlayerRadius)
                << "link " << l.first << "-" << l.second << " brushes the box at " << b.centre.x
                << ", " << b.centre.y;
}

TEST_F(SuburbLayout, EveryStationPlaceIsNearTheNetwork)
{
    for (auto const& s : Spots())
    {
        double best = 1e9;
        for (Point p : links->nodes)
            best = std::min(best, Distance(p, s.second));
        EXPECT_LE(best, 20.0) << s.first << " at " << s.second.x << ", " << s.second.y;
    }
}

} // namespace
