// The game's network link: one networker made with the game's own lists,
// polled when there is one, and gone after the shut-down, so that nothing
// reaches a closed networker.
#include "game/links/GameNetworkAdapter.h"
#include "network/NetworkBase.h"

#include <gtest/gtest.h>

namespace
{

void NoUpdate(network::UpdateMessage const&) {}

TEST(NetworkLink, CreateMakesOneNetworkerAndShutDownRemovesIt)
{
    std::list<GameMessage> game;
    std::list<network::NetworkMessage> net;
    std::list<GameMessage> otherGame;
    std::list<network::NetworkMessage> otherNet;
    Links::GameNetworkAdapter link;
    link.Create(&game, &net, &NoUpdate);
    network::Networker* const first = network::Networker::m_Instance;
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->AmHost());
    link.Create(&otherGame, &otherNet, &NoUpdate);
    EXPECT_EQ(first, network::Networker::m_Instance);
    link.UpdateNetwork();
    link.ShutDown();
    EXPECT_EQ(nullptr, network::Networker::m_Instance);
    EXPECT_THROW(network::Networker::Instance(), network::Networker::SetUpFailure);
}

TEST(NetworkLink, WithoutANetworkerPollAndShutDownDoNothing)
{
    ASSERT_EQ(nullptr, network::Networker::m_Instance);
    Links::GameNetworkAdapter link;
    link.UpdateNetwork();
    link.ShutDown();
    link.ShutDown();
    EXPECT_EQ(nullptr, network::Networker::m_Instance);
}

} // namespace
