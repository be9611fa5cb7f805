/*
 * Runs a real networker against scripted clients over local sockets and checks how slots are
 * offered, filled, refused and freed, and how the service starts and stops. A test sets the ports,
 * offers slots with AllowConnection, then joins clients while pumping the networker's frames,
 * since joins and messages are handled there. Refusals are read as raw bytes at the joiner.
 * Shutdown tests use the real clock and the thread count to show that nothing stays blocked.
 */
#include "NetworkerFixture.h"

#include "platform/Ticks.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>

namespace
{
using nettest::Bytes;
using nettest::Frame;
using network::Networker;
using network::NetworkMessage;

// Threads of this process right now.
int ThreadCount()
{
    // Linux lists one entry per thread in this folder. Returns -1 when it cannot be opened.
    int count = 0;
    DIR* const dir = opendir("/proc/self/task");
    if (!dir)
        return -1;
    for (int i = 0; i < 10000 && readdir(dir); ++i)
        ++count;
    closedir(dir);
    return count - 2; // "." and ".."
}

// The first 20 bytes a joiner reads while the networker runs its frames:
// a JoinDeny frame with its reason, when the host refuses it.
Bytes FirstFrame(nettest::ScriptedPeer& joiner)
{
    Bytes got;
    nettest::PumpUntil(Networker::Instance(),
                       [&]
                       {
                           // Asks only for the bytes still missing, so a frame arriving in pieces
                           // is put together and nothing after it is consumed. If the pumping
                           // gives up first, the result is shorter than 20 bytes and the caller's
                           // comparison fails.
                           Bytes const more = joiner.ReadTcp(20 - got.size(), 5);
                           got.insert(got.end(), more.begin(), more.end());
                           return got.size() == 20;
                       });
    return got;
}

typedef NetworkerTest Connections;

TEST_F(Connections, TheInstanceIsMadeOnceAndIsMissingBeforeThat)
{
    std::list<GameMessage> otherGame;
    std::list<NetworkMessage> otherNet;
    Networker* const first = Networker::m_Instance;
    // A second Create leaves the existing instance in place.
    Networker::Create(&otherGame, &otherNet, nullptr);
    EXPECT_EQ(Networker::m_Instance, first);

    delete Networker::m_Instance;
    // Cleared by hand: the test needs the pointer null to see Instance throw rather than make a
    // networker.
    Networker::m_Instance = nullptr;
    EXPECT_THROW(Networker::Instance(), Networker::SetUpFailure);
    Networker::Create(&m_game, &m_net, nullptr);
}

TEST_F(Connections, PortsAreFixedWhileTheServiceRuns)
{
    EXPECT_THROW(Net().UDPPort(), Networker::SetUpFailure);
    // Port 0 lets the system choose. Both ports can be set until AllowConnection starts the
    // service.
    Net().HostPort(0);
    Net().UDPPort(0);
    Net().AllowConnection(1);
    EXPECT_NE(Net().UDPPort(), 0); // the port the system chose
    unsigned short const port = Net().HostPort();
    EXPECT_NE(port, 0);
    EXPECT_THROW(Net().HostPort(12345), Networker::ServiceAlreadyInitialized);
    EXPECT_THROW(Net().UDPPort(7), Networker::ServiceAlreadyInitialized);
    EXPECT_THROW(Net().ClientPort(7), Networker::ServiceAlreadyInitialized);
    EXPECT_THROW(Net().HostIP("127.0.0.1"), Networker::ServiceAlreadyInitialized);
    // The refused setter has left the port as it was.
    EXPECT_EQ(Net().HostPort(), port);

    Net().ShutDown();
    // ShutDown brings back the starting state: no UDP port to ask for, ID 0, host role, and ports
    // that can be set again.
    EXPECT_THROW(Net().UDPPort(), Networker::SetUpFailure);
    EXPECT_EQ(Net().ID(), 0);
    EXPECT_TRUE(Net().AmHost());
    EXPECT_NO_THROW(Net().HostPort(12345));
    EXPECT_NO_THROW(Net().UDPPort(0));
}

TEST_F(Connections, AJoinerBeyondTheOfferedSlotsIsDeniedAndClosed)
{
    Net().HostPort(0);
    Net().AllowConnection(1);
    Net().AllowConnection(2);
    ASSERT_TRUE(Join(1));
    ASSERT_TRUE(Join(2));

    nettest::ScriptedPeer third;
    ASSERT_TRUE(third.ConnectTcp(Net().HostPort()));
    // Read in fours, high byte first: type 0x16 = 22, two zero fields, 4 bytes of data, and reason
    // 3, no slot free.
    EXPECT_EQ(FirstFrame(third),
              (Bytes{0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 3}));
    EXPECT_TRUE(third.SeesEof());

    // The others are still served.
    ASSERT_TRUE(Peer(1).SendFrame(24, 1, -1, TextPayload("still here")));
    Frame frame;
    bool got2 = false;
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return got2 = Peer(2).ReadFrame(&frame, 5); }));
    EXPECT_EQ(frame.from, 1);
}

// While the host's match counts down or runs, a joiner is told the game is
// in progress (reason 2) and closed, an offered slot or not; the offer
// stands for after the match, when the next joiner takes it.
TEST_F(Connections, AJoinerDuringTheMatchIsToldTheGameIsInProgress)
{
    Net().HostPort(0);
    Net().AllowConnection(1);
    ASSERT_TRUE(Join(1));
    Net().AllowConnection(2);
    Net().RefuseJoinsForTheMatch(true);
    // Two tries show that the first refusal neither used up the offer nor stopped the accepting.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        nettest::ScriptedPeer late;
        ASSERT_TRUE(late.ConnectTcp(Net().HostPort()));
        EXPECT_EQ(FirstFrame(late),
                  (Bytes{0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 2}))
            << attempt;
        EXPECT_TRUE(late.SeesEof()) << attempt;
    }
    Net().RefuseJoinsForTheMatch(false);
    // The offer of slot 2 has outlived both refusals.
    EXPECT_EQ(1, Net().OpenOffers());
    EXPECT_TRUE(Join(2));
}

TEST_F(Connections, SlotsAreMisusedOnlyWithAnException)
{
    Net().HostPort(0);
    Net().AllowConnection(1);
    ASSERT_TRUE(Join(1));
    try
    {
        Net().AllowConnection(1);
        ADD_FAILURE() << "no exception";
    }
    catch (Networker::BadSlotIndex const& e)
    {
        // Offering a slot in use names that slot in the exception; removing one that was never
        // offered gives -1.
        EXPECT_EQ(e.m_Slot, 1);
    }
    try
    {
        Net().RemoveConnection(5);
        ADD_FAILURE() << "no exception";
    }
    catch (Networker::BadSlotIndex const& e)
    {
        EXPECT_EQ(e.m_Slot, -1);
    }
}

TEST_F(Connections, ASlotThatLeavesIsOfferedAgainAndTheOthersStayReachable)
{
    HostWithClients(3);
    Net().RemoveConnection(1);
    // Slot 1 is offered again before the messages go out, so slots 2 and 3 are tested with an
    // offer open beside them.
    Net().AllowConnection(1);
    EXPECT_TRUE(Peer(1).SeesEof());

    for (int slot : {2, 3})
    {
        NetworkMessage msg;
        network::PrepareOptionUpdate(&msg, 10 + slot);
        msg.To = slot;
        Net().SendMessage(msg);
    }
    Net().FlushMessages();
    for (int slot : {2, 3})
    {
        Frame frame;
        ASSERT_TRUE(Peer(slot).ReadFrame(&frame));
        EXPECT_EQ(frame.to, slot);
    }
    // Join appends the newcomer to m_peers, so Peer(1) still means the client that left.
    ASSERT_TRUE(Join(1)); // the newcomer gets slot 1 again
}

TEST_F(Connections, AWithdrawnOfferLeavesTheNextJoinerTheOlderOne)
{
    Net().HostPort(0);
    Net().AllowConnection(2);
    Net().AllowConnection(3);
    // Taking back the newer offer must not disturb slot 2, which the next joiner then gets.
    Net().RemoveConnection(3);
    ASSERT_TRUE(Join(2));
}

TEST_F(Connections, AClientThatIsNeverAcceptedTimesOutOnceAfter4000Ms)
{
    Platform::SetFixedTicks(1000);
    Net().HostIP("127.0.0.1");
    Net().HostPort(nettest::FreeTcpPort()); // nothing listens there
    Net().AttemptConnection();
    struct Step
    {
        // The attempt starts at tick 1000, so 4000 ms are up at 5000. The denial comes only when
        // that is exceeded, at 5001, and the later steps show it is not repeated.
        unsigned int ticks;
        int denials;
    } const steps[] = {{4900, 0}, {5000, 0}, {5001, 1}, {9000, 1}, {20000, 1}};
    for (Step const& s : steps)
    {
        Platform::SetFixedTicks(s.ticks);
        Net().UpdateNetwork();
        EXPECT_EQ(Count(22), s.denials) << s.ticks;
    }
    Platform::UseRealTicks();
    ASSERT_EQ(Count(22), 1);
    NetworkMessage const& deny = m_net.front();
    // Reason 4 is the timeout. The networker writes this denial into its own inbound list, as no
    // host was there to send one.
    EXPECT_EQ(nettest::BytesOf(deny.mData), (Bytes{0, 0, 0, 4}));
    EXPECT_EQ(deny.From, 0);
    EXPECT_EQ(deny.To, -1);
    EXPECT_FALSE(Net().HaveConnection());

    auto const start = std::chrono::steady_clock::now();
    Net().ShutDown();
    // Measured with the steady clock, which the fixed ticks do not touch.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(Connections, ShutDownWakesABlockedAcceptAndThePortCanBeHostedAgain)
{
    int const before = ThreadCount();
    unsigned short const port = nettest::FreeTcpPort();
    Net().HostPort(port);
    Net().AllowConnection(1);
    ASSERT_TRUE(Join(1));
    nettest::PumpFor(Net(), 20); // the accepting thread waits again
    // One thread more than before hosting: the one that accepts.
    EXPECT_EQ(ThreadCount(), before + 1);

    auto const start = std::chrono::steady_clock::now();
    Net().ShutDown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(ThreadCount(), before);

    // Drops the old clients, so that the next Join fills m_peers from the front and Peer(1) is the
    // new one.
    m_peers.clear();
    Net().HostPort(port);
    Net().AllowConnection(1);
    EXPECT_EQ(Net().HostPort(), port);
    ASSERT_TRUE(Join(1));
}

TEST_F(Connections, AHostWhosePortIsTakenNeitherSpinsNorHangs)
{
    int const before = ThreadCount();
    nettest::ScriptedPeer squatter;
    // Holds the port, so the networker cannot listen on it.
    ASSERT_TRUE(squatter.Listen());
    Net().HostPort(squatter.ListenPort());
    Net().AllowConnection(1);
    nettest::PumpFor(Net(), 50);
    EXPECT_EQ(ThreadCount(), before); // the failed accept is not started again
    NetworkMessage msg;
    network::PrepareTextMessage(&msg, "alone");
    Net().SendMessage(msg);
    Net().UpdateNetwork();
    // The message comes back from sender 0, the host, although no connection exists.
    EXPECT_EQ(Count(24, 0), 1); // the host still hears itself
    auto const start = std::chrono::steady_clock::now();
    Net().ShutDown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(Connections, ShutDownOfAHostNobodyJoinedReturnsAtOnce)
{
    Net().HostPort(0);
    Net().AllowConnection(1);
    // The offer has left an accept waiting with no joiner to end it, so ShutDown itself has to.
    auto const start = std::chrono::steady_clock::now();
    Net().ShutDown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

} // namespace
