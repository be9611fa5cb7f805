// Standard streams over one IPv4 socket, TCP or UDP, whose reads never wait.
//
// basic_netbuf<char> is a std::streambuf: what is written collects in a put
// area that grows by doubling and leaves in one send when the stream is
// flushed (one datagram on UDP); reading takes bytes from a receive area that
// is refilled, one receive at a time, only after a zero-timeout poll found the
// socket readable. So in_avail() and readsome() return at once with what has
// arrived, and read() fails instead of waiting. Only connect() and accept()
// wait; the networker runs them on threads of their own.
//
// Failures are reported by null results (the socket operations) and by -1 or
// EOF (the streambuf overrides), never by exceptions. Sends never raise
// SIGPIPE. A UDP buffer takes at most 16384 bytes per datagram. TCP sockets,
// made, connected or accepted, send small writes at once (TCP_NODELAY): a
// short reliable message never waits for the peer's delayed acknowledgement.
//
// basic_netstream<char> is a std::iostream that owns one such buffer and
// forwards the socket operations to it.
#pragma once

#include <netinet/in.h>

#include <climits>
#include <istream>
#include <streambuf>
#include <vector>

namespace network
{

// No limit: the output limit of TCP streams.
constexpr int forever = INT_MAX;

namespace implementation_details
{
// The receive area of every buffer and the largest UDP frame, header included.
constexpr int max_msg_size = 16384;
} // namespace implementation_details

namespace stream
{

template <typename CharT, typename Traits = std::char_traits<CharT>> class basic_netbuf;
template <typename CharT, typename Traits = std::char_traits<CharT>> class basic_netstream;

template <> class basic_netbuf<char> : public std::streambuf
{
public:
    // Option bits of open(); the game passes none.
    enum Options
    {
        Broadcast = 1,      // SO_BROADCAST, and set_peer aims at 255.255.255.255
        AllowBroadcast = 2, // SO_BROADCAST
        MulticastTtl = 4,   // IP_MULTICAST_TTL 64
        IgnoreOptionErrors = 8
    };

    // An IPv4 address, any address and port 0 when made.
    struct saddr : sockaddr_in
    {
        saddr();
    };

    basic_netbuf();
    ~basic_netbuf() override;

    // Creates and binds the socket (type 1 TCP, 2 UDP); port 0 lets the
    // system choose. Null when already open or when creating or binding fails.
    basic_netbuf* open(unsigned short port, int type, int flags = 0);
    // Where unconnected output goes. Only dotted IPv4 text is understood:
    // a host name gives null.
    basic_netbuf* set_peer(char const* ip, unsigned short port);
    // Connects to the address set_peer gave. Waits until the system decides,
    // but never longer than connect_timeout_ms.
    basic_netbuf* connect();
    // Waits for one TCP connection and hands it to `into`, which is closed
    // first; returns `into`.
    basic_netbuf* accept(basic_netbuf* into);
    // The connected peer, or the sender of the last datagram; `ip` holds 16 bytes.
    basic_netbuf* get_peer(char* ip, unsigned short* port);
    // The socket's own bound address and port; `ip` holds 16 bytes.
    basic_netbuf* get_name(char* ip, unsigned short* port);
    // Sends pending output and closes the socket.
    basic_netbuf* close();
    // Makes a bound TCP socket a listening one (accept() does so too), so
    // that connections queue before the first accept() runs.
    basic_netbuf* listen();
    // Wakes a thread blocked in accept() on this socket (shuts both ways
    // down); the socket stays open until close().
    basic_netbuf* shutdown_both();
    // Forgets output not yet sent, such as the part of a frame that a
    // datagram's limit cut short.
    void discard_output() { setp(m_sbuf.data(), m_sbuf.data() + m_sbuf.size()); }

    bool is_open() const { return m_socket != -1; }
    bool is_connected() const { return m_connected; }
    // A TCP peer closed its end or the connection failed: a receive found
    // the end of the stream or an error. Cleared when the socket is opened,
    // connected or takes an accepted connection.
    bool peer_gone() const { return m_peerGone; }
    int type() const { return m_type; }
    // True when the socket sends small writes at once (TCP_NODELAY is set).
    bool no_delay() const;
    // Bytes written that the peer has not taken yet: those still in the put
    // area and, on TCP, those the system holds unsent or unacknowledged.
    std::streamsize unsent() const;

    static constexpr int connect_timeout_ms = 5000;

protected:
    int sync() override;
    std::streamsize showmanyc() override;
    int_type underflow() override;
    int_type uflow() override;
    int_type pbackfail(int_type c) override;
    int_type overflow(int_type c) override;

private:
    void expand(int n);
    bool send_all(char const* data, std::size_t size);

    int m_socket;
    int m_type;
    int m_flags;
    bool m_connected;
    bool m_peerGone;
    saddr m_sendaddr;
    saddr m_recvaddr;
    std::vector<char> m_sbuf;
    std::vector<char> m_rbuf;
    int m_limit;

    basic_netbuf(basic_netbuf const&) = delete;
    basic_netbuf& operator=(basic_netbuf const&) = delete;
};

template <> class basic_netstream<char> : public std::iostream
{
public:
    typedef basic_netbuf<char> buffer_type;

    basic_netstream() : std::iostream(nullptr) { std::ios::rdbuf(&m_buf); }
    ~basic_netstream() override {}

    buffer_type* rdbuf() { return &m_buf; }
    buffer_type const* rdbuf() const { return &m_buf; }

    buffer_type* open(unsigned short port, int type, int flags = 0)
    {
        return m_buf.open(port, type, flags);
    }
    buffer_type* set_peer(char const* ip, unsigned short port) { return m_buf.set_peer(ip, port); }
    buffer_type* connect() { return m_buf.connect(); }
    buffer_type* accept(basic_netstream* into)
    {
        return m_buf.accept(into ? &into->m_buf : nullptr);
    }
    buffer_type* get_peer(char* ip, unsigned short* port) { return m_buf.get_peer(ip, port); }
    buffer_type* get_name(char* ip, unsigned short* port) { return m_buf.get_name(ip, port); }
    buffer_type* close() { return m_buf.close(); }
    bool is_open() const { return m_buf.is_open(); }
    bool is_connected() const { return m_buf.is_connected(); }
    bool peer_gone() const { return m_buf.peer_gone(); }

private:
    buffer_type m_buf;

    basic_netstream(basic_netstream const&) = delete;
    basic_netstream& operator=(basic_netstream const&) = delete;
};

typedef basic_netbuf<char> netbuf;
typedef basic_netstream<char> netstream;

} // namespace stream
} // namespace network
