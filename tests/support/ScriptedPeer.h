// A stand-in for another copy of the game in network tests: it speaks the
// 16-byte frame on real sockets over 127.0.0.1, as a client (connects to a
// host's TCP port, has a UDP socket of its own) or as a host (listens and
// accepts one connection), and sends whatever bytes a test gives it, so it
// can misbehave on purpose: lying headers, frames cut anywhere, floods,
// datagrams from a port nobody knows.
//
// Every wait ends on what it waits for and is bounded by the time-out
// passed (ten seconds unless given: the bound guards against a hang, and a
// loaded machine must not meet it), and every loop by a count. Nothing here
// touches any other address.
#pragma once

#include <string>
#include <vector>

namespace network
{
class Networker;
class NetworkMessage;
} // namespace network

namespace nettest
{

typedef std::vector<unsigned char> Bytes;

struct Frame
{
    int type = 0;
    int from = 0;
    int to = 0;
    Bytes payload;
};

// The bytes of one frame, header and payload, big-endian.
Bytes FrameBytes(int type, int from, int to, Bytes const& payload = Bytes());
// The header of a frame alone, announcing `length` payload bytes.
Bytes HeaderBytes(int type, int from, int to, int length);
// A message's frame as the game writes it.
Bytes FrameOf(network::NetworkMessage const& msg);
Bytes BytesOf(std::vector<char> const& data);
// One message of each type only the host sends (join accept and deny, new
// player, countdown, start, option, station update, item list), as a peer
// claiming the host's part would send them; From and To as prepared.
std::vector<network::NetworkMessage> HostOnlyMessages();

class ScriptedPeer
{
public:
    ScriptedPeer();
    ~ScriptedPeer();

    // ---- client role ----
    bool ConnectTcp(unsigned short port);
    // Binds a UDP socket of its own on 127.0.0.1 (port chosen by the system).
    bool OpenUdp();
    unsigned short UdpPort() const { return m_udpPort; }

    // ---- host role ----
    // A backlog of 0 holds one waiting connection; further connects stall
    // until it is accepted.
    bool Listen(int backlog = 8);
    unsigned short ListenPort() const { return m_listenPort; }
    bool AcceptOne(int timeoutMs = 10000);

    // ---- sending ----
    bool SendRaw(Bytes const& bytes);
    bool SendFrame(int type, int from, int to, Bytes const& payload = Bytes());
    bool SendMessage(network::NetworkMessage const& msg);
    bool SendDatagram(Bytes const& bytes, unsigned short port);

    // ---- receiving ----
    // Exactly n bytes, or fewer when the time-out passes or the peer closes.
    Bytes ReadTcp(std::size_t n, int timeoutMs = 10000);
    bool ReadFrame(Frame* frame, int timeoutMs = 10000);
    // Every frame that arrives within the time.
    std::vector<Frame> ReadFramesFor(int ms);
    bool ReadDatagram(Frame* frame, int timeoutMs = 10000);
    std::vector<Frame> ReadDatagramsFor(int ms);
    // True when the peer closed its end within the time, with no byte before.
    bool SeesEof(int timeoutMs = 10000);

    void CloseTcp();
    // Ends the connection with a reset (no orderly close): the other end's
    // next receive or send fails.
    void ResetTcp();

private:
    int m_tcp;
    int m_udp;
    int m_listen;
    unsigned short m_udpPort;
    unsigned short m_listenPort;
    Bytes m_pending;

    ScriptedPeer(ScriptedPeer const&) = delete;
    ScriptedPeer& operator=(ScriptedPeer const&) = delete;
};

// Joins a host listening on `port` as a client named `name`: connects,
// opens its own UDP socket, asks to join with that port and waits (at most
// 20 s) for the host's JoinAccept. The slot the host gave, or -1; the host's
// UDP port in *hostUdp when that is given.
int JoinAsClient(ScriptedPeer& peer, unsigned short port, std::string const& name,
                 unsigned short* hostUdp = nullptr);

// Runs UpdateNetwork every couple of milliseconds until `done` holds or the
// time passes; true when it held.
template <typename Pred> bool PumpUntil(network::Networker& net, Pred done, int timeoutMs = 10000);
void PumpFor(network::Networker& net, int ms);

// A free TCP port on 127.0.0.1 at the moment of asking.
unsigned short FreeTcpPort();

} // namespace nettest

#include "network/NetworkBase.h"

#include <chrono>
#include <thread>

namespace nettest
{
template <typename Pred> bool PumpUntil(network::Networker& net, Pred done, int timeoutMs)
{
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int i = 0; i < 100000; ++i)
    {
        net.UpdateNetwork();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
} // namespace nettest
