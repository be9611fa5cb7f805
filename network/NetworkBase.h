// network::Networker: the one object through which the game talks to other
// copies of itself. One copy hosts (slot 0); clients sit in the slots the
// host's lobby gives them (1 to 7) and talk only to the host, which relays
// what they address to everybody. Reliable messages travel over TCP (one
// stream per client on the host), the others as UDP datagrams.
//
// Everything runs on the main thread, once a frame: UpdateNetwork hands new
// connections to the offered slots, drains every stream without waiting,
// routes what arrived into the game's two lists (type 30 as a GameMessage,
// types 20 to 29, 31 and 33 to 35 as they are) and sends the outgoing queue.
// Only accept and connect wait, on AcceptingThread and ConnectingThread.
//
// What a peer sends is checked before it is used: on the host the sender of
// everything a client sends is the slot of its connection, whatever From
// says; UDP is taken only from the address and port of a joined client, and
// only player input; on a client UDP is taken only from the host's address and
// port, and only the two types the host sends that way (station updates and
// player input): everything else from the host comes over its TCP link.
// Types only the host may send are dropped when a client sends them and never
// relayed; a TCP frame announcing a payload outside 0..65536 bytes closes that
// connection; a datagram must hold exactly one frame; a payload that its
// type's reader refuses is dropped; a join request naming the host's own UDP
// address and port is answered with a JoinDeny (reason unknown) and not taken.
// Each dropped message or closed connection leaves one line on stderr, under
// the one cap of platform/ReportCap.h that the game's own refusals share
// (the datagram reader's lines included): a flood of bad input cannot flood
// stderr.
//
// A link that closes or fails is noticed: on the host, a client's closed
// stream, a read or send error, and a connection the host drops itself
// (a bad frame length, the unsent-byte bound) make the slot gone, and every
// UpdateNetwork puts a PlayerQuit of that slot (From the slot, To 0) into the
// network-message list until RemoveConnection takes the record away, so the
// game and the lobby let the player go as they let a quitting player go.
// On a joined client, a host that closes or fails is told once as the
// host's PlayerQuit (From 0, slot 0, To -1), unless the host had already
// said goodbye or removed this client.
//
// Queues are bounded: the host closes the connection of a client that lets
// more than max_unsent_bytes_per_peer bytes wait for it, and no more than
// max_waiting_messages_per_peer messages wait for a peer that cannot be
// written to.
//
// Misuse throws BadSlotIndex, SetUpFailure or ServiceAlreadyInitialized;
// socket failures never throw, they set failbit on the stream concerned.
#pragma once

#include "network/ConnectionThreads.h"
#include "network/NetStream.h"
#include "network/NetworkMessage.h"
#include "platform/ReportCap.h"

#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace network
{

// Declared only: the type of the callback's parameter, which nothing calls.
struct UpdateMessage;

// The largest payload a TCP frame may announce.
constexpr int max_tcp_payload = 65536;

class Networker
{
public:
    struct BadSlotIndex
    {
        explicit BadSlotIndex(int slot) : m_Slot(slot) {}
        int m_Slot;
    };
    struct SetUpFailure
    {
    };
    struct ServiceAlreadyInitialized
    {
    };
    struct InternetProblem
    {
    };

    // One link to a peer: on the host one per offered or joined client slot,
    // on the client the one to the host.
    class connection
    {
    public:
        // One TCP frame in the making, assembled over as many reads as it
        // takes; never waits for bytes that have not arrived.
        class NMpart
        {
        public:
            NMpart() : m_left2read(0), m_headerlen(0), m_broken(false) {}
            // True once all 16 header bytes are there.
            bool readheader(std::istream* in);
            // True when a whole frame has been assembled and handed over in *msg.
            bool read(std::istream* in, NetworkMessage* msg);
            // A header announced a payload outside 0..max_tcp_payload: the
            // stream can no longer be read in step, and nothing more is read.
            bool broken() const { return m_broken; }
            int headerLength() const { return m_headerlen; }

        private:
            int m_left2read;
            int m_headerlen;
            NetworkMessage m_NMbuf;
            char m_headerbuf[16];
            bool m_broken;
        };

        explicit connection(int slot) : m_UDPPort(0), m_ID(slot), m_Gone(false) {}

        bool readTCP(NetworkMessage* msg);
        bool writeTCP(NetworkMessage const& msg);

        unsigned short m_UDPPort;
        std::string m_IP;
        std::unique_ptr<stream::netstream> m_Stream;
        int m_ID;
        NMpart m_Part;
        // The link closed or failed (the peer closed its end, a read or a
        // send failed, or the networker dropped it): its stream is closed
        // and nothing more is read, written or taken from its address.
        bool m_Gone;
    };

    static void Create(std::list<GameMessage>* gameMessages,
                       std::list<NetworkMessage>* networkMessages,
                       void (*callback)(UpdateMessage const&));
    static Networker& Instance();
    // Null until Create. The game's clean-up deletes the instance (after
    // ShutDown) and sets this back to null.
    static Networker* m_Instance;

    ~Networker();

    void SendMessage(NetworkMessage const& msg);
    // The host's word of client `slot` (0 to 7): queued as SendMessage
    // does, but sent in that client's name (the quit of a client whose link
    // has closed). Elsewhere, or for another slot, as SendMessage.
    void SendMessageAs(NetworkMessage const& msg, int slot);
    int ID() const { return m_ID; }
    bool AmHost() const { return m_Host; }

    void UpdateNetwork();
    void FlushMessages();

    void HostIP(char const* name);
    void HostPort(unsigned short port);
    void ClientPort(unsigned short port);
    void UDPPort(unsigned short port);
    // The UDP port in use once the service runs. When the port set cannot be
    // bound (another copy on this machine holds it), a free one is used and
    // one stderr line says so; SetUpFailure while no UDP socket is held.
    unsigned short UDPPort() const;
    // The TCP port: the one the host listens on, read back once it started
    // with 0; on a client, the host's port it connects to.
    unsigned short HostPort() const { return m_HostPort; }

    void AllowConnection(int slot);
    // Host: while the match counts down or runs, a joiner is refused with
    // the JoinDeny of a game in progress, whatever slot is offered; the
    // lobby's offers stand for after the match. ShutDown clears it.
    void RefuseJoinsForTheMatch(bool refuse) { m_MatchRunning = refuse; }
    void AttemptConnection();
    void RemoveConnection(int slot);
    bool HaveConnection() const;
    void ShutDown();

    // At most this many messages are taken from one stream in one frame, so
    // a flooding peer cannot hold the game loop; the rest waits a frame.
    static constexpr int max_reads_per_stream = 256;
    // At most this many lines about dropped input or closed connections are
    // printed in one second of the game's ticks, however much bad input
    // arrives and however many frames it spreads over.
    static constexpr int max_report_lines_per_second = Platform::max_report_lines_per_second;
    // A peer that lets more than this many bytes wait for it over TCP has
    // stopped reading: the host closes its connection rather than hold more.
    static constexpr int max_unsent_bytes_per_peer = 256 * 1024;
    // At most this many messages wait in the queue for one peer that cannot
    // be written to (a client's host whose link has failed, a slot that
    // never connects); later ones are dropped until the queue moves again.
    static constexpr int max_waiting_messages_per_peer = 1024;
    // Messages in the outgoing queue, sent or not yet.
    std::size_t QueuedMessages() const { return m_Outgoing.size(); }
    // Host: slots offered to a joiner that no connection has taken yet, so
    // the next client to connect is given one.
    int OpenOffers() const;

private:
    Networker(std::list<GameMessage>* gameMessages, std::list<NetworkMessage>* networkMessages,
              void (*callback)(UpdateMessage const&));

    void InitializeService();
    void CheckForNewConnections();
    // Every message read, and every one the host sends to all, passes here
    // once: it is checked (a routed type, a payload its type can hold, on
    // the host one a client may send), then a client's is filtered and
    // relayed, then it is routed. from is the client's record on the host,
    // null otherwise; viaTcp tells which channel brought it, which relayed
    // copies keep.
    void FilterNetworkMessage(NetworkMessage msg, connection* from, bool viaTcp);
    // The host's rules for a checked message from a client: false drops it.
    // Copies for the other players are queued here.
    bool FilterClientMessage(NetworkMessage const& msg, connection& from, bool viaTcp);
    // Hands a checked message to the game or the front end.
    void Route(NetworkMessage const& msg);
    void ReadConnection(connection& record);
    void ReadDatagrams();
    // Closes the link and marks it gone (on a client, tells the game once
    // that the host has gone).
    void DropConnectionStream(connection& record, char const* why);
    void ReportGoneSlots();
    bool SendUdp(NetworkMessage const& msg, std::string const& ip, unsigned short port);
    // One frame over a client's TCP stream; a client past the unsent-byte
    // bound is dropped instead.
    bool SendTcp(NetworkMessage const& msg, connection& record);
    std::list<NetworkMessage>::iterator SendMessageHost(std::list<NetworkMessage>::iterator it);
    std::list<NetworkMessage>::iterator SendMessageClient(std::list<NetworkMessage>::iterator it);
    connection* JoinedRecordAt(std::string const& ip, unsigned short port);
    void RebuildSlotMap();

    std::list<GameMessage>* m_GameMessages;
    std::list<NetworkMessage>* m_NetworkMessages;
    [[maybe_unused]] void (*m_Callback)(UpdateMessage const&); // kept, never called
    int m_ID;
    bool m_Host;
    bool m_ServiceInitialized;
    unsigned short m_HostPort;
    std::string m_HostIP;
    unsigned short m_ClientPort;
    unsigned short m_UDPPort;
    stream::netstream m_TCP;
    std::unique_ptr<stream::netstream> m_Pending;
    stream::netstream m_UDP;
    connection m_HostConnection;
    int m_JoinTimeout;
    std::uint32_t m_JoinStart;
    bool m_AwaitingJoin;
    std::list<NetworkMessage> m_Outgoing;
    std::vector<connection> m_Connections;
    std::map<int, int> m_SlotMap;
    AcceptingThread m_AcceptingThread;
    ConnectingThread m_ConnectingThread;
    // The host's UDP port, from the JoinAccept (client).
    unsigned short m_HostUDPPort;
    bool m_AcceptFailureReported;
    // A flush dropped messages past the waiting bound (and said so).
    bool m_WaitingBoundReported;
    // Client: the host told this copy it left or removed it, so a closed
    // link says nothing more.
    bool m_HostSaidGoodbye;
    // Host: a match counts down or runs (RefuseJoinsForTheMatch).
    bool m_MatchRunning = false;

    Networker(Networker const&) = delete;
    Networker& operator=(Networker const&) = delete;
};

// One whole frame on a stream, in one write; never flushes. True when the
// stream took it whole.
bool WriteMessage(NetworkMessage const& msg, std::ostream* out);
// One whole datagram's frame from bytes that have arrived. A datagram that
// does not hold exactly one frame (16 + n bytes) is dropped with one stderr
// line, and the next one is tried. Never waits.
bool ReadMessage(std::istream* in, NetworkMessage* msg);
// A host name or dotted address as dotted IPv4 text: a dotted address is
// returned as it is; a name is looked up (IPv4 only) and its first address
// returned from a static buffer, valid until the next call; a name that
// cannot be resolved is returned as it is.
char const* convert_url_to_ip(char const* name);

} // namespace network
