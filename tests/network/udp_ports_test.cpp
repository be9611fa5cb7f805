// Two copies of the game on one machine start with the same UDP port: the
// second cannot have it, and must neither go deaf nor name the first copy's
// port, which would have the host take its own datagrams for the client's.
#include "NetworkerFixture.h"

#include "support/PipedCopy.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <list>
#include <string>

namespace
{
using network::Networker;
using network::NetworkMessage;
using network::stream::netstream;

typedef NetworkerTest UdpPorts;

// A UDP port nobody holds at the moment of asking.
unsigned short FreeUdpPort()
{
    netstream probe;
    unsigned short port = 0;
    if (probe.open(0, SOCK_DGRAM))
        probe.get_name(nullptr, &port);
    return port;
}

TEST_F(UdpPorts, ATakenPortIsReportedOnceAndAFreeOneServesInstead)
{
    netstream holder;
    ASSERT_TRUE(holder.open(0, SOCK_DGRAM));
    unsigned short taken = 0;
    ASSERT_TRUE(holder.get_name(nullptr, &taken));
    Net().HostPort(0);
    Net().UDPPort(taken);
    ::testing::internal::CaptureStderr();
    Net().AllowConnection(1);
    std::string const lines = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find(std::to_string(taken)), std::string::npos) << lines;
    EXPECT_NE(Net().UDPPort(), taken);
    EXPECT_NE(Net().UDPPort(), 0);
}

TEST_F(UdpPorts, AJoinRequestNamingTheHostsOwnUdpPortIsDeniedWithAReason)
{
    HostWithClients(0);
    Net().AllowConnection(1);
    nettest::ScriptedPeer peer;
    ASSERT_TRUE(peer.OpenUdp());
    ASSERT_TRUE(peer.ConnectTcp(Net().HostPort()));
    NetworkMessage request;
    network::PrepareJoinRequest(&request, "mirror", 1, Net().UDPPort());
    ASSERT_TRUE(peer.SendMessage(request));
    // The joiner is told at once, with a reason its lobby shows, rather
    // than left to its join's time-out.
    nettest::Frame deny;
    ASSERT_TRUE(nettest::PumpUntil(
        Net(), [&] { return peer.ReadFrame(&deny, 5); }, 3000));
    EXPECT_EQ(deny.type, network::JoinDenyType);
    EXPECT_EQ(deny.from, 0);
    EXPECT_EQ(deny.to, 1);
    EXPECT_EQ(deny.payload, (nettest::Bytes{0, 0, 0, network::DenyUnknown}));
    ASSERT_TRUE(peer.SendFrame(25, 1, 0));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(25, 1) == 1; }));
    EXPECT_EQ(Count(20), 0);
    // The same peer naming a port of its own is heard.
    network::PrepareJoinRequest(&request, "mirror", 1, peer.UdpPort());
    ASSERT_TRUE(peer.SendMessage(request));
    EXPECT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(20, 1) == 1; }));
}

// ---- the second copy, a client in a process of its own ----

void RunClientCopy(int commands, int replies)
{
    std::list<GameMessage> game;
    std::list<NetworkMessage> net;
    // The test's networker came along with the fork before its service
    // started; this copy makes its own.
    Networker::m_Instance = nullptr;
    Networker::Create(&game, &net, nullptr);
    Networker& client = Networker::Instance();
    piped_copy::CopyCommands served(commands, replies);
    bool quit = false;
    int heard = 0;
    auto const answer = [&](std::string const& command) -> std::string
    {
        unsigned hostPort = 0, udpPort = 0;
        if (std::sscanf(command.c_str(), "join %u %u", &hostPort, &udpPort) == 2)
        {
            client.HostIP("127.0.0.1");
            client.HostPort(static_cast<unsigned short>(hostPort));
            client.UDPPort(static_cast<unsigned short>(udpPort));
            client.AttemptConnection();
            try
            {
                NetworkMessage request;
                network::PrepareJoinRequest(&request, "second", 1, client.UDPPort());
                client.SendMessage(request);
                return std::to_string(client.UDPPort());
            }
            catch (Networker::SetUpFailure const&)
            {
                return "no UDP port";
            }
        }
        if (command == "heard")
            return std::to_string(heard);
        quit = command == "quit";
        return quit ? "bye" : "what?";
    };
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!quit && std::chrono::steady_clock::now() < end)
    {
        client.UpdateNetwork();
        for (NetworkMessage const& msg : net)
            heard += msg.Type == network::PlayerInputType;
        net.clear();
        if (client.ID() != 0)
        {
            NetworkMessage input;
            network::PreparePlayerInput(&input, InputPackage(), client.ID());
            input.Reliable = false;
            client.SendMessage(input);
        }
        if (!served.Serve(2, answer))
            break;
    }
    client.ShutDown();
    _exit(quit ? 0 : 3);
}

TEST_F(UdpPorts, TwoCopiesWithTheSameUdpPortBothReceiveDatagrams)
{
    unsigned short const shared = FreeUdpPort();
    ASSERT_NE(shared, 0);
    piped_copy::PipedCopy copy(RunClientCopy);
    ASSERT_TRUE(copy.Started());

    Net().HostPort(0);
    Net().UDPPort(shared);
    Net().AllowConnection(1);
    ASSERT_EQ(Net().UDPPort(), shared);
    std::string const named =
        copy.Ask("join " + std::to_string(Net().HostPort()) + " " + std::to_string(shared));
    EXPECT_NE(named, std::to_string(shared));
    EXPECT_NE(named, "no UDP port");
    ASSERT_TRUE(nettest::PumpUntil(
        Net(), [&] { return Count(20, 1) == 1; }, 4000));
    NetworkMessage accept;
    network::PrepareJoinAccept(&accept, Net().UDPPort());
    accept.To = 1;
    Net().SendMessage(accept);

    NetworkMessage input;
    network::PreparePlayerInput(&input, InputPackage(), 0);
    input.To = -1;
    input.Reliable = false;
    bool const bothHeard = nettest::PumpUntil(
        Net(),
        [&]
        {
            Net().SendMessage(input);
            return Count(35, 1) > 0 && copy.Ask("heard") != "0";
        },
        4000);
    EXPECT_TRUE(bothHeard) << "host heard " << Count(35, 1) << ", the copy " << copy.Ask("heard");
}

} // namespace
