/*
 * Carries the game's messages between a host and its clients, reliable ones by TCP and the rest by
 * UDP. UpdateNetwork drives it: it settles connections, reads frames, passes them through
 * FilterNetworkMessage and Route to the game's lists, then flushes m_Outgoing, where SendMessage
 * and the relays queue. The host keeps one stream per joined slot in m_Connections; a client uses
 * m_TCP alone. Addresses and ports come first, then AllowConnection or AttemptConnection fixes the
 * role and opens the sockets. A running worker thread has m_TCP and m_Pending to itself, apart
 * from the wake-up in ShutDown.
 */
#include "network/NetworkBase.h"

#include "network/MessageCatalogue.h"
#include "platform/Pack.h"
#include "platform/ReportCap.h"
#include "platform/Ticks.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <SDL.h>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

namespace network
{

namespace
{

// The network's lines about dropped input, under the one cap the game's
// refusals share.
Platform::ReportSource s_networkLines("network");

bool MayReport()
{
    return Platform::MayReport(s_networkLines);
}

// Reads and forgets n bytes that have arrived.
void Skip(std::istream* in, std::streamsize n)
{
    char scratch[256];
    // A full receive area of 16384 bytes takes 64 rounds, so the bound of 1000 only guards against
    // a count that makes no sense.
    for (int i = 0; n > 0 && i < 1000; ++i)
    {
        std::streamsize const step = n < 256 ? n : 256;
        if (!in->read(scratch, step))
            break;
        n -= step;
    }
}

// Swapping mData exchanges the two vectors' storage, so a payload moves without being copied. A
// field left out here would keep the receiver's old value.
void SwapMessages(NetworkMessage& a, NetworkMessage& b)
{
    std::swap(a.mType, b.mType);
    std::swap(a.mPlayer, b.mPlayer);
    std::swap(a.mValue, b.mValue);
    std::swap(a.mX, b.mX);
    std::swap(a.mY, b.mY);
    a.mData.swap(b.mData);
    std::swap(a.Type, b.Type);
    std::swap(a.From, b.From);
    std::swap(a.To, b.To);
    std::swap(a.Reliable, b.Reliable);
}

// The length stands behind type, sender and receiver, 4 bytes each, hence offset 12. It is signed
// and unchecked: callers must refuse a negative or too large one.
int HeaderLength(char const* header)
{
    int length = 0;
    utility::Unpack(header + 12, &length);
    return length;
}

} // namespace

bool WriteMessage(NetworkMessage const& msg, std::ostream* out)
{
    // One buffer for every frame this thread writes: steady traffic then
    // allocates nothing. Frames are written on the main thread only.
    static thread_local std::vector<char> frame;
    // A payload of 20 bytes makes a frame of 36, with 20 written at offset 12.
    frame.assign(16 + msg.mData.size(), 0);
    auto it = frame.begin();
    it = utility::Pack(it, msg.Type);
    it = utility::Pack(it, msg.From);
    it = utility::Pack(it, msg.To);
    it = utility::Pack(it, static_cast<int>(msg.mData.size()));
    std::copy(msg.mData.begin(), msg.mData.end(), it);
    if (!out)
        return false;
    out->write(frame.data(), static_cast<std::streamsize>(frame.size()));
    // True means that the stream's buffer took the frame, not that it was sent; the caller still
    // has to flush.
    return !out->bad() && !out->fail();
}

bool ReadMessage(std::istream* in, NetworkMessage* msg)
{
    if (!in || !msg)
        return false;
    // Each receive holds one datagram, and its bytes are taken whole before
    // the next receive: a datagram is one frame of exactly 16 + n bytes.
    for (int datagrams = 0; datagrams < 64; ++datagrams)
    {
        // Receives the next datagram when the last one is used up, so the count is the size of
        // exactly one datagram.
        std::streamsize const size = in->rdbuf()->in_avail();
        if (size < 1)
            return false;
        if (size < 16)
        {
            Skip(in, size);
            if (MayReport())
                std::fprintf(stderr,
                             "network: dropped a datagram of %ld bytes, shorter than a header\n",
                             static_cast<long>(size));
            in->clear();
            continue;
        }
        char header[16];
        if (!in->read(header, 16))
        {
            in->clear();
            return false;
        }
        int const length = HeaderLength(header);
        // A datagram of 40 bytes must announce 24. One longer than the receive area arrives cut
        // short and fails this test as well.
        if (length < 0 || length != size - 16)
        {
            Skip(in, size - 16);
            if (MayReport())
                std::fprintf(stderr,
                             "network: dropped a datagram of %ld bytes whose header announces %d\n",
                             static_cast<long>(size), length);
            in->clear();
            continue;
        }
        // Comes after the length check because UnpackHeader sizes mData from the header, and the
        // read below fills that storage.
        msg->UnpackHeader(header);
        msg->Reliable = false;
        if (length > 0 && !in->read(msg->mData.data(), length))
        {
            in->clear();
            return false;
        }
        return true;
    }
    return false;
}

// Gives back `name` itself when it is null, already dotted text or not resolvable, so the result
// may still be a host name, which set_peer then refuses. Otherwise the result points to one static
// buffer that the next lookup overwrites; HostIP copies it at once. The lookup blocks until the
// resolver answers.
char const* convert_url_to_ip(char const* name)
{
    if (!name)
        return name;
    in_addr address;
    if (::inet_pton(AF_INET, name, &address) == 1)
        return name;
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return name;
    static char text[16];
    char const* result = name;
    if (found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in))
    {
        // Only the first address found is used, even if the name has several.
        sockaddr_in const* first = reinterpret_cast<sockaddr_in const*>(found->ai_addr);
        if (::inet_ntop(AF_INET, &first->sin_addr, text, sizeof text))
            result = text;
    }
    ::freeaddrinfo(found);
    return result;
}

// ---- NMpart ----

bool Networker::connection::NMpart::readheader(std::istream* in)
{
    // A broken part stays broken, and the badbit that DropConnectionStream sets stops further
    // reads here.
    if (!in || m_broken || in->rdstate() != std::ios::goodbit)
        return false;
    // The header is complete from an earlier call and its payload is still coming; reading on
    // would take payload bytes for a header.
    if (m_headerlen == 16)
        return true;
    // Goes on where the last call stopped: after 10 bytes in one update, the next one asks for the
    // remaining 6.
    std::streamsize const got = in->readsome(m_headerbuf + m_headerlen, 16 - m_headerlen);
    m_headerlen += static_cast<int>(got);
    // readsome sets eofbit when in_avail() answers -1, which here also means that nothing has
    // arrived yet. Left standing, it would fail the goodbit test on the next call.
    if (in->eof())
        in->clear();
    if (m_headerlen < 16)
        return false;
    int const length = HeaderLength(m_headerbuf);
    // Tested before UnpackHeader allocates the payload. After a bad length no later frame boundary
    // can be found in the byte stream, so the whole part is given up rather than this one frame.
    if (length < 0 || length > max_tcp_payload)
    {
        m_broken = true;
        return false;
    }
    m_NMbuf.UnpackHeader(m_headerbuf);
    m_left2read = static_cast<int>(m_NMbuf.mData.size());
    return true;
}

// Returns true once per whole frame. Until then the header and the payload so far stay in this
// part, and msg is left untouched.
bool Networker::connection::NMpart::read(std::istream* in, NetworkMessage* msg)
{
    if (!msg || !readheader(in))
        return false;
    if (m_left2read > 0)
    {
        assert(static_cast<std::size_t>(m_left2read) <= m_NMbuf.mData.size());
        // With a payload of 100 bytes and 60 still to come, reading continues at offset 40.
        char* const at = m_NMbuf.mData.data() + (m_NMbuf.mData.size() - m_left2read);
        std::streamsize const got = in->readsome(at, m_left2read);
        m_left2read -= static_cast<int>(got);
        if (in->eof())
            in->clear();
        if (m_left2read > 0)
            return false;
    }
    // The caller gets the payload's storage and this part keeps the caller's old one; the next
    // header sizes it anew.
    SwapMessages(m_NMbuf, *msg);
    msg->Reliable = false;
    m_left2read = 0;
    // Back to 0 so that the next call starts on a new header; until then the 16 marks the frame as
    // under way.
    m_headerlen = 0;
    return true;
}

bool Networker::connection::readTCP(NetworkMessage* msg)
{
    return m_Stream && m_Part.read(m_Stream.get(), msg);
}

// Fills the stream's buffer without flushing it, so nothing leaves until the caller flushes.
bool Networker::connection::writeTCP(NetworkMessage const& msg)
{
    return m_Stream && WriteMessage(msg, m_Stream.get());
}

// ---- Networker ----

Networker* Networker::m_Instance = nullptr;

// Once an instance exists, further calls change nothing and their arguments are ignored. The lists
// and the callback are kept as pointers and must outlive the networker.
void Networker::Create(std::list<GameMessage>* gameMessages,
                       std::list<NetworkMessage>* networkMessages,
                       void (*callback)(UpdateMessage const&))
{
    if (!m_Instance)
        m_Instance = new Networker(gameMessages, networkMessages, callback);
}

Networker& Networker::Instance()
{
    if (!m_Instance)
        throw SetUpFailure();
    return *m_Instance;
}

// Opens nothing: the sockets wait for AllowConnection or AttemptConnection. m_HostConnection is
// the client's record of its host; it has no stream of its own and serves for its frame reader and
// its gone flag, while the bytes come from m_TCP.
Networker::Networker(std::list<GameMessage>* gameMessages,
                     std::list<NetworkMessage>* networkMessages,
                     void (*callback)(UpdateMessage const&))
    : m_GameMessages(gameMessages), m_NetworkMessages(networkMessages), m_Callback(callback),
      m_ID(0), m_Host(true), m_ServiceInitialized(false), m_HostPort(0), m_ClientPort(0),
      m_UDPPort(0), m_HostConnection(-1), m_JoinTimeout(4000), m_JoinStart(Platform::GetTicks()),
      m_AwaitingJoin(false), m_HostUDPPort(0), m_AcceptFailureReported(false),
      m_WaitingBoundReported(false), m_HostSaidGoodbye(false)
{
}

Networker::~Networker()
{
    ShutDown();
}

// Only queues a copy; FlushMessages sends it. The sender is always overwritten with this copy's
// slot, which is 0 on the host and on a client not yet accepted.
void Networker::SendMessage(NetworkMessage const& msg)
{
    m_Outgoing.push_back(msg);
    m_Outgoing.back().From = m_ID;
}

void Networker::SendMessageAs(NetworkMessage const& msg, int slot)
{
    SendMessage(msg);
    // Only the host may speak for another slot, and only for 1 to 7; otherwise the message keeps
    // the sender SendMessage gave it.
    if (m_Host && slot > 0 && slot < 8)
        m_Outgoing.back().From = slot;
}

void Networker::HostIP(char const* name)
{
    if (m_ServiceInitialized)
        throw ServiceAlreadyInitialized();
    char const* const ip = convert_url_to_ip(name);
    // Copied here because the text may lie in the lookup's static buffer.
    m_HostIP = ip ? ip : "";
}

void Networker::HostPort(unsigned short port)
{
    if (m_ServiceInitialized)
        throw ServiceAlreadyInitialized();
    m_HostPort = port;
}

void Networker::ClientPort(unsigned short port)
{
    if (m_ServiceInitialized)
        throw ServiceAlreadyInitialized();
    m_ClientPort = port;
}

void Networker::UDPPort(unsigned short port)
{
    if (m_ServiceInitialized)
        throw ServiceAlreadyInitialized();
    m_UDPPort = port;
}

unsigned short Networker::UDPPort() const
{
    if (m_UDPPort == 0)
        throw SetUpFailure();
    return m_UDPPort;
}

void Networker::InitializeService()
{
    assert(!m_ServiceInitialized);
    // Another copy on this machine may hold the UDP port already. Any free
    // port serves as well, since the join request and the join accept name
    // the port in use; UDPPort() answers only a port that is really held.
    unsigned short const wanted = m_UDPPort;
    m_UDP.clear();
    bool opened = m_UDP.open(wanted, SOCK_DGRAM) != nullptr;
    bool const fellBack = !opened && wanted != 0 && m_UDP.open(0, SOCK_DGRAM) != nullptr;
    opened = opened || fellBack;
    unsigned short bound = 0;
    // Asks the socket for its port instead of trusting the wanted number, since port 0 lets the
    // system choose one.
    if (opened && m_UDP.get_name(nullptr, &bound))
        m_UDPPort = bound;
    else
    {
        m_UDP.setstate(std::ios::failbit);
        m_UDPPort = 0;
    }
    if (fellBack)
        std::fprintf(stderr, "network: could not bind UDP port %u; using port %u instead\n",
                     static_cast<unsigned>(wanted), static_cast<unsigned>(m_UDPPort));
    else if (!opened)
        std::fprintf(stderr, "network: could not open a UDP socket on port %u\n",
                     static_cast<unsigned>(wanted));

    if (m_Host)
    {
        m_TCP.clear();
        if (!m_TCP.open(m_HostPort, SOCK_STREAM))
            m_TCP.setstate(std::ios::failbit);
        // The real number is needed later: ShutDown connects to m_HostPort to wake the accepting
        // thread.
        if (m_HostPort == 0)
        {
            if (m_TCP.get_name(nullptr, &bound))
                m_HostPort = bound;
            else
                m_TCP.setstate(std::ios::failbit);
        }
        // Listening before the thread's first accept lets the wake-up at
        // shut-down queue even when the thread has not reached accept yet.
        if (m_TCP.is_open() && !m_TCP.rdbuf()->listen())
            m_TCP.setstate(std::ios::failbit);
        m_Pending.reset(new stream::netstream);
        m_AcceptingThread.m_Listening = &m_TCP;
        m_AcceptingThread.m_Target = m_Pending.get();
        m_AcceptFailureReported = false;
        // Started even when the socket failed: its accept then ends at once with failbit, and
        // CheckForNewConnections reports the failure.
        m_AcceptingThread.start();
    }
    m_ServiceInitialized = true;
}

// The first call makes this copy the host and starts the service. The new record is an open offer
// without a stream; CheckForNewConnections gives it the next player who connects. A slot that is
// already joined throws.
void Networker::AllowConnection(int slot)
{
    if (!m_ServiceInitialized)
    {
        m_Host = true;
        InitializeService();
    }
    assert(AmHost());
    if (m_SlotMap.count(slot))
        throw BadSlotIndex(slot);
    m_Connections.emplace_back(slot);
}

void Networker::AttemptConnection()
{
    if (!m_ServiceInitialized)
    {
        m_Host = false;
        InitializeService();
    }
    // The running thread is still using m_TCP, so a second attempt meanwhile is ignored.
    if (m_ConnectingThread.m_running)
        return;
    // Collects the finished thread before it is started again below.
    m_ConnectingThread.wait();
    // A fresh record drops a half-read frame and the gone or broken marks of the earlier
    // connection.
    m_HostConnection = connection(-1);
    m_TCP.clear();
    if (!m_TCP.open(m_ClientPort, SOCK_STREAM))
        m_TCP.setstate(std::ios::failbit);
    if (!m_TCP.set_peer(m_HostIP.c_str(), m_HostPort))
        m_TCP.setstate(std::ios::failbit);
    m_ConnectingThread.m_Stream = &m_TCP;
    m_ConnectingThread.start();
    // The time-out, 4000 ms by default, counts from here, so it covers both the connecting and the
    // wait for the host's answer.
    m_JoinStart = Platform::GetTicks();
    m_AwaitingJoin = true;
    m_HostSaidGoodbye = false;
}

bool Networker::HaveConnection() const
{
    assert(!AmHost());
    // m_running is read first: while the thread runs, the stream's connected flag is its to write.
    return !m_ConnectingThread.m_running && m_TCP.is_connected();
}

// Maps a joined slot to its index in m_Connections and leaves open offers out. Needed after each
// erase, because later records move up: with slots 1, 2, 3 at 0, 1, 2, removing slot 1 puts slot 2
// at 0 and slot 3 at 1.
void Networker::RebuildSlotMap()
{
    m_SlotMap.clear();
    for (std::size_t i = 0; i < m_Connections.size(); ++i)
        if (m_Connections[i].m_Stream)
            m_SlotMap[m_Connections[i].m_ID] = static_cast<int>(i);
}

int Networker::OpenOffers() const
{
    int open = 0;
    // An offer for a slot whose former player still holds a stream does not count: it cannot be
    // filled before that record is removed.
    for (connection const& record : m_Connections)
        open += !record.m_Stream && !m_SlotMap.count(record.m_ID);
    return open;
}

// Removes the joined record of the slot or, if there is none, its first open offer; a slot with
// neither throws. The game calls for this after a quit, since a dropped connection keeps its
// record.
void Networker::RemoveConnection(int slot)
{
    assert(AmHost());
    int index = -1;
    auto const mapped = m_SlotMap.find(slot);
    if (mapped != m_SlotMap.end())
        index = mapped->second;
    else
        for (std::size_t i = 0; i < m_Connections.size() && index < 0; ++i)
            if (m_Connections[i].m_ID == slot && !m_Connections[i].m_Stream)
                index = static_cast<int>(i);
    if (index < 0)
        throw BadSlotIndex(-1);
    connection& record = m_Connections[static_cast<std::size_t>(index)];
    record.m_IP.clear();
    // Destroying the stream closes its socket, which first tries to send what is still pending.
    record.m_Stream.reset();
    m_Connections.erase(m_Connections.begin() + index);
    RebuildSlotMap();
}

void Networker::CheckForNewConnections()
{
    if (m_AcceptingThread.m_running)
        return;
    if (m_TCP.fail() || !m_Pending)
    {
        // Restarting a failed listener every frame would spin; the host can
        // still play with those who joined.
        if (!m_AcceptFailureReported)
            std::fprintf(stderr, "network: the host's listening socket failed; nobody new can "
                                 "join\n");
        m_AcceptFailureReported = true;
        return;
    }
    if (m_Pending->is_connected())
    {
        connection* offer = nullptr;
        // Takes the first free offer in the order they were made. During a match none is taken, so
        // a newcomer is denied below.
        for (connection& record : m_Connections)
            if (!m_MatchRunning && !record.m_Stream && !m_SlotMap.count(record.m_ID))
            {
                offer = &record;
                break;
            }
        if (offer)
        {
            // The record now owns the stream and m_Pending is null, which is why a new one is made
            // for the next accept.
            offer->m_Stream = std::move(m_Pending);
            char ip[16] = {0};
            if (!offer->m_Stream->get_peer(ip, nullptr))
                offer->m_Stream->setstate(std::ios::failbit);
            if (ip[0])
            {
                offer->m_IP = ip;
                // Stays 0 until the join request names the client's port; until then no datagram
                // is sent to this record or accepted from it.
                offer->m_UDPPort = 0;
            }
            RebuildSlotMap();
            m_Pending.reset(new stream::netstream);
        }
        else
        {
            NetworkMessage deny;
            PrepareJoinDeny(&deny, m_MatchRunning ? DenyGameInProgress : DenyNoOpenSlots);
            deny.From = 0;
            deny.To = 0;
            WriteMessage(deny, m_Pending.get());
            // close() flushes, so this is what sends the denial. The closed stream stays in
            // m_Pending and serves for the next accept.
            if (!m_Pending->close())
                m_Pending->setstate(std::ios::failbit);
        }
    }
    // Set again on each round because m_Pending may be a new object by now, and always before the
    // thread starts.
    m_AcceptingThread.m_Target = m_Pending.get();
    m_AcceptingThread.start();
}

void Networker::UpdateNetwork()
{
    // What the last second dropped is told even when the flood has stopped.
    Platform::ReportDroppedLines();
    if (m_ServiceInitialized)
    {
        if (m_Host)
            CheckForNewConnections();
        else if (m_AwaitingJoin)
        {
            std::uint32_t const now = Platform::GetTicks();
            // Unsigned subtraction stays right when the tick counter wraps: from 4294967000 to
            // 4000 it gives 4296, past a limit of 4000.
            if (now - m_JoinStart > static_cast<std::uint32_t>(m_JoinTimeout))
            {
                m_JoinStart = now;
                NetworkMessage deny;
                // This denial is made locally, so the game learns of a time-out in the same way as
                // of a refusal by the host.
                PrepareJoinDeny(&deny, DenyTimedOut);
                deny.From = 0;
                deny.To = -1;
                if (m_NetworkMessages)
                    m_NetworkMessages->push_back(deny);
                m_AwaitingJoin = false;
            }
        }

        if (m_Host)
        {
            for (connection& record : m_Connections)
                if (record.m_Stream && !record.m_Gone)
                    ReadConnection(record);
        }
        else if (HaveConnection())
            ReadConnection(m_HostConnection);
        // TCP has been read first: a join request or join accept names the UDP port by which the
        // datagrams read here are recognised.
        ReadDatagrams();
        if (m_Host)
            ReportGoneSlots();
    }
    // Comes last, so that relays and denials queued by the reads above leave in the same update.
    FlushMessages();
}

// Tells the game of each lost connection as if that player had quit. Nothing marks the slot as
// told, so the quit is queued again on each update until RemoveConnection takes the record away.
void Networker::ReportGoneSlots()
{
    for (connection const& record : m_Connections)
    {
        if (!record.m_Gone || !m_NetworkMessages)
            continue;
        NetworkMessage quit;
        PreparePlayerQuit(&quit, record.m_ID);
        quit.From = record.m_ID;
        quit.To = 0;
        quit.Reliable = false;
        m_NetworkMessages->push_back(quit);
    }
}

void Networker::ReadConnection(connection& record)
{
    stream::netstream* const in = m_Host ? record.m_Stream.get() : &m_TCP;
    NetworkMessage msg;
    // The bound keeps one busy peer from holding up the update; what is left waits for the next
    // one.
    for (int i = 0; i < max_reads_per_stream; ++i)
    {
        if (!record.m_Part.read(in, &msg))
            break;
        FilterNetworkMessage(msg, m_Host ? &record : nullptr, true);
    }
    // Looked at after the loop, so whole frames that arrived before the end of the connection
    // still reach the game.
    if (record.m_Part.broken())
        DropConnectionStream(record, "a frame announced a payload outside 0..65536 bytes");
    else if (in && in->peer_gone())
        DropConnectionStream(record, "the peer closed it or the link failed");
}

// Closes the stream but keeps the record, and with it the slot's entry in m_SlotMap, until the
// game removes the slot. A stream that is closed already returns early, so one loss is reported
// and marked once.
void Networker::DropConnectionStream(connection& record, char const* why)
{
    stream::netstream* const stream = m_Host ? record.m_Stream.get() : &m_TCP;
    if (!stream || !stream->is_open())
        return;
    if (m_Host && MayReport())
        std::fprintf(stderr, "network: closed the connection of slot %d: %s\n", record.m_ID, why);
    else if (!m_Host && MayReport())
        std::fprintf(stderr, "network: closed the connection to the host: %s\n", why);
    stream->close();
    stream->setstate(std::ios::badbit);
    // Sends, reads and the datagram lookup skip a gone record; ReportGoneSlots looks for this
    // mark.
    record.m_Gone = true;
    // A joined client whose host went without a word tells its game as the
    // host's own quit would: the lobby says the host has gone.
    if (!m_Host && !m_AwaitingJoin && m_ID != 0 && !m_HostSaidGoodbye && m_NetworkMessages)
    {
        NetworkMessage quit;
        PreparePlayerQuit(&quit, 0);
        quit.From = 0;
        quit.To = -1;
        quit.Reliable = false;
        m_NetworkMessages->push_back(quit);
        // Keeps the same loss from being told twice. A client still waiting for its accept is not
        // told here: its time-out does that.
        m_HostSaidGoodbye = true;
    }
}

// Address and port must both match, because several copies on one machine share an address. A
// record with port 0 has not joined yet and is passed over.
Networker::connection* Networker::JoinedRecordAt(std::string const& ip, unsigned short port)
{
    for (connection& record : m_Connections)
        if (record.m_Stream && !record.m_Gone && record.m_UDPPort != 0 &&
            record.m_UDPPort == port && record.m_IP == ip)
            return &record;
    return nullptr;
}

void Networker::ReadDatagrams()
{
    NetworkMessage msg;
    for (int i = 0; i < 4 * max_reads_per_stream; ++i)
    {
        if (!ReadMessage(&m_UDP, &msg))
            break;
        char ip[16] = {0};
        unsigned short port = 0;
        // Must follow ReadMessage directly: the address is that of the last datagram received, and
        // the next receive replaces it.
        m_UDP.get_peer(ip, &port);
        if (m_Host)
        {
            connection* const record = JoinedRecordAt(ip, port);
            if (!record)
            {
                if (MayReport())
                    std::fprintf(stderr,
                                 "network: dropped a datagram from %s:%u, no joined player\n", ip,
                                 static_cast<unsigned>(port));
            }
            else if (!TravelsByUdp(msg.Type, false))
            {
                if (MayReport())
                    std::fprintf(stderr,
                                 "network: dropped a datagram of type %d from slot %d: only "
                                 "input travels by UDP\n",
                                 msg.Type, record->m_ID);
            }
            else
                FilterNetworkMessage(msg, record, false);
        }
        else if (m_HostUDPPort == 0 || port != m_HostUDPPort || m_HostIP != ip)
        {
            // Until a join accept has named the host's UDP port, m_HostUDPPort is 0 and every
            // datagram ends here.
            if (MayReport())
                std::fprintf(stderr, "network: dropped a datagram from %s:%u, not the host\n", ip,
                             static_cast<unsigned>(port));
        }
        else if (!TravelsByUdp(msg.Type, true))
        {
            if (MayReport())
                std::fprintf(stderr,
                             "network: dropped a datagram of type %d from the host's address: "
                             "only station updates and input travel by UDP\n",
                             msg.Type);
        }
        else
            FilterNetworkMessage(msg, nullptr, false);
    }
}

// The gate between the wire and the game. `from` is the client's record on the host, and null for
// what comes from the host itself; viaTcp decides how a relay travels. The message is taken by
// value because its sender may be rewritten.
void Networker::FilterNetworkMessage(NetworkMessage msg, connection* from, bool viaTcp)
{
    // On the host a client's message speaks for that client's slot, whatever
    // it claims.
    if (from)
        msg.From = from->m_ID;
    // Asked first, since the two tests below let a type without a row pass.
    if (!Routable(msg.Type))
        return;
    bool const hostOnly = from && OnlyTheHostSends(msg.Type);
    if (hostOnly || !PayloadIsWellFormed(msg))
    {
        if (!MayReport())
            return;
        if (from)
            std::fprintf(stderr, "network: dropped a message of type %d from slot %d: %s\n",
                         msg.Type, from->m_ID, hostOnly ? "only the host sends it" : "bad payload");
        else
            std::fprintf(stderr, "network: dropped a message of type %d: bad payload\n", msg.Type);
        return;
    }
    if (from && !FilterClientMessage(msg, *from, viaTcp))
        return;
    // Only what passed all tests gets here; for a client's broadcast the relays are queued by now.
    Route(msg);
}

// Judges a client's message on the host and, if it passes, queues copies for the other players.
// True lets the host's own game have it too; false drops it for everyone.
bool Networker::FilterClientMessage(NetworkMessage const& msg, connection& from, bool viaTcp)
{
    if (msg.Type == GameMessageType)
    {
        // A client speaks only for itself, and only chat lines and search
        // results; every other event is the host's to make.
        GameMessage event;
        UnpackGameMessage(msg, &event);
        // A chat line from slot 3 that names player 2 is refused, though the type itself is
        // allowed.
        if ((event.mType != ChatText && event.mType != SearchResult) || event.mPlayer != from.m_ID)
        {
            if (MayReport())
                std::fprintf(stderr, "network: dropped a game event of kind %d from slot %d\n",
                             static_cast<int>(event.mType), from.m_ID);
            return false;
        }
    }
    if (msg.Type == JoinRequestType && viaTcp)
    {
        int udpPort = 0;
        UnpackJoinRequest(msg, nullptr, nullptr, &udpPort);
        // Tested as an int before the cast below: 65537 would otherwise become port 1.
        if (udpPort < 1 || udpPort > 65535)
        {
            if (MayReport())
                std::fprintf(stderr, "network: dropped a join request from slot %d: UDP port %d\n",
                             from.m_ID, udpPort);
            return false;
        }
        // A copy on this machine that names the host's own UDP port would
        // have the host take its own datagrams for that client's. It is
        // told so at once, not left to its join's time-out; the lobby never
        // sees the request, so the row stays open.
        char own[16] = {0};
        // The stream's own name is the host's address as this client reached it; if the client has
        // that same address, both run on one machine and the equal port would clash.
        if (udpPort == m_UDPPort && from.m_Stream && from.m_Stream->get_name(own, nullptr) &&
            from.m_IP == own)
        {
            if (MayReport())
                std::fprintf(stderr,
                             "network: refused a join request from slot %d: it names the host's "
                             "own UDP port %d\n",
                             from.m_ID, udpPort);
            NetworkMessage deny;
            PrepareJoinDeny(&deny, DenyUnknown);
            deny.To = from.m_ID;
            SendMessage(deny);
            return false;
        }
        // From here on datagrams from this address and port belong to the record, and those for
        // the slot have somewhere to go.
        from.m_UDPPort = static_cast<unsigned short>(udpPort);
    }
    // -1 means everyone but the sender, -2 everyone. With slots 1, 2 and 3 joined, slot 2's
    // message to -1 is copied for 1 and 3, and to -2 for all three.
    if (msg.To == -1 || msg.To == -2)
    {
        for (auto const& mapped : m_SlotMap)
        {
            if (mapped.first == msg.From && msg.To != -2)
                continue;
            m_Outgoing.push_back(msg);
            // Each copy names one slot, so FlushMessages does not take it for a broadcast and
            // deliver it to the host again.
            m_Outgoing.back().To = mapped.first;
            // What came reliably is passed on reliably.
            m_Outgoing.back().Reliable = viaTcp;
        }
    }
    return true;
}

// Hands a message that passed the filter to one of the game's two lists, and on the way takes in
// what concerns the networker itself: the slot and UDP port given by a join accept, and the host's
// goodbye. Without a list the message is dropped, but its effect here remains.
void Networker::Route(NetworkMessage const& msg)
{
    switch (msg.Type)
    {
    case JoinAcceptType:
    {
        // Only a joining client takes a slot, and only one a client can have.
        if (m_Host || msg.To < 1 || msg.To > 7)
        {
            if (MayReport())
                std::fprintf(stderr, "network: dropped a join accept for slot %d\n", msg.To);
            return;
        }
        if (m_NetworkMessages)
            m_NetworkMessages->push_back(msg);
        // The slot becomes this copy's sender number for everything queued from now on.
        m_ID = msg.To;
        int udpPort = 0;
        UnpackJoinAccept(msg, &udpPort);
        // A port outside 1..65535 becomes 0, which turns UDP off both ways: sends fail their test
        // and arriving datagrams are refused. TCP goes on.
        m_HostUDPPort =
            (udpPort >= 1 && udpPort <= 65535) ? static_cast<unsigned short>(udpPort) : 0;
        m_UDP.clear();
        if (!m_UDP.set_peer(m_HostIP.c_str(), m_HostUDPPort))
            m_UDP.setstate(std::ios::failbit);
        m_AwaitingJoin = false;
        return;
    }
    case PlayerQuitType:
    {
        // The host removing this copy, or leaving its lobby, has said what
        // a closed link would say. Its quit to everyone (-2) only ends its
        // match; the link may well stay.
        int slot = -1;
        if (!m_Host && UnpackPlayerQuit(msg, &slot) && msg.From == 0 &&
            ((slot == m_ID && m_ID != 0) || (slot == 0 && msg.To != -2)))
            m_HostSaidGoodbye = true;
        if (m_NetworkMessages)
            m_NetworkMessages->push_back(msg);
        return;
    }
    case GameMessageType:
    {
        GameMessage event;
        UnpackGameMessage(msg, &event);
        // Game events go to their own list already unpacked; the other types are passed on as
        // whole messages.
        if (m_GameMessages)
            m_GameMessages->push_back(event);
        return;
    }
    default:
        if (m_NetworkMessages)
            m_NetworkMessages->push_back(msg);
        return;
    }
}

bool Networker::SendUdp(NetworkMessage const& msg, std::string const& ip, unsigned short port)
{
    // One shared stream serves every peer: an error left by one aim or send
    // must not keep the next peer's datagram from leaving.
    m_UDP.clear();
    if (!m_UDP.set_peer(ip.c_str(), port))
    {
        m_UDP.setstate(std::ios::failbit);
        return false;
    }
    if (!WriteMessage(msg, &m_UDP))
    {
        // A frame above 16384 bytes, so a payload above 16368, does not fit. The part already in
        // the buffer would otherwise lead the next peer's datagram.
        m_UDP.rdbuf()->discard_output();
        return false;
    }
    m_UDP.flush();
    // True says only that the system took the datagram, not that it arrived.
    return m_UDP.good();
}

bool Networker::SendTcp(NetworkMessage const& msg, connection& record)
{
    stream::netstream* const stream = record.m_Stream.get();
    if (!stream || !stream->is_open())
        return false;
    std::streamsize const frame = 16 + static_cast<std::streamsize>(msg.mData.size());
    // Tested before writing, and with the new frame counted in, so what is held for a peer that
    // does not read stays bounded.
    if (stream->rdbuf()->unsent() + frame > max_unsent_bytes_per_peer)
    {
        DropConnectionStream(record, "it stopped reading");
        return false;
    }
    bool const sent = WriteMessage(msg, stream) && stream->flush().good();
    // Part of the frame may have left, and the peer could not find the next header after it, so
    // the connection ends here.
    if (!sent)
        DropConnectionStream(record, "a send failed");
    return sent;
}

// Sends one queued message and returns the element after it. Erasing the message means it is done
// with, delivered or not; leaving it keeps it for a later flush. FlushMessages tells the two apart
// by the queue's length.
std::list<NetworkMessage>::iterator
Networker::SendMessageHost(std::list<NetworkMessage>::iterator it)
{
    if (it->To == -1 || it->To == -2)
    {
        for (connection& record : m_Connections)
        {
            if (!record.m_Stream || record.m_Gone)
                continue;
            // A broadcast is tried once for each player and then erased: one who misses it does
            // not get it later.
            if (it->Reliable)
                SendTcp(*it, record);
            else if (!record.m_IP.empty() && record.m_UDPPort != 0)
                SendUdp(*it, record.m_IP, record.m_UDPPort);
        }
        return m_Outgoing.erase(it);
    }
    auto const mapped = m_SlotMap.find(it->To);
    // Nobody has joined in that slot, so the message stays queued until someone does or the bound
    // in FlushMessages drops it.
    if (mapped == m_SlotMap.end())
        return ++it;
    connection& record = m_Connections[static_cast<std::size_t>(mapped->second)];
    if (record.m_Gone)
        return m_Outgoing.erase(it);
    if (it->Reliable)
    {
        // A TCP stream has no output limit, so a refused write means the
        // connection has failed for good: keeping the message would only let
        // the queue grow with every relay until the lobby removes the slot.
        SendTcp(*it, record);
        return m_Outgoing.erase(it);
    }
    // A datagram is tried once: a client that has not told its UDP port yet
    // cannot receive it, and it must not wait in the queue for ever.
    if (!record.m_IP.empty() && record.m_UDPPort != 0)
        SendUdp(*it, record.m_IP, record.m_UDPPort);
    return m_Outgoing.erase(it);
}

// Everything a client sends goes to the host, whatever slot the message names. The return value
// follows the same contract as SendMessageHost.
std::list<NetworkMessage>::iterator
Networker::SendMessageClient(std::list<NetworkMessage>::iterator it)
{
    bool sent = false;
    if (it->Reliable)
    {
        if (HaveConnection() && WriteMessage(*it, &m_TCP))
        {
            m_TCP.flush();
            sent = true;
        }
    }
    else
    {
        // An error from an earlier datagram would make the write below fail. The aim needs no
        // renewal: Route set it with the join accept.
        m_UDP.clear();
        if (m_HostUDPPort != 0 && WriteMessage(*it, &m_UDP))
        {
            m_UDP.flush();
            sent = m_UDP.good();
        }
        else
            m_UDP.rdbuf()->discard_output();
    }
    // A message for a slot, such as one to the host queued before the connection stands, waits for
    // a later flush; an unsent broadcast is dropped.
    if (sent || it->To < 0)
        return m_Outgoing.erase(it);
    return ++it;
}

void Networker::FlushMessages()
{
    // Messages kept for a later flush, by receiver: past the bound, a kept
    // message is dropped, so a peer that cannot be written to holds a queue
    // of bounded length, its oldest messages.
    std::map<int, int> waiting;
    bool dropped = false;
    bool said = m_WaitingBoundReported;
    for (auto it = m_Outgoing.begin(); it != m_Outgoing.end();)
    {
        std::size_t const before = m_Outgoing.size();
        // A message to -2 includes the host, so its own game gets it here. SendMessageHost erases
        // broadcasts, so this happens once for each. With a null record the filter relays nothing.
        if (m_Host && it->To == -2)
            FilterNetworkMessage(*it, nullptr, true);
        auto const next = m_Host ? SendMessageHost(it) : SendMessageClient(it);
        if (m_Outgoing.size() != before)
        {
            it = next;
            continue;
        }
        // A client has one peer only, so all its waiting messages share one count.
        int const receiver = m_Host ? it->To : 0;
        int const count = ++waiting[receiver];
        // The count starts anew on each flush and follows the queue's order: with a bound of N, a
        // receiver's messages 1 to N stay and later ones go.
        if (count <= max_waiting_messages_per_peer)
        {
            it = next;
            continue;
        }
        dropped = true;
        // Only the first message past the bound can bring a line, so a long queue does not write
        // one for each.
        if (count == max_waiting_messages_per_peer + 1 && !said && MayReport())
        {
            said = true;
            if (m_Host)
                std::fprintf(stderr, "network: dropped messages for slot %d: %d wait for it\n",
                             receiver, max_waiting_messages_per_peer);
            else
                std::fprintf(stderr, "network: dropped messages for the host: %d wait for it\n",
                             max_waiting_messages_per_peer);
        }
        it = m_Outgoing.erase(it);
    }
    // Said once while the queue stays full, again after it has moved.
    m_WaitingBoundReported = dropped && said;
}

// Ends the service and returns to the state before it was started, so that either role can be
// taken up again. The configured addresses and the host port stay; the UDP port is forgotten. May
// run without a service, as it does from the destructor.
void Networker::ShutDown()
{
    // Before the reset of m_ID and m_Host, since m_Host decides how the last messages are sent.
    FlushMessages();
    m_ID = 0;
    m_Host = true;

    if (m_AcceptingThread.m_running)
    {
        // Wake the blocked accept with a connection of our own; should that
        // fail, shutting the listening socket down ends the accept too.
        stream::netstream wake;
        bool woken =
            wake.open(0, SOCK_STREAM) && wake.set_peer("127.0.0.1", m_HostPort) && wake.connect();
        wake.close();
        // Waits up to 200 x 10 ms. If the wake-up connected, the first round only waits; from the
        // second round on the listening socket is shut down as well.
        for (int i = 0; i < 200 && m_AcceptingThread.m_running; ++i)
        {
            if (!woken)
                m_TCP.rdbuf()->shutdown_both();
            SDL_Delay(10);
            woken = false;
        }
    }
    // Both threads must have ended before m_TCP is closed and m_Pending destroyed below, because
    // they work on these streams.
    m_AcceptingThread.wait();
    m_ConnectingThread.wait();

    m_Outgoing.clear();
    if (m_TCP.is_open() && !m_TCP.close())
        m_TCP.setstate(std::ios::failbit);
    m_Connections.clear();
    m_SlotMap.clear();
    if (m_UDP.is_open() && !m_UDP.close())
        m_UDP.setstate(std::ios::failbit);
    m_Pending.reset();
    m_HostConnection = connection(-1);
    m_UDPPort = 0;
    m_HostUDPPort = 0;
    // Unlocks the address and port setters, and lets the next AllowConnection or AttemptConnection
    // choose the role anew.
    m_ServiceInitialized = false;
    m_AwaitingJoin = false;
    m_HostSaidGoodbye = false;
    m_MatchRunning = false;
}

} // namespace network
