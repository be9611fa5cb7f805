/*
 * Builds and parses frames of four big-endian ints (type, from, to, payload length) followed by
 * the payload, and moves them over loopback sockets. TCP reads go through ReadTcp, which keeps
 * surplus bytes in m_pending for the next read; that buffer belongs to the current connection and
 * is emptied when it is replaced or closed. ConnectTcp or AcceptOne has to succeed before TCP
 * traffic can flow. SendDatagram opens the UDP socket itself if needed, while ReadDatagram needs
 * it open already.
 */
#include "support/ScriptedPeer.h"

#include "network/NetworkMessage.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace nettest
{

namespace
{
// Shifts an unsigned copy, so negative values keep their two's complement bytes: 1234 goes out as
// 00 00 04 D2, and -1 as four FF bytes.
void PutInt(Bytes& out, int value)
{
    unsigned int const bits = static_cast<unsigned int>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
}

// Inverse of PutInt. Four FF bytes come back as -1, which is why lengths read from the wire are
// tested for being negative.
int GetInt(unsigned char const* p)
{
    return static_cast<int>((static_cast<unsigned int>(p[0]) << 24) |
                            (static_cast<unsigned int>(p[1]) << 16) |
                            (static_cast<unsigned int>(p[2]) << 8) | p[3]);
}

sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding to port 0 lets the system choose, so the real port has to be asked for afterwards. 0
// means the query failed.
unsigned short BoundPort(int fd)
{
    sockaddr_in address;
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Never negative, because poll takes a negative time-out as waiting for ever.
int MsLeft(std::chrono::steady_clock::time_point end)
{
    auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          end - std::chrono::steady_clock::now())
                          .count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Also true when the other end has closed or the socket has an error, since poll reports those
// too; the recv that follows tells them apart from data.
bool WaitReadable(int fd, int ms)
{
    pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// Sends that cannot go on give up after two seconds instead of waiting for ever.
void BoundSends(int fd)
{
    timeval limit = {2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Takes the descriptor by reference and leaves -1, so a second call cannot close a number the
// system has since given to another socket.
void CloseFd(int& fd)
{
    if (fd != -1)
        ::close(fd);
    fd = -1;
}

// Accepts only bytes that are exactly one frame: 20 bytes must announce a length of 4, and 3 or 5
// is refused. On a wrong length, type, from and to have already been overwritten, so the frame
// counts only when this returns true.
bool SplitFrame(Bytes const& bytes, Frame* frame)
{
    if (bytes.size() < 16)
        return false;
    frame->type = GetInt(&bytes[0]);
    frame->from = GetInt(&bytes[4]);
    frame->to = GetInt(&bytes[8]);
    int const length = GetInt(&bytes[12]);
    if (length < 0 || static_cast<std::size_t>(length) != bytes.size() - 16)
        return false;
    frame->payload.assign(bytes.begin() + 16, bytes.end());
    return true;
}
} // namespace

// The length is written as given and not compared with any payload, which lets a test announce
// more or fewer bytes than it sends.
Bytes HeaderBytes(int type, int from, int to, int length)
{
    Bytes out;
    PutInt(out, type);
    PutInt(out, from);
    PutInt(out, to);
    PutInt(out, length);
    return out;
}

Bytes FrameBytes(int type, int from, int to, Bytes const& payload)
{
    Bytes out = HeaderBytes(type, from, to, static_cast<int>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes BytesOf(std::vector<char> const& data)
{
    return Bytes(data.begin(), data.end());
}

Bytes FrameOf(network::NetworkMessage const& msg)
{
    return FrameBytes(msg.Type, msg.From, msg.To, BytesOf(msg.mData));
}

std::vector<network::NetworkMessage> HostOnlyMessages()
{
    std::vector<network::NetworkMessage> messages(8);
    network::PrepareJoinAccept(&messages[0], 1234);
    network::PrepareJoinDeny(&messages[1], 1);
    network::PrepareNewPlayer(&messages[2], "Forged", 0, 0, 1, 5);
    network::PrepareStartCountdown(&messages[3]);
    network::PrepareStartGame(&messages[4]);
    network::PrepareOptionUpdate(&messages[5], 30);
    std::vector<int> one{1};
    network::PrepareStationPeriodicUpdate(&messages[6], one, one, one);
    network::PreparePlayerPorchlarkList(&messages[7], {0x11});
    return messages;
}

ScriptedPeer::ScriptedPeer() : m_tcp(-1), m_udp(-1), m_listen(-1), m_udpPort(0), m_listenPort(0) {}

ScriptedPeer::~ScriptedPeer()
{
    CloseFd(m_tcp);
    CloseFd(m_udp);
    CloseFd(m_listen);
}

bool ScriptedPeer::ConnectTcp(unsigned short port)
{
    CloseFd(m_tcp);
    // Leftovers of the previous connection would otherwise be read as the start of the new one's
    // first frame.
    m_pending.clear();
    m_tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_tcp == -1)
        return false;
    BoundSends(m_tcp);
    sockaddr_in const address = Loopback(port);
    return ::connect(m_tcp, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
}

bool ScriptedPeer::OpenUdp()
{
    CloseFd(m_udp);
    m_udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_udp == -1)
        return false;
    sockaddr_in const address = Loopback(0);
    if (::bind(m_udp, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0)
        return false;
    m_udpPort = BoundPort(m_udp);
    return m_udpPort != 0;
}

bool ScriptedPeer::Listen(int backlog)
{
    CloseFd(m_listen);
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen == -1)
        return false;
    sockaddr_in const address = Loopback(0);
    if (::bind(m_listen, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, backlog) != 0)
        return false;
    m_listenPort = BoundPort(m_listen);
    return m_listenPort != 0;
}

bool ScriptedPeer::AcceptOne(int timeoutMs)
{
    // A time-out returns before the current connection is touched; it is replaced only once
    // another one is waiting. The listening socket stays open for later calls.
    if (m_listen == -1 || !WaitReadable(m_listen, timeoutMs))
        return false;
    CloseFd(m_tcp);
    m_pending.clear();
    m_tcp = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_tcp != -1)
        BoundSends(m_tcp);
    return m_tcp != -1;
}

bool ScriptedPeer::SendRaw(Bytes const& bytes)
{
    std::size_t done = 0;
    for (int tries = 0; done < bytes.size() && tries < 100000; ++tries)
    {
        // send may take only part of the bytes, so done moves on and the rest is tried again.
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. On failure, part of the bytes may already have gone
        // out.
        ssize_t const sent = ::send(m_tcp, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent > 0)
            done += static_cast<std::size_t>(sent);
        else if (sent == -1 && errno == EINTR)
            continue;
        else
            return false;
    }
    return done == bytes.size();
}

bool ScriptedPeer::SendFrame(int type, int from, int to, Bytes const& payload)
{
    return SendRaw(FrameBytes(type, from, to, payload));
}

bool ScriptedPeer::SendMessage(network::NetworkMessage const& msg)
{
    return SendRaw(FrameOf(msg));
}

bool ScriptedPeer::SendDatagram(Bytes const& bytes, unsigned short port)
{
    if (m_udp == -1 && !OpenUdp())
        return false;
    sockaddr_in const address = Loopback(port);
    return ::sendto(m_udp, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                    reinterpret_cast<sockaddr const*>(&address),
                    sizeof address) == static_cast<ssize_t>(bytes.size());
}

// Serves from m_pending first and touches the socket only when that holds too little. If 16 bytes
// are asked for and 40 arrive, 24 stay for the next call.
Bytes ScriptedPeer::ReadTcp(std::size_t n, int timeoutMs)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int tries = 0; m_pending.size() < n && tries < 100000; ++tries)
    {
        if (m_tcp == -1 || !WaitReadable(m_tcp, MsLeft(end)))
            break;
        unsigned char chunk[4096];
        ssize_t const got = ::recv(m_tcp, chunk, sizeof chunk, 0);
        if (got <= 0)
            break;
        m_pending.insert(m_pending.end(), chunk, chunk + got);
    }
    std::size_t const take = m_pending.size() < n ? m_pending.size() : n;
    Bytes out(m_pending.begin(), m_pending.begin() + static_cast<long>(take));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(take));
    return out;
}

bool ScriptedPeer::ReadFrame(Frame* frame, int timeoutMs)
{
    // One deadline covers header and payload, so the payload gets only the time the header left
    // over.
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Bytes header = ReadTcp(16, timeoutMs);
    if (header.size() < 16)
    {
        // A partial header goes back to the front, so that a later call starts again at the
        // frame's first byte.
        m_pending.insert(m_pending.begin(), header.begin(), header.end());
        return false;
    }
    int const length = GetInt(&header[12]);
    // Lengths above 1048576 are refused before waiting for a payload that may never come.
    if (length < 0 || length > (1 << 20))
        return false;
    Bytes payload = ReadTcp(static_cast<std::size_t>(length), MsLeft(end));
    if (payload.size() < static_cast<std::size_t>(length))
    {
        // Header and partial payload go back as one piece, in wire order, for the next call to
        // read the frame afresh.
        header.insert(header.end(), payload.begin(), payload.end());
        m_pending.insert(m_pending.begin(), header.begin(), header.end());
        return false;
    }
    header.insert(header.end(), payload.begin(), payload.end());
    return SplitFrame(header, frame);
}

// Stops at the first read that fails, so a closed connection ends it before the time is up. The
// reads share one deadline.
std::vector<Frame> ScriptedPeer::ReadFramesFor(int ms)
{
    std::vector<Frame> frames;
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Frame frame;
    for (int i = 0; i < 100000 && ReadFrame(&frame, MsLeft(end)); ++i)
        frames.push_back(frame);
    return frames;
}

bool ScriptedPeer::ReadDatagram(Frame* frame, int timeoutMs)
{
    if (m_udp == -1 || !WaitReadable(m_udp, timeoutMs))
        return false;
    // Larger than any UDP payload over IPv4, so recv cannot cut a datagram short.
    Bytes datagram(65536);
    ssize_t const got = ::recv(m_udp, datagram.data(), datagram.size(), 0);
    if (got < 0)
        return false;
    datagram.resize(static_cast<std::size_t>(got));
    return SplitFrame(datagram, frame);
}

std::vector<Frame> ScriptedPeer::ReadDatagramsFor(int ms)
{
    std::vector<Frame> frames;
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Frame frame;
    for (int i = 0; i < 100000 && ReadDatagram(&frame, MsLeft(end)); ++i)
        frames.push_back(frame);
    return frames;
}

// Bytes still in m_pending mean data came before the close, hence false. recv gives 0 only for an
// orderly close; a reset gives -1 and so also false. A byte that does arrive is consumed.
bool ScriptedPeer::SeesEof(int timeoutMs)
{
    if (!m_pending.empty() || m_tcp == -1 || !WaitReadable(m_tcp, timeoutMs))
        return false;
    unsigned char byte;
    return ::recv(m_tcp, &byte, 1, 0) == 0;
}

void ScriptedPeer::CloseTcp()
{
    CloseFd(m_tcp);
    m_pending.clear();
}

void ScriptedPeer::ResetTcp()
{
    if (m_tcp != -1)
    {
        // Lingering switched on with zero seconds makes close send a reset, so it has to be set
        // before CloseTcp.
        linger const now = {1, 0};
        ::setsockopt(m_tcp, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    CloseTcp();
}

// The port is released again before returning, so another process could take it before the caller
// binds it. 0 means none was found.
unsigned short FreeTcpPort()
{
    int const fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1)
        return 0;
    sockaddr_in const address = Loopback(0);
    unsigned short port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0)
        port = BoundPort(fd);
    ::close(fd);
    return port;
}

// The UDP socket opens first because the join request carries its port. Frames of other types that
// arrive before the accept are read and dropped, a denial among them, so a refused join also ends
// in -1.
int JoinAsClient(ScriptedPeer& peer, unsigned short port, std::string const& name,
                 unsigned short* hostUdp)
{
    if (!peer.OpenUdp() || !peer.ConnectTcp(port))
        return -1;
    network::NetworkMessage request;
    network::PrepareJoinRequest(&request, name, 1, peer.UdpPort());
    if (!peer.SendMessage(request))
        return -1;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Frame frame;
    // On a silent connection each try waits 100 ms and the clock ends the loop; on a closed one
    // ReadFrame fails at once and the count ends it sooner.
    for (int i = 0; i < 2000 && std::chrono::steady_clock::now() < end; ++i)
        if (peer.ReadFrame(&frame, 100) && frame.type == network::JoinAcceptType)
        {
            network::NetworkMessage accept;
            accept.Type = frame.type;
            accept.mData.assign(frame.payload.begin(), frame.payload.end());
            int udp = 0;
            network::UnpackJoinAccept(accept, &udp);
            if (hostUdp)
                *hostUdp = static_cast<unsigned short>(udp);
            // The slot is the accept frame's addressee; the payload supplies the UDP port.
            return frame.to;
        }
    return -1;
}

// Sleeps at least 2 ms after each update, so 250 ms gives at most about 125 updates, and fewer on
// a loaded machine.
void PumpFor(network::Networker& net, int ms)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < end; ++i)
    {
        net.UpdateNetwork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace nettest
