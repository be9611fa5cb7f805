// Local path finding round the walls and the wall tracing it uses: paths on
// small wall layouts are walkable at the player's radius, and every search
// and trace ends within its bounds.
#include "support/ai/FakeGame.h"

#include "ai/Player.h"
#include "game/model/WallMovement.h"

#include <gtest/gtest.h>

namespace
{

// Runs the local path search and its wall tracing on small layouts of boxes. Search bundles a game
// with one player, the knowledge base, and the plan and memory that the search works on.
// LP_LocalPathFind does a limited amount of work per call and keeps its routes in the plan, so Run
// calls it again with the same points until it returns true or sets m_Stuck. Other tests call the
// shortening, edge and tracing steps directly. SegmentClear asks the wall code itself whether a
// finished path can be walked.
struct Search
{
    FakeGame game;
    s_AIKNOWLEDGEBASE kb;
    c_PLAYER::c_PLAN plan;
    c_PLAYER::c_MEMORY memory;
    double const radius = 0.45;

    explicit Search(std::vector<collision::Box> walls)
    {
        game.walls = std::move(walls);
        // The player must be in the game before the pointer list is filled below, or the plan
        // would find no player 0. Its radius is the one SegmentClear uses, so the path is checked
        // at the size it was planned for.
        game.AddPlayer(0).radius = radius;
        kb.game = &game;
        AITalkToGame::PopulatePlayerPointerList(&game, kb.gamePlayers);
        memory.ResetLastSpotsSeen();
        memory.InitializePlan();
    }

    // Calls the search until it reports a path or gives up; the number of
    // calls it took, or -1 when it had not ended after `limit` calls.
    int Run(double fx, double fy, double tx, double ty, int limit = 200)
    {
        for (int i = 1; i <= limit; ++i)
        {
            if (plan.LP_LocalPathFind(&kb, 0, &memory, fx, fy, tx, ty))
                return i;
            // Both endings return the number of calls, so callers read m_Stuck to tell a path from
            // giving up.
            if (plan.m_Stuck)
                return i;
        }
        return -1;
    }

    bool SegmentClear(s_AIMAPPOINT const& a, s_AIMAPPOINT const& b) const
    {
        // CheckMovement returns true when a wall stops the move, hence the negation. Where it
        // stops is not needed, so the outputs are null.
        return !walls::CheckMovement(game.walls, math::vector<double, 2>(a.x, a.y),
                                     math::vector<double, 2>(b.x, b.y), radius, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
    }
};

} // namespace

TEST(LocalPath, ATargetInSightGivesStartAndTarget)
{
    // The box covers y from 9 to 11, far from the line y = 0, so the first call finds the target
    // in sight and leaves no candidate routes behind.
    Search s({WallBox(0.0, 10.0, 1.0, 1.0)});
    EXPECT_EQ(s.Run(0.0, 0.0, 5.0, 0.0), 1);
    ASSERT_EQ(s.plan.m_LocalPath.size(), 2u);
    EXPECT_EQ(s.plan.m_LocalPath[0].x, 0.0);
    EXPECT_EQ(s.plan.m_LocalPath[1].x, 5.0);
    EXPECT_TRUE(s.plan.m_CandidateRoutes.empty());
}

TEST(LocalPath, ShorteningKeepsWhatTheStartCannotSeePast)
{
    // A wall between (0, 0) and (10, 0); the branch point (5, 5) is seen
    // from the start, (5, 0.5) behind... the wall's edge is not.
    Search s({WallBox(5.0, 0.0, 0.5, 2.0)});
    // Shared by all the cases, so each call has to replace the path from the case before.
    std::vector<s_AIMAPPOINT> path;
    struct Case
    {
        char const* name;
        std::vector<s_AIMAPPOINT> route;
        std::vector<s_AIMAPPOINT> expected;
    };
    s_AIMAPPOINT const start{0.0, 0.0}, stop{3.8, 0.0}, branch{5.0, 4.0}, target{10.0, 0.0};
    s_AIMAPPOINT const hidden{6.0, 2.8};
    for (Case const& c :
         {Case{"three points", {start, branch, target}, {start, branch, target}},
          Case{"the start sees the branch", {start, stop, branch, target}, {start, branch, target}},
          Case{"the start sees the branch, not past it",
               {start, stop, branch, hidden, target},
               {start, branch, hidden, target}},
          Case{"last two equal", {start, branch, target, target}, {start, branch, target}},
          Case{"two points", {start, target}, {start, target}}})
    {
        // LP_OptimizePath takes the route by pointer, so it gets a copy and the case's own points
        // stay as they are.
        std::vector<s_AIMAPPOINT> route = c.route;
        s.plan.LP_OptimizePath(&s.kb, &route, &path);
        ASSERT_EQ(path.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < path.size(); ++i)
        {
            EXPECT_EQ(path[i].x, c.expected[i].x) << c.name << " " << i;
            EXPECT_EQ(path[i].y, c.expected[i].y) << c.name << " " << i;
        }
    }
    // A branch point that the start cannot see stays, with the stop point.
    Search blocked({WallBox(5.0, 0.0, 0.5, 2.0), WallBox(2.0, 2.5, 0.3, 2.5)});
    std::vector<s_AIMAPPOINT> route = {start, stop, branch, target};
    blocked.plan.LP_OptimizePath(&blocked.kb, &route, &path);
    EXPECT_EQ(path.size(), 4u);
}

TEST(LocalPath, PathsOnWallLayoutsAreWalkableAtThePlayersRadius)
{
    struct Case
    {
        char const* name;
        std::vector<collision::Box> walls;
        s_AIMAPPOINT from, to;
        // False lets the search either find a path or give up. The U-trap opens only towards
        // negative x, so a way out begins by walking away from the target.
        bool mustSucceed;
    };
    std::vector<Case> const cases = {
        {"one box", {WallBox(0.0, 0.0, 2.0, 2.0)}, {-6.0, 0.3}, {6.0, -0.2}, true},
        {"an L pair",
         {WallBox(0.0, 0.0, 0.5, 4.0), WallBox(2.5, -3.5, 2.0, 0.5)},
         {-4.0, -1.0},
         {3.0, -1.0},
         true},
        {"a corridor gap",
         {WallBox(0.0, 4.0, 0.5, 3.0), WallBox(0.0, -4.0, 0.5, 3.0)},
         {-5.0, 3.0},
         {5.0, -3.0},
         true},
        {"a U-trap",
         {WallBox(2.0, 0.0, 0.5, 3.0), WallBox(0.0, 3.0, 2.5, 0.5), WallBox(0.0, -3.0, 2.5, 0.5)},
         {0.0, 0.0},
         {8.0, 0.0},
         false},
    };
    for (Case const& c : cases)
    {
        Search s(c.walls);
        int const calls = s.Run(c.from.x, c.from.y, c.to.x, c.to.y);
        ASSERT_NE(calls, -1) << c.name << ": the search must end within its bound";
        if (s.plan.m_Stuck)
        {
            EXPECT_FALSE(c.mustSucceed) << c.name;
            EXPECT_TRUE(s.plan.m_CandidateRoutes.empty());
            EXPECT_TRUE(s.plan.m_NewRoutes.empty());
            // Giving up has to end the plan in memory as well, or the player would go on with a
            // plan that has no path.
            EXPECT_EQ(s.memory.m_PlanCode, 255);
            continue;
        }
        std::vector<s_AIMAPPOINT> const& path = s.plan.m_LocalPath;
        ASSERT_GE(path.size(), 2u) << c.name;
        EXPECT_EQ(path.front().x, c.from.x) << c.name;
        EXPECT_EQ(path.back().x, c.to.x) << c.name;
        // Each leg is swept at the player's radius, since points that are clear in themselves can
        // still be joined by a leg that clips a corner.
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            EXPECT_TRUE(s.SegmentClear(path[i], path[i + 1]))
                << c.name << ": segment " << i << " from " << path[i].x << ", " << path[i].y
                << " to " << path[i + 1].x << ", " << path[i + 1].y;
    }
}

TEST(LocalPath, ATargetInsideAWallEndsTheSearchWithinItsBound)
{
    Search s({WallBox(0.0, 0.0, 2.0, 2.0)});
    // The target is the centre of the box, so no route can reach it. The limit is raised from 200
    // to 1000 to let the search's own bound, not the helper's, end the run.
    int const calls = s.Run(-6.0, 0.0, 0.0, 0.0, 1000);
    ASSERT_NE(calls, -1);
    EXPECT_LE(calls, static_cast<int>(c_PLAYER::c_PLAN::MaxSearchPasses) + 1);
    EXPECT_TRUE(s.plan.m_Stuck);
}

TEST(LocalPath, AFullRouteListGivesTheSearchUp)
{
    Search s({WallBox(0.0, 0.0, 2.0, 2.0)});
    s.plan.m_CandidateRoutes.push_back({{-6.0, 0.0}});
    // A candidate and 21 new routes are put in by hand, so a single call meets the full list
    // without the passes it takes to build one.
    s.plan.m_NewRoutes.assign(21, std::vector<s_AIMAPPOINT>{{-6.0, 0.0}});
    s.memory.m_PlanCode = 3;
    // False alone also means that the search is still going on; m_Stuck is what marks the end.
    EXPECT_FALSE(s.plan.LP_LocalPathFind(&s.kb, 0, &s.memory, -6.0, 0.0, 6.0, 0.0));
    EXPECT_TRUE(s.plan.m_Stuck);
    EXPECT_TRUE(s.plan.m_CandidateRoutes.empty());
    EXPECT_TRUE(s.plan.m_NewRoutes.empty());
    EXPECT_EQ(s.memory.m_PlanCode, 255);
    EXPECT_EQ(s.memory.m_PlanStep, 0);
}

TEST(WallTracing, DirectionsOfAdjacentCorners)
{
    struct Case
    {
        unsigned a, b;
        bool direction;
    };
    for (Case const c :
         {Case{0, 1, true}, Case{1, 2, true}, Case{2, 3, true}, Case{3, 0, true}, Case{1, 0, false},
          Case{2, 1, false}, Case{3, 2, false}, Case{0, 3, false}})
        EXPECT_EQ(c_PLAYER::c_PLAN::LP_GetTracingDirection(c.a, c.b), c.direction)
            << c.a << ", " << c.b;
}

TEST(WallTracing, KnownEdgesMatchExactlyAndInOrder)
{
    c_PLAYER::c_PLAN plan;
    s_AIEDGE const e{1.0, 2.0, 3.0, 4.0};
    EXPECT_FALSE(plan.LP_CheckCollisionWithExistingEdges(e));
    plan.m_TracedEdges.push_back(e);
    EXPECT_TRUE(plan.LP_CheckCollisionWithExistingEdges(e));
    // The ends are compared in order and without a tolerance: the edge taken backwards, or one end
    // off by 1e-10, counts as new. An edge must therefore be stored with its corners in the order
    // in which it will be looked up.
    EXPECT_FALSE(plan.LP_CheckCollisionWithExistingEdges({3.0, 4.0, 1.0, 2.0}));
    EXPECT_FALSE(plan.LP_CheckCollisionWithExistingEdges({1.0, 2.0, 3.0, 4.0000000001}));
}

TEST(WallTracing, AStepGoesRoundToTheNextCorner)
{
    Search s({WallBox(0.0, 0.0, 2.0, 2.0)});
    struct Case
    {
        unsigned corner;
        bool direction;
        unsigned next;
    };
    // Here true steps to the lower corner number and false to the higher, both wrapping: 0 goes to
    // 3 and 3 goes to 0.
    for (Case const c : {Case{3, false, 0}, Case{0, true, 3}, Case{1, false, 2}})
    {
        unsigned box = 0;
        unsigned corner = c.corner;
        math::vector<double, 2> const p = s.game.walls[0].GetCorner(c.corner);
        // The box is centred on the origin, so doubling a corner moves straight out from it: (-2,
        // 2) becomes (-4, 4), farther from the walls than the radius.
        double ex = p[0] * 2.0;
        double ey = p[1] * 2.0;
        double nx = 0, ny = 0;
        bool done = false;
        std::vector<s_AIMAPPOINT> branch;
        s.plan.LP_TraceTheWalls(&s.kb, &box, &corner, 0.0, 0.0, s.radius, c.direction, &ex, &ey,
                                &nx, &ny, &branch, &done);
        EXPECT_EQ(corner, c.next) << c.corner;
        EXPECT_EQ(branch.size(), 1u);
        // The target (0, 0) is inside the box and stays out of sight, so the trace is not done
        // after one step.
        EXPECT_FALSE(done);
    }
}

TEST(WallTracing, ATraceThatNeverSeesTheTargetStopsAfterTwelveSteps)
{
    // The target lies inside the box: no point round it ever sees it.
    Search s({WallBox(0.0, 0.0, 2.0, 2.0)});
    std::vector<s_AIMAPPOINT> branch = {{-6.0, 0.0}};
    // The face x = -2 (corners 1 to 2) was met before, so the branch traces
    // round the box instead of being accepted as it stands.
    s.plan.m_TracedEdges.push_back({-2.0, 2.0, -2.0, -2.0});
    // True does not mean that the target was seen. The route comes back with 14 points: the start,
    // the branch point and twelve steps. Without the cap on steps the trace would circle the box
    // endlessly.
    EXPECT_TRUE(s.plan.LP_CheckBranchRoute(&s.kb, &branch, -6.0, 0.0, -5.0, 0.5, 0.0, 0.0, s.radius,
                                           -1.0, 0.0, 0, 3, 2));
    // The branch point, then one point per tracing step.
    EXPECT_EQ(branch.size(), 1u + 1u + 12u);
}

TEST(LocalPath, AStartInsideAWallEndsTheSearchWithinItsBound)
{
    Search s({WallBox(0.0, 0.0, 2.0, 2.0)});
    // Only the bound is asserted, so a start in the wall may end in a path or in giving up.
    int const calls = s.Run(0.5, 0.0, 8.0, 0.0, 1000);
    ASSERT_NE(calls, -1);
    EXPECT_LE(calls, static_cast<int>(c_PLAYER::c_PLAN::MaxSearchPasses) + 1);
}
