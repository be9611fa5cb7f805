// MessageCatalogue: the rules of each network message type in one row: its
// number, who may send it, whether it may come as a datagram, whether it
// reaches the game's lists, and the check of its payload.
//
// The networker reads these rules for every message that arrives: a type
// without a row, one from a client that only the host sends, a datagram of
// a type that travels by TCP only, or a payload its check refuses is
// dropped before anyone reads it. A new type is a new enumerator before
// EndOfMessageTypes (NetworkMessage.h), its Prepare and Unpack functions and
// a row here: the static_asserts in MessageCatalogue.cpp refuse a catalogue
// whose rows do not match the enum one for one.
#pragma once

#include "network/NetworkMessage.h"

namespace network
{

enum class MessageSender
{
    Anyone,
    // Joining decisions, the lobby's rows and options, the start of the
    // match and the host's world state.
    OnlyTheHost
};

// A datagram's sender address is easily forged, so only the types that
// must travel fast may come that way; anything else by UDP is forged.
enum class MessageChannel
{
    TcpOnly,
    // Either way, from anyone.
    UdpFromAnyone,
    // By UDP only when the host sends it.
    UdpFromTheHost
};

struct MessageRow
{
    NetworkMessageType type;
    MessageSender sender;
    MessageChannel channel;
    // Reaches one of the game's lists at all.
    bool routed;
    // True when the payload holds exactly what the type's reader accepts;
    // null for a type without a payload reader, accepted as it is.
    bool (*wellFormed)(NetworkMessage const&);
};

// The row of a type; null for a type outside the set.
MessageRow const* FindMessageRow(int type);

// Types a client may never send.
bool OnlyTheHostSends(int type);
// The types a datagram may carry, by who sent it.
bool TravelsByUdp(int type, bool fromTheHost);
// Types that reach one of the game's lists.
bool Routable(int type);

} // namespace network
