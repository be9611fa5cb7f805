/*
 * Runs a live networker against scripted peers over loopback and checks where each message ends
 * up: in the host's lists, at other clients by TCP or UDP, or nowhere. Routing makes it the host
 * of three clients, ClientRouting a client of a scripted host. The networker moves only when
 * pumped, updated or flushed, so a test sends, drives it, then looks at m_net, m_game or the
 * frames a peer has read. That something was dropped is shown by a later message that does arrive,
 * or by pumping a little longer.
 */
#include "NetworkerFixture.h"

#include "AllocationLimit.h"

#include "game/LocalPlayer.h"

#include <gtest/gtest.h>

namespace
{
using nettest::Bytes;
using nettest::Frame;
using network::Networker;
using network::NetworkMessage;

class Routing : public NetworkerTest
{
protected:
    void SetUp() override
    {
        NetworkerTest::SetUp();
        HostWithClients(3);
    }
    // What each of the three clients receives over TCP within the time.
    std::vector<std::vector<Frame>> Received(int ms = 200)
    {
        // Index 0 holds slot 1. Only the first client is waited for at full length; by the time it
        // is done the others have had that long too, so 30 ms are enough for them. Reading takes
        // the frames away, so a second call sees only newer ones.
        std::vector<std::vector<Frame>> all;
        for (int slot = 1; slot <= 3; ++slot)
            all.push_back(Peer(slot).ReadFramesFor(slot == 1 ? ms : 30));
        return all;
    }
    // Stops at the first message of the type; a test that must rule out a second one pumps a
    // little longer afterwards.
    bool PumpUntilListed(int type)
    {
        return nettest::PumpUntil(Net(), [&] { return Count(type); });
    }
};

TEST_F(Routing, AMessageToEveryoneReachesTheOthersStampedWithTheSendersSlot)
{
    // Slot 2 sends: with -1 it is left out of those reached, with -2 it gets its own message back.
    struct Case
    {
        int to;
        std::vector<int> reached;
    } const cases[] = {{-1, {1, 3}}, {-2, {1, 2, 3}}};
    for (Case const& c : cases)
    {
        // Both rows use the same connections, so the first row's message must not be counted in
        // the second.
        m_net.clear();
        // The client claims to be slot 5; its connection says slot 2.
        ASSERT_TRUE(Peer(2).SendFrame(24, 5, c.to, TextPayload("hello")));
        ASSERT_TRUE(PumpUntilListed(24));
        nettest::PumpFor(Net(), 20);
        EXPECT_EQ(Count(24, 2), 1) << c.to;
        EXPECT_EQ(Count(24), 1) << c.to;

        auto const received = Received();
        for (int slot = 1; slot <= 3; ++slot)
        {
            bool const expected =
                std::find(c.reached.begin(), c.reached.end(), slot) != c.reached.end();
            auto const& frames = received[static_cast<std::size_t>(slot - 1)];
            ASSERT_EQ(frames.size(), expected ? 1u : 0u) << "to " << c.to << " slot " << slot;
            if (expected)
            {
                EXPECT_EQ(frames[0].type, 24);
                EXPECT_EQ(frames[0].from, 2);
                // A relayed message is addressed anew to each receiver; the -1 or -2 it was sent
                // with is not passed on.
                EXPECT_EQ(frames[0].to, slot);
                EXPECT_EQ(frames[0].payload, TextPayload("hello"));
            }
        }
    }
}

// The host does not forward between clients: a message for slot 3 is listed by the host, and slot
// 3 hears nothing of it.
TEST_F(Routing, AMessageToOneSlotLandsOnlyOnTheHost)
{
    ASSERT_TRUE(Peer(2).SendFrame(26, 2, 3, {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0}));
    ASSERT_TRUE(PumpUntilListed(26));
    EXPECT_EQ(Count(26, 2), 1);
    for (auto const& frames : Received())
        EXPECT_TRUE(frames.empty());
}

TEST_F(Routing, AChatEventGoesOnlyToTheGameList)
{
    GameMessage chat;
    chat.CreateChatText(2, "hi");
    NetworkMessage msg;
    network::PrepareGameMessage(&msg, chat);
    ASSERT_TRUE(Peer(2).SendMessage(msg));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return !m_game.empty(); }));
    ASSERT_EQ(m_game.size(), 1u);
    EXPECT_EQ(m_game.front().mType, ChatText);
    EXPECT_EQ(m_game.front().mPlayer, 2);
    EXPECT_EQ(m_game.front().GetChatText(), "hi");
    // Game events and lobby messages are kept apart: a chat event must not show up among the
    // network messages as well.
    EXPECT_TRUE(m_net.empty());
    auto const received = Received();
    EXPECT_EQ(received[0].size(), 1u);
    EXPECT_EQ(received[1].size(), 1u); // a chat line comes back to its sender too
}

// The eight bytes would make a proper inventory payload, so type 32 is dropped for its type and
// not for its shape. The other numbers lie outside 20 to 35.
TEST_F(Routing, TypesOutsideTheSetAndInventoryLeaveNoTrace)
{
    for (int type : {32, 19, 36, 0, -5})
        ASSERT_TRUE(Peer(2).SendFrame(type, 2, -2, {0, 0, 0, 1, 0, 0, 0, 2}));
    // A marker behind them shows they have all been read.
    ASSERT_TRUE(Peer(2).SendFrame(25, 2, 0));
    // TCP keeps the order, so once the marker is listed the five frames before it have been read.
    // The single entry in m_net is the marker itself.
    ASSERT_TRUE(PumpUntilListed(25));
    nettest::PumpFor(Net(), 20);
    EXPECT_EQ(m_net.size(), 1u);
    EXPECT_TRUE(m_game.empty());
    for (auto const& frames : Received())
        EXPECT_TRUE(frames.empty());
}

TEST_F(Routing, TheHostsOwnMessageToEveryoneLandsInItsListInTheSameFlush)
{
    NetworkMessage msg;
    network::PrepareTextMessage(&msg, "from the host");
    Net().SendMessage(msg);
    Net().FlushMessages();
    // Counted with no pumping in between: the host's copy is listed by the flush and does not
    // travel over a socket.
    ASSERT_EQ(Count(24, 0), 1);
    for (auto const& frames : Received())
    {
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].from, 0);
        // The host's own broadcast keeps -2 on the wire, unlike a client's message that the host
        // relays.
        EXPECT_EQ(frames[0].to, -2);
    }
}

TEST_F(Routing, UnreliableMessagesToEveryoneGoAsDatagramsToJoinedClients)
{
    InputPackage input;
    input.mHasPosition = true;
    input.mPosX = 3.0f;
    NetworkMessage msg;
    network::PreparePlayerInput(&msg, input, 0);
    // The prepare addresses an input to the host on the reliable channel; both are changed here to
    // make it the host's broadcast by UDP.
    msg.To = -1;
    msg.Reliable = false;
    Net().SendMessage(msg);
    Net().FlushMessages();
    for (int slot = 1; slot <= 3; ++slot)
    {
        Frame frame;
        ASSERT_TRUE(Peer(slot).ReadDatagram(&frame)) << slot;
        EXPECT_EQ(frame.type, 35);
        EXPECT_EQ(frame.payload.size(), 15u);
    }
}

TEST_F(Routing, AMessageToAnOfferedSlotWaitsForItsConnection)
{
    // Offers slot 4 before anyone has connected to it. The message sent next has to survive 20 ms
    // of pumping without a connection.
    Net().AllowConnection(4);
    NetworkMessage msg;
    network::PrepareOptionUpdate(&msg, 20);
    msg.To = 4;
    Net().SendMessage(msg);
    nettest::PumpFor(Net(), 20);
    // The fourth entry, which Peer(4) then gives.
    m_peers.emplace_back(new nettest::ScriptedPeer);
    ASSERT_TRUE(Peer(4).ConnectTcp(Net().HostPort()));
    Frame frame;
    bool got = false;
    // Networker and peer share this thread, so the wait takes turns: pump, then read for at most 5
    // ms.
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return got = Peer(4).ReadFrame(&frame, 5); }));
    EXPECT_EQ(frame.type, 31);
    EXPECT_EQ(frame.to, 4);
}

// The networker as a client, with m_host playing the host's side by hand. The set-up only prepares
// both ends; a test connects through JoinAs, or through AttemptConnection and Accepted when it
// wants to stop before the join accept.
class ClientRouting : public NetworkerTest
{
protected:
    void SetUp() override
    {
        NetworkerTest::SetUp();
        ASSERT_TRUE(m_host.Listen());
        ASSERT_TRUE(m_host.OpenUdp());
        Net().HostIP("127.0.0.1");
        Net().HostPort(m_host.ListenPort());
        // Port 0 lets the system choose, so that two networking ends on one machine do not
        // collide; tests read the real number after joining.
        Net().UDPPort(0);
    }
    void Accepted()
    {
        ASSERT_TRUE(m_host.AcceptOne());
        ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Net().HaveConnection(); }));
    }
    // The slot travels as the receiver of the join accept, while its payload carries the host's
    // UDP port. The list is emptied at the end, so a test counts only what comes after the join.
    void JoinAs(int slot)
    {
        Net().AttemptConnection();
        Accepted();
        NetworkMessage accept;
        network::PrepareJoinAccept(&accept, m_host.UdpPort());
        accept.To = slot;
        ASSERT_TRUE(m_host.SendMessage(accept));
        ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(21) == 1; }));
        m_net.clear();
    }
    nettest::ScriptedPeer m_host;
};

TEST_F(ClientRouting, BeforeTheConnectionOnlyTheJoinRequestWaits)
{
    // A host whose queue of waiting connections is full: the client's
    // connect stalls until the host takes the one in front of it.
    ASSERT_TRUE(m_host.Listen(0));
    // Listening again may give another port than the one the set-up passed on.
    Net().HostPort(m_host.ListenPort());
    nettest::ScriptedPeer inFront;
    ASSERT_TRUE(inFront.ConnectTcp(m_host.ListenPort()));

    NetworkMessage request, text;
    network::PrepareJoinRequest(&request, "me", 3, 4000);
    network::PrepareTextMessage(&text, "too early");
    Net().AttemptConnection();
    Net().SendMessage(request);
    Net().SendMessage(text);
    // Flushed while the connect is still pending: the join request has to stay queued and the text
    // has to be discarded.
    Net().FlushMessages();
    // Whether the connect really stalls depends on how the system treats a full queue; if it came
    // through at once, there is no waiting state to test.
    if (Net().HaveConnection())
        GTEST_SKIP() << "the connection came up before the first flush";
    ASSERT_TRUE(m_host.AcceptOne()); // the one in front
    // A connect turned away by a full queue goes on only when the system tries it again, which can
    // take a second or more; hence the long bounds.
    ASSERT_TRUE(m_host.AcceptOne(4000));
    ASSERT_TRUE(nettest::PumpUntil(
        Net(), [&] { return Net().HaveConnection(); }, 4000));
    Net().FlushMessages();
    std::vector<Frame> const frames = m_host.ReadFramesFor(200);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].type, 20);
    EXPECT_EQ(frames[0].to, 0);
}

TEST_F(ClientRouting, AJoinAcceptGivesTheSlotAndAimsTheDatagramsAtTheHost)
{
    JoinAs(3);
    EXPECT_EQ(Net().ID(), 3);
    NetworkMessage ready, input;
    network::PreparePlayerReady(&ready);
    Net().SendMessage(ready);
    network::PreparePlayerInput(&input, InputPackage(), 3);
    // Moves the input to UDP, so that the ready message tests the TCP link and the input the
    // datagram address learnt from the join accept.
    input.Reliable = false;
    Net().SendMessage(input);
    Net().FlushMessages();
    Frame frame;
    ASSERT_TRUE(m_host.ReadFrame(&frame));
    EXPECT_EQ(frame.type, 25);
    EXPECT_EQ(frame.from, 3);
    ASSERT_TRUE(m_host.ReadDatagram(&frame));
    EXPECT_EQ(frame.type, 35);
    EXPECT_EQ(frame.from, 3);
}

TEST_F(ClientRouting, AHostGivenByNameIsLookedUp)
{
    Net().HostIP("localhost");
    Net().AttemptConnection();
    Accepted();
}

TEST_F(ClientRouting, AJoinAcceptForASlotNoClientCanHaveIsDropped)
{
    Net().AttemptConnection();
    Accepted();
    // 0 is the host's own slot, and 8 and -1 lie outside the client slots. The ready message sent
    // behind them shows that all three have been read, and the id must still be 0.
    for (int slot : {0, 8, -1})
    {
        NetworkMessage accept;
        network::PrepareJoinAccept(&accept, m_host.UdpPort());
        accept.To = slot;
        ASSERT_TRUE(m_host.SendMessage(accept));
    }
    ASSERT_TRUE(m_host.SendFrame(25, 0, 0));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(25) == 1; }));
    EXPECT_EQ(Count(21), 0);
    EXPECT_EQ(Net().ID(), 0);
}

TEST_F(ClientRouting, AHostFrameOfImpossibleLengthClosesTheConnection)
{
    JoinAs(2);
    // No buffer is made for the length: a request for one fails at once.
    allocation_limit::AllocationLimit const limit(std::size_t{1} << 20);
    // Only a header goes out, announcing 0x7FFFFFFF bytes, about two gigabytes. The client has to
    // judge the length by itself, since no payload will ever follow.
    ASSERT_TRUE(m_host.SendRaw(nettest::HeaderBytes(24, 0, -2, 0x7FFFFFFF)));
    bool closed = false;
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return closed = m_host.SeesEof(5); }));
    EXPECT_FALSE(Net().HaveConnection());
    EXPECT_EQ(Count(24), 0);
}

TEST_F(ClientRouting, AClientWhoseLinkHasFailedKeepsABoundedQueue)
{
    JoinAs(2);
    m_host.CloseTcp();
    NetworkMessage input;
    network::PreparePlayerInput(&input, InputPackage(), 2);
    // The peak over all frames, because a queue that grew and was emptied again would look small
    // at the end.
    std::size_t most = 0;
    // Thirty thousand inputs, a hundred a frame.
    for (int frame = 0; frame < 300; ++frame)
    {
        for (int i = 0; i < 100; ++i)
            Net().SendMessage(input);
        Net().UpdateNetwork();
        most = std::max(most, Net().QueuedMessages());
    }
    EXPECT_LE(most, static_cast<std::size_t>(Networker::max_waiting_messages_per_peer));
}

TEST_F(ClientRouting, DatagramsAreTakenOnlyFromTheHostsPort)
{
    JoinAs(2);
    unsigned short const port = Net().UDPPort();
    nettest::ScriptedPeer stranger;
    // A well-formed quit, so only the port it comes from gives a reason to drop it.
    ASSERT_TRUE(stranger.SendDatagram(nettest::FrameBytes(27, 0, -1, {0, 0, 0, 2}), port));
    NetworkMessage input;
    network::PreparePlayerInput(&input, InputPackage(), 1);
    input.To = -1;
    ASSERT_TRUE(m_host.SendDatagram(nettest::FrameOf(input), port));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(35) == 1; }));
    // The two datagrams come from different sockets, so the host's arriving first is possible; the
    // extra pumping gives the stranger's time to be read.
    nettest::PumpFor(Net(), 30);
    EXPECT_EQ(Count(27), 0);
}

// Whoever knows the host's address and UDP port (every player of the match
// does) can send datagrams that seem to come from the host. The host sends
// only its station updates and everyone's input that way; whatever else
// arrives by UDP is dropped, and the same messages over the host's TCP
// link are taken.
TEST_F(ClientRouting, OverUdpTheHostIsHeardOnlyForStationUpdatesAndInput)
{
    JoinAs(2);
    unsigned short const port = Net().UDPPort();
    struct Forged
    {
        char const* name;
        NetworkMessage msg;
    };
    // Quit and countdown get their receiver from the prepare. Deny, option and join accept keep
    // the caller's, so it is set by hand; otherwise they could be dropped for a wrong address and
    // not for coming by UDP.
    std::vector<Forged> forged(6);
    forged[0].name = "the host's quit";
    network::PreparePlayerQuit(&forged[0].msg, 0);
    forged[1].name = "a quit naming this client";
    network::PreparePlayerQuit(&forged[1].msg, 2);
    forged[2].name = "a join deny";
    network::PrepareJoinDeny(&forged[2].msg, 1);
    forged[2].msg.To = 2;
    forged[3].name = "the countdown";
    network::PrepareStartCountdown(&forged[3].msg);
    forged[4].name = "an option";
    network::PrepareOptionUpdate(&forged[4].msg, 30);
    forged[4].msg.To = 2;
    forged[5].name = "a join accept for another slot";
    network::PrepareJoinAccept(&forged[5].msg, m_host.UdpPort());
    // Had this one been taken, the client would have moved to slot 5; the id checked below must
    // stay 2.
    forged[5].msg.To = 5;
    for (Forged const& f : forged)
    {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(m_host.SendDatagram(nettest::FrameOf(f.msg), port));
    }
    NetworkMessage stations, input;
    std::vector<int> one{1};
    network::PrepareStationPeriodicUpdate(&stations, one, one, one);
    network::PreparePlayerInput(&input, InputPackage(), 1);
    input.To = -1;
    input.Reliable = false;
    ASSERT_TRUE(m_host.SendDatagram(nettest::FrameOf(stations), port));
    ASSERT_TRUE(m_host.SendDatagram(nettest::FrameOf(input), port));
    // Datagrams from one socket over loopback arrive in order: once the
    // last two are in, the forged ones have been read.
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return Count(33) == 1 && Count(35) == 1; }));
    nettest::PumpFor(Net(), 30);
    for (Forged const& f : forged)
        EXPECT_EQ(Count(f.msg.Type), 0) << f.name << " was taken by UDP";
    EXPECT_EQ(m_net.size(), 2u);
    EXPECT_EQ(Net().ID(), 2);
    EXPECT_TRUE(Net().HaveConnection());

    // Over TCP the host is heard for the lobby's messages (a second join
    // accept left aside: it would move this client to another slot).
    m_net.clear();
    // Leaves out the last entry, the join accept.
    std::size_t const lobbyMessages = forged.size() - 1;
    for (std::size_t i = 0; i < lobbyMessages; ++i)
        ASSERT_TRUE(m_host.SendMessage(forged[i].msg)) << forged[i].name;
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return m_net.size() >= lobbyMessages; }));
    // At least one and not exactly one, because two of the entries are quits and share type 27.
    for (std::size_t i = 0; i < lobbyMessages; ++i)
        EXPECT_GE(Count(forged[i].msg.Type), 1) << forged[i].name << " was not taken by TCP";
}

} // namespace

namespace
{

// The host closes the link, having said before it what it says when it
// removes the client, leaves its lobby or ends its match, or nothing; the
// game hears of the host's going once, and the closed link adds a quit of
// the host only where the host had not said it already.
TEST_F(ClientRouting, AHostThatHasGoneIsToldOnceAsTheHostsQuit)
{
    struct Case
    {
        char const* name;
        int slot; // named by the host's quit before it closes; -1 none
        int to;
        // A quit sent to -1 is not repeated when the link closes. One sent to -2 is followed by
        // the link's own, which makes two, and a silent host gives just the link's own.
        int quits;
    } const cases[] = {
        {"silent", -1, -1, 1},
        {"removed", 2, -1, 1},
        {"left its lobby", 0, -1, 1},
        {"ended its match", 0, -2, 2},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The base class is named on purpose: each row gets a new networker while m_host goes on
        // listening at the same port. The address and ports from this fixture's own set-up are
        // therefore given again below.
        NetworkerTest::TearDown();
        NetworkerTest::SetUp();
        m_net.clear();
        Net().HostIP("127.0.0.1");
        Net().HostPort(m_host.ListenPort());
        Net().UDPPort(0);
        JoinAs(2);
        if (c.slot >= 0)
        {
            NetworkMessage quit;
            network::PreparePlayerQuit(&quit, c.slot);
            quit.To = c.to;
            ASSERT_TRUE(m_host.SendMessage(quit));
        }
        m_host.CloseTcp();
        ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return !Net().HaveConnection(); }));
        // A second quit could still follow the loss of the connection, and must be seen if it
        // does.
        nettest::PumpFor(Net(), 30);
        EXPECT_EQ(Count(27, 0), c.quits);
        EXPECT_EQ(Count(27), c.quits);
        int slot = -1;
        ASSERT_TRUE(network::UnpackPlayerQuit(m_net.back(), &slot));
        // For the silent host the quit was made by the closed link and names slot 0, the host.
        EXPECT_EQ(slot, c.slot < 0 ? 0 : c.slot);
        // In the last row the host's quit went to -2, so -1 here shows that the later entry is the
        // link's own.
        EXPECT_EQ(m_net.back().To, -1);
    }
}

} // namespace

namespace
{

// The longest line a player can type: every receiver takes it whole.
std::string LongestChatLine()
{
    // The alphabet repeats along the line, so a lost or shifted piece changes the text and not
    // only its length.
    std::string line;
    for (std::size_t i = 0; i < LocalPlayer::MaxChatText; ++i)
        line += static_cast<char>('a' + i % 26);
    return line;
}

TEST_F(Routing, TheLongestChatLineReachesTheHostsGameAndEveryClientWhole)
{
    GameMessage chat;
    chat.CreateChatText(2, LongestChatLine());
    NetworkMessage msg;
    network::PrepareGameMessage(&msg, chat);
    ASSERT_TRUE(Peer(2).SendMessage(msg));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return !m_game.empty(); }));
    ASSERT_EQ(m_game.size(), 1u);
    EXPECT_EQ(m_game.front().GetChatText(), LongestChatLine());
    auto const received = Received();
    for (int slot = 1; slot <= 3; ++slot)
    {
        auto const& frames = received[static_cast<std::size_t>(slot - 1)];
        ASSERT_EQ(frames.size(), 1u) << "slot " << slot;
        // Byte for byte what slot 2 sent, and slot 2 gets it back as well.
        EXPECT_EQ(frames[0].payload, nettest::BytesOf(msg.mData)) << "slot " << slot;
    }
}

TEST_F(ClientRouting, TheLongestChatLineFromTheHostReachesTheGameWhole)
{
    JoinAs(2);
    GameMessage chat;
    chat.CreateChatText(3, LongestChatLine());
    NetworkMessage msg;
    network::PrepareGameMessage(&msg, chat);
    // Shaped like a line from client 3 that the host passes on to this client: the sender stays 3
    // and the receiver is slot 2.
    msg.From = 3;
    msg.To = 2;
    ASSERT_TRUE(m_host.SendMessage(msg));
    ASSERT_TRUE(nettest::PumpUntil(Net(), [&] { return !m_game.empty(); }));
    ASSERT_EQ(m_game.size(), 1u);
    EXPECT_EQ(m_game.front().mPlayer, 3);
    EXPECT_EQ(m_game.front().GetChatText(), LongestChatLine());
}

} // namespace
