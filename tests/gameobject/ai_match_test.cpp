// A whole solo match on the authored suburb played by computer players
// against the host's own rules, frame by frame on the settable clock with the
// null renderer: they must search stations, type the keys the host chose,
// collect, deliver and in the end win.
//
// The match runs through Game::GameUpdate, the whole frame, not the match
// state alone: a door knock, a search and a drop off hold a player busy
// until the one-shot animation they start has played, and only the frame's
// animation step plays it. A player held busy can neither walk nor search,
// so the match would stall with nobody delivering.
#include "game_support.h"

#include "ai/AIMapWaypoints.h"
#include "game/AIPlayer.h"
#include "game/PlayerRandom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

int const FrameMs = 20;
int const FifteenMinutesMs = 15 * 60 * 1000;
// The longest a search (up to 9 keys a quarter second apart), a knock or
// the handing over of items may hold a player, with room to spare.
int const LongestBusyMs = 15000;

struct Figures
{
    int firstCollectMs = -1;
    int firstDeliveryMs = -1;
    int winMs = -1;
    int winner = -1;
    int searchesDone = 0;
    int longestBusyMs = 0;
    int longestBusyPlayer = -1;
};

class AIMatchTest : public game_test::GameTest
{
protected:
    // A solo match: the local player (id 0) stands idle at its start, three
    // computer players (ids 1 to 3) play, each with a list of `listSize`.
    void StartMatch(unsigned seed, int listSize)
    {
        PlayerRandom::Seed(seed);
        m_game->SetPorchlarkListSize(listSize);
        m_game->SetupSoloGame();
        for (int id = 0; id < 4; ++id)
            m_game->m_playerOptions.push_back(Game::PlayerOption{static_cast<CharacterTypes>(id), 0,
                                                                 id == 0 ? 0 : 1, "p", id, 0});
        m_game->m_state = CountdownState;
        m_game->m_countdownSetup = true;
        SetTime(0);
        m_game->Countdown();
        ASSERT_EQ(4u, m_game->m_players.size());
        SetTime(5001);
        m_game->Countdown();
        ASSERT_EQ(3, m_game->m_state);
        m_time = 5001;
    }

    // Whole frames for up to `limitMs` of game time or until the round is won.
    Figures Run(int limitMs)
    {
        Figures f;
        int const start = m_time;
        int busySince[4] = {};
        bool busy[4] = {};
        while (m_time - start < limitMs && m_game->m_state == InGameState && !m_game->m_roundWon)
        {
            m_time += FrameMs;
            SetTime(m_time);
            m_game->GameUpdate();
            int const elapsed = m_time - start;
            if (m_game->m_state != InGameState)
                break;
            for (int id = 1; id < 4; ++id)
            {
                BasicPlayer* const p = m_game->m_players[id];
                if (p->mBusy && !busy[id])
                    busySince[id] = m_time;
                busy[id] = p->mBusy;
                if (p->mBusy && m_time - busySince[id] > f.longestBusyMs)
                {
                    f.longestBusyMs = m_time - busySince[id];
                    f.longestBusyPlayer = id;
                }
                if (f.firstCollectMs < 0 && p->CountListItems(true) > 0)
                    f.firstCollectMs = elapsed;
                if (f.firstDeliveryMs < 0 && p->CountListItems(false) > 0)
                    f.firstDeliveryMs = elapsed;
            }
            if (m_game->m_roundWon)
            {
                f.winMs = elapsed;
                f.winner = m_game->m_winnerId;
            }
        }
        for (int id = 1; id < 4; ++id)
            f.searchesDone += m_game->m_playerStats[id].searchesDone;
        return f;
    }

    int m_time = 0;
};

class AIMatchSeedTest : public AIMatchTest, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(AIMatchSeedTest, ComputerPlayersSearchCollectDeliverAndWinASoloMatchOnTheSuburb)
{
    StartMatch(GetParam(), 10);
    // Nobody here is at fault (no file is damaged, no peer lies): the
    // match has nothing to say on stderr.
    ::testing::internal::CaptureStderr();
    Figures const f = Run(FifteenMinutesMs);
    std::string const said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("", said);
    RecordProperty("FirstDeliveryMs", f.firstDeliveryMs);
    RecordProperty("WinMs", f.winMs);
    std::printf("seed %u: %d searches typed, first item %d ms, first delivery %d ms, "
                "won at %d ms by player %d, longest busy %d ms\n",
                GetParam(), f.searchesDone, f.firstCollectMs, f.firstDeliveryMs, f.winMs, f.winner,
                f.longestBusyMs);

    EXPECT_LE(f.longestBusyMs, LongestBusyMs)
        << "player " << f.longestBusyPlayer << " was held busy (unable to walk or search)";
    EXPECT_GT(f.searchesDone, 0) << "no computer player typed a whole search sequence";
    EXPECT_GE(f.firstCollectMs, 0) << "no computer player collected an item";
    ASSERT_GE(f.firstDeliveryMs, 0) << "no computer player delivered an item";
    ASSERT_TRUE(m_game->m_roundWon) << "nobody won within 15 minutes of game time";
    ASSERT_GE(f.winner, 1);
    ASSERT_LE(f.winner, 3);
    BasicPlayer* const w = m_game->m_players[f.winner];
    EXPECT_EQ(static_cast<int>(w->mPorchlarkList.size()), w->CountListItems(false));
}

INSTANTIATE_TEST_SUITE_P(FiveSeeds, AIMatchSeedTest, ::testing::Values(1u, 7u, 42u, 1234u, 99991u));

TEST_F(AIMatchTest, AMatchWithoutTheWaypointFileStillRuns)
{
    std::string const saved = AI_NODE_HIGHWAY_FILE;
    AI_NODE_HIGHWAY_FILE = "resources/levels/suburbs/no_such_highway.txt";
    StartMatch(7, 5);
    AI_NODE_HIGHWAY_FILE = saved;
    std::vector<BasicPlayer::vec2> starts;
    for (int id = 1; id < 4; ++id)
        starts.push_back(m_game->m_players[id]->m_Circle.center);
    Run(3 * 60 * 1000);
    ASSERT_EQ(3, m_game->m_state);
    int moved = 0;
    for (int id = 1; id < 4; ++id)
    {
        BasicPlayer::vec2 const d = m_game->m_players[id]->m_Circle.center - starts[id - 1];
        moved += d[0] * d[0] + d[1] * d[1] > 1.0 ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "the computer players stood still on the level's own nodes";
}

// What a seeded match is at a moment: where the stations and the players
// are, what each carries and has delivered.
std::string MatchAt(Game const& game)
{
    std::string out = "stations";
    for (int spot : game.m_stationSpots)
        out += " " + std::to_string(spot);
    out += " start";
    for (int at : game.m_startOrder)
        out += " " + std::to_string(at);
    for (auto const& entry : game.m_players)
    {
        BasicPlayer const* const p = entry.second;
        char where[64];
        std::snprintf(where, sizeof where, " | %d at %.6f,%.6f", entry.first, p->m_Circle.center[0],
                      p->m_Circle.center[1]);
        out += where;
        out += " carries " + std::to_string(p->mInventory.size()) + " delivered " +
               std::to_string(p->CountListItems(false));
    }
    return out;
}

// Whatever an earlier match in the same program drew from the generators,
// a match started from a seed is that seed's match: the seed decides both
// generators, as the "-srand" option does.
TEST_F(AIMatchTest, ASeededMatchIsTheSameAfterAnotherMatchInTheSameProgram)
{
    int const PlayedMs = 90 * 1000;
    StartMatch(42, 10);
    std::string const started = MatchAt(*m_game);
    Run(PlayedMs);
    std::string const first = MatchAt(*m_game);

    // Another match on a game of its own, with another seed and list.
    TearDown();
    SetUp();
    StartMatch(7, 5);
    Run(PlayedMs);
    std::string const other = MatchAt(*m_game);

    TearDown();
    SetUp();
    StartMatch(42, 10);
    EXPECT_EQ(started, MatchAt(*m_game));
    Run(PlayedMs);
    EXPECT_EQ(first, MatchAt(*m_game));
    EXPECT_NE(other, first) << "the other match was the same match: no test";
}

} // namespace
