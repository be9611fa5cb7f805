/*
 * Tries netstream and its netbuf on real loopback sockets: opening, addressing, datagram limits
 * and boundaries, TCP delivery, put-back, closing and failed links. Written bytes wait in the
 * buffer until a flush or a close sends them. Socket operations answer with a buffer pointer on
 * success and null on failure. Loopback delivery takes a moment, so tests wait through
 * WaitForBytes before they read.
 */
#include "network/NetStream.h"

#include "support/ScriptedPeer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
using nettest::ScriptedPeer;
using network::stream::netbuf;
using network::stream::netstream;

// Streams are opened on port 0, which lets the system pick a free one; this reads back the number
// it chose, or 0 when there is no socket to ask.
unsigned short PortOf(netstream& s)
{
    unsigned short port = 0;
    s.get_name(nullptr, &port);
    return port;
}

// What the stream offers once it offers `n` bytes (or the wait's bound
// has passed).
std::streamsize WaitForBytes(netstream& s, std::streamsize n)
{
    // Starts at what in_avail gives when nothing has come. After a timeout the last value is
    // returned, so a failing test prints how much did arrive.
    std::streamsize avail = -1;
    wait_until::Holds([&] { return (avail = s.rdbuf()->in_avail()) >= n; });
    return avail;
}

// A connected pair over loopback: `client` connected to `accepted`.
struct TcpPair
{
    netstream listening;
    netstream client;
    netstream accepted;
    // Listening comes before connecting, or the connect would be refused. The system completes the
    // connect from the listen queue, so one thread can connect first and accept afterwards.
    bool Make()
    {
        if (!listening.open(0, SOCK_STREAM) || !listening.rdbuf()->listen())
            return false;
        return client.open(0, SOCK_STREAM) && client.set_peer("127.0.0.1", PortOf(listening)) &&
               client.connect() && listening.accept(&accepted) == accepted.rdbuf();
    }
};

TEST(NetStream, ASecondOpenGivesNullAndKeepsTheSocket)
{
    netstream s;
    ASSERT_TRUE(s.open(0, SOCK_DGRAM));
    unsigned short const port = PortOf(s);
    ASSERT_NE(port, 0);
    EXPECT_EQ(s.open(0, SOCK_DGRAM), nullptr);
    EXPECT_EQ(s.open(0, SOCK_STREAM), nullptr);
    // An unchanged port shows that the first socket is still the one in use.
    EXPECT_EQ(PortOf(s), port);
}

TEST(NetStream, AUdpStreamTakes16384BytesAndRefusesTheNext)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.OpenUdp());
    std::vector<char> const bytes(16385, 'x');
    struct Case
    {
        std::streamsize size;
        bool good;
    } const cases[] = {{16384, true}, {16385, false}};
    for (Case const& c : cases)
    {
        netstream s;
        ASSERT_TRUE(s.open(0, SOCK_DGRAM));
        ASSERT_TRUE(s.set_peer("127.0.0.1", peer.UdpPort()));
        s.write(bytes.data(), c.size);
        // Looked at before any flush, so the refusal comes from the write itself.
        EXPECT_EQ(s.good(), c.good) << c.size;
        EXPECT_EQ(s.bad(), !c.good) << c.size;
    }
}

TEST(NetStream, AFlushLeavesAsOneDatagramAndAnEmptyFlushSendsNothing)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.OpenUdp());
    netstream s;
    ASSERT_TRUE(s.open(0, SOCK_DGRAM));
    ASSERT_TRUE(s.set_peer("127.0.0.1", peer.UdpPort()));

    s.flush();
    EXPECT_TRUE(s.bad()); // nothing to send counts as a failed send
    nettest::Frame frame;
    EXPECT_FALSE(peer.ReadDatagram(&frame, 100));

    // The failed flush left badbit set, and a stream in that state ignores further writes.
    s.clear();
    nettest::Bytes const datagram = nettest::FrameBytes(25, 3, 0);
    s.write(reinterpret_cast<char const*>(datagram.data()), 16);
    s.flush();
    EXPECT_TRUE(s.good());
    ASSERT_TRUE(peer.ReadDatagram(&frame));
    EXPECT_EQ(frame.type, 25);
    EXPECT_EQ(frame.from, 3);
}

TEST(NetStream, ReadingANewUdpStreamReturnsAtOnceWithNothing)
{
    netstream s;
    ASSERT_TRUE(s.open(0, SOCK_DGRAM));
    auto const start = std::chrono::steady_clock::now();
    // The -1 means nothing to read, on which readsome extracts nothing. The time bound shows that
    // neither call waits for a datagram.
    EXPECT_EQ(s.rdbuf()->in_avail(), -1);
    char buffer[8];
    EXPECT_EQ(s.readsome(buffer, sizeof buffer), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

// Names are not looked up here, not even localhost; a networker given a host name resolves it
// itself, as a ClientRouting test checks.
TEST(NetStream, SetPeerTakesOnlyDottedAddresses)
{
    netstream s;
    ASSERT_TRUE(s.open(0, SOCK_DGRAM));
    EXPECT_EQ(s.set_peer("localhost", 4000), nullptr);
    EXPECT_EQ(s.set_peer("not an address", 4000), nullptr);
    EXPECT_EQ(s.set_peer(nullptr, 4000), nullptr);
    EXPECT_EQ(s.set_peer("127.0.0.1", 4000), s.rdbuf());
}

TEST(NetStream, HelloOverLoopbackTcpArrivesWhole)
{
    TcpPair pair;
    ASSERT_TRUE(pair.Make());
    pair.client.write("hello", 5);
    pair.client.flush();
    ASSERT_TRUE(pair.client.good());
    EXPECT_EQ(WaitForBytes(pair.accepted, 5), 5);
    // Zero-filled, so the five letters end as a string.
    char text[8] = {0};
    EXPECT_EQ(pair.accepted.readsome(text, 8), 5);
    EXPECT_EQ(std::string(text), "hello");

    char ip[16];
    unsigned short port = 0;
    ASSERT_TRUE(pair.accepted.get_peer(ip, &port));
    EXPECT_EQ(std::string(ip), "127.0.0.1");
    EXPECT_EQ(port, PortOf(pair.client));
}

// Without this, Nagle's algorithm could hold a small frame until the one before it is
// acknowledged.
TEST(NetStream, BothEndsOfATcpLinkSendSmallWritesAtOnce)
{
    TcpPair pair;
    ASSERT_TRUE(pair.Make());
    EXPECT_TRUE(pair.client.rdbuf()->no_delay());
    EXPECT_TRUE(pair.accepted.rdbuf()->no_delay());
}

TEST(NetStream, PutBackRestoresOrReplacesTheByteBefore)
{
    TcpPair pair;
    ASSERT_TRUE(pair.Make());
    pair.client.write("hello", 5);
    pair.client.flush();
    ASSERT_EQ(WaitForBytes(pair.accepted, 5), 5);
    netbuf* const in = pair.accepted.rdbuf();

    // At the start of the get area there is nothing to put back.
    EXPECT_EQ(in->sungetc(), EOF);
    EXPECT_EQ(in->sputbackc('z'), EOF);

    EXPECT_EQ(in->sbumpc(), 'h');
    EXPECT_EQ(in->sbumpc(), 'e');
    EXPECT_EQ(in->sputbackc('e'), 'e'); // the same byte: a step back
    EXPECT_EQ(in->sbumpc(), 'e');
    EXPECT_EQ(in->sputbackc('x'), 'x'); // a different byte is stored
    EXPECT_EQ(in->sbumpc(), 'x');
    // The replacement stays in the buffer: 'x' now stands where 'e' was, so it can be stepped back
    // over and read again before 'l'.
    EXPECT_EQ(in->sungetc(), 'x');
    EXPECT_EQ(in->sbumpc(), 'x');
    EXPECT_EQ(in->sbumpc(), 'l');
}

TEST(NetStream, SocketOperationsOnMissingOrClosedBuffersGiveNull)
{
    netstream s;
    EXPECT_EQ(s.get_name(nullptr, nullptr), s.rdbuf()); // no system call at all
    unsigned short port = 0;
    EXPECT_EQ(s.get_name(nullptr, &port), nullptr);
    EXPECT_EQ(s.close(), nullptr);
    EXPECT_EQ(s.connect(), nullptr);
    ASSERT_TRUE(s.open(0, SOCK_STREAM));
    EXPECT_EQ(s.rdbuf()->accept(nullptr), nullptr);
    EXPECT_EQ(s.close(), s.rdbuf());
    EXPECT_EQ(s.close(), nullptr);
}

TEST(NetStream, CloseSendsPendingOutputFirst)
{
    TcpPair pair;
    ASSERT_TRUE(pair.Make());
    // No flush follows, so only the close can send these three bytes.
    pair.client.write("bye", 3);
    ASSERT_TRUE(pair.client.close());
    EXPECT_EQ(WaitForBytes(pair.accepted, 3), 3);
}

TEST(NetStream, ASecondDatagramIsReceivedOnlyOnceTheFirstIsUsedUp)
{
    netstream s;
    ASSERT_TRUE(s.open(0, SOCK_DGRAM));
    ScriptedPeer peer;
    ASSERT_TRUE(peer.SendDatagram({'a', 'b', 'c'}, PortOf(s)));
    ASSERT_TRUE(peer.SendDatagram({'d', 'e'}, PortOf(s)));
    // Both datagrams were sent, yet 3 bytes are offered and not 5: one datagram fills the buffer
    // at a time, and the next is fetched once in_avail finds it empty.
    ASSERT_EQ(WaitForBytes(s, 1), 3);
    char bytes[8];
    EXPECT_EQ(s.readsome(bytes, 2), 2);
    EXPECT_EQ(s.rdbuf()->in_avail(), 1); // still the first datagram
    EXPECT_EQ(s.readsome(bytes, 8), 1);
    EXPECT_EQ(WaitForBytes(s, 1), 2);
    unsigned short from = 0;
    // For a UDP stream the peer is whoever sent the datagram last received.
    s.get_peer(nullptr, &from);
    EXPECT_EQ(from, peer.UdpPort());
}

TEST(NetStream, AConnectToAPortWhereNothingListensFails)
{
    netstream s;
    ASSERT_TRUE(s.open(0, SOCK_STREAM));
    ASSERT_TRUE(s.set_peer("127.0.0.1", nettest::FreeTcpPort()));
    EXPECT_EQ(s.connect(), nullptr);
    EXPECT_FALSE(s.is_connected());
}

} // namespace

namespace
{
// Without MSG_NOSIGNAL the first send after the peer's reset would end
// the whole test program with SIGPIPE.
TEST(NetStream, WritingToAPeerThatHasGoneFailsWithoutASignal)
{
    TcpPair pair;
    ASSERT_TRUE(pair.Make());
    pair.accepted.close();
    // Sent until the peer's reset has come back and a send fails.
    EXPECT_TRUE(wait_until::Holds(
        [&]
        {
            // The first sends may succeed, because the system takes the bytes before the reset is
            // back; hence the repeated tries.
            pair.client.write("are you there", 13);
            pair.client.flush();
            return pair.client.bad();
        },
        std::chrono::seconds(20), std::chrono::milliseconds(5)));
}
} // namespace
