// The AI module as the game drives it: set-up, slot maps, the events of a
// frame, input queries, clean-up, and hostile input.
#include "support/ai/FakeGame.h"

#include "ai/GameToAI.h"
#include "platform/Ticks.h"
#include "support/TestTemp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace
{

// The constructor gets the first payload byte as the kind, or 0 when there is none. mData is then
// replaced by the whole payload, so an empty payload really arrives as an item event with no bytes
// in it.
GameMessage ItemMessage(int player, std::vector<char> payload, double x, double y)
{
    GameMessage m(ItemCollected, player, 0, payload.empty() ? 0 : payload[0], x, y);
    m.mData = payload;
    return m;
}

// A game with a human in slot 0 and AI players in the given slots.
struct Hosted
{
    FakeGame game;

    // Set-up runs in a fixed order: players join the game, the module gets its game pointer, the
    // highway is built, the AI players are created, and the start comes last because a module that
    // was not started ignores its ticks. AI players stand on the line y = 60 at x = 60 + slot, so
    // slots 2 and 5 are at 62 and 65, three apart.
    explicit Hosted(std::vector<unsigned> aiSlots)
    {
        game.AddPlayer(0, 50.0, 50.0);
        for (unsigned s : aiSlots)
            game.AddPlayer(static_cast<int>(s), 60.0 + s, 60.0);
        GameToAI::InitAI_SetGamePointer(&game);
        std::vector<math::vector<double, 2>> nodes = {math::vector<double, 2>(0.0, 0.0)};
        std::string const saved = AI_NODE_HIGHWAY_FILE;
        // The path is a global, so it is swapped for one that cannot be opened just while the
        // highway is built and then put back. The build falls back on the single node passed in,
        // which keeps these tests independent of the real level file.
        AI_NODE_HIGHWAY_FILE = "no/such/node_highway.txt";
        GameToAI::ConstructTheNodeHighway(&game.module, &nodes);
        AI_NODE_HIGHWAY_FILE = saved;
        for (unsigned s : aiSlots)
            GameToAI::CreateANewAIPlayer(&game.module, s, 0, 0);
        GameToAI::InitAI_SetupForGameStart(&game.module);
    }
    c_AIMODULE& module() { return game.module; }
};

} // namespace

TEST(AIModule, SlotMapsNameEachPlayer)
{
    Hosted h({2, 5});
    // Unused slots hold 0 as well, so a 0 in either map does not prove that the slot is taken.
    // Slot 5 is the second AI player (index 1) but the third player of the game (index 2), because
    // the human comes first.
    EXPECT_EQ(h.module().m_KB.slotToAIIndex, std::vector<unsigned>({0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(h.module().m_KB.slotToPlayerIndex, std::vector<unsigned>({0, 0, 1, 0, 0, 2, 0, 0}));
    EXPECT_FALSE(h.module().m_Stopped);
    ASSERT_EQ(h.module().m_KB.highway.size(), 1u) << "a missing file keeps the level's nodes";
    GameToAI::UpdateAI(&h.module());
    std::vector<std::vector<double>> const& d = h.module().m_KB.playerDistances;
    // The human's row stays all zero although the AI players are some distance away: distances are
    // worked out from AI players only. Row 1 is slot 2 at x = 62, and its entry for slot 5 at x =
    // 65 is 3.
    EXPECT_EQ(d[0], std::vector<double>({0.0, 0.0, 0.0}));
    EXPECT_EQ(d[1][1], 0.0);
    EXPECT_NEAR(d[1][2], 3.0, 1e-12);
}

TEST(AIModule, IdsOfEightOrMoreAreRefused)
{
    c_AIMODULE module;
    EXPECT_FALSE(GameToAI::CreateANewAIPlayer(&module, 8, 0, 0));
    // This id would turn negative if it were converted to int before the range check. Neither
    // refused id leaves a player behind, so the list holds just the one made for slot 7, the
    // highest slot.
    EXPECT_FALSE(GameToAI::CreateANewAIPlayer(&module, 4000000000u, 0, 0));
    EXPECT_TRUE(GameToAI::CreateANewAIPlayer(&module, 7, 0, 0));
    EXPECT_EQ(module.m_AIPlayers.size(), 1u);
}

TEST(AIModule, AModuleNeverStartedIgnoresTicks)
{
    FakeGame game;
    game.AddPlayer(1, 0.0, 0.0);
    GameToAI::InitAI_SetGamePointer(&game);
    GameToAI::CreateANewAIPlayer(&game.module, 1, 0, 0);
    game.messages.push_back(GameMessage(TrickPlayed, 1, 0));
    // InitAI_SetupForGameStart is left out on purpose. The tick must return before it refreshes
    // the hot spots or handles the queued message, so the AI player still has plan code 255 and no
    // remembered spots at all.
    GameToAI::UpdateAI(&game.module);
    EXPECT_TRUE(game.module.m_KB.hotSpots.dropBox.empty());
    EXPECT_EQ(game.module.m_AIPlayers[0].m_Memory.m_PlanCode, 255);
    EXPECT_TRUE(game.module.m_AIPlayers[0].m_Memory.m_LastSeenSpots.empty());
    // Without a game the start does nothing either.
    c_AIMODULE alone;
    alone.GameProvide_StartTheGame();
    EXPECT_TRUE(alone.m_Stopped);
}

TEST(AIModule, AnItemEventMapsItsKindForTheCollector)
{
    struct Case
    {
        std::vector<char> payload;
        int aiKind;
    };
    // The game and the AI number the item kinds differently: game kind 0 is AI kind 1, and 3 is 0.
    // The bytes 7 and -3 end on AI kind 2, the same as 5, so an odd byte still gives a usable
    // kind.
    for (Case const& c : {Case{{5}, 2}, Case{{7}, 2}, Case{{0}, 1}, Case{{3}, 0}, Case{{-3}, 2}})
    {
        Hosted h({1});
        GameToAI::UpdateAI(&h.module());
        c_PLAYER& p = h.module().m_AIPlayers[0];
        // Just the expected kind is on the needed list. An item moves to the collected list only
        // if it was needed, so a wrong mapping would leave m_CollectedItems empty and stop the
        // test at the ASSERT.
        p.m_Memory.m_NeededItems = {{c.aiKind, 2000}};
        h.game.messages = {ItemMessage(1, c.payload, 9.0, 9.0)};
        GameToAI::UpdateAI(&h.module());
        ASSERT_EQ(p.m_Memory.m_CollectedItems.size(), 1u) << int(c.payload[0]);
        EXPECT_EQ(p.m_Memory.m_CollectedItems[0].kind, c.aiKind);
    }
}

TEST(AIModule, AReshuffleMakesEveryAIForgetAllSpots)
{
    struct Case
    {
        int gameTrick;
        bool forgets;
    };
    for (Case const c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{4, false},
                         Case{99, false}, Case{-1, false}})
    {
        Hosted h({1, 3});
        GameToAI::UpdateAI(&h.module());
        for (c_PLAYER& p : h.module().m_AIPlayers)
            for (int k = 0; k < 9; ++k)
                p.m_Memory.UpdateLastSpotSeen(k, k, 1.0, 1.0);
        // The event comes from the human in slot 0, yet both AI players must react to it. Trick 0
        // is the one that wipes the memory; 99 and -1 check that numbers outside the usual tricks
        // are not taken for it.
        h.game.messages = {GameMessage(TrickPlayed, 0, c.gameTrick)};
        h.module().m_Stopped = false;
        // The messages are processed directly instead of through UpdateAI, so no refresh of the
        // knowledge base runs in between and could mark a spot as seen again before it is checked.
        AITalkToGame::ProcessGameMessages(&h.game);
        for (c_PLAYER& p : h.module().m_AIPlayers)
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(p.m_Memory.m_LastSeenSpots[k].seen, !c.forgets)
                    << "trick " << c.gameTrick << " kind " << k;
    }
}

TEST(AIModule, GagAndDoorEventsForgetTheSpotAtTheirPosition)
{
    Hosted h({1});
    GameToAI::UpdateAI(&h.module());
    c_PLAYER& p = h.module().m_AIPlayers[0];
    p.m_Memory.UpdateLastSpotSeen(6, 3.0, 4.0, 1.0);
    p.m_Memory.UpdateLastSpotSeen(7, 5.0, 6.0, 1.0);
    // The first event carries the position of remembered spot 6 and the second that of spot 7, and
    // each clears the spot at its own position. The search result and the chat text follow to show
    // that they pass through without harm.
    h.game.messages = {GameMessage(GagPickedUp, 0, 1, 0, 3.0, 4.0),
                       GameMessage(DoorMoved, 0, 0, 0, 5.0, 6.0), GameMessage(SearchResult, 1, 1),
                       GameMessage(ChatText, 1, 1)};
    AITalkToGame::ProcessGameMessages(&h.game);
    EXPECT_FALSE(p.m_Memory.m_LastSeenSpots[6].seen);
    EXPECT_FALSE(p.m_Memory.m_LastSeenSpots[7].seen);
}

TEST(AIModule, ForgedEventsChangeNothingAndCrashNothing)
{
    Hosted h({1});
    GameToAI::UpdateAI(&h.module());
    c_PLAYER& p = h.module().m_AIPlayers[0];
    // Kind 2 is what payload byte 5 maps to. If the events for players 200 or -4 were credited to
    // this AI player, the needed item would be taken off the list and the size check below would
    // fail.
    p.m_Memory.m_NeededItems = {{2, 2000}};
    h.game.messages = {ItemMessage(1, {}, 0.0, 0.0),   ItemMessage(200, {5}, 0.0, 0.0),
                       ItemMessage(-4, {5}, 0.0, 0.0), GameMessage(TrickPlayed, -1, 70000),
                       GameMessage(EffectEnded, 1, 1), GameMessage(NoGameMessage, 1, 1)};
    GameToAI::UpdateAI(&h.module());
    EXPECT_EQ(p.m_Memory.m_NeededItems.size(), 1u);
}

TEST(AIModule, InputIsHandedOutOnce)
{
    Hosted h({1});
    c_PLAYER::c_REFLEX& r = h.module().m_AIPlayers[0].m_Reflex;
    struct Case
    {
        double positive, negative;
        double right, left;
    };
    // A positive m_TurnPositive wins even when m_TurnNegative is larger: 0.02 against 0.03 turns
    // right by 0.02 and left by nothing. The left turn is used when the first value is not
    // positive, and two values below zero give no turn.
    for (Case const c : {Case{0.02, 0.03, 0.02, 0.0}, Case{-0.02, 0.03, 0.0, 0.03},
                         Case{0.0, 0.0, 0.0, 0.0}, Case{-0.1, -0.1, 0.0, 0.0}})
    {
        r.m_TurnPositive = c.positive;
        r.m_TurnNegative = c.negative;
        // The key fields are counts, not flags: 2 reads as pressed and -1 as not pressed, so a
        // value has to be above zero to count.
        r.m_Up = 2;
        r.m_Down = -1;
        r.m_Action = 1;
        s_AIINPUT in;
        GameToAI::QueryPlayerInput(&h.module(), 1, &in);
        EXPECT_EQ(in.turnRight, c.right);
        EXPECT_EQ(in.turnLeft, c.left);
        EXPECT_TRUE(in.moveForward);
        EXPECT_FALSE(in.moveBackward);
        EXPECT_TRUE(in.search);
        // The first query also resets the reflexes. Without that, an input decided in one tick
        // would be repeated in each frame that asks again before the next tick.
        GameToAI::QueryPlayerInput(&h.module(), 1, &in);
        EXPECT_EQ(in.turnRight, 0.0);
        EXPECT_EQ(in.turnLeft, 0.0);
        EXPECT_FALSE(in.moveForward || in.search || in.boost || in.useGag || in.moveLeft);
    }
    // A human's id, or any id after the match, gives an empty record.
    r.m_Up = 1;
    s_AIINPUT in;
    // The record is filled with a true value first, so the check proves that the query clears what
    // the caller passed in and does not merely leave it alone.
    in.moveForward = true;
    GameToAI::QueryPlayerInput(&h.module(), 0, &in);
    EXPECT_FALSE(in.moveForward);
    // Clearing twice must be harmless. It also empties m_AIPlayers, so the reference r taken at
    // the top is dangling from here on and must not be used again.
    GameToAI::ClearEverything(&h.module());
    GameToAI::ClearEverything(&h.module());
    EXPECT_TRUE(h.module().m_AIPlayers.empty());
    EXPECT_TRUE(h.module().m_Stopped);
    in.moveForward = true;
    GameToAI::QueryPlayerInput(&h.module(), 1, &in);
    EXPECT_FALSE(in.moveForward);
}

TEST(AIModule, EveryAIPlayerIsMadeWithTheSameRatings)
{
    c_AIMODULE module;
    // The last two arguments, 7 and 99, have no effect on the ratings. Other tests lean on these
    // values, such as the limit of 9 needed items that the drop-box task obeys.
    GameToAI::CreateANewAIPlayer(&module, 3, 7, 99);
    s_AIPATTRIBUTES const& a = module.m_AIPlayers[0].m_Personality.m_BaseAttributes;
    EXPECT_EQ(a.gagUseRating, 4);
    EXPECT_EQ(a.secondRating, 2);
    EXPECT_EQ(a.doorRating, 1);
    EXPECT_EQ(a.dropOffRating, 2);
    EXPECT_EQ(a.fifthRating, 2);
    EXPECT_EQ(a.neededItemLimit, 9);
    EXPECT_EQ(a.ratingList, std::vector<unsigned short>({2, 2, 2, 2}));
    EXPECT_EQ(a.listReadRating, 3);
    EXPECT_EQ(a.seventhRating, 2);
    EXPECT_EQ(a.gagStationRating, 4);
    EXPECT_EQ(a.value, 30.0);
}

TEST(AIModule, TheRefreshListsEveryHotSpotWithADistanceForEachAIPlayer)
{
    Hosted h({1, 3});
    // This player joins after the set-up and has no AI. The refresh still has to cope with it,
    // which makes four players in the game but only two AI players.
    h.game.AddPlayer(6, 0.0, 0.0);
    h.game.stations.push_back({math::vector<double, 2>(61.0, 60.0), 4}); // AI kind 0
    h.game.doors.push_back(math::vector<double, 2>(0.0, 90.0));
    GameToAI::UpdateAI(&h.module());
    s_AIK_HOTSPOTDATA const& spots = h.module().m_KB.hotSpots;
    ASSERT_EQ(spots.dropBox.size(), 1u);
    ASSERT_EQ(spots.itemKind0.size(), 1u);
    ASSERT_EQ(spots.doors.size(), 1u);
    std::vector<double> const& d = spots.itemKind0[0].aiDistances;
    // The list is indexed by AI player, not by slot: entry 0 is slot 1 at x = 61 and entry 1 is
    // slot 3 at x = 63, hence 0 and 2. Entries 2 and 3 have no AI player behind them and stay 0.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], 0.0); // the AI player in slot 1 stands on it
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(d[2], 0.0);
    EXPECT_EQ(d[3], 0.0);
    c_PLAYER::s_AIM_LASTSEENSPOT spot;
    h.module().GameProvide_GetPlayerMemoryData(0, 0, &spot);
    EXPECT_TRUE(spot.seen);
    EXPECT_EQ(spot.distance, 0.0);
}

TEST(AIModule, APlayerLeavingMidMatchIsNeverReadAgain)
{
    Hosted h({1, 3});
    // Several ticks run first so that the module has already gathered all three players. The next
    // tick must rebuild its list from the game instead of going on with what it gathered before.
    for (int i = 0; i < 5; ++i)
        GameToAI::UpdateAI(&h.module());
    // Slot 3 leaves: its player object is gone.
    h.game.players.erase(h.game.players.begin() + 2);
    for (int i = 0; i < 5; ++i)
        GameToAI::UpdateAI(&h.module());
    EXPECT_EQ(h.module().m_KB.gamePlayers.size(), 2u);
    // Slot 1 keeps index 1 because the player removed stood after it in the list.
    EXPECT_EQ(h.module().m_KB.slotToPlayerIndex[1], 1u);
}

TEST(AIModule, AMatchWithoutAWaypointFileRunsOnTheLevelsNodes)
{
    Platform::SetFixedTicks(1000);
    Hosted h({1, 2});
    h.game.stations.push_back({math::vector<double, 2>(30.0, 30.0), 1});
    // Each frame asks for the input, moves the player by it, lets the AI look at the new position
    // and then advances the clock. 2000 frames of 16 ms make 32 seconds of simulated time.
    for (int frame = 0; frame < 2000; ++frame)
    {
        for (int id : {1, 2})
        {
            s_AIINPUT in;
            GameToAI::QueryPlayerInput(&h.module(), id, &in);
            h.game.Step(id, in, 0.05);
        }
        GameToAI::UpdateAI(&h.module());
        Platform::AdvanceFixedTicks(16);
    }
    EXPECT_EQ(h.module().m_KB.highway.size(), 1u);
    // The fixed clock is global, so it has to be released or later tests would run on frozen time.
    Platform::UseRealTicks();
}

TEST(AIModule, RepeatedIdsShareTheSlotAndCrashNothing)
{
    Platform::SetFixedTicks(1000);
    Hosted h({1});
    // With the one made by Hosted there are now three AI players on slot 1. The start is run again
    // below because the first one came before these two existed.
    GameToAI::CreateANewAIPlayer(&h.module(), 1, 0, 0);
    GameToAI::CreateANewAIPlayer(&h.module(), 1, 0, 0);
    GameToAI::InitAI_SetupForGameStart(&h.module());
    h.game.stations.push_back({math::vector<double, 2>(61.0, 60.0), 2});
    for (int frame = 0; frame < 300; ++frame)
    {
        s_AIINPUT in;
        GameToAI::QueryPlayerInput(&h.module(), 1, &in);
        h.game.Step(1, in, 0.05);
        GameToAI::UpdateAI(&h.module());
        Platform::AdvanceFixedTicks(16);
    }
    // 9 is a value the lookup cannot produce here, so reading 0 afterwards shows that the index
    // was written and that the first of the three players with this id is the one found.
    unsigned index = 9;
    EXPECT_TRUE(h.module().CheckPlayerIDMatch(1, &index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(h.module().m_KB.hotSpots.itemKind4.front().aiDistances.size(), 3u);
    Platform::UseRealTicks();
}

// The waypoint file is read once a module: every later match copies that read,
// so a set-up parses nothing, and a file refused once is said once.
TEST(AIModule, TheWaypointFileIsReadOnceAndEveryMatchCopiesIt)
{
    std::string const shipped =
        std::string(PORCHLARK_SOURCE_DIR) + "/resources/levels/suburbs/node_highway.txt";
    // The test works on a copy because it deletes and then overwrites the file, which must not
    // happen to the level's own resource.
    std::string const path = TestTempPath("read_once_highway.txt");
    {
        std::ifstream in(shipped, std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
    }
    std::string const saved = AI_NODE_HIGHWAY_FILE;
    AI_NODE_HIGHWAY_FILE = path;
    c_AIMODULE module;
    EXPECT_TRUE(module.KB_ReadHighwayAhead());
    // Gone from the disk: what was read serves.
    std::remove(path.c_str());
    std::vector<math::vector<double, 2>> nodes = {math::vector<double, 2>(1.0, 2.0)};
    std::size_t first = 0;
    for (int match = 0; match < 2; ++match)
    {
        GameToAI::ConstructTheNodeHighway(&module, &nodes);
        // The fallback would give a single node, so more than 10 proves that the nodes come from
        // the earlier read, although the file no longer exists. The second match must get the same
        // number as the first.
        ASSERT_GT(module.m_KB.highway.size(), 10u) << "match " << match;
        if (match == 0)
            first = module.m_KB.highway.size();
        EXPECT_EQ(first, module.m_KB.highway.size());
        // Clearing empties the highway of the match but not what was read from the file; otherwise
        // the second match would have nothing to copy.
        GameToAI::ClearEverything(&module);
        EXPECT_TRUE(module.m_KB.highway.empty());
    }

    std::ofstream(path, std::ios::binary) << "3\n1\n";
    // A new module is needed here, because the first one would go on using its good read and never
    // look at the bad file.
    c_AIMODULE refusing;
    ::testing::internal::CaptureStderr();
    for (int match = 0; match < 2; ++match)
    {
        GameToAI::ConstructTheNodeHighway(&refusing, &nodes);
        ASSERT_EQ(1u, refusing.m_KB.highway.size()) << "the level's node is kept";
        GameToAI::ClearEverything(&refusing);
    }
    std::string const said = ::testing::internal::GetCapturedStderr();
    // Two matches with a refused file must print one line in total, so the module has to remember
    // the refusal as well as a success.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    AI_NODE_HIGHWAY_FILE = saved;
    std::remove(path.c_str());
}
