// Hosting from the profile page, on a real networker over 127.0.0.1: the
// host listens at once, so a player who joins before a slot is open is told
// "No open slots" (the network's JoinDeny 3) instead of waiting for a
// time-out as for a host that never answers; a machine without a UDP
// socket is told in the front end's own terms.
#include "LobbyFixture.h"
#include "support/ScriptedPeer.h"

#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/frontend/FrontEndWiring.h"
#include "network/NetworkBase.h"

#include <gtest/gtest.h>

#include <list>

namespace
{
using lobby_test::LobbyTest;

class Hosting : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        FrontEnd::FrontEndNetworkPort::Install(nullptr); // the networker itself
        ASSERT_EQ(network::Networker::m_Instance, nullptr);
        network::Networker::Create(&m_gameMessages, &m_netMessages, nullptr);
        FrontEnd::StartupHook();
    }
    void TearDown() override
    {
        delete network::Networker::m_Instance;
        network::Networker::m_Instance = nullptr;
        LobbyTest::TearDown();
    }
    std::list<GameMessage> m_gameMessages;
    std::list<network::NetworkMessage> m_netMessages;
};

TEST_F(Hosting, AJoinerBeforeAnyOpenSlotIsToldThereIsNone)
{
    unsigned short const port = nettest::FreeTcpPort();
    ASSERT_NE(port, 0);
    m_profiles->SetNetworkHostPort(port);
    m_profiles->SetNetworkUDPPort(0);
    // Twice, as after a Quick Match that left the lobby listening: the
    // second hosting starts the network again.
    for (int time = 0; time < 2; ++time)
    {
        EXPECT_NO_THROW(
            GUI::ZBMenu::GetMenu()->widget<GUI::ZBPushButton>("profsel - host pb")->clicked.emit());
        ASSERT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Lobby");
        ASSERT_TRUE(Lobby().AmHost());
    }

    nettest::ScriptedPeer joiner;
    ASSERT_TRUE(joiner.ConnectTcp(port));
    nettest::Bytes got;
    network::Networker& net = network::Networker::Instance();
    ASSERT_TRUE(nettest::PumpUntil(net,
                                   [&]
                                   {
                                       nettest::Bytes const more =
                                           joiner.ReadTcp(20 - got.size(), 5);
                                       got.insert(got.end(), more.begin(), more.end());
                                       return got.size() == 20;
                                   }));
    // A JoinDeny (22) from the host to nobody yet, reason 3.
    EXPECT_EQ(got, (nettest::Bytes{0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 3}));
    EXPECT_TRUE(joiner.SeesEof());
}

// The lobby and the join page tell a machine without a UDP socket by the
// front end's own exception, whatever the networker throws for it.
TEST_F(Hosting, TheNetworkersLinkTellsAMissingUdpSocketInTheFrontEndsTerms)
{
    FrontEnd::FrontEndNetworkPort& link = FrontEnd::FrontEndNetworkPort::Installed();
    EXPECT_THROW(link.UDPPort(), FrontEnd::FrontEndNetworkPort::NoUDPPort);
    // Without any networker the answer is the same.
    delete network::Networker::m_Instance;
    network::Networker::m_Instance = nullptr;
    EXPECT_THROW(link.UDPPort(), FrontEnd::FrontEndNetworkPort::NoUDPPort);
}

TEST_F(Hosting, TheNetworkersLinkTellsARecordlessSlotInTheFrontEndsTerms)
{
    unsigned short const port = nettest::FreeTcpPort();
    ASSERT_NE(port, 0);
    FrontEnd::FrontEndNetworkPort& link = FrontEnd::FrontEndNetworkPort::Installed();
    link.HostPort(port);
    link.UDPPort(0);
    link.AllowConnection(5);
    EXPECT_NE(link.UDPPort(), 0) << "hosting holds a UDP socket";
    link.RemoveConnection(5);
    EXPECT_THROW(link.RemoveConnection(5), FrontEnd::FrontEndNetworkPort::SlotRefused);
}

} // namespace
