// What the AI reads of the game through its view: the id map, the hot-spot
// numbering, boost, turning, the sweeps, wall normals and corners, the item
// list and the pace of search keys.
#include "support/ai/FakeGame.h"

#include "ai/AITalkToGame.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

namespace
{

// Checks AITalkToGame's static readers against a small game built by hand in each test. A test
// adds players, walls or stations to a FakeGame, takes the player pointers, and compares the
// answers with worked values. The list holds pointers, so a field changed on a FakePlayer later is
// seen through a list taken earlier. Boosting and search keys depend on earlier calls through a
// bool or a Timer that the caller owns, so the order of those calls matters. The search-key test
// also freezes the shared clock and has to release it at its end.
std::vector<void*> PlayerList(FakeGame& game)
{
    std::vector<void*> list;
    AITalkToGame::PopulatePlayerPointerList(&game, list);
    return list;
}

} // namespace

TEST(GameView, TheIdMapGivesEachIdItsPlaceInThePlayerList)
{
    FakeGame game;
    game.AddPlayer(3);
    game.AddPlayer(0);
    game.AddPlayer(1);
    std::vector<unsigned> map;
    AITalkToGame::GetPlayerIndexFromGameMap(&game, &map);
    // Players join as 3, 0, 1 but the list runs by id, so ids 0, 1 and 3 get places 0, 1 and 2. An
    // id without a player also reads 0, so a 0 alone does not tell a missing player from the first
    // one.
    EXPECT_EQ(map, std::vector<unsigned>({0, 1, 0, 2, 0, 0, 0, 0}));
    std::vector<void*> const list = PlayerList(game);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], &game.Player(3));
    EXPECT_EQ(AITalkToGame::GetNumOfGamePlayers(&game), 3);
    AITalkToGame::GetPlayerIndexFromGameMap(nullptr, &map);
    EXPECT_EQ(map.size(), 8u);
}

TEST(GameView, HotSpotsAreNumberedDropBoxStationsGagStationsDoors)
{
    FakeGame game;
    game.dropBox = math::vector<double, 2>(1.0, 2.0);
    for (int i = 0; i < 12; ++i)
        game.stations.push_back({math::vector<double, 2>(i, 0.0), i % 6 + 1});
    for (int i = 0; i < 5; ++i)
        game.gagStations.push_back(math::vector<double, 2>(0.0, i));
    game.doors = {math::vector<double, 2>(9.0, 9.0), math::vector<double, 2>(8.0, 8.0)};
    // Station colours 1..6 are the AI kinds 1, 4, 3, 0, 5, 2.
    int const stationKinds[6] = {1, 4, 3, 0, 5, 2};
    for (unsigned i = 0; i <= 20; ++i)
    {
        s_AIK_HOTSPOTINFO info;
        // No hot spot here has kind -5, so finding it again after index 20 shows that a failing
        // call leaves info alone.
        info.kind = -5;
        int const r = AITalkToGame::GetHotSpotData(&game, &info, i);
        if (i == 20)
        {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(info.kind, -5);
            continue;
        }
        ASSERT_EQ(r, 1) << i;
        // Index 0 is the drop box, 1 to 12 the stations, 13 to 17 the gag stations, 18 and 19 the
        // doors. For i = 9 the station is stations[8] with colour 3, and (9 - 1) % 6 = 2 picks
        // kind 3.
        int const expected = i == 0 ? 8 : i <= 12 ? stationKinds[(i - 1) % 6] : i <= 17 ? 6 : 7;
        EXPECT_EQ(info.kind, expected) << i;
    }
    s_AIK_HOTSPOTINFO info;
    AITalkToGame::GetHotSpotData(&game, &info, 0);
    EXPECT_EQ(info.x, 1.0);
    EXPECT_EQ(info.y, 2.0);
    AITalkToGame::GetHotSpotData(&game, &info, 19);
    EXPECT_EQ(info.x, 8.0);
    // A colour outside 1 to 6 falls back to kind 6, the kind that gag stations also have.
    game.stations[0].colour = 8;
    AITalkToGame::GetHotSpotData(&game, &info, 1);
    EXPECT_EQ(info.kind, 6);
}

TEST(GameView, BoostStartsAndStopsWithHysteresis)
{
    struct Step
    {
        double meter;
        int expected;
    };
    struct Case
    {
        char const* name;
        std::size_t inventory; // of a capacity of 10
        std::vector<Step> steps;
    };
    // The burden moves both thresholds. Empty, a player starts near a full meter and runs down to
    // 50; at 0.7 it starts at 11 and runs down to 5. At 0.6 the two mix: 50 does not start a run,
    // yet a run lasts down to 5. The steps of a case must stay in order, since 60 gives 0 only
    // because the run ended at 49.9.
    for (Case const& c : {Case{"burden 0", 0, {{100, 1}, {50, 1}, {49.9, 0}, {60, 0}, {99.5, 1}}},
                          Case{"burden 0.7", 7, {{11, 1}, {5, 1}, {4.9, 0}, {10, 0}}},
                          Case{"burden 0.6", 6, {{50, 0}, {100, 1}, {5, 1}, {4.9, 0}}}})
    {
        FakeGame game;
        FakePlayer& p = game.AddPlayer(0);
        p.inventory = c.inventory;
        std::vector<void*> const list = PlayerList(game);
        // Carries the run from one step to the next; a fresh flag per step would lose the
        // hysteresis.
        bool boosting = false;
        for (Step const& s : c.steps)
        {
            p.boost = s.meter;
            EXPECT_EQ(AITalkToGame::EvaluateBoost(&game, list, 0, &boosting), s.expected)
                << c.name << " at " << s.meter;
            EXPECT_EQ(boosting, s.expected == 1);
        }
    }
}

TEST(GameView, TurningToFaceAGoal)
{
    FakeGame game;
    game.AddPlayer(0); // faces (1, 0)
    std::vector<void*> const list = PlayerList(game);
    struct Case
    {
        double gx, gy, turn;
    };
    // The turn is a tenth of the sideways part of the goal direction with its sign reversed:
    // 0.0998 gives -0.00998. Larger turns are held at 0.033 either way. A goal straight behind has
    // no sideways part, so the answer is 0 although the player faces away from it.
    for (Case const c : {Case{0.0, 1.0, -0.033}, Case{0.0, -1.0, 0.033},
                         Case{0.995, 0.0998, -0.00998}, Case{-1.0, 0.0, 0.0}})
    {
        bool flag = true;
        EXPECT_NEAR(
            AITalkToGame::PlayerMove_RotateToFaceGoal(&game, list, 0, 0, 0, c.gx, c.gy, &flag),
            c.turn, 1e-4)
            << c.gx << ", " << c.gy;
        EXPECT_FALSE(flag);
    }
    bool flag = true;
    // Without a game the answer is also 0, but the flag keeps its value, which tells this case
    // from a computed turn of 0.
    EXPECT_EQ(AITalkToGame::PlayerMove_RotateToFaceGoal(nullptr, list, 0, 0, 0, 0, 1, &flag), 0.0);
    EXPECT_TRUE(flag);
}

TEST(GameView, SweepsAgainstTheWalls)
{
    FakeGame game;
    game.AddPlayer(0).radius = 0.5;
    game.walls.push_back(WallBox(0.0, 0.0, 1.0, 1.0));
    double x = 0.0;
    double y = 0.0;
    bool blocked = false;
    // The rim reaches the face x = -1 exactly at the end of the move.
    EXPECT_FALSE(AITalkToGame::CheckPathForCollision(&game, -3.0, 0.0, -1.5, 0.0, 0.5, &x, &y,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, &blocked));
    EXPECT_EQ(x, -1.5);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(blocked);
    // The line test counts a touch at the very end as blocked.
    EXPECT_EQ(AITalkToGame::CheckConnection(&game, -3.0, 0.0, -1.5, 0.0), 1);
    // With a rim of 0.5, an end at -1.6 reaches only -1.1 and stays clear of the face at -1. A
    // move of no length counts as clear too.
    EXPECT_EQ(AITalkToGame::CheckConnection(&game, -3.0, 0.0, -1.6, 0.0), 0);
    EXPECT_EQ(AITalkToGame::CheckConnection(&game, -3.0, 0.0, -3.0, 0.0), 0);
    EXPECT_EQ(AITalkToGame::CheckConnection(nullptr, -3.0, 0.0, 3.0, 0.0), 0);

    // A blocked move: stop short of the face, which the contact names.
    unsigned box = 9, a = 9, b = 9, c = 9;
    double n1x = 0, n1y = 0, n2x = 0, n2y = 0;
    EXPECT_TRUE(AITalkToGame::CheckPathForCollision(&game, -3.0, 0.0, 3.0, 0.0, 0.5, &x, &y, &box,
                                                    &a, &b, &c, &n1x, &n1y, &n2x, &n2y, &blocked));
    EXPECT_NEAR(x, -1.5, 1e-3);
    EXPECT_EQ(box, 0u);
    EXPECT_EQ(c, 4u);
    // The normal points back against the move, out of the face that was hit.
    EXPECT_LT(n1x, 0.0);

    blocked = false;
    EXPECT_FALSE(AITalkToGame::CheckPathForCollision(nullptr, -3.0, 0.0, 3.0, 0.0, 0.5, &x, &y,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, &blocked));
    EXPECT_FALSE(blocked);
}

TEST(GameView, WallNormalsAndCorners)
{
    FakeGame game;
    game.walls.push_back(WallBox(0.0, 0.0, 1.0, 1.0));
    double nx = 0, ny = 0;
    struct Case
    {
        unsigned box, a, b;
    };
    // Opposite corners, a corner paired with itself, a box that does not exist and a corner number
    // of 4 name no edge. They all get the same fixed diagonal, given to six digits, so 1e-9 holds
    // against 0.707107 but would not against the exact root.
    for (Case const c : {Case{0, 0, 2}, Case{0, 1, 1}, Case{1, 0, 1}, Case{0, 4, 1}})
    {
        AITalkToGame::GetBBWallNormal(&game, c.box, c.a, c.b, &nx, &ny);
        EXPECT_NEAR(nx, 0.707107, 1e-9);
        EXPECT_NEAR(ny, 0.707107, 1e-9);
    }
    // For adjacent corners, including the closing edge from 3 to 0, the order of the two must not
    // matter: a normal that flipped with the order would point into the wall for one of them.
    for (Case const c : {Case{0, 1, 2}, Case{0, 0, 1}, Case{0, 3, 0}})
    {
        double rx = 0, ry = 0;
        AITalkToGame::GetBBWallNormal(&game, c.box, c.a, c.b, &nx, &ny);
        AITalkToGame::GetBBWallNormal(&game, c.box, c.b, c.a, &rx, &ry);
        EXPECT_EQ(nx, rx);
        EXPECT_EQ(ny, ry);
        EXPECT_NEAR(nx * nx + ny * ny, 1.0, 1e-12);
    }
    double x = 5, y = 5;
    // Corner numbers wrap round the four corners, so 5 means corner 1.
    AITalkToGame::GetWallCornerWorldPosition(&game, 0, 5, &x, &y);
    math::vector<double, 2> const c1 = game.walls[0].GetCorner(1);
    EXPECT_EQ(x, c1[0]);
    EXPECT_EQ(y, c1[1]);
    // A missing box writes zeros over the earlier result instead of leaving it in place.
    AITalkToGame::GetWallCornerWorldPosition(&game, 3, 0, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

TEST(GameView, TheItemListGivesTheUndeliveredKindsInAIOrder)
{
    FakeGame game;
    FakePlayer& p = game.AddPlayer(0);
    auto item = [](int kind, bool delivered)
    {
        Item i;
        i.element.kind = kind;
        i.delivered = delivered;
        return i;
    };
    p.plark = {item(0, false), item(1, true), item(6, false), item(5, false)};
    // The 7 is there beforehand to show that reading appends to the list and does not clear it.
    std::vector<unsigned short> needed = {7};
    AITalkToGame::ReadPorchlarkList(PlayerList(game), 0, 3, &needed);
    EXPECT_EQ(needed, std::vector<unsigned short>({7, 1, 2}));
}

TEST(GameView, SearchKeysComeAtThePaceOfTheTimer)
{
    Platform::SetFixedTicks(10000);
    FakeGame game;
    FakePlayer& p = game.AddPlayer(0);
    std::vector<void*> const list = PlayerList(game);
    AITalkToGame::Timer timer(250);
    // With no sequence the answer is 255 at once, without waiting for the timer.
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 0, &timer), 255u);
    p.sequence = {2, 0, 1, 3, 7};
    p.searchPos = 0;
    // No time has passed since the timer was made, so no key comes yet. A key is reported as its
    // number plus one, which keeps 0 free for "nothing to press": key 2 comes as 3 and key 7 as 8.
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 0, &timer), 0u);
    Platform::AdvanceFixedTicks(251);
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 0, &timer), 3u);
    // Handing out a key restarts the interval, so a second call in the same tick gets nothing.
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 0, &timer), 0u);
    p.searchPos = 4;
    Platform::AdvanceFixedTicks(251);
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 0, &timer), 8u);
    // A stopped timer gives no key however long it waits.
    timer.m_running = false;
    Platform::AdvanceFixedTicks(1000);
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 0, &timer), 0u);
    EXPECT_EQ(AITalkToGame::GetNextSearchSequenceAction(&game, list, 5, &timer), 0u);
    Platform::UseRealTicks();
}

TEST(GameView, ReadersOfAMissingPlayerAnswerNeutrally)
{
    FakeGame game;
    game.AddPlayer(0);
    std::vector<void*> const list = PlayerList(game);
    EXPECT_EQ(AITalkToGame::GetPlayerCollisionRadius(list, 4), 0.0);
    EXPECT_EQ(AITalkToGame::GetPlayerGagRadius(list, 4), 0.0);
    EXPECT_EQ(AITalkToGame::GetPlayerInventoryBurden(&game, list, 4), 0.0);
    // 6 is also the answer for gag values 5 and 6, so callers need no separate check for a missing
    // player.
    EXPECT_EQ(AITalkToGame::CheckPlayerGagInventory(list, 4), 6);
    double x = 3, y = 4;
    AITalkToGame::GetPlayerWorldPosition(list, 4, x, y);
    // The position is left as the caller set it, not zeroed.
    EXPECT_EQ(x, 3.0);
    EXPECT_FALSE(AITalkToGame::RelocateStuckPlayer(&game, 5));
    EXPECT_TRUE(AITalkToGame::RelocateStuckPlayer(&game, 0));
}

TEST(GameView, GagsMapToTheAIsNumbers)
{
    FakeGame game;
    FakePlayer& p = game.AddPlayer(0);
    std::vector<void*> const list = PlayerList(game);
    int const expected[7] = {4, 1, 0, 3, 2, 6, 6};
    for (int g = 0; g <= 6; ++g)
    {
        p.gag = g;
        EXPECT_EQ(AITalkToGame::CheckPlayerGagInventory(list, 0), expected[g]) << g;
    }
}
