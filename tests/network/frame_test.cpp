/*
 * Checks how a message becomes bytes and comes back: a 16-byte header of four big-endian ints
 * (type, sender, receiver, payload length), then the payload. The first tests go through string
 * streams, with no socket involved. The TCP tests then feed a real connection record in pieces,
 * since a stream may split or join frames anywhere and the record's m_Part has to keep what
 * arrived between calls. The UDP tests expect one whole frame per datagram instead, and the last
 * kind of test covers address text. Socket reads return at once, so the tests poll them with a
 * bounded wait.
 */
#include "network/NetworkBase.h"

#include "support/ScriptedPeer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

namespace
{
using nettest::Bytes;
using network::Networker;
using network::NetworkMessage;
using network::stream::netstream;

// Copies by iterator because a frame is full of zero bytes, which would end a C string early.
Bytes Written(NetworkMessage const& msg)
{
    std::ostringstream out;
    EXPECT_TRUE(network::WriteMessage(msg, &out));
    std::string const s = out.str();
    return Bytes(s.begin(), s.end());
}

// The fixtures open their sockets on port 0, so the system picks a free port and the number is
// known only by asking the socket afterwards.
unsigned short PortOf(netstream& s)
{
    unsigned short port = 0;
    s.get_name(nullptr, &port);
    return port;
}

TEST(MessageFrame, AFreshMessageHasTheDefaultHeaderFields)
{
    NetworkMessage const msg;
    EXPECT_EQ(msg.Type, 16);
    EXPECT_EQ(msg.From, 0);
    EXPECT_EQ(msg.To, -1);
    EXPECT_FALSE(msg.Reliable);
    EXPECT_TRUE(msg.mData.empty());
    EXPECT_EQ(msg.mType, NoGameMessage);
    EXPECT_EQ(msg.mPlayer, -1);
    EXPECT_EQ(msg.mValue, -1);
}

TEST(MessageFrame, HeadersAreBigEndianWithTheReceiverAsTwosComplement)
{
    struct Case
    {
        int type, from, to;
        // The last four bytes are the payload length, zero here because mData stays empty. A
        // receiver of -2 is written as 0xFFFFFFFE.
        Bytes bytes;
    } const cases[] = {
        {25, 3, 0, {0, 0, 0, 0x19, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {24, 1, -1, {0, 0, 0, 0x18, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {24, 1, -2, {0, 0, 0, 0x18, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0}},
    };
    for (Case const& c : cases)
    {
        NetworkMessage msg;
        msg.Type = c.type;
        msg.From = c.from;
        msg.To = c.to;
        msg.Reliable = true;
        Bytes const bytes = Written(msg);
        EXPECT_EQ(bytes, c.bytes);

        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        Networker::connection::NMpart part;
        NetworkMessage back;
        // Starts out true so that the false expected below must come from the read and not from
        // the default.
        back.Reliable = true;
        ASSERT_TRUE(part.read(&in, &back));
        EXPECT_EQ(back.Type, c.type);
        EXPECT_EQ(back.From, c.from);
        EXPECT_EQ(back.To, c.to);
        EXPECT_FALSE(back.Reliable); // the channel does not travel
        EXPECT_TRUE(back.mData.empty());
    }
}

TEST(MessageFrame, WriteMessageRefusesANullOrFailedStream)
{
    NetworkMessage msg;
    EXPECT_FALSE(network::WriteMessage(msg, nullptr));
    std::ostringstream out;
    out.setstate(std::ios::failbit);
    EXPECT_FALSE(network::WriteMessage(msg, &out));
    EXPECT_TRUE(out.str().empty());
}

// A header's announced payload length decides whether the frame is read or
// the connection is given up; every byte of a frame read in pieces is kept.
TEST(MessageFrame, TcpPayloadLengthsOutsideTheCapBreakTheReader)
{
    struct Case
    {
        // Big-endian, as they stand in header bytes 12 to 15. {0, 1, 0, 1} is 65537, one past the
        // largest accepted length; the last two rows are negative when taken as a signed int.
        Bytes lengthBytes;
        bool readable;
    } const cases[] = {
        {{0, 0, 0, 0}, true},
        {{0, 1, 0, 0}, true}, // 65536
        {{0, 1, 0, 1}, false},
        {{0x7F, 0xFF, 0xFF, 0xFF}, false},
        {{0xFF, 0xFF, 0xFF, 0xFF}, false},
        {{0x80, 0, 0, 0}, false},
    };
    for (Case const& c : cases)
    {
        Bytes frame = nettest::HeaderBytes(24, 1, -2, 0);
        std::copy(c.lengthBytes.begin(), c.lengthBytes.end(), frame.begin() + 12);
        // Only the second length byte is set in the readable rows, so it alone gives the size: 1
        // << 16 is 65536 payload bytes, a frame of 65552. The refused rows stay a bare header.
        if (c.readable)
            frame.resize(16 + (std::size_t{c.lengthBytes[1]} << 16), 'p');
        std::istringstream in(std::string(frame.begin(), frame.end()));
        Networker::connection::NMpart part;
        NetworkMessage msg;
        EXPECT_EQ(part.read(&in, &msg), c.readable);
        // No payload follows a refused header, so a false from read could also mean that bytes are
        // still missing; broken() tells the two apart.
        EXPECT_EQ(part.broken(), !c.readable);
        if (c.readable)
            EXPECT_EQ(msg.mData.size(), frame.size() - 16);
        else
            EXPECT_FALSE(part.read(&in, &msg)); // nothing more is read
    }
}

// A connected TCP record on the host side and the scripted client feeding it.
class TcpRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_listening.open(0, SOCK_STREAM));
        ASSERT_TRUE(m_listening.rdbuf()->listen());
        // The system completes the connection against the listening socket's queue, so one thread
        // can connect first and accept afterwards. Listening has to come before this.
        ASSERT_TRUE(m_peer.ConnectTcp(PortOf(m_listening)));
        m_record.m_Stream.reset(new netstream);
        ASSERT_TRUE(m_listening.accept(m_record.m_Stream.get()));
    }
    // readTCP until it gives a message (or the wait's bound has passed).
    bool ReadWithin(NetworkMessage* msg)
    {
        // A false here loses nothing: the part of a frame read so far stays in the record, and the
        // next call goes on from it.
        return wait_until::Holds([&] { return m_record.readTCP(msg); });
    }

    netstream m_listening;
    nettest::ScriptedPeer m_peer;
    Networker::connection m_record{1};
};

TEST_F(TcpRecord, AHeaderSplitFivePlusElevenAssemblesOnTheSecondRead)
{
    Bytes const frame = nettest::FrameBytes(25, 3, 0);
    // Five bytes are the whole type field and the first byte of the sender, so the cut falls
    // inside a field.
    ASSERT_TRUE(m_peer.SendRaw(Bytes(frame.begin(), frame.begin() + 5)));
    NetworkMessage msg;
    // Read until the five bytes are in: no message yet.
    EXPECT_TRUE(wait_until::Holds(
        [&] { return m_record.readTCP(&msg) || m_record.m_Part.headerLength() == 5; }));
    // The wait also ends if a message came out too early, so the count is checked again by itself.
    EXPECT_EQ(m_record.m_Part.headerLength(), 5);
    ASSERT_TRUE(m_peer.SendRaw(Bytes(frame.begin() + 5, frame.end())));
    ASSERT_TRUE(ReadWithin(&msg));
    EXPECT_EQ(msg.Type, 25);
    EXPECT_EQ(msg.From, 3);
    // Back to zero once the message is handed out, ready for the next frame's header.
    EXPECT_EQ(m_record.m_Part.headerLength(), 0);
}

TEST_F(TcpRecord, TwoFramesInOneSendGiveTwoMessagesInOrder)
{
    Bytes both = nettest::FrameBytes(24, 1, -2, {0, 0, 0, 2, 'h', 'i'});
    Bytes const second = nettest::FrameBytes(31, 0, 2, {0, 0, 0, 20});
    both.insert(both.end(), second.begin(), second.end());
    ASSERT_TRUE(m_peer.SendRaw(both));
    NetworkMessage msg;
    ASSERT_TRUE(ReadWithin(&msg));
    EXPECT_EQ(msg.Type, 24);
    EXPECT_EQ(nettest::BytesOf(msg.mData), (Bytes{0, 0, 0, 2, 'h', 'i'}));
    ASSERT_TRUE(m_record.readTCP(&msg)); // from the same receive
    EXPECT_EQ(msg.Type, 31);
    EXPECT_EQ(msg.To, 2);
    EXPECT_FALSE(m_record.readTCP(&msg));
}

TEST_F(TcpRecord, APayloadArrivingByteByByteIsAssembledWhole)
{
    Bytes payload(300);
    // The values wrap after 255, so a lost, repeated or swapped piece would show in the
    // comparison.
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i);
    Bytes const frame = nettest::FrameBytes(34, 2, 0, payload);
    NetworkMessage msg;
    int messages = 0;
    // The frame is 316 bytes, so it goes out as eight pieces of 37 and one of 20. The first piece
    // holds the header and 21 payload bytes.
    for (std::size_t at = 0; at < frame.size(); at += 37)
    {
        std::size_t const end = std::min(frame.size(), at + 37);
        ASSERT_TRUE(m_peer.SendRaw(Bytes(frame.begin() + at, frame.begin() + end)));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        // Adds one for each message given, so a frame handed out early or twice would spoil the
        // count of one.
        messages += m_record.readTCP(&msg);
    }
    // The last piece may arrive after the loop's final read; wait only if no message has come yet.
    if (!messages)
        messages += ReadWithin(&msg);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(nettest::BytesOf(msg.mData), payload);
}

TEST_F(TcpRecord, APeerThatVanishesMidFrameLeavesNothingToRead)
{
    Bytes const frame = nettest::FrameBytes(24, 1, -2, {0, 0, 0, 2, 'h', 'i'});
    // 19 bytes are the full header and three of the six payload bytes.
    ASSERT_TRUE(m_peer.SendRaw(Bytes(frame.begin(), frame.begin() + 19)));
    m_peer.CloseTcp();
    NetworkMessage msg;
    // Read until the stream has found the peer's end: no message came.
    bool read = false;
    // A false from readTCP looks the same for a slow peer and a closed one, so the wait ends on
    // peer_gone(). The flag remembers a message from any earlier round.
    EXPECT_TRUE(wait_until::Holds(
        [&]
        {
            read = read || m_record.readTCP(&msg);
            return m_record.m_Stream->peer_gone();
        }));
    EXPECT_FALSE(read);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(m_record.readTCP(&msg));
}

class Datagrams : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_udp.open(0, SOCK_DGRAM)); }
    bool ReadWithin(NetworkMessage* msg)
    {
        return wait_until::Holds([&] { return network::ReadMessage(&m_udp, msg); });
    }
    netstream m_udp;
    nettest::ScriptedPeer m_peer;
};

TEST_F(Datagrams, NothingReceivedLeavesTheMessageAsItWas)
{
    NetworkMessage msg;
    // Values unlike the defaults, so a read that reset the message without receiving anything
    // would be noticed.
    msg.Type = 31;
    msg.mData = {1, 2};
    EXPECT_FALSE(network::ReadMessage(&m_udp, &msg));
    EXPECT_FALSE(network::ReadMessage(nullptr, &msg));
    EXPECT_FALSE(network::ReadMessage(&m_udp, nullptr));
    EXPECT_EQ(msg.Type, 31);
    EXPECT_EQ(msg.mData.size(), 2u);
}

TEST_F(Datagrams, OnlyADatagramOfExactlyOneFrameIsRead)
{
    // Seven payload bytes make a frame of 23; the variants below are 22 and 24 bytes long but
    // still announce seven.
    Bytes const good = nettest::FrameBytes(35, 0, -1, {0, 0, 0, 2, 0x3D, 0x5C, 0x11});
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter = good;
    shorter.pop_back();
    Bytes negative = nettest::HeaderBytes(35, 0, -1, -1);
    // 15 bytes fall one short of a header, and the negative one is a complete header announcing
    // -1.
    Bytes const bad[] = {shorter, longer, negative, Bytes(good.begin(), good.begin() + 15),
                         Bytes{1}};
    for (Bytes const& b : bad)
        ASSERT_TRUE(m_peer.SendDatagram(b, PortOf(m_udp)));
    // Sent last, so the reader has to get past all five bad datagrams to reach it.
    ASSERT_TRUE(m_peer.SendDatagram(good, PortOf(m_udp)));

    NetworkMessage msg;
    msg.Reliable = true;
    ASSERT_TRUE(ReadWithin(&msg));
    EXPECT_EQ(msg.Type, 35);
    EXPECT_EQ(msg.To, -1);
    EXPECT_FALSE(msg.Reliable);
    EXPECT_EQ(nettest::BytesOf(msg.mData), Bytes(good.begin() + 16, good.end()));
    // Had a bad datagram been taken for a frame above, the good one would still be waiting and
    // this read would succeed.
    EXPECT_FALSE(network::ReadMessage(&m_udp, &msg));
}

TEST(AddressText, DottedAddressesPassAndNamesAreLookedUp)
{
    char const* const dotted = "127.0.0.1";
    // Compares pointers, not text: a dotted address comes back as the very pointer passed in, and
    // so does a name that cannot be resolved. The localhost check compares text, since its result
    // is a different string.
    EXPECT_EQ(network::convert_url_to_ip(dotted), dotted);
    EXPECT_STREQ(network::convert_url_to_ip("localhost"), "127.0.0.1");
    // The .invalid ending is reserved for names that do not resolve.
    char const* const unknown = "no-such-host.invalid";
    EXPECT_EQ(network::convert_url_to_ip(unknown), unknown);
    EXPECT_EQ(network::convert_url_to_ip(nullptr), nullptr);
}

// The rest of a split header arrives with the payload and the next frame
// behind it: the header takes only the bytes it lacks, and the payload and
// the second frame are read whole and in order.
TEST_F(TcpRecord, TheRestOfASplitHeaderTakesOnlyItsOwnBytesFromWhatFollows)
{
    Bytes const payload{0, 0, 0, 2, 'h', 'i', '!', '?'};
    Bytes const first = nettest::FrameBytes(24, 1, -2, payload);
    Bytes const second = nettest::FrameBytes(31, 0, 2, {0, 0, 0, 20});
    // The same record serves all three cuts, so each round also relies on the one before leaving
    // no bytes behind. With a cut of 15, the rest is 1 header byte, 8 payload bytes and the
    // 20-byte second frame, 29 in all.
    for (int cut : {1, 5, 15})
    {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(m_peer.SendRaw(Bytes(first.begin(), first.begin() + cut)));
        NetworkMessage msg;
        EXPECT_TRUE(wait_until::Holds(
            [&] { return m_record.readTCP(&msg) || m_record.m_Part.headerLength() == cut; }));
        // Stops the round unless exactly the cut part is held; otherwise the rest would not be
        // completing a split header.
        ASSERT_EQ(m_record.m_Part.headerLength(), cut);
        Bytes rest(first.begin() + cut, first.end());
        rest.insert(rest.end(), second.begin(), second.end());
        ASSERT_TRUE(m_peer.SendRaw(rest));
        ASSERT_TRUE(ReadWithin(&msg));
        EXPECT_EQ(msg.Type, 24);
        EXPECT_EQ(msg.From, 1);
        EXPECT_EQ(msg.To, -2);
        EXPECT_EQ(nettest::BytesOf(msg.mData), payload);
        ASSERT_TRUE(ReadWithin(&msg));
        EXPECT_EQ(msg.Type, 31);
        EXPECT_EQ(msg.To, 2);
        EXPECT_EQ(nettest::BytesOf(msg.mData), (Bytes{0, 0, 0, 20}));
        EXPECT_FALSE(m_record.readTCP(&msg));
    }
}

} // namespace
