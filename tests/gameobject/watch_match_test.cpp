// A match seen from a machine with no player of its own: the demo of the
// attract mode and a hosted match of computer players only (Watch a Match).
// The view, the HUD and the leader board go with the player the game
// follows, and that player changes every eight seconds. The match runs on
// the authored suburb with the real HUD over the null renderer.
#include "game_support.h"

#include "game/hud/LeaderBoardEffect.h"
#include "game/hud/cHUD.h"
#include "game/links/HUDGameAdapter.h"
#include "game/links/GameHUDAdapter.h"
#include "game/GamePorts.h"
#include "network/NetworkMessage.h"

#include <cstdlib>
#include <memory>

namespace
{

int const FrameMs = 20;

class WatchMatchTest : public game_test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        GameHUDPort::Install(&m_hudLink);
        m_view = std::make_unique<Links::HUDGameAdapter>(*m_game);
        m_view->Install();
    }
    void TearDown() override
    {
        // The HUD points at the players and the page: it goes first.
        cHUD::DeleteHUD();
        GameHUDPort::Install(nullptr);
        m_view.reset();
        GameTest::TearDown();
    }

    // A hosted match of four computer players (ids 0 to 3), through the
    // countdown to its start at 5001 ms.
    void StartWatchedMatch()
    {
        std::srand(5);
        m_game->SetPorchlarkListSize(5);
        m_game->SetupServerGame();
        for (int id = 0; id < 4; ++id)
            m_game->m_playerOptions.push_back(
                Game::PlayerOption{static_cast<CharacterTypes>(id), 0, 1, "AI Player", id, 0});
        m_game->m_state = CountdownState;
        m_game->m_countdownSetup = true;
        SetTime(0);
        m_game->Countdown();
        ASSERT_EQ(4u, m_game->m_players.size());
        m_time = 5001;
        SetTime(m_time);
        m_game->Countdown();
        ASSERT_EQ(3, m_game->m_state);
        ASSERT_EQ(-1, m_game->m_localPlayerId);
    }

    // Whole frames until the game clock reads `ms`.
    void RunUntil(int ms)
    {
        while (m_time < ms && (m_game->m_state == InGameState || m_game->m_state == DemoMatchState))
        {
            m_time = std::min(ms, m_time + FrameMs);
            SetTime(m_time);
            m_game->GameUpdate();
        }
    }

    // The game follows `id`: the drawn camera is that player's, and so is
    // the HUD with its highlighted leader-board row.
    void ExpectFollowing(int id)
    {
        EXPECT_EQ(id, m_game->m_followedPlayerId);
        BasicPlayer* const p = m_game->m_players.at(id);
        m_game->UpdatePlayerModels();
        EXPECT_EQ(p->mCamera.eye, m_game->m_camera.eye);
        EXPECT_EQ(p->mCamera.center, m_game->m_camera.center);
        cHUD const* const hud = cHUD::Existing();
        ASSERT_NE(nullptr, hud);
        EXPECT_EQ(p, hud->GetPlayer());
        EXPECT_EQ(id, hud->mPlayerId);
    }

    static std::string BoardCount(int id)
    {
        return cHUD::Existing()->mLeaderBoard.at(id)->mNumberLabel->text()->text();
    }

    Links::GameHUDAdapter m_hudLink;
    std::unique_ptr<Links::HUDGameAdapter> m_view;
    int m_time = 0;
};

TEST_F(WatchMatchTest, AWatchedMatchFollowsEachPlayerInTurnWithItsHudAndCamera)
{
    StartWatchedMatch();
    ExpectFollowing(0);
    // Four players' start places: each view is another.
    for (int id = 1; id < 4; ++id)
        ASSERT_NE(m_game->m_players[0]->mCamera.eye, m_game->m_players[id]->mCamera.eye);
    RunUntil(5001 + 8000);
    ExpectFollowing(0);
    for (int turn : {1, 2, 3, 0, 1})
    {
        RunUntil(m_time + 8001);
        SCOPED_TRACE("turn to " + std::to_string(turn));
        ExpectFollowing(turn);
        EXPECT_EQ(-1, m_game->m_localPlayerId) << "the watched match stays nobody's";
    }
}

TEST_F(WatchMatchTest, TheLeaderBoardOfAWatchedMatchCountsDeliveries)
{
    StartWatchedMatch();
    RunUntil(m_time + 2 * FrameMs);
    for (int id = 0; id < 4; ++id)
        ASSERT_EQ("0", BoardCount(id)) << id;
    // Player 2 has handed in three entries of its list, player 3 one.
    auto deliver = [&](int id, int n)
    {
        for (Item& entry : m_game->m_players[id]->mPorchlarkList)
            if (n-- > 0)
                entry.delivered = true;
    };
    deliver(2, 3);
    deliver(3, 1);
    RunUntil(m_time + FrameMs);
    EXPECT_EQ("3", BoardCount(2));
    EXPECT_EQ("1", BoardCount(3));
    EXPECT_EQ("0", BoardCount(1));
}

// The host's network id answers for a machine that has no player of its own.
struct HostNetwork : GameNetworkPort
{
    void Create(std::list<GameMessage>*, std::list<network::NetworkMessage>*,
                void (*)(network::UpdateMessage const&)) override
    {
    }
    void UpdateNetwork() override {}
    void ShutDown() override {}
    bool Running() override { return false; }
    int ID() override { return 0; }
    void SendMessage(network::NetworkMessage const&) override {}
};

// The pause page's Quit Match sends the machine's own quit: in a watched
// match it comes from the host's id, and it ends the match, where it used to
// let computer player 0 go and leave the match running.
TEST_F(WatchMatchTest, QuitMatchOnThePausePageEndsAWatchedMatch)
{
    HostNetwork network;
    GameNetworkPort::Install(&network);
    StartWatchedMatch();
    RunUntil(m_time + 2 * FrameMs);
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, network.ID());
    quit.From = network.ID();
    quit.To = -2;
    m_game->m_networkMessages.push_back(quit);
    m_time += FrameMs;
    SetTime(m_time);
    m_game->GameUpdate();
    EXPECT_NE(3, m_game->m_state) << "the watched match goes on after its Quit Match";
    EXPECT_EQ(0, m_game->m_leftPlayers.count(0)) << "computer player 0 was let go instead";
    GameNetworkPort::Install(nullptr);
}

class DemoViewTest : public WatchMatchTest
{
protected:
    // The attract mode idle long enough for its demo: four computer players.
    void StartDemo()
    {
        Menu()->MakeMenu("resources/gui/frontend.xml");
        m_game->m_mainMenuState = AttractMenuState;
        m_game->m_state = AttractMenuState;
        m_game->m_lastInputTime = 0;
        m_time = 15001;
        SetTime(m_time);
        m_game->GDCMainMenu();
        ASSERT_EQ(8, m_game->m_state);
        ASSERT_EQ(4u, m_game->m_players.size());
    }
};

TEST_F(DemoViewTest, EachDemoSwitchShowsTheNextPlayersViewAndHud)
{
    StartDemo();
    ExpectFollowing(0);
    for (int turn : {1, 2, 3, 0})
    {
        m_time += 8001;
        SetTime(m_time);
        m_game->InGameDemoUpdate();
        ASSERT_EQ(8, m_game->m_state);
        SCOPED_TRACE("turn to " + std::to_string(turn));
        ExpectFollowing(turn);
    }
}

} // namespace
