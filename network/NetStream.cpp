/*
 * Implements the stream buffer over one socket. Output gathers in m_sbuf through overflow and
 * expand until sync hands it to send_all or, on an unconnected UDP socket, to a single sendto.
 * Input enters through showmanyc, which refills m_rbuf when underflow finds the get area used up.
 * A client goes through open, set_peer and connect, a host through open, listen and accept; an
 * unconnected UDP socket needs open and set_peer before a flush. m_socket is -1 while there is no
 * socket.
 */
#include "network/NetStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace network
{
namespace stream
{

namespace
{
// A send that finds the peer's window full waits this long in all before the
// frame counts as lost, so a peer that stops reading cannot stall the game.
constexpr int send_wait_ms = 500;

void send_small_writes_at_once(int socket)
{
    int const on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Both limits in use, forever for TCP and 16384 for UDP, give a receive area of 16384 bytes;
// without the first case TCP would ask for INT_MAX bytes.
int receive_area_size(int limit)
{
    return limit == forever ? implementation_details::max_msg_size
                            : std::max(limit, implementation_details::max_msg_size);
}
} // namespace

basic_netbuf<char>::saddr::saddr()
{
    std::memset(static_cast<sockaddr_in*>(this), 0, sizeof(sockaddr_in));
    sin_family = AF_INET;
    sin_port = 0;
    sin_addr.s_addr = htonl(INADDR_ANY);
}

// Both areas start null, so the first write lands in overflow, which allocates, and the first read
// in underflow, which receives.
basic_netbuf<char>::basic_netbuf()
    : m_socket(-1), m_type(SOCK_DGRAM), m_flags(0), m_connected(false), m_peerGone(false),
      m_limit(forever)
{
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
}

basic_netbuf<char>::~basic_netbuf()
{
    close();
}

basic_netbuf<char>* basic_netbuf<char>::open(unsigned short port, int type, int flags)
{
    if (m_socket != -1)
        return nullptr;
    m_type = type;
    m_peerGone = false;
    m_socket = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (m_socket == -1)
        return nullptr;

    m_limit = type == SOCK_DGRAM ? implementation_details::max_msg_size : forever;
    m_rbuf.assign(static_cast<std::size_t>(receive_area_size(m_limit)), 0);
    setg(nullptr, nullptr, nullptr);

    if (type == SOCK_STREAM)
    {
        // A host that shuts down and hosts again on its port must not wait
        // for the old connections' TIME_WAIT to pass.
        int const on = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        send_small_writes_at_once(m_socket);
    }

    saddr local;
    local.sin_port = htons(port);
    if (::bind(m_socket, reinterpret_cast<sockaddr const*>(&local), sizeof(sockaddr_in)) != 0)
    {
        // Closing resets m_socket to -1, so the same buffer can be opened again: InitializeService
        // does so with port 0 when its wanted UDP port is taken.
        close();
        return nullptr;
    }

    m_flags = flags;
    if ((flags & (Broadcast | AllowBroadcast | MulticastTtl)) == 0)
        return this;
    bool anySet = false;
    if (flags & (Broadcast | AllowBroadcast))
    {
        int const on = 1;
        anySet |= ::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
    }
    if (flags & MulticastTtl)
    {
        unsigned char const ttl = 64;
        anySet |= ::setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) == 0;
    }
    // One option that takes effect is enough: with AllowBroadcast | MulticastTtl (6) and a refused
    // TTL the result is still this buffer.
    return (anySet || (flags & IgnoreOptionErrors)) ? this : nullptr;
}

basic_netbuf<char>* basic_netbuf<char>::set_peer(char const* ip, unsigned short port)
{
    bool const broadcast = (m_flags & Broadcast) != 0;
    // The Broadcast flag given to open() replaces the address, so a null ip is accepted only with
    // it.
    if (!ip && !broadcast)
        return nullptr;
    in_addr address;
    bool understood = true;
    if (broadcast)
        address.s_addr = htonl(INADDR_BROADCAST);
    else
        understood = ::inet_pton(AF_INET, ip, &address) == 1;
    // A refused text leaves the destination unusable until the next good one.
    m_sendaddr.sin_addr.s_addr = understood ? address.s_addr : htonl(INADDR_NONE);
    m_sendaddr.sin_port = understood ? htons(port) : 0;
    return understood ? this : nullptr;
}

basic_netbuf<char>* basic_netbuf<char>::connect()
{
    if (m_socket == -1)
        return nullptr;
    // The system's own connect time-out is minutes long; the wait is bounded
    // so that a shut-down after a join time-out returns soon.
    int const oldFlags = ::fcntl(m_socket, F_GETFL, 0);
    if (oldFlags == -1 || ::fcntl(m_socket, F_SETFL, oldFlags | O_NONBLOCK) == -1)
        return nullptr;
    bool ok = ::connect(m_socket, reinterpret_cast<sockaddr const*>(&m_sendaddr),
                        sizeof(sockaddr_in)) == 0;
    if (!ok && errno == EINPROGRESS)
    {
        pollfd p = {m_socket, POLLOUT, 0};
        int ready = 0;
        for (int tries = 0; tries < 100; ++tries)
        {
            ready = ::poll(&p, 1, connect_timeout_ms);
            if (ready != -1 || errno != EINTR)
                break;
        }
        int error = 0;
        socklen_t length = sizeof error;
        // poll reports a socket writable after a refused connect too, so SO_ERROR must also read 0
        // before the connection counts as made. A poll that timed out leaves ready at 0 and fails
        // here.
        ok = ready == 1 && ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
             error == 0;
    }
    ::fcntl(m_socket, F_SETFL, oldFlags);
    if (!ok)
        return nullptr;
    m_connected = true;
    m_peerGone = false;
    // On TCP no receive fills in the sender, so get_peer depends on this copy.
    m_recvaddr = m_sendaddr;
    return this;
}

basic_netbuf<char>* basic_netbuf<char>::accept(basic_netbuf* into)
{
    if (!into || m_socket == -1 || ::listen(m_socket, SOMAXCONN) != 0)
        return nullptr;
    saddr peer;
    socklen_t length = sizeof(sockaddr_in);
    int fd = -1;
    for (int tries = 0; tries < 100; ++tries)
    {
        // accept4 overwrites length, so each retry after a signal sets it anew.
        length = sizeof(sockaddr_in);
        fd = ::accept4(m_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd != -1 || errno != EINTR)
            break;
    }
    if (fd == -1)
        return nullptr;
    // Closed only once a connection is in hand: a failed accept leaves the socket of `into` as it
    // was.
    into->close();
    send_small_writes_at_once(fd);
    into->m_socket = fd;
    into->m_type = SOCK_STREAM;
    into->m_flags = 0;
    into->m_connected = true;
    into->m_peerGone = false;
    into->m_sendaddr = peer;
    into->m_recvaddr = peer;
    into->m_rbuf.assign(static_cast<std::size_t>(implementation_details::max_msg_size), 0);
    into->setg(nullptr, nullptr, nullptr);
    return into;
}

basic_netbuf<char>* basic_netbuf<char>::get_peer(char* ip, unsigned short* port)
{
    basic_netbuf* result = this;
    if (ip && !::inet_ntop(AF_INET, &m_recvaddr.sin_addr, ip, 16))
        result = nullptr;
    if (port)
        *port = ntohs(m_recvaddr.sin_port);
    return result;
}

basic_netbuf<char>* basic_netbuf<char>::get_name(char* ip, unsigned short* port)
{
    if (!ip && !port)
        return this;
    saddr own;
    socklen_t length = sizeof(sockaddr_in);
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&own), &length) != 0)
        return nullptr;
    basic_netbuf* result = this;
    if (ip && !::inet_ntop(AF_INET, &own.sin_addr, ip, 16))
        result = nullptr;
    if (result && port)
        *port = ntohs(own.sin_port);
    return result;
}

bool basic_netbuf<char>::no_delay() const
{
    int on = 0;
    socklen_t length = sizeof on;
    return m_socket != -1 && m_type == SOCK_STREAM &&
           ::getsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0 && on != 0;
}

std::streamsize basic_netbuf<char>::unsent() const
{
    std::streamsize pending = pptr() ? pptr() - pbase() : 0;
    int queued = 0;
    if (m_socket != -1 && m_type == SOCK_STREAM && ::ioctl(m_socket, TIOCOUTQ, &queued) == 0)
        pending += queued;
    return pending;
}

basic_netbuf<char>* basic_netbuf<char>::close()
{
    if (m_socket == -1)
        return nullptr;
    // Has to run while the socket still exists: overflow with eof is the flush, and its outcome
    // does not stop the close.
    overflow(traits_type::eof());
    if (m_connected)
    {
        ::shutdown(m_socket, SHUT_RD);
        // On Linux, closing a TCP socket with unread input resets the connection, which can
        // destroy output still on its way, such as a join denial. One receive takes up to 16384
        // such bytes off the socket first.
        showmanyc();
    }
    bool const closed = ::close(m_socket) == 0;
    m_socket = -1;
    m_connected = false;
    return closed ? this : nullptr;
}

basic_netbuf<char>* basic_netbuf<char>::listen()
{
    if (m_socket == -1 || ::listen(m_socket, SOMAXCONN) != 0)
        return nullptr;
    return this;
}

basic_netbuf<char>* basic_netbuf<char>::shutdown_both()
{
    if (m_socket == -1 || ::shutdown(m_socket, SHUT_RDWR) != 0)
        return nullptr;
    return this;
}

// Sends everything or answers false. A false result may follow a partial send, after which the
// peer could no longer tell where the next frame starts, so the connection must not be used for
// further frames; SendTcp drops it.
bool basic_netbuf<char>::send_all(char const* data, std::size_t size)
{
    int waited = 0;
    for (int tries = 0; size > 0 && tries < 10000; ++tries)
    {
        ssize_t const sent = ::send(m_socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
        {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent == -1 && errno == EINTR)
            continue;
        if (sent == -1 && (errno == EAGAIN || errno == EWOULDBLOCK) && waited < send_wait_ms)
        {
            pollfd p = {m_socket, POLLOUT, 0};
            int const slice = 50;
            ::poll(&p, 1, slice);
            // Counts a whole slice even when poll returns early, so ten full windows (10 x 50 ms)
            // end the send, however the time was spent. The count is not reset by progress: it
            // covers the whole call.
            waited += slice;
            continue;
        }
        return false;
    }
    return size == 0;
}

int basic_netbuf<char>::sync()
{
    // Nothing pending is answered with -1 as well, which std::ostream::flush turns into badbit;
    // flush only after a write.
    if (m_socket == -1 || pptr() == pbase())
        return -1;
    std::size_t const pending = static_cast<std::size_t>(pptr() - pbase());
    bool ok = false;
    if (m_connected || m_type == SOCK_STREAM)
        ok = send_all(pbase(), pending);
    else if (m_type == SOCK_DGRAM)
    {
        ssize_t const sent =
            ::sendto(m_socket, pbase(), pending, MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr const*>(&m_sendaddr), sizeof(sockaddr_in));
        ok = sent == static_cast<ssize_t>(pending);
    }
    // Empties the put area after a failure too, so the bytes are not tried again. m_sbuf keeps its
    // grown size, and the next frame of that length needs no allocation.
    setp(m_sbuf.data(), m_sbuf.data() + m_sbuf.size());
    return ok ? 0 : -1;
}

// Replaces the get area with the next receive, so it may run only when the old bytes are used up
// or no longer wanted. in_avail() calls it just in the first case, close() in the second. The
// answer -1 covers nothing arrived, an empty datagram and a closed peer alike; m_peerGone tells
// the last one apart on TCP.
std::streamsize basic_netbuf<char>::showmanyc()
{
    if (m_socket == -1)
        return -1;
    // poll rather than select: select cannot watch descriptors above 1023.
    pollfd p = {m_socket, POLLIN, 0};
    // A hang-up or error counts as readable, so that the receive below runs and finds out that the
    // peer has gone.
    if (::poll(&p, 1, 0) != 1 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
        return -1;
    if (m_rbuf.empty())
        return -1;
    ssize_t received = -1;
    if (m_connected || m_type == SOCK_STREAM)
    {
        received = ::recv(m_socket, m_rbuf.data(), m_rbuf.size(), MSG_DONTWAIT);
        // The poll said readable: nothing at all means the peer closed its
        // end, and an error other than "try again" that the link failed.
        bool const failed =
            received == -1 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        if (m_type == SOCK_STREAM && (received == 0 || failed))
            m_peerGone = true;
    }
    else if (m_type == SOCK_DGRAM)
    {
        saddr from;
        socklen_t length = sizeof(sockaddr_in);
        received = ::recvfrom(m_socket, m_rbuf.data(), m_rbuf.size(), MSG_DONTWAIT,
                              reinterpret_cast<sockaddr*>(&from), &length);
        if (received >= 0)
            m_recvaddr = from;
    }
    if (received <= 0)
        return -1;
    setg(m_rbuf.data(), m_rbuf.data(), m_rbuf.data() + received);
    return received;
}

basic_netbuf<char>::int_type basic_netbuf<char>::underflow()
{
    if (gptr() && gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Nothing has arrived yet: eof here makes a read fail at once, and the stream's state must be
    // cleared before the next try.
    if (showmanyc() <= 0)
        return traits_type::eof();
    return traits_type::to_int_type(*gptr());
}

basic_netbuf<char>::int_type basic_netbuf<char>::uflow()
{
    int_type const c = underflow();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return c;
    gbump(1);
    return c;
}

basic_netbuf<char>::int_type basic_netbuf<char>::pbackfail(int_type c)
{
    // Only bytes of the current receive can be put back; at the start of the area, or before a
    // first receive, there is no room.
    if (!eback() || gptr() == eback())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
    {
        gbump(-1);
        // Any value but eof means success, and the caller passed eof, so c itself cannot be
        // returned.
        return 0;
    }
    if (!traits_type::eq(traits_type::to_char_type(c), gptr()[-1]))
        gptr()[-1] = traits_type::to_char_type(c);
    gbump(-1);
    return c;
}

basic_netbuf<char>::int_type basic_netbuf<char>::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
    {
        sync();
        return 0;
    }
    // True for the null pointers of a fresh buffer as well.
    if (pptr() == epptr())
    {
        if (m_sbuf.size() >= static_cast<std::size_t>(m_limit))
            return traits_type::eof();
        // Sizes run 8, 16, 32 and on to 16384, where a UDP buffer refuses the next byte. The sum
        // is done in long, so that on TCP it is cut to INT_MAX and not overflowed.
        long const doubled = 2 * static_cast<long>(m_sbuf.size());
        expand(static_cast<int>(std::max(8L, std::min(static_cast<long>(m_limit), doubled))));
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

void basic_netbuf<char>::expand(int n)
{
    std::size_t const pending = pptr() ? static_cast<std::size_t>(pptr() - pbase()) : 0;
    std::vector<char> storage(static_cast<std::size_t>(n), 0);
    if (pending)
        std::memcpy(storage.data(), pbase(), pending);
    m_sbuf.swap(storage);
    // setp moves the write position back to the start; the pbump after it restores the place
    // behind the pending bytes.
    setp(m_sbuf.data(), m_sbuf.data() + m_sbuf.size());
    pbump(static_cast<int>(pending));
}

} // namespace stream
} // namespace network
