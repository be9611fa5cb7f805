#include "NetworkerFixture.h"

#include "AllocationLimit.h"
#include "platform/ReportCap.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using nettest::Bytes;
using nettest::Frame;
using network::Networker;
using network::NetworkMessage;

// Three clients joined; slot 2 misbehaves, and the test then checks that a
// message from slot 1 to everyone still reaches slot 3.
class HostilePeer : public NetworkerTest
{
protected:
    void SetUp() override
    {
        NetworkerTest::SetUp();
        HostWithClients(3);
    }
    void ExpectOthersStillServed()
    {
        m_net.clear();
        ASSERT_TRUE(Peer(1).SendFrame(24, 1, -1, TextPayload("still here")));
        Frame frame;
        bool got = false;
        ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return got = Peer(3).ReadFrame(&frame, 5); }));
        EXPECT_EQ(frame.type, 24);
        EXPECT_EQ(frame.from, 1);
        EXPECT_EQ(Count(24, 1), 1);
    }
    // A well-formed marker from slot 2 shows its earlier frames were read.
    void SendMarkerAndWait()
    {
        ASSERT_TRUE(Peer(2).SendFrame(25, 2, 0));
        ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(25, 2) == 1; }));
    }
};

TEST_F(HostilePeer, AHeaderAnnouncingAnImpossibleLengthClosesThatConnection)
{
    // The lengths a buffer could still be made for come first: a host that
    // took one would wait for its payload, and the test stops at that case
    // within its bounded wait, before a length that would fill the memory.
    for (int length : {65537, 1 << 20, -1, 0x7FFFFFFF})
    {
        SCOPED_TRACE(length);
        m_peers.clear();
        TearDown();
        SetUp();
        ASSERT_TRUE(Peer(2).SendRaw(nettest::HeaderBytes(24, 2, -1, length)));
        ASSERT_TRUE(Peer(2).SendRaw(Bytes(64, 'x')));
        bool closed = false;
        ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return closed = Peer(2).SeesEof(5); }))
            << "the host still holds the connection, waiting for the payload";
        ExpectOthersStillServed();
        EXPECT_EQ(Count(24, 2), 0);
    }
}

TEST_F(HostilePeer, AMalformedPayloadIsDroppedAndTheConnectionKept)
{
    // A JoinRequest whose name length is 1000 in a 5-byte payload, then a
    // text whose length runs past its end.
    ASSERT_TRUE(Peer(2).SendFrame(20, 2, 0, {0, 0, 0x03, 0xE8, 'a'}));
    ASSERT_TRUE(Peer(2).SendFrame(24, 2, -1, {0, 0, 0, 50, 'a'}));
    SendMarkerAndWait();
    EXPECT_EQ(Count(20), 0);
    EXPECT_EQ(Count(24), 0);
    for (int slot : {1, 3})
        EXPECT_TRUE(Peer(slot).ReadFramesFor(30).empty());
    ExpectOthersStillServed();
}

TEST_F(HostilePeer, TypesOnlyTheHostSendsAreDroppedAndNeverRelayed)
{
    for (NetworkMessage& msg : nettest::HostOnlyMessages())
    {
        msg.To = -2;
        ASSERT_TRUE(Peer(2).SendMessage(msg));
        // Also as a datagram from the client's own, joined UDP port.
        ASSERT_TRUE(Peer(2).SendDatagram(nettest::FrameOf(msg), Net().UDPPort()));
    }
    // A type-33 count of 0x40000000 is no better; nothing is made for the
    // count (a request for a buffer that large fails at once).
    allocation_limit::AllocationLimit const limit(std::size_t{1} << 20);
    ASSERT_TRUE(Peer(2).SendFrame(33, 2, -2, {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    SendMarkerAndWait();
    nettest::PumpFor(Net(), 30);
    EXPECT_EQ(m_net.size(), 1u); // the marker alone
    EXPECT_EQ(Net().ID(), 0);
    EXPECT_TRUE(Net().AmHost());
    for (int slot : {1, 3})
    {
        EXPECT_TRUE(Peer(slot).ReadFramesFor(30).empty());
        EXPECT_TRUE(Peer(slot).ReadDatagramsFor(30).empty());
    }
}

TEST_F(HostilePeer, AJoinRequestNamingNoUsableUdpPortIsDropped)
{
    Net().AllowConnection(4);
    nettest::ScriptedPeer late;
    ASSERT_TRUE(late.ConnectTcp(Net().HostPort()));
    for (int port : {0, -1, 70000})
    {
        NetworkMessage request;
        network::PrepareJoinRequest(&request, "late", 1, port);
        ASSERT_TRUE(late.SendMessage(request));
    }
    ASSERT_TRUE(late.SendFrame(25, 4, 0));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(25, 4) == 1; }));
    EXPECT_EQ(Count(20), 0);
}

TEST_F(HostilePeer, AClientSpeaksOnlyForItselfInGameEvents)
{
    struct Case
    {
        GameMessagesTypes kind;
        int player;
        bool taken;
    } const cases[] = {
        {ChatText, 2, true}, {SearchResult, 2, true}, {ChatText, 1, false},
        {GagHit, 2, false},  {RoundWon, 2, false},
    };
    for (Case const& c : cases)
    {
        GameMessage event(c.kind, c.player, 0);
        NetworkMessage msg;
        network::PrepareGameMessage(&msg, event);
        msg.To = 0;
        ASSERT_TRUE(Peer(2).SendMessage(msg));
    }
    SendMarkerAndWait();
    ASSERT_EQ(m_game.size(), 2u);
    EXPECT_EQ(m_game.front().mType, ChatText);
    EXPECT_EQ(m_game.back().mType, SearchResult);
}

TEST_F(HostilePeer, DatagramsCountOnlyFromAJoinedClientsAddressAndPort)
{
    unsigned short const hostUdp = Net().UDPPort();
    nettest::ScriptedPeer stranger;
    ASSERT_TRUE(stranger.SendDatagram(nettest::FrameBytes(27, 2, -2, {0, 0, 0, 2}), hostUdp));
    // From slot 2's own port, claiming to be slot 5.
    Bytes const input{0, 0, 0, 2, 0x3D, 0x5C, 0x11};
    ASSERT_TRUE(Peer(2).SendDatagram(nettest::FrameBytes(35, 5, 0, input), hostUdp));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(35) == 1; }));
    nettest::PumpFor(Net(), 30);
    EXPECT_EQ(Count(35, 2), 1);
    EXPECT_EQ(Count(27), 0);
}

TEST_F(HostilePeer, OverUdpAJoinedClientIsHeardOnlyForItsInput)
{
    // Everything a client sends, each as a datagram from slot 2's own
    // address and port, as a forger who knows them would send it.
    std::vector<NetworkMessage> sent(8);
    network::PrepareJoinRequest(&sent[0], "again", 1, Peer(2).UdpPort());
    network::PrepareTextMessage(&sent[1], "by udp");
    network::PreparePlayerReady(&sent[2]);
    network::PrepareCharacterChange(&sent[3], 2, 1, 1);
    network::PreparePlayerQuit(&sent[4], 2);
    GameMessage chat;
    chat.CreateChatText(2, "by udp");
    network::PrepareGameMessage(&sent[5], chat);
    network::PrepareGameMessage(&sent[6], GameMessage(SearchResult, 2, 0));
    network::PreparePlayerInput(&sent[7], InputPackage(), 2);
    unsigned short const hostUdp = Net().UDPPort();
    for (NetworkMessage& msg : sent)
    {
        msg.From = 2;
        SCOPED_TRACE(msg.Type);
        ASSERT_TRUE(Peer(2).SendDatagram(nettest::FrameOf(msg), hostUdp));
    }
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(35, 2) == 1; }));
    nettest::PumpFor(Net(), 30);
    EXPECT_EQ(m_net.size(), 1u); // the input alone
    EXPECT_TRUE(m_game.empty());
    for (int slot : {1, 3})
    {
        EXPECT_TRUE(Peer(slot).ReadFramesFor(30).empty());
        EXPECT_TRUE(Peer(slot).ReadDatagramsFor(30).empty());
    }
    // Slot 2 is still heard over TCP.
    SendMarkerAndWait();
    ExpectOthersStillServed();
}

TEST_F(HostilePeer, AFloodIsReadAFewHundredFramesAFrameAndTheOthersStayServed)
{
    Bytes flood;
    Bytes const frame = nettest::FrameBytes(25, 2, 0);
    for (int i = 0; i < 10000; ++i)
        flood.insert(flood.end(), frame.begin(), frame.end());
    std::size_t most = 0, total = 0;
    auto const countAndClear = [&]
    {
        most = std::max(most, m_net.size());
        total += m_net.size();
        m_net.clear();
        return total == 10000;
    };
    // Sent in pieces with the host's frames in between, as a peer's bytes
    // arrive while the game runs.
    for (std::size_t at = 0; at < flood.size(); at += 8192)
    {
        std::size_t const end = std::min(flood.size(), at + 8192);
        ASSERT_TRUE(Peer(2).SendRaw(Bytes(flood.begin() + at, flood.begin() + end)));
        Net().UpdateNetwork();
        countAndClear();
    }
    ASSERT_TRUE(nettest::PumpUntil(Net(), countAndClear, 5000)) << total;
    EXPECT_LE(most, static_cast<std::size_t>(Networker::max_reads_per_stream));
    ExpectOthersStillServed();
}

// Holds the game's ticks at a value of the test's own while it lives.
struct HeldTicks
{
    explicit HeldTicks(unsigned int ticks) { Platform::SetFixedTicks(ticks); }
    ~HeldTicks() { Platform::UseRealTicks(); }
    void Advance(unsigned int ms) { Platform::AdvanceFixedTicks(ms); }
};

long LinesIn(std::string const& text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(HostilePeer, TenThousandBadDatagramsPrintOnlyTheCappedLinesInASecond)
{
    unsigned short const hostUdp = Net().UDPPort();
    nettest::ScriptedPeer stranger;
    struct Case
    {
        nettest::ScriptedPeer* sender;
        Bytes datagram;
    } const cases[] = {
        {&stranger, Bytes(5, 'x')},                                    // shorter than a header
        {&Peer(2), nettest::HeaderBytes(35, 2, 0, 100)},               // lies about its length
        {&stranger, nettest::FrameBytes(35, 2, 0, Bytes(7, 0))},       // nobody who joined
        {&Peer(2), nettest::FrameBytes(35, 2, 0, {0, 0, 0, 2, 0x3D})}, // a short payload
    };
    // A hundred frames of 8 ms, all inside one second of the game's ticks.
    HeldTicks ticks(50000);
    Platform::ReportDroppedLines(); // what earlier cases dropped
    ::testing::internal::CaptureStderr();
    // Sent a hundred at a time with a frame in between, as a flood arrives
    // while the game runs; no batch overflows the socket's receive buffer.
    for (int sent = 0; sent < 10000; ticks.Advance(8))
    {
        for (int i = 0; i < 100; ++i, ++sent)
        {
            Case const& c = cases[sent % 4];
            c.sender->SendDatagram(c.datagram, hostUdp);
        }
        Net().UpdateNetwork();
    }
    for (int i = 0; i < 10; ++i)
        Net().UpdateNetwork();
    std::string const flood = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(LinesIn(flood), 0);
    EXPECT_LE(LinesIn(flood), Networker::max_report_lines_per_second) << flood;
    EXPECT_EQ(m_net.size(), 0u);

    // The next second says how many lines the flood's second dropped, and
    // has lines of its own again.
    ticks.Advance(1000);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(stranger.SendDatagram(Bytes(5, 'x'), hostUdp));
    // A datagram over loopback is in the host's socket once sent.
    for (int i = 0; i < 3; ++i)
        Net().UpdateNetwork();
    std::string const later = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesIn(later), 2) << later;
    // Every datagram not printed was counted (one the socket lost is neither).
    EXPECT_EQ(0u, later.find("network: 99")) << later;
    EXPECT_NE(std::string::npos, later.find(" more lines like these dropped\n")) << later;
    ExpectOthersStillServed();
}

TEST_F(HostilePeer, APeerThatNeverReadsIsDroppedOnceTooMuchWaitsForIt)
{
    // Slot 2 reads nothing while the host sends it 16 KiB frames, up to
    // 8 MiB in all; once the bound is passed the host closes the connection.
    NetworkMessage big;
    big.Type = 24;
    big.To = 2;
    big.Reliable = true;
    big.mData.assign(16384, 'x');
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int i = 0; i < 512 && std::chrono::steady_clock::now() < end; ++i)
    {
        Net().SendMessage(big);
        Net().UpdateNetwork();
    }
    std::size_t const drained = Peer(2).ReadTcp(std::size_t{64} << 20, 3000).size();
    EXPECT_TRUE(Peer(2).SeesEof(100)) << drained << " bytes came and the link is still open";
    // What went out before the bound, and some of it may have sat in the
    // peer's own socket (a megabyte is more than enough for that).
    EXPECT_LE(drained, std::size_t{Networker::max_unsent_bytes_per_peer} + (std::size_t{1} << 20));
    ExpectOthersStillServed();
}

TEST_F(HostilePeer, APeerThatVanishesMidFrameHurtsNobody)
{
    Bytes const frame = nettest::FrameBytes(24, 2, -1, TextPayload("cut off"));
    ASSERT_TRUE(Peer(2).SendRaw(Bytes(frame.begin(), frame.begin() + 20)));
    Peer(2).CloseTcp();
    nettest::PumpFor(Net(), 30);
    EXPECT_EQ(Count(24), 0);
    ExpectOthersStillServed();
    // A message for the gone slot is written into a dead connection and no harm comes of it.
    NetworkMessage msg;
    network::PrepareOptionUpdate(&msg, 5);
    msg.To = 2;
    for (int i = 0; i < 3; ++i)
    {
        Net().SendMessage(msg);
        nettest::PumpFor(Net(), 10);
    }
    ExpectOthersStillServed();
}

} // namespace

namespace
{

// Slot 2's link ends in each way a peer can leave or fail: closed, reset
// (the host's next receive fails), broken by a lying header, or failing the
// host's next send. The host says why in one line, tells its game of that
// slot's quit at the first update after (every frame until the slot is
// offered again), and a newcomer then joins into it.
TEST_F(HostilePeer, AClosedOrFailedLinkIsToldAsThatSlotsQuitAndTheSlotCanBeOfferedAgain)
{
    struct Case
    {
        char const* name;
        void (*leave)(nettest::ScriptedPeer& peer, Networker& net);
        char const* why;
    } const cases[] = {
        {"closed", [](nettest::ScriptedPeer& peer, Networker&) { peer.CloseTcp(); },
         "the peer closed it or the link failed"},
        {"reset", [](nettest::ScriptedPeer& peer, Networker&) { peer.ResetTcp(); },
         "the peer closed it or the link failed"},
        {"bad length",
         [](nettest::ScriptedPeer& peer, Networker&)
         { ASSERT_TRUE(peer.SendRaw(nettest::HeaderBytes(24, 2, -1, -1))); },
         "a frame announced a payload outside 0..65536 bytes"},
        {"a failed send",
         [](nettest::ScriptedPeer& peer, Networker& net)
         {
             peer.ResetTcp();
             // Sent before any read of the link: the send meets the reset
             // (a first send may still go out and bring the reset back).
             NetworkMessage msg;
             network::PrepareOptionUpdate(&msg, 5);
             msg.To = 2;
             for (int i = 0; i < 20; ++i)
             {
                 net.SendMessage(msg);
                 net.FlushMessages();
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
             }
         },
         "a send failed"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_peers.clear();
        TearDown();
        SetUp();
        ::testing::internal::CaptureStderr();
        c.leave(Peer(2), Net());
        // What the peer did has reached the host's socket: loopback hands
        // it over at once, and this leaves room for a loaded machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Net().UpdateNetwork();
        int const toldAtOnce = Count(27, 2);
        bool const toldAgain =
            nettest::PumpUntil(Net(), [&] { return Count(27, 2) >= toldAtOnce + 1; });
        std::string const said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(toldAtOnce, 1) << "the first update after the link ended";
        ASSERT_TRUE(toldAgain);
        EXPECT_NE(said.find(std::string("closed the connection of slot 2: ") + c.why),
                  std::string::npos)
            << said;
        NetworkMessage const& told = m_net.back();
        int slot = -1;
        ASSERT_TRUE(network::UnpackPlayerQuit(told, &slot));
        EXPECT_EQ(slot, 2);
        EXPECT_EQ(told.To, 0);
        EXPECT_EQ(Count(27), Count(27, 2));
        for (int other : {1, 3})
            EXPECT_TRUE(Peer(other).ReadFramesFor(20).empty()) << other;

        Net().RemoveConnection(2);
        Net().AllowConnection(2);
        m_net.clear();
        nettest::PumpFor(Net(), 20);
        EXPECT_EQ(Count(27), 0);
        ASSERT_TRUE(Join(2));
    }
}

} // namespace
