// A fresh networker for each test, with the game's two inbound lists, and
// helpers that host with scripted clients joined in slots 1 to n. The
// networker is shut down and deleted after the test, as the game's clean-up
// does, so no socket or thread outlives it.
#pragma once

#include "support/ScriptedPeer.h"

#include "network/NetworkBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

class NetworkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(network::Networker::m_Instance, nullptr);
        network::Networker::Create(&m_game, &m_net, nullptr);
    }
    void TearDown() override
    {
        delete network::Networker::m_Instance;
        network::Networker::m_Instance = nullptr;
    }
    network::Networker& Net() { return network::Networker::Instance(); }

    // Hosts on a port of the system's choice and joins n scripted clients,
    // client i in slot i, each with a UDP socket and its JoinRequest in.
    void HostWithClients(int n)
    {
        Net().HostPort(0);
        Net().UDPPort(0);
        for (int slot = 1; slot <= n; ++slot)
            Net().AllowConnection(slot);
        for (int slot = 1; slot <= n; ++slot)
            ASSERT_TRUE(Join(slot)) << "slot " << slot;
        m_net.clear();
    }

    // Connects one more scripted client and sends its JoinRequest; true
    // when the host files it under `slot`.
    bool Join(int slot)
    {
        m_peers.emplace_back(new nettest::ScriptedPeer);
        nettest::ScriptedPeer& peer = *m_peers.back();
        if (!peer.OpenUdp() || !peer.ConnectTcp(Net().HostPort()))
            return false;
        network::NetworkMessage request;
        network::PrepareJoinRequest(&request, "peer" + std::to_string(slot), 1, peer.UdpPort());
        int const before = Count(20, slot);
        if (!peer.SendMessage(request))
            return false;
        return nettest::PumpUntil(Net(), [&] { return Count(20, slot) == before + 1; });
    }

    nettest::ScriptedPeer& Peer(int slot) { return *m_peers[static_cast<std::size_t>(slot - 1)]; }

    // Messages of a type (and, when given, a sender) in the network list.
    int Count(int type, int from = -100) const
    {
        return static_cast<int>(std::count_if(m_net.begin(), m_net.end(),
                                              [&](network::NetworkMessage const& m) {
                                                  return m.Type == type &&
                                                         (from == -100 || m.From == from);
                                              }));
    }

    std::list<GameMessage> m_game;
    std::list<network::NetworkMessage> m_net;
    std::vector<std::unique_ptr<nettest::ScriptedPeer>> m_peers;
};

inline nettest::Bytes TextPayload(std::string const& text)
{
    network::NetworkMessage msg;
    network::PrepareTextMessage(&msg, text);
    return nettest::BytesOf(msg.mData);
}
