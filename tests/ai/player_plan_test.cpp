// A computer player's decisions: desire levels, the plan it picks, the
// drop-box task's reading of the item list, and giving up when stuck.
#include "support/ai/FakeGame.h"

#include "ai/Player.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

namespace
{

// One AI player in slot 0, far from everything, on a started module.
struct Match
{
    FakeGame game;

    // The AI player stands at (60, 60), about 85 from the drop box at (0, 0), unless a test says
    // otherwise. The highway is one waypoint without connections, so tests that need a route must
    // add to it.
    explicit Match(s_CREATEAIDATA data = GameToAI::DefaultCreationData(), double x = 60.0,
                   double y = 60.0)
    {
        game.AddPlayer(0, x, y);
        game.dropBox = math::vector<double, 2>(0.0, 0.0);
        GameToAI::InitAI_SetGamePointer(&game);
        game.module.KB_AddHighwayNode(0.0, 0.0);
        // The player is created from the given data instead of through CreateANewAIPlayer, which
        // uses the same ratings for each player. This lets a test switch off a single bonus.
        game.module.CreateAIPlayer(data, 0);
        GameToAI::InitAI_SetupForGameStart(&game.module);
    }
    c_PLAYER& Player() { return game.module.m_AIPlayers[0]; }
    s_AIKNOWLEDGEBASE* KB() { return &game.module.m_KB; }
};

} // namespace

TEST(PlayerPlan, TheFirstPlanAfterTheStartIsTheDropBox)
{
    Match m;
    GameToAI::UpdateAI(&m.game.module);
    // Code 8 is the drop-box plan. At the start the AI player has no list of needed items yet, and
    // the drop box is where it reads that list, so this desire stands at 10, the top level seen in
    // these tests.
    EXPECT_EQ(m.Player().m_Memory.m_PlanCode, 8);
    EXPECT_EQ(m.Player().m_Memory.m_PlanDesire, 10);
    EXPECT_EQ(m.Player().m_Personality.m_Desires.dropBoxLevel, 10);
}

TEST(PlayerPlan, BurdenRaisesTheDropBoxDesire)
{
    s_CREATEAIDATA data = GameToAI::DefaultCreationData();
    data.dropOffRating = s_CREATEAIDATA::e_RATING(0); // no bonus of its own
    struct Case
    {
        double burden;
        int level;
    };
    // The level is the burden times ten, rounded to the nearest whole number: 0.25 gives 2.5 and
    // becomes 3.
    for (Case const c : {Case{0.0, 0}, Case{0.1, 1}, Case{0.25, 3}, Case{0.6, 6}, Case{1.0, 10}})
    {
        Match m(data);
        // Two items on the list keep the drop box's base level at 0. Together with the rating of 0
        // set above, the burden alone decides the level.
        m.Player().m_Memory.m_NeededItems = {{1, 2000}, {2, 2000}};
        c_PLAYER::e_GAGTYPES gag;
        m.Player().EvaluateDesires(m.KB(), 60.0, 60.0, c.burden, &gag);
        EXPECT_EQ(m.Player().m_Personality.m_Desires.dropBoxLevel, c.level) << c.burden;
    }
}

TEST(PlayerPlan, NeededItemsAreRatedByTheirStationsDistance)
{
    Match m;
    c_PLAYER& p = m.Player();
    p.m_Memory.m_NeededItems = {{3, 2000}};
    p.m_Memory.UpdateLastSpotSeen(3, 70.0, 60.0, 10.0);
    c_PLAYER::e_GAGTYPES gag;
    p.EvaluateDesires(m.KB(), 60.0, 60.0, 0.0, &gag);
    // The station is 10 away, which is close: base 6 for a needed item, 2 for being near and 1
    // more for being close make 9. Kind 2 is not on the list and gets nothing, wherever its
    // station is.
    EXPECT_EQ(p.m_Personality.m_Desires.levels[3], 9);
    EXPECT_EQ(p.m_Personality.m_Desires.levels[2], 0);
    // Moving 30 along y keeps the station near but no longer close, so the last point is lost and
    // 8 remains.
    p.EvaluateDesires(m.KB(), 60.0, 30.0, 0.0, &gag); // about 31.6 away: near
    EXPECT_EQ(p.m_Personality.m_Desires.levels[3], 8);
    EXPECT_EQ(gag, 6);
}

TEST(PlayerPlan, OfEqualDesiresTheNearestSeenSpotWinsAndTheHigherKindOnATie)
{
    Match m;
    c_PLAYER& p = m.Player();
    // The levels are written directly, with door and drop box at 0, so that AdjustPlans chooses
    // between kinds 0 and 2 alone.
    p.m_Personality.m_Desires.levels = {9, 0, 9, 0, 0, 0, 0, 0, 0};
    p.m_Personality.m_Desires.doorLevel = 0;
    p.m_Personality.m_Desires.dropBoxLevel = 0;
    p.m_Memory.UpdateLastSpotSeen(0, 10.0, 0.0, 1.0);
    p.m_Memory.UpdateLastSpotSeen(2, -10.0, 0.0, 1.0);
    // From the origin both spots are exactly 10 away, and the tie goes to kind 2. From x = 9 the
    // distances are 1 and 19, so kind 0 wins although its number is lower.
    p.AdjustPlans(m.KB(), 0.0, 0.0);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 2);
    EXPECT_EQ(p.m_Memory.m_PlanDesire, 9);
    // The plan just chosen has to be cleared first, so that the next call makes a fresh choice.
    p.m_Memory.InitializePlan();
    p.AdjustPlans(m.KB(), 9.0, 0.0);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 0);
    // Nothing seen among the candidates: a search.
    p.m_Memory.ResetLastSpotsSeen();
    p.m_Memory.InitializePlan();
    p.AdjustPlans(m.KB(), 0.0, 0.0);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 100);
}

TEST(PlayerPlan, AHigherDesireAbandonsThePlanAnEqualOneDoesNot)
{
    Match m;
    c_PLAYER& p = m.Player();
    p.m_Memory.m_NeededItems = {{3, 2000}, {4, 2000}};
    p.m_Memory.UpdateLastSpotSeen(3, 65.0, 60.0, 5.0); // level 9
    // The current plan is for kind 4, while the spot nearby raises kind 3 to level 9. Against a
    // plan desire of 9 that is only equal and the plan stays; against 8 it is higher and the plan
    // drops to 255, which means no plan. Keeping the plan on equal levels stops the player from
    // swinging between two goals.
    p.m_Memory.m_PlanCode = 4;
    p.m_Memory.m_PlanDesire = 9;
    p.m_Memory.m_PlanStep = 2;
    c_PLAYER::e_GAGTYPES gag;
    p.EvaluateDesires(m.KB(), 60.0, 60.0, 0.0, &gag);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 4);
    p.m_Memory.m_PlanDesire = 8;
    p.EvaluateDesires(m.KB(), 60.0, 60.0, 0.0, &gag);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 255);
}

TEST(PlayerPlan, TheDropBoxReadsAtMostTheLimitOfNeededItems)
{
    struct Case
    {
        int listed;
        std::size_t needed;
        bool wholeListKnown;
    };
    // The limit is 9. With 12 items listed the reading stops at 9 and the list counts as not
    // wholly known; with exactly 9 nothing is left over, so it does.
    for (Case const c : {Case{12, 9, false}, Case{9, 9, true}, Case{3, 3, true}})
    {
        Match m;
        FakePlayer& fp = m.game.Player(0);
        for (int i = 0; i < c.listed; ++i)
        {
            Item item;
            // Kinds repeat after six items, so the nine that are read contain duplicates, and each
            // of them takes up a place of its own.
            item.element.kind = i % 6;
            fp.plark.push_back(item);
        }
        c_PLAYER& p = m.Player();
        p.m_Memory.m_PlanCode = 8;
        // Starting at step 4 goes straight to the reading of the list, so the player does not have
        // to walk to the drop box first.
        p.m_Memory.m_PlanStep = 4;
        p.m_Plan.GetToDropBox(m.KB(), 0, &p.m_Personality, &p.m_Memory, &p.m_Sensory, &p.m_Reflex);
        ASSERT_EQ(p.m_Memory.m_NeededItems.size(), c.needed) << c.listed;
        for (c_PLAYER::s_AIM_PLARKLISTITEM const& i : p.m_Memory.m_NeededItems)
            EXPECT_EQ(i.value, 2000);
        EXPECT_EQ(p.m_Memory.m_NeededItems[0].kind, 1); // game kind 0
        EXPECT_EQ(p.m_Personality.m_WholeListKnown, c.wholeListKnown) << c.listed;
        EXPECT_EQ(p.m_Memory.m_PlanCode, 255);
    }
}

TEST(PlayerPlan, AStuckPlayerGivesUpItsPlanAndIsRelocated)
{
    Match m;
    // The remembered station stands inside a wall: no path ever reaches it.
    m.game.walls.push_back(WallBox(60.0, 70.0, 3.0, 3.0));
    c_PLAYER& p = m.Player();
    // The refresh runs after the wall is in the game and before the memory and the plan are
    // planted, so it cannot change what the test sets up.
    m.game.module.KB_UpdateKnowledgeBase();
    p.m_Memory.UpdateLastSpotSeen(3, 60.0, 70.0, 10.0);
    p.m_Memory.m_PlanCode = 3;
    p.m_Memory.m_PlanStep = 2;
    p.m_Plan.m_TargetX = 60.0;
    p.m_Plan.m_TargetY = 70.0;
    int relocatedAt = -1;
    // CarryOutCurrentPlan returns true in the call that has the player moved. The bound of 500
    // makes a player that never gives up fail the test instead of hanging it.
    for (int i = 0; i < 500 && relocatedAt < 0; ++i)
        if (p.CarryOutCurrentPlan(60.0, 60.0))
            relocatedAt = i;
    ASSERT_GE(relocatedAt, 0);
    // One relocation must be enough: the game is asked once, the stuck mark is taken back and the
    // plan is dropped, so the next plan starts afresh.
    EXPECT_EQ(m.game.resets, 1);
    EXPECT_FALSE(p.m_Plan.m_Stuck);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 255);
}

TEST(PlayerPlan, AWalkThatNeverArrivesGivesUp)
{
    Platform::SetFixedTicks(1000);
    Match m;
    c_PLAYER& p = m.Player();
    m.game.module.KB_UpdateKnowledgeBase();
    p.m_Memory.InitializePlan();
    p.m_Plan.m_LocalPath = {{60.0, 60.0}, {80.0, 60.0}};
    // Step 1 is the second path point, 20 away from where the player stands. As the player's
    // position never changes, that point is never reached.
    p.m_Plan.m_LocalPathStep = 1;
    p.m_Memory.m_PlanCode = 3;
    bool gaveUp = false;
    // The player never moves; every 6 s the path is computed afresh.
    for (int i = 0; i < 200 && !gaveUp; ++i)
    {
        // Half a second for each call makes 12 calls for one 6-second round, and the 200 calls
        // cover 100 seconds, enough for many rounds before the test fails.
        Platform::AdvanceFixedTicks(500);
        p.m_Plan.LP_Task_FollowLocalPathing(m.KB(), 0, &p.m_Memory, &p.m_Sensory, &p.m_Reflex, 80.0,
                                            60.0, false, false);
        gaveUp = p.m_Memory.m_PlanCode == 255;
        // Giving the walk up never has the game move the player.
        EXPECT_FALSE(p.m_Plan.m_Stuck);
    }
    EXPECT_TRUE(gaveUp);
    Platform::UseRealTicks();
}

TEST(PlayerPlan, MessagesUpdateTheRememberedSpotsAndItems)
{
    Match m;
    c_PLAYER& p = m.Player();
    p.m_Memory.m_NeededItems = {{2, 2000}, {5, 2000}};
    p.m_Memory.UpdateLastSpotSeen(2, 1.0, 2.0, 5.0);
    p.m_Plan.m_TargetX = 1.0;
    p.m_Plan.m_TargetY = 2.0;
    p.m_Memory.m_PlanCode = 2;
    // This y is the next double above 2.0. Positions are compared exactly, so even the smallest
    // difference leaves the spot remembered.
    p.UpdateItemPositionChanges(2, 1.0, 2.0000000000000004);
    EXPECT_TRUE(p.m_Memory.m_LastSeenSpots[2].seen);
    // An exact match forgets the spot and also ends the plan, since the plan's target was that
    // very position.
    p.UpdateItemPositionChanges(2, 1.0, 2.0);
    EXPECT_FALSE(p.m_Memory.m_LastSeenSpots[2].seen);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 255);
    p.m_Memory.m_PlanCode = 4;
    p.MsgHandle_RetrieveItem(4); // not needed: lists unchanged, plan abandoned
    EXPECT_EQ(p.m_Memory.m_NeededItems.size(), 2u);
    EXPECT_EQ(p.m_Memory.m_PlanCode, 255);
    p.MsgHandle_RetrieveItem(5);
    ASSERT_EQ(p.m_Memory.m_CollectedItems.size(), 1u);
    EXPECT_EQ(p.m_Memory.m_CollectedItems[0].kind, 5);
}

TEST(PlayerPlan, ASearchOfAWaypointWithoutConnectionsStaysPut)
{
    Match m;
    c_PLAYER& p = m.Player();
    p.m_Plan.m_CurrentWaypoint = 0;
    // With nowhere to go the current waypoint itself is returned. Index 7 lies past the one-node
    // highway and comes back unchanged, so the range has to be checked before the highway is
    // indexed.
    EXPECT_EQ(p.m_Plan.GetASpotToGoTo(m.KB()), 0u);
    p.m_Plan.m_CurrentWaypoint = 7; // past the highway
    EXPECT_EQ(p.m_Plan.GetASpotToGoTo(m.KB()), 7u);
}

TEST(PlayerPlan, ASearchOnceEveryNeighbourIsVisitedStartsAfresh)
{
    Match m;
    // Match has already added waypoint 0, so these three get the indices 1 to 3.
    for (int i = 1; i <= 3; ++i)
        m.game.module.KB_AddHighwayNode(i, 0.0);
    m.KB()->highway[0].connections = {{2, 1.0}, {3, 1.0}};
    c_PLAYER& p = m.Player();
    p.m_Plan.m_CurrentWaypoint = 0;
    // Both neighbours of waypoint 0 are already visited. The search then empties the list, picks
    // one of them and records it as the only visited waypoint; without the emptying it would have
    // no candidate left. Either neighbour is a valid pick.
    p.m_Plan.m_VisitedWaypoints = {3, 2};
    unsigned const c = p.m_Plan.GetASpotToGoTo(m.KB());
    EXPECT_TRUE(c == 2u || c == 3u);
    EXPECT_EQ(p.m_Plan.m_VisitedWaypoints, std::vector<unsigned>({c}));
}

TEST(PlayerPlan, EachKindGainsItsBonusForANearAndACloseSpot)
{
    s_CREATEAIDATA data = GameToAI::DefaultCreationData();
    data.gagStationRating = s_CREATEAIDATA::e_RATING(0);
    data.doorRating = s_CREATEAIDATA::e_RATING(0);
    data.dropOffRating = s_CREATEAIDATA::e_RATING(0);
    struct Case
    {
        char const* name;
        int kind;
        int far, near, close;
    };
    // Two items needed (drop-box base 0), no gag held (gag base 5), door base 3.
    for (Case const c : {Case{"needed item", 3, 6, 8, 9}, Case{"gag station", 6, 5, 7, 8},
                         Case{"door", 7, 3, 5, 6}, Case{"drop box", 8, 0, 2, 4}})
    {
        int const expected[] = {c.far, c.near, c.close};
        double const distances[] = {50.0, 30.0, 10.0};
        for (int i = 0; i < 3; ++i)
        {
            Match m(data);
            c_PLAYER& p = m.Player();
            p.m_Memory.m_NeededItems = {{3, 2000}, {4, 2000}};
            // Just the position is planted, so the distance that is rated must be worked out from
            // it: x = 110, 90 and 70 against the player's 60.
            p.m_Memory.m_LastSeenSpots[c.kind].x = 60.0 + distances[i];
            p.m_Memory.m_LastSeenSpots[c.kind].y = 60.0;
            c_PLAYER::e_GAGTYPES gag;
            p.EvaluateDesires(m.KB(), 60.0, 60.0, 0.0, &gag);
            s_AIPDESIRES const& d = p.m_Personality.m_Desires;
            // Doors and the drop box keep their levels in fields of their own; the other kinds are
            // found in the levels list by their number.
            int const level = c.kind == 7   ? d.doorLevel
                              : c.kind == 8 ? d.dropBoxLevel
                                            : d.levels[c.kind];
            EXPECT_EQ(level, expected[i]) << c.name << " at " << distances[i];
        }
    }
}

TEST(PlayerPlan, TheDoorRatingGivesTheDoorsBaseLevel)
{
    struct Case
    {
        int rating;
        int level;
    };
    for (Case const c :
         {Case{0, 3}, Case{1, 6}, Case{2, 5}, Case{3, 4}, Case{4, 3}, Case{5, 2}, Case{6, 3}})
    {
        s_CREATEAIDATA data = GameToAI::DefaultCreationData();
        data.doorRating = s_CREATEAIDATA::e_RATING(c.rating);
        Match m(data);
        c_PLAYER::e_GAGTYPES gag;
        m.Player().EvaluateDesires(m.KB(), 60.0, 60.0, 0.0, &gag); // every door far
        EXPECT_EQ(m.Player().m_Personality.m_Desires.doorLevel, c.level) << "rating " << c.rating;
    }
}
