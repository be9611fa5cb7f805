// The suburb level's layout, from the lists the game's own loader fills,
// against the rules of a match: a clear drop box, enough well-spread station
// spots, doors at the house porches that face their houses, proper wall
// boxes round every house and the edge, and a connected waypoint network
// that keeps clear of the walls and reaches every place a player has to go.
#include "content_support.h"

#include "game/SceneText.h"
#include "graphics/mesh/OpenGLStaticMesh.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

using namespace content;

namespace
{

char const* const LinksFile = "resources/levels/suburbs/waypoint_links.txt";
// The clearance a player's body needs, in level units. Two players standing apart need twice this
// between their centres.
constexpr double PlayerRadius = 0.45;

// The level and the links are loaded once and shared by the whole suite. The tests read them
// without changing the level; the house check does load further meshes into the shared renderer.
class SuburbLayout : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Must come before the links are read: building the Suburb enters the source tree, which
        // the relative links path depends on.
        suburb = new Suburb();
        links = new Links(ReadLinks(LinksFile));
    }
    static void TearDownTestSuite()
    {
        delete suburb;
        delete links;
        suburb = nullptr;
        links = nullptr;
    }

    static Level const& level() { return suburb->level; }
    // This member hides the function of the same name in `content`, so the call has to be
    // qualified or it would not find the two-argument version.
    static double WallDistance(vec2 p) { return content::WallDistance(p, level().m_BoundingBoxes); }

    // Every place a station can stand: the drop box, doors, item and gag spots.
    static std::vector<std::pair<std::string, vec2>> Spots()
    {
        // The drop box is the level's origin and has no list of its own, so it is added by hand.
        std::vector<std::pair<std::string, vec2>> out{{"drop box", vec2(0, 0)}};
        for (auto const& d : level().m_TotHotspots)
            out.emplace_back("door", d.first);
        for (vec2 p : level().m_NormalHotspots)
            out.emplace_back("item spot", p);
        for (vec2 p : level().m_GagHotspots)
            out.emplace_back("gag spot", p);
        return out;
    }

    static Suburb* suburb;
    static Links* links;
};

Suburb* SuburbLayout::suburb = nullptr;
Links* SuburbLayout::links = nullptr;

std::string At(vec2 p)
{
    return " at " + std::to_string(p[0]) + ", " + std::to_string(p[1]);
}

TEST_F(SuburbLayout, HasWhatAMatchPlacesOnIt)
{
    ASSERT_TRUE(suburb->loaded);
    struct
    {
        char const* what;
        size_t count;
        size_t least;
    } const counts[] = {{"item-station spots", level().m_NormalHotspots.size(), 15},
                        {"doors", level().m_TotHotspots.size(), 3},
                        {"gag spots", level().m_GagHotspots.size(), 6},
                        {"start locations", level().m_StartLocations.size(), 8},
                        {"wall boxes", level().m_BoundingBoxes.size(), 5},
                        {"waypoints", level().m_AINodes.size(), 2},
                        {"placed objects", level().m_LevelObjects.size(), 1}};
    for (auto const& c : counts)
    {
        EXPECT_GE(c.count, c.least) << c.what;
        // 127 is the largest value a signed byte holds.
        EXPECT_LE(c.count, 127u) << c.what << " travel as signed bytes";
    }
    // The table sets a lower bound of 8 for these; this makes the count exact.
    EXPECT_EQ(8u, level().m_StartLocations.size());
}

TEST_F(SuburbLayout, NothingCrowdsTheDropBox)
{
    for (auto const& s : Spots())
    {
        // The drop box is itself in the list, at distance 0 from the origin, and would fail the
        // check.
        if (s.first == "drop box")
            continue;
        EXPECT_GE(Distance(s.second, vec2(0, 0)), 4.5) << s.first << At(s.second);
    }
    for (vec2 p : level().m_StartLocations)
        EXPECT_GE(Distance(p, vec2(0, 0)), 4.5) << "start" << At(p);
    EXPECT_GE(WallDistance(vec2(0, 0)), 4.5);
}

TEST_F(SuburbLayout, StationSpotsAreSpreadOut)
{
    auto const spots = Spots();
    // Starting j after i compares each pair once and never a spot with itself. The drop box takes
    // part too.
    for (size_t i = 0; i < spots.size(); ++i)
        for (size_t j = i + 1; j < spots.size(); ++j)
            EXPECT_GE(Distance(spots[i].second, spots[j].second), 3.5)
                << spots[i].first << At(spots[i].second) << " and " << spots[j].first
                << At(spots[j].second);
}

TEST_F(SuburbLayout, PlacesStandInsideTheLevelAndClearOfWalls)
{
    // The second dimension runs along x and the first along y, with the origin in the middle, so
    // each coordinate may reach half its dimension.
    double const halfX = level().m_SecondDimension / 2, halfY = level().m_FirstDimension / 2;
    auto check = [&](std::string const& what, vec2 p, double clearance)
    {
        EXPECT_LT(std::fabs(p[0]), halfX) << what << At(p);
        EXPECT_LT(std::fabs(p[1]), halfY) << what << At(p);
        EXPECT_GE(WallDistance(p), clearance) << what << At(p);
    };
    // Doors stand close to a house wall, so they need room for just a player's body; the other
    // spots need a full metre.
    for (auto const& s : Spots())
        check(s.first, s.second, s.first == "door" ? PlayerRadius : 1.0);
    auto const& starts = level().m_StartLocations;
    for (vec2 p : starts)
        check("start", p, 1.0);
    // Centres more than 0.9 apart mean two players of radius 0.45 do not overlap at the start.
    for (size_t i = 0; i < starts.size(); ++i)
        for (size_t j = i + 1; j < starts.size(); ++j)
            EXPECT_GT(Distance(starts[i], starts[j]), 2 * PlayerRadius);
}

TEST_F(SuburbLayout, DoorsFaceTheirHouses)
{
    // The door's second pair: the heading a knocker faces and the heading
    // its camera swings to, both in radians.
    double const twoPi = 6.283185307179586;
    for (auto const& d : level().m_TotHotspots)
    {
        double const facing = d.second[0], camera = d.second[1];
        EXPECT_GE(facing, 0);
        EXPECT_LT(facing, twoPi);
        EXPECT_GE(camera, 0);
        EXPECT_LT(camera, twoPi);
        // Two metres the way a knocker faces there is a house wall.
        vec2 const ahead(d.first[0] + 2 * std::cos(facing), d.first[1] + 2 * std::sin(facing));
        // A door at (3, 4) with heading 0 looks at (5, 4), which must be in or within 0.01 of a
        // wall. The point behind it, (1, 4), must be clear by more than a player's radius, so a
        // heading turned the wrong way round fails.
        EXPECT_LT(WallDistance(ahead), 0.01) << "door" << At(d.first);
        vec2 const behind(d.first[0] - 2 * std::cos(facing), d.first[1] - 2 * std::sin(facing));
        EXPECT_GT(WallDistance(behind), PlayerRadius) << "door" << At(d.first);
    }
}

TEST_F(SuburbLayout, WallBoxesAreProperRectangles)
{
    for (collision::Box const& b : level().m_BoundingBoxes)
    {
        vec2 const c = b.m_BoundingCircle.center;
        // U and V run from the centre to the sides, so these are half the box's width and depth.
        double const lu = b.m_U.length(), lv = b.m_V.length();
        EXPECT_GT(lu, 0.05) << "box" << At(c);
        EXPECT_GT(lv, 0.05) << "box" << At(c);
        // The dot product over both lengths is the cosine of the angle between the axes, which is
        // 0 for a right angle. BoxDistance relies on this.
        EXPECT_NEAR(0.0, (b.m_U[0] * b.m_V[0] + b.m_U[1] * b.m_V[1]) / (lu * lv), 1e-3)
            << "axes not square, box" << At(c);
        // Listed as the wall tests expect: corners anticlockwise.
        EXPECT_LT(b.m_U[0] * b.m_V[1] - b.m_U[1] * b.m_V[0], 0) << "box" << At(c);
    }
}

TEST_F(SuburbLayout, EveryHouseStandsInsideAWallBox)
{
    // Each house model, read by the renderer's mesh reader: the middle of its
    // footprint, and a metre round it, lie inside the walls.
    std::vector<std::string> const houses =
        TextFilesUnder("resources/levels/suburbs/meshes", {".mesh"});
    int seen = 0;
    for (auto const& path : houses)
    {
        if (path.find("/house_") == std::string::npos)
            continue;
        ++seen;
        std::ifstream in(path);
        int const id = suburb->graphics().LoadMesh(in, true);
        auto const found = suburb->graphics().StaticMeshes().find(id);
        // Asserted, because the iterator is dereferenced next and a failed load may have left no
        // entry for the id.
        ASSERT_NE(suburb->graphics().StaticMeshes().end(), found) << path;
        Render::OpenGLStaticMesh const& mesh = *found->second;
        // The mesh's bounds are in model units, so their midpoint is converted before it is
        // compared with walls in level units.
        vec2 const middle = SceneText::ModelToLevel((mesh.m_Min[0] + mesh.m_Max[0]) / 2,
                                                    (mesh.m_Min[1] + mesh.m_Max[1]) / 2);
        // An exact 0 can be expected, since BoxDistance clamps the excess on each axis to 0 for a
        // point inside.
        for (vec2 p : {middle, middle + vec2(1, 0), middle - vec2(1, 0), middle + vec2(0, 1),
                       middle - vec2(0, 1)})
            EXPECT_EQ(0.0, WallDistance(p)) << path << At(p);
    }
    // Guards against passing with no house examined, for instance when the folder is missing and
    // the list is empty.
    EXPECT_GE(seen, 3);
}

TEST_F(SuburbLayout, TheEdgeIsWalledAllRound)
{
    double const halfX = level().m_SecondDimension / 2, halfY = level().m_FirstDimension / 2;
    // The ring below lies 1 inside each border, so halves above 2 keep its sides well away from
    // zero length.
    ASSERT_GT(halfX, 2);
    ASSERT_GT(halfY, 2);
    // A player never reaches the level's border: a wall stands a metre inside it everywhere.
    for (double t = -1; t <= 1.0001; t += 0.01)
    {
        // Four points per step, one on each side of the ring. With halfX 21, x runs from -20 to 20
        // in steps of 0.2. The loop's limit sits slightly above 1 so that rounding in the repeated
        // additions does not drop the last corner.
        vec2 const ring[] = {vec2(t * (halfX - 1), halfY - 1), vec2(t * (halfX - 1), -(halfY - 1)),
                             vec2(halfX - 1, t * (halfY - 1)), vec2(-(halfX - 1), t * (halfY - 1))};
        for (vec2 p : ring)
            EXPECT_LT(WallDistance(p), 1e-9) << "gap in the edge" << At(p);
    }
}

TEST_F(SuburbLayout, WaypointFilesAgree)
{
    ASSERT_TRUE(links->ok);
    // Asserted, because the loop uses one index for both lists.
    ASSERT_EQ(level().m_AINodes.size(), links->nodes.size());
    for (size_t i = 0; i < links->nodes.size(); ++i)
        EXPECT_LT(Distance(level().m_AINodes[i], links->nodes[i]), 0.002) << "waypoint " << i;
}

TEST_F(SuburbLayout, WaypointsFormOneClearNetwork)
{
    auto const& nodes = level().m_AINodes;
    int const n = static_cast<int>(nodes.size());
    ASSERT_GT(n, 1);
    ASSERT_TRUE(links->ok);
    std::vector<std::set<int>> next(n);
    std::set<std::pair<int, int>> seen;
    for (auto const& l : links->pairs)
    {
        // ReadLinks does not compare indices with the number of nodes, so this must stop the test
        // before they index `next` and, further down, `nodes`.
        ASSERT_TRUE(l.first >= 0 && l.first < n && l.second >= 0 && l.second < n)
            << "link " << l.first << "-" << l.second;
        EXPECT_NE(l.first, l.second);
        // Ordering the two ends makes 3-5 and 5-3 the same entry, so a link repeated in reverse is
        // caught as well.
        EXPECT_TRUE(seen.insert(std::minmax(l.first, l.second)).second) << "link listed twice";
        next[l.first].insert(l.second);
        next[l.second].insert(l.first);
    }
    // A walk from waypoint 0 along the links. A waypoint is queued only when first inserted into
    // `reached`, so loops in the network do not keep it going, and a count below n means some
    // waypoint is cut off.
    std::vector<int> todo{0};
    std::set<int> reached{0};
    while (!todo.empty())
    {
        int const i = todo.back();
        todo.pop_back();
        for (int j : next[i])
            if (reached.insert(j).second)
                todo.push_back(j);
    }
    EXPECT_EQ(static_cast<size_t>(n), reached.size()) << "the network falls apart";
    for (int i = 0; i < n; ++i)
    {
        EXPECT_FALSE(next[i].empty()) << "waypoint " << i << " has no link";
        // Waypoints need 0.1 more room than the links between them, which are held to the bare
        // radius below.
        EXPECT_GE(WallDistance(nodes[i]), PlayerRadius + 0.1) << "waypoint " << i;
    }
    // Checks each link against each box separately, so a failure can name the box that is too
    // near.
    for (auto const& l : links->pairs)
        for (collision::Box const& b : level().m_BoundingBoxes)
            EXPECT_GE(SegmentBoxDistance(nodes[l.first], nodes[l.second], b), PlayerRadius)
                << "link " << l.first << "-" << l.second << " brushes the box"
                << At(b.m_BoundingCircle.center);
}

TEST_F(SuburbLayout, EveryStationPlaceIsNearTheNetwork)
{
    ASSERT_FALSE(level().m_AINodes.empty());
    for (auto const& s : Spots())
    {
        // A start value far above the limit; the assertion above ensures at least one waypoint is
        // compared. The distance is a straight line, not a path along the links.
        double best = 1e9;
        for (vec2 p : level().m_AINodes)
            best = std::min(best, Distance(p, s.second));
        EXPECT_LE(best, 20.0) << s.first << At(s.second);
    }
}

} // namespace
