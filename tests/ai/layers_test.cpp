// The personality, memory, sensory and reflex layers of a computer player.
#include "support/ai/FakeGame.h"

#include "ai/Player.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

// Tests the layers of c_PLAYER mostly one at a time, without a running match. The sensory layer
// grades distances, the memory layer keeps one last-seen spot per kind together with the plan's
// state and timers, the personality layer turns creation data into current ratings, and the reflex
// layer gathers key presses and turns until QueryInput takes them. Reflex tests that steer or
// search need a knowledge base with its game set and its player list filled first. One test goes
// through the GameToAI start-up calls to see the ratings at work.
TEST(SensoryLayer, DistancesFallIntoCloseNearAndFar)
{
    c_PLAYER::c_SENSORY s;
    s.Initialize();
    s.SetThresholds(20.0, 40.0);
    EXPECT_EQ(s.m_CloseThreshold, 20.0);
    EXPECT_EQ(s.m_NearThreshold, 40.0);
    struct Case
    {
        double d;
        int c;
    };
    // A distance equal to a threshold belongs to the farther class: 19.999 is 3 but 20 is 2, and
    // 39.999 is 2 but 40 is 1.
    for (Case const c :
         {Case{19.999, 3}, Case{20.0, 2}, Case{39.999, 2}, Case{40.0, 1}, Case{0.0, 3}})
        EXPECT_EQ(s.EvaluateADistance(c.d), c.c) << c.d;
}

TEST(SensoryLayer, HotSpotListsGrowToTheIndexAndBadKindsAreIgnored)
{
    c_PLAYER::c_SENSORY s;
    s.Initialize();
    s.SetThresholds(20.0, 40.0);
    // Writing index 5 of an empty list grows it to six entries. The five skipped ones hold 0,
    // which no graded distance gives, so they read as not yet evaluated.
    EXPECT_EQ(s.EvaluateHotSpot(3, 5, 10.0), 3);
    ASSERT_EQ(s.m_HotSpotProximity[3].size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.m_HotSpotProximity[3][i], 0);
    EXPECT_EQ(s.m_HotSpotProximity[3][5], 3);
    EXPECT_EQ(s.EvaluateHotSpot(9, 0, 1.0), 0);
    EXPECT_EQ(s.EvaluateHotSpot(-1, 0, 1.0), 0);
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(s.GetPlayerEvaluation(i), 0);
    // Player 8 is outside the table of 0 to 7 and reads as far (1), unlike a valid player not yet
    // evaluated (0). Evaluating it below must not write past the table.
    EXPECT_EQ(s.GetPlayerEvaluation(8), 1);
    s.EvaluatePlayer(8, 1.0);
    s.EvaluatePlayer(2, 30.0);
    EXPECT_EQ(s.GetPlayerEvaluation(2), 2);
}

TEST(SensoryLayer, TheClosestWaypointTakesTheLowerIndexOnATie)
{
    s_AIKNOWLEDGEBASE kb;
    for (double x : {5.0, -3.0, 3.0})
    {
        s_AIMAPWAYPOINTS w;
        w.x = x;
        kb.highway.push_back(w);
    }
    c_PLAYER::c_SENSORY s;
    // From x = 0 the points at -3 and 3 are both 3 away, and index 1 wins because a later point
    // has to be strictly nearer.
    EXPECT_EQ(s.FindClosestWaypoint(&kb, 0.0, 0.0), 1u);
    EXPECT_EQ(s.FindClosestWaypoint(&kb, 4.9, 0.0), 0u);
    kb.highway.clear();
    // An empty highway gives 0, the same as its first index would, so a caller has to check for
    // emptiness itself.
    EXPECT_EQ(s.FindClosestWaypoint(&kb, 1.0, 1.0), 0u);
}

TEST(MemoryLayer, ANearerSpotReplacesTheRememberedOneAndTheSameSpotIsRefreshed)
{
    struct Case
    {
        char const* name;
        double x, distance;
        double keptX, keptDistance;
    };
    // Spot A of kind 2 at x = 1 is remembered at distance 12.
    for (Case const c :
         {Case{"B farther", 2.0, 15.0, 1.0, 12.0}, Case{"B nearer", 2.0, 11.5, 2.0, 11.5},
          Case{"A again, farther", 1.0, 18.0, 1.0, 18.0}})
    {
        c_PLAYER::c_MEMORY m;
        m.ResetLastSpotsSeen();
        m.UpdateLastSpotSeen(2, 1.0, 0.0, 12.0);
        m.UpdateLastSpotSeen(2, c.x, 0.0, c.distance);
        c_PLAYER::s_AIM_LASTSEENSPOT out;
        m.GetMemorizedSpotInfo(2, &out);
        EXPECT_EQ(out.x, c.keptX) << c.name;
        EXPECT_EQ(out.distance, c.keptDistance) << c.name;
        EXPECT_TRUE(out.seen);
    }
}

TEST(MemoryLayer, UnrecordedSpotsAndBadKinds)
{
    c_PLAYER::c_MEMORY m;
    m.ResetLastSpotsSeen();
    c_PLAYER::s_AIM_LASTSEENSPOT out;
    m.GetMemorizedSpotInfo(8, &out);
    // A kind not yet seen reads a distance of 69, so callers must look at seen before they use the
    // distance.
    EXPECT_EQ(out.distance, 69.0);
    EXPECT_FALSE(out.seen);
    out.x = 42.0;
    // Kinds run from 0 to 8; outside that the caller's struct is left alone, which the 42 shows.
    m.GetMemorizedSpotInfo(9, &out);
    m.GetMemorizedSpotInfo(-1, &out);
    EXPECT_EQ(out.x, 42.0);
    m.UpdateLastSpotSeen(9, 1, 1, 1);
    m.UpdateLastSpotSeen(-1, 1, 1, 1);
    // A first sighting is stored even at 100, beyond the default 69. Comparing distances alone
    // would refuse it.
    m.UpdateLastSpotSeen(4, 5.0, 0.0, 100.0);
    m.GetMemorizedSpotInfo(4, &out);
    EXPECT_TRUE(out.seen);
    EXPECT_EQ(out.distance, 100.0);
}

TEST(MemoryLayer, EndingAPlanRestartsItsTimers)
{
    Platform::SetFixedTicks(5000);
    c_PLAYER::c_MEMORY m;
    m.m_PlanCode = 7;
    m.m_PlanStep = 3;
    m.m_PlanDesire = 9;
    m.InitializePlan();
    // 255 is the code for having no plan; the local path tests expect it after a search gives up.
    EXPECT_EQ(m.m_PlanCode, 255);
    EXPECT_EQ(m.m_PlanDesire, 0);
    EXPECT_EQ(m.m_PlanStep, 0);
    EXPECT_EQ(m.m_SearchKeyTimer.m_interval, 250u);
    EXPECT_EQ(m.m_PathRecheckTimer.m_interval, 6000u);
    EXPECT_EQ(m.m_ChaseTimer.m_interval, 30000u);
    EXPECT_EQ(m.m_ChaseTimer.m_last, 5000u);
    EXPECT_TRUE(m.m_ChaseTimer.m_running);
    Platform::UseRealTicks();
}

TEST(PersonalityLayer, TheDefaultRatingsDriveTheRules)
{
    s_AIKNOWLEDGEBASE kb;
    c_PLAYER p(GameToAI::DefaultCreationData(), 0, &kb);
    // Until the match starts the current attributes are all zero.
    EXPECT_EQ(p.m_Personality.m_CurrentAttributes.gagUseRating, 0);
    p.m_Personality.ResetDesires(4);
    p.m_Personality.ResetCurrentAttributes();
    // The second reset must replace the ratings, not add to them: appending would leave eight
    // entries in ratingList instead of four.
    p.m_Personality.ResetCurrentAttributes();
    s_AIPATTRIBUTES const& a = p.m_Personality.m_CurrentAttributes;
    EXPECT_EQ(a.gagUseRating, 4);
    EXPECT_EQ(a.doorRating, 1);
    EXPECT_EQ(a.dropOffRating, 2);
    EXPECT_EQ(a.neededItemLimit, 9);
    EXPECT_EQ(a.ratingList, std::vector<unsigned short>({2, 2, 2, 2}));
    EXPECT_EQ(a.listReadRating, 3);
    EXPECT_EQ(a.gagStationRating, 4);
    EXPECT_EQ(a.value, 30.0);
    // The nine levels do not depend on the argument of ResetDesires; playerLevels has one entry
    // for each player it was given, and none for 0.
    EXPECT_EQ(p.m_Personality.m_Desires.levels.size(), 9u);
    EXPECT_EQ(p.m_Personality.m_Desires.playerLevels.size(), 4u);
    p.m_Personality.ResetDesires(0);
    EXPECT_TRUE(p.m_Personality.m_Desires.playerLevels.empty());
}

TEST(PersonalityLayer, DefaultRatingsGiveGagThresholdTwoDoorBaseSixAndLimitNine)
{
    // Observed through the rules: the door level far from any door, the gag
    // used at an opportunity score of exactly 2, nine needed items at most.
    FakeGame game;
    game.AddPlayer(0, 100.0, 100.0).gagRadius = 10.0;
    // Half of the gag radius of 10 is 5, and the players stand exactly 5 apart, so the limit
    // itself still counts.
    game.AddPlayer(1, 105.0, 100.0); // within half the gag radius: score 2
    GameToAI::InitAI_SetGamePointer(&game);
    GameToAI::CreateANewAIPlayer(&game.module, 0, 0, 0);
    // Has to follow the creation of the player: until the match starts the current ratings are
    // zero, and the rules below would run on zeros.
    GameToAI::InitAI_SetupForGameStart(&game.module);
    game.module.KB_UpdateKnowledgeBase();
    c_PLAYER& p = game.module.m_AIPlayers[0];
    c_PLAYER::e_GAGTYPES gag;
    p.EvaluateDesires(&game.module.m_KB, 100.0, 100.0, 0.0, &gag);
    EXPECT_EQ(p.m_Personality.m_Desires.doorLevel, 6);
    EXPECT_EQ(p.CheckForGagOpportunity(), 2.0);
    // Set by hand so that its clearing shows the gag was used. The score of 2 just meets the
    // threshold, so a strict comparison would fail here.
    p.m_GagActive = true;
    p.EvaluateGagUse(static_cast<c_PLAYER::e_GAGTYPES>(1), &game.module.m_KB, 0, 0);
    EXPECT_FALSE(p.m_GagActive);
    EXPECT_EQ(p.m_Reflex.m_UseGag, 1);
    EXPECT_EQ(p.m_Personality.m_CurrentAttributes.neededItemLimit, 9);
}

TEST(ReflexLayer, SteeringWalksOnlyWhenTheTurnIsNotClamped)
{
    struct Case
    {
        double gx, gy; // goal, for a player at the origin facing (1, 0)
        double positive, negative;
        int up;
    };
    // c = -gy for a unit goal direction: a turn of c / 10 below 0.15.
    double const s015 = 0.15;
    // A goal to the side of positive y turns through m_TurnNegative, the other side through
    // m_TurnPositive. At gy = -0.15 the turn is still 0.015 and the player walks; straight to the
    // side it is clamped to 0.033 and the player turns on the spot. A goal straight behind also
    // gets the full 0.033, although RotateToFaceGoal alone answers 0 there, so the player does not
    // walk away from it.
    for (Case const c :
         {Case{std::sqrt(1 - s015 * s015), -s015, 0.015, 0.0, 1},
          Case{std::sqrt(1 - 0.01), 0.1, 0.0, 0.01, 1}, Case{0.0, 1.0, 0.0, 0.033, 0},
          Case{0.0, -1.0, 0.033, 0.0, 0}, Case{-1.0, 0.0, 0.033, 0.0, 0}})
    {
        FakeGame game;
        game.AddPlayer(0);
        s_AIKNOWLEDGEBASE kb;
        kb.game = &game;
        AITalkToGame::PopulatePlayerPointerList(&game, kb.gamePlayers);
        c_PLAYER::c_SENSORY s;
        c_PLAYER::c_REFLEX r;
        r.Initialize();
        r.GetMeToThisPosition(&kb, 0, &s, c.gx, c.gy);
        EXPECT_NEAR(r.m_TurnPositive, c.positive, 1e-9) << c.gx << ", " << c.gy;
        EXPECT_NEAR(r.m_TurnNegative, c.negative, 1e-9) << c.gx << ", " << c.gy;
        EXPECT_EQ(r.m_Up, c.up) << c.gx << ", " << c.gy;
    }
}

TEST(ReflexLayer, ATurnIsStoredBySignAndOnlyAnUnclampedOneWalks)
{
    FakeGame game;
    game.AddPlayer(0);
    s_AIKNOWLEDGEBASE kb;
    kb.game = &game;
    AITalkToGame::PopulatePlayerPointerList(&game, kb.gamePlayers);
    struct Case
    {
        double t, positive, negative;
        int up;
    };
    // The sign chooses the field and the size is stored as a positive number. A turn of 0 still
    // walks; 0.033 itself already counts as clamped.
    for (Case const c :
         {Case{0.015, 0.015, 0.0, 1}, Case{-0.02, 0.0, 0.02, 1}, Case{0.0, 0.0, 0.0, 1},
          Case{0.033, 0.033, 0.0, 0}, Case{-0.033, 0.0, 0.033, 0}})
    {
        c_PLAYER::c_REFLEX r;
        r.Initialize();
        r.SteerWithTurn(&kb, 0, c.t);
        EXPECT_EQ(r.m_TurnPositive, c.positive) << c.t;
        EXPECT_EQ(r.m_TurnNegative, c.negative) << c.t;
        EXPECT_EQ(r.m_Up, c.up) << c.t;
        if (!c.up)
        {
            EXPECT_EQ(r.m_Boost, 0);
        }
    }
}

TEST(ReflexLayer, TakingTheInputClearsItButKeepsTheBoostRun)
{
    c_PLAYER::c_REFLEX r;
    r.Initialize();
    EXPECT_TRUE(r.m_Boosting);
    r.m_TurnPositive = 0.02;
    r.m_Up = r.m_Action = r.m_UseGag = 1;
    double tp = 0, tn = 0;
    // Left unset on purpose: QueryInput has to write all seven values, zeros included.
    int v[7];
    r.QueryInput(&tp, &tn, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    EXPECT_EQ(tp, 0.02);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[4], 1);
    EXPECT_EQ(v[6], 1);
    // Taking the input empties it, so a press is delivered once and not repeated on the next
    // query.
    r.QueryInput(&tp, &tn, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    EXPECT_EQ(tp, 0.0);
    for (int i : v)
        EXPECT_EQ(i, 0);
    // The boost run is state for the hysteresis, not input; clearing it with the keys would end a
    // run at each query.
    EXPECT_TRUE(r.m_Boosting);
}

TEST(ReflexLayer, SearchKeysPressTheirKey)
{
    Platform::SetFixedTicks(1000);
    FakeGame game;
    FakePlayer& fp = game.AddPlayer(0);
    s_AIKNOWLEDGEBASE kb;
    kb.game = &game;
    AITalkToGame::PopulatePlayerPointerList(&game, kb.gamePlayers);
    AITalkToGame::Timer timer(250);
    c_PLAYER::c_REFLEX r;
    r.Initialize();
    fp.sequence = {1};
    fp.searchPos = 0;
    Platform::AdvanceFixedTicks(300);
    // False means the sequence is not finished. Key 1 arrives as action 2 and presses only down.
    EXPECT_FALSE(r.EnterSearchSequence(&kb, 0, &timer));
    EXPECT_EQ(r.m_Down, 1);
    EXPECT_EQ(r.m_Up + r.m_Left + r.m_Right + r.m_Boost, 0);
    // Wraps to a huge unsigned position that marks the search as over. The answer is true in the
    // same tick, so the end does not wait for the timer.
    fp.searchPos = static_cast<unsigned>(-2);
    EXPECT_TRUE(r.EnterSearchSequence(&kb, 0, &timer));
    Platform::UseRealTicks();
}
