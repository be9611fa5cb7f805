// Player-input packages (message type 35) as the host and a client take
// them: the host takes from a client the controls of that client's own
// player and never a position; a client takes the host's packages in the
// same one reading while it waits for the start and in the match.
#include "game_support.h"

#include "game/NetPlayer.h"
#include "network/NetworkMessage.h"

#include <cmath>

namespace
{

using game_test::GameTest;

class InputPackagesTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_game->m_sendMessage = [this](network::NetworkMessage const& m) { m_sent.push_back(m); };
        m_game->m_level.m_FirstDimension = 200;
        m_game->m_level.m_SecondDimension = 200;
        MatchOfPlayers(4, 3.0);
    }

    BasicPlayer& P(int id) { return *m_game->m_players.at(id); }

    static network::NetworkMessage Package(int id, int from, InputPackage const& package)
    {
        network::NetworkMessage message;
        network::PreparePlayerInput(&message, package, id);
        message.From = from;
        return message;
    }

    static InputPackage Walking(float x, float y)
    {
        InputPackage package;
        package.mActionBits = InputPackage::MoveForward | InputPackage::Boost;
        package.mHeading = 30000;
        package.mHasPosition = true;
        package.mPosX = x;
        package.mPosY = y;
        return package;
    }

    // One frame of the host: its event step takes the packages, its input
    // step applies them, its movement step moves the players.
    void HostFrame(int ms)
    {
        SetTime(ms);
        m_game->HandleGameMessagesServer();
        m_game->ServerGetAllInput();
        m_game->ServerUpdatePlayerData();
    }

    std::vector<network::NetworkMessage> m_sent;
};

// Client 2 sends a package that names player 3: player 3's heading and
// controls stay as they were, and so do client 2's own.
TEST_F(InputPackagesTest, TheHostTakesNothingFromAPackageThatNamesAnotherClientsPlayer)
{
    double const heading3 = P(3).mCamera.ComputeAngle();
    double const heading2 = P(2).mCamera.ComputeAngle();
    SetTime(0);
    m_game->m_lastMoveTime = 0;
    m_game->m_networkMessages.push_back(Package(3, 2, Walking(50.0f, 50.0f)));
    HostFrame(20);
    for (int id : {2, 3})
    {
        for (int c = 0; c < BasicPlayer::ControlCount; ++c)
            EXPECT_EQ(0.0f, P(id).mControls[c]) << "player " << id << " control " << c;
    }
    EXPECT_DOUBLE_EQ(heading3, P(3).mCamera.ComputeAngle());
    EXPECT_DOUBLE_EQ(heading2, P(2).mCamera.ComputeAngle());
    EXPECT_EQ(BasicPlayer::vec2(9.0, 0.0), P(3).m_Circle.center);
}

// Client 2's own package steers its player, but the position it reports is
// not taken: the player walks from where the host has it, and the host
// tells everyone that place.
TEST_F(InputPackagesTest, TheHostNeverTakesTheClientsReportedPosition)
{
    SetTime(0);
    m_game->m_lastMoveTime = 0;
    m_game->m_networkMessages.push_back(Package(2, 2, Walking(50.0f, 50.0f)));
    HostFrame(100);
    EXPECT_GT(P(2).mControls[BasicPlayer::MoveForward], 0.0f) << "its own controls were not taken";
    BasicPlayer::vec2 const at = P(2).m_Circle.center;
    EXPECT_LT(std::hypot(at[0] - 6.0, at[1]), 5.0)
        << "player 2 jumped to " << at[0] << ", " << at[1];
    m_sent.clear();
    m_game->m_lastSendTime = -100000;
    m_game->ServerSendInfo();
    bool told = false;
    for (network::NetworkMessage const& m : m_sent)
    {
        InputPackage package;
        int id = -1;
        if (!network::UnpackPlayerInput(m, &package, &id) || id != 2)
            continue;
        told = true;
        EXPECT_NEAR(at[0], package.mPosX, 1e-3);
        EXPECT_NEAR(at[1], package.mPosY, 1e-3);
    }
    EXPECT_TRUE(told);
}

// A client reads the host's packages the same way while it waits for the
// start and in the match: a package no sender of this game makes (an action
// bit none has, a heading past a full turn) is refused whole, its position
// with it; a good one places the player.
TEST_F(InputPackagesTest, AClientReadsTheHostsPackagesTheSameWayBeforeAndInTheMatch)
{
    m_game->m_localPlayerId = 1;
    m_game->m_roleInitializations = &Game::ClientInitializations;
    struct Case
    {
        char const* what;
        unsigned char bits;
        unsigned short heading;
        bool taken;
    } const cases[] = {{"an unknown bit", 128, 0, false},
                       {"a heading past a full turn", 0, 62832, false},
                       {"a good package", InputPackage::MoveLeft, 62831, true}};
    for (int state : {6, 3})
        for (Case const& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + " in state " + std::to_string(state));
            m_game->m_state = state;
            P(2).m_Circle.center = BasicPlayer::vec2(6.0, 0.0);
            InputPackage package = Walking(20.0f, -15.0f);
            package.mActionBits = c.bits;
            package.mHeading = c.heading;
            network::NetworkMessage message;
            network::PreparePlayerInput(&message, package, 2);
            message.From = 0;
            m_game->m_networkMessages.push_back(message);
            if (state == 6)
                m_game->StartGameMatch();
            else
                m_game->HandleGameMessagesClient();
            EXPECT_TRUE(m_game->m_networkMessages.empty());
            EXPECT_EQ(c.taken ? BasicPlayer::vec2(20.0, -15.0) : BasicPlayer::vec2(6.0, 0.0),
                      P(2).m_Circle.center);
        }
}

} // namespace
