// Walking a route: when a path point counts as reached (its window, wide
// only at the end of a walk that asks for it, and a step that passes
// through the window), and a route's first waypoint skipped when the second
// is in plain sight.
#include "support/ai/FakeGame.h"

#include "ai/Player.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

// One AI player in slot 0 at (50, 60) on a started module, with three
// waypoints on the line y = 60 and the stored route 0 -> 1 -> 2.
struct Walk
{
    FakeGame game;

    Walk()
    {
        Platform::SetFixedTicks(1000);
        game.AddPlayer(0, 50.0, 60.0);
        GameToAI::InitAI_SetGamePointer(&game);
        for (double x : {52.0, 60.0, 70.0})
            game.module.KB_AddHighwayNode(x, 60.0);
        game.module.m_KB.highway[0].paths.resize(3);
        game.module.m_KB.highway[0].paths[2].waypoints = {0, 1, 2};
        game.module.CreateAIPlayer(GameToAI::DefaultCreationData(), 0);
        GameToAI::InitAI_SetupForGameStart(&game.module);
    }
    ~Walk() { Platform::UseRealTicks(); }
    c_PLAYER& Player() { return game.module.m_AIPlayers[0]; }
    s_AIKNOWLEDGEBASE* KB() { return &game.module.m_KB; }
};

struct ArrivalCase
{
    char const* name;
    bool lastPoint; // the point walked to ends the path
    bool wide;
    bool onHighway;
    double fromX, fromY; // where the last step began (no step when equal to the end)
    double toX, toY;     // where the player stands, the point being (10, 0)
    bool reached;
};

void PrintTo(ArrivalCase const& c, std::ostream* os)
{
    *os << c.name;
}

class Arrival : public ::testing::TestWithParam<ArrivalCase>
{
};

} // namespace

TEST_P(Arrival, APointIsReachedWhenTheStepEndsInOrPassesThroughItsWindow)
{
    ArrivalCase const c = GetParam();
    Walk w;
    c_PLAYER& p = w.Player();
    p.m_Plan.m_NeedLocalPath = false;
    p.m_Plan.m_LocalPath = {{0.0, 0.0}, {10.0, 0.0}};
    if (!c.lastPoint)
        p.m_Plan.m_LocalPath.push_back({20.0, 0.0});
    p.m_Plan.m_LocalPathStep = 1;
    c_PLAYER::c_SENSORY s;
    s.MoveTo(c.fromX, c.fromY);
    if (c.fromX != c.toX || c.fromY != c.toY)
        s.MoveTo(c.toX, c.toY);
    EXPECT_TRUE(p.m_Plan.LP_Task_FollowLocalPathing(w.KB(), 0, &p.m_Memory, &s, &p.m_Reflex, 20.0,
                                                    0.0, c.wide, c.onHighway));
    EXPECT_EQ(p.m_Plan.m_LocalPathStep, c.reached ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Arrival,
    ::testing::Values(
        // The last point of a wide walk, or of one off the highway: 0.25.
        ArrivalCase{"last, wide, 0.24 off", true, true, true, 10.24, 0.0, 10.24, 0.0, true},
        ArrivalCase{"last, wide, 0.26 off", true, true, true, 10.26, 0.0, 10.26, 0.0, false},
        ArrivalCase{"last, off the highway, 0.24 off", true, false, false, 9.76, 0.0, 9.76, 0.0,
                    true},
        ArrivalCase{"last, off the highway, 0.26 off", true, false, false, 9.74, 0.0, 9.74, 0.0,
                    false},
        // Every other point, and the last of a narrow highway leg: 0.1.
        ArrivalCase{"last of a highway leg, 0.24 off", true, false, true, 10.24, 0.0, 10.24, 0.0,
                    false},
        ArrivalCase{"last of a highway leg, 0.09 off", true, false, true, 10.09, 0.0, 10.09, 0.0,
                    true},
        ArrivalCase{"inner point, wide, 0.24 off", false, true, false, 10.0, 0.24, 10.0, 0.24,
                    false},
        ArrivalCase{"inner point, 0.09 off", false, true, false, 10.0, 0.09, 10.0, 0.09, true},
        ArrivalCase{"inner point, 0.11 off", false, false, true, 10.0, 0.11, 10.0, 0.11, false},
        // A step that ends beyond the window has still passed through it.
        ArrivalCase{"step through an inner point", false, false, true, 9.7, 0.05, 10.3, 0.05, true},
        ArrivalCase{"step through the last point", true, true, true, 9.5, 0.2, 10.5, 0.2, true},
        ArrivalCase{"step beside an inner point", false, false, true, 9.7, 0.12, 10.3, 0.12, false},
        ArrivalCase{"step short of an inner point", false, false, true, 9.0, 0.0, 9.85, 0.0,
                    false}));

TEST(RouteWalk, TheFirstWaypointIsSkippedWhenTheSecondIsInSight)
{
    struct Case
    {
        char const* name;
        bool wallBeforeTheSecond;
        unsigned step;
        unsigned waypoint;
    };
    for (Case const c :
         {Case{"second in sight", false, 1u, 1u}, Case{"a wall before the second", true, 0u, 0u}})
    {
        Walk w;
        if (c.wallBeforeTheSecond)
            w.game.walls.push_back(WallBox(56.0, 60.0, 1.0, 3.0));
        w.game.module.KB_UpdateKnowledgeBase();
        c_PLAYER& p = w.Player();
        p.m_Plan.m_RouteOrigin = 0;
        p.m_Plan.m_GoalWaypoint = 2;
        p.m_Plan.m_RouteStep = 0;
        p.m_Plan.m_NeedLegPath = true;
        EXPECT_TRUE(p.m_Plan.LP_Task_FollowHighway(w.KB(), 0, &p.m_Memory, &p.m_Sensory,
                                                   &p.m_Reflex, false))
            << c.name;
        EXPECT_EQ(p.m_Plan.m_RouteStep, c.step) << c.name;
        EXPECT_EQ(p.m_Plan.m_CurrentWaypoint, c.waypoint) << c.name;
    }
}

TEST(RouteWalk, AOneWaypointRouteIsWalkedToItsOnlyWaypoint)
{
    Walk w;
    w.game.module.m_KB.highway[0].paths[0].waypoints = {0};
    w.game.module.KB_UpdateKnowledgeBase();
    c_PLAYER& p = w.Player();
    p.m_Plan.m_RouteOrigin = 0;
    p.m_Plan.m_GoalWaypoint = 0;
    p.m_Plan.m_RouteStep = 0;
    p.m_Plan.m_NeedLegPath = true;
    p.m_Plan.LP_Task_FollowHighway(w.KB(), 0, &p.m_Memory, &p.m_Sensory, &p.m_Reflex, false);
    EXPECT_EQ(p.m_Plan.m_RouteStep, 0u);
    EXPECT_EQ(p.m_Plan.m_CurrentWaypoint, 0u);
}
