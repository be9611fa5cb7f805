/*
 * Answers questions about a message type's rules from one constant table. FindMessageRow turns a
 * type number into a row, and the other lookups read fields of that row, with a fixed answer for a
 * type that has none. Two compile-time checks tie the table to the enum, which is what lets the
 * lookup index it directly instead of searching.
 */
#include "network/MessageCatalogue.h"

#include <cstddef>
#include <iterator>

namespace network
{

namespace
{

using Sender = MessageSender;
using Channel = MessageChannel;

// A payload check runs the type's own Unpack function and keeps only its result, so checking and
// later reading follow the same code.
constexpr MessageRow Catalogue[] = {
    {JoinRequestType, Sender::Anyone, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackJoinRequest(m, nullptr, nullptr, nullptr); }},
    {JoinAcceptType, Sender::OnlyTheHost, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackJoinAccept(m, nullptr); }},
    {JoinDenyType, Sender::OnlyTheHost, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackJoinDeny(m, nullptr); }},
    {NewPlayerType, Sender::OnlyTheHost, Channel::TcpOnly, true,
     [](NetworkMessage const& m)
     { return UnpackNewPlayer(m, nullptr, nullptr, nullptr, nullptr, nullptr); }},
    {TextMessageType, Sender::Anyone, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackTextMessage(m, nullptr); }},
    {PlayerReadyType, Sender::Anyone, Channel::TcpOnly, true, nullptr},
    {CharacterChangeType, Sender::Anyone, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackCharacterChange(m, nullptr, nullptr, nullptr); }},
    {PlayerQuitType, Sender::Anyone, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackPlayerQuit(m, nullptr); }},
    {StartCountdownType, Sender::OnlyTheHost, Channel::TcpOnly, true, nullptr},
    {StartGameType, Sender::OnlyTheHost, Channel::TcpOnly, true, nullptr},
    {GameMessageType, Sender::Anyone, Channel::TcpOnly, true,
     [](NetworkMessage const& m)
     {
         // This reader gets a real object to fill, which is then thrown away; only the result
         // counts.
         GameMessage scratch;
         return UnpackGameMessage(m, &scratch);
     }},
    {OptionUpdateType, Sender::OnlyTheHost, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackOptionUpdate(m, nullptr); }},
    // Its payload is checked, but it never reaches a list.
    {PlayerInventoryType, Sender::Anyone, Channel::TcpOnly, false,
     [](NetworkMessage const& m) { return UnpackPlayerInventory(m, nullptr, nullptr); }},
    {StationPeriodicUpdateType, Sender::OnlyTheHost, Channel::UdpFromTheHost, true,
     [](NetworkMessage const& m)
     { return UnpackStationPeriodicUpdate(m, nullptr, nullptr, nullptr); }},
    {PlayerPorchlarkListType, Sender::OnlyTheHost, Channel::TcpOnly, true,
     [](NetworkMessage const& m) { return UnpackPlayerPorchlarkList(m, nullptr); }},
    {PlayerInputType, Sender::Anyone, Channel::UdpFromAnyone, true,
     [](NetworkMessage const& m) { return UnpackPlayerInput(m, nullptr, nullptr); }},
};

static_assert(std::size(Catalogue) == MessageTypeCount, "one catalogue row per message type");

// A swapped pair of rows would pass the count check above, yet give each of the two types the
// other's rules.
constexpr bool RowsInOrder()
{
    for (std::size_t i = 0; i < std::size(Catalogue); ++i)
        if (Catalogue[i].type != static_cast<int>(FirstMessageType + i))
            return false;
    return true;
}
static_assert(RowsInOrder(), "message rows stand in the order of their numbers");

} // namespace

MessageRow const* FindMessageRow(int type)
{
    // The number may come straight from a received header, negative or huge, so both ends are
    // checked before it becomes an index: FirstMessageType + 2 gives row 2, the join denial.
    if (type < FirstMessageType || type >= EndOfMessageTypes)
        return nullptr;
    return &Catalogue[type - FirstMessageType];
}

bool OnlyTheHostSends(int type)
{
    MessageRow const* const row = FindMessageRow(type);
    // A type without a row answers false, just as one open to anyone does, so Routable has to be
    // asked as well.
    return row && row->sender == MessageSender::OnlyTheHost;
}

bool TravelsByUdp(int type, bool fromTheHost)
{
    MessageRow const* const row = FindMessageRow(type);
    if (!row)
        return false;
    // Player input passes whoever sent it; a station update passes only with fromTheHost true,
    // which the caller must have settled from the sender's address.
    return row->channel == MessageChannel::UdpFromAnyone ||
           (fromTheHost && row->channel == MessageChannel::UdpFromTheHost);
}

bool Routable(int type)
{
    MessageRow const* const row = FindMessageRow(type);
    return row && row->routed;
}

bool PayloadIsWellFormed(NetworkMessage const& msg)
{
    MessageRow const* const row = FindMessageRow(msg.Type);
    // No row and no check both answer true, so this test alone does not stop an unknown type.
    return !row || !row->wellFormed || row->wellFormed(msg);
}

} // namespace network
