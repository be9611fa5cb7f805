// NetworkMessage: one message between the copies of the game that play a
// match, and the message set that fills and reads its payload.
//
// A message is a type number, the sender's slot (From; the host is 0), the
// receiver's slot (To; -1 every slot but the sender, -2 every slot with the
// sender), a channel choice (Reliable: TCP when true, a UDP datagram when
// false) and a payload, which is the byte vector mData inherited from
// GameMessage. On the wire it is a 16-byte big-endian header (Type, From,
// To, payload length) and the payload; Reliable does not travel, so every
// received message has it false. Messages are plain values.
//
// Each Prepare function sets the type, the channel, for most types the
// receiver, and exactly the payload; From is left to the networker's send
// queue. Each Unpack function reads the payload of its own type only and
// checks the bytes left before every field: a payload that is short or long,
// holds a count larger than its bytes, or a name or chat text over its cap
// is refused whole (false), and the out-values are then left untouched. A null
// out-pointer skips its value. PayloadIsWellFormed applies the same checks
// to any type, so the networker drops a malformed message before anyone
// reads it.
#pragma once

#include "game/model/GameMessage.h"
#include "game/model/InputPackage.h"

#include <string>
#include <vector>

namespace network
{

enum NetworkMessageType
{
    JoinRequestType = 20,
    JoinAcceptType = 21,
    JoinDenyType = 22,
    NewPlayerType = 23,
    TextMessageType = 24,
    PlayerReadyType = 25,
    CharacterChangeType = 26,
    PlayerQuitType = 27,
    StartCountdownType = 28,
    StartGameType = 29,
    GameMessageType = 30,
    OptionUpdateType = 31,
    PlayerInventoryType = 32,
    StationPeriodicUpdateType = 33,
    PlayerPorchlarkListType = 34,
    PlayerInputType = 35,
    // One past the last type; each type has a row in MessageCatalogue.h.
    EndOfMessageTypes,
    FirstMessageType = JoinRequestType,
    MessageTypeCount = EndOfMessageTypes - FirstMessageType
};

// Reasons of a JoinDeny.
enum JoinDenyReason
{
    DenyUnknown = 0,
    DenyTooManyPlayers = 1,
    DenyGameInProgress = 2,
    DenyNoOpenSlots = 3,
    DenyTimedOut = 4
};

// The longest player name and chat text a peer may send; longer ones are
// cut when prepared and refused when read.
constexpr unsigned int max_name_length = 64;
constexpr unsigned int max_chat_length = 255;
// The longest item list of a player.
constexpr unsigned int max_list_length = 30;

class NetworkMessage : public GameMessage
{
public:
    NetworkMessage() : Type(16), From(0), To(-1), Reliable(false) {}

    // Fills Type, From and To from a 16-byte header and sizes the payload to
    // its length; a negative length counts as 0 (callers check it first).
    void UnpackHeader(char const* header);

    int Type;
    int From;
    int To;
    bool Reliable;
};

void PrepareJoinRequest(NetworkMessage* msg, std::string const& name, int rank, int udpPort);
void PrepareJoinAccept(NetworkMessage* msg, int udpPort);
void PrepareJoinDeny(NetworkMessage* msg, int reason);
void PrepareNewPlayer(NetworkMessage* msg, std::string const& name, int character, int colour,
                      int rank, int slot);
void PrepareTextMessage(NetworkMessage* msg, std::string const& text);
void PreparePlayerReady(NetworkMessage* msg);
void PrepareCharacterChange(NetworkMessage* msg, int slot, int character, int colour);
void PreparePlayerQuit(NetworkMessage* msg, int slot);
void PrepareStartCountdown(NetworkMessage* msg);
void PrepareStartGame(NetworkMessage* msg);
void PrepareGameMessage(NetworkMessage* msg, GameMessage const& gm);
void PrepareOptionUpdate(NetworkMessage* msg, int value);
void PreparePlayerInventory(NetworkMessage* msg, int first, int second);
void PrepareStationPeriodicUpdate(NetworkMessage* msg, std::vector<int>& a, std::vector<int>& b,
                                  std::vector<int>& c);
void PreparePlayerPorchlarkList(NetworkMessage* msg, std::vector<char> const& list);
void PreparePlayerInput(NetworkMessage* msg, InputPackage const& input, int playerId);

bool UnpackJoinRequest(NetworkMessage const& msg, std::string* name, int* rank, int* udpPort);
bool UnpackJoinAccept(NetworkMessage const& msg, int* udpPort);
bool UnpackJoinDeny(NetworkMessage const& msg, int* reason);
bool UnpackNewPlayer(NetworkMessage const& msg, std::string* name, int* character, int* colour,
                     int* rank, int* slot);
bool UnpackTextMessage(NetworkMessage const& msg, std::string* text);
bool UnpackCharacterChange(NetworkMessage const& msg, int* slot, int* character, int* colour);
bool UnpackPlayerQuit(NetworkMessage const& msg, int* slot);
bool UnpackGameMessage(NetworkMessage const& msg, GameMessage* gm);
bool UnpackOptionUpdate(NetworkMessage const& msg, int* value);
bool UnpackPlayerInventory(NetworkMessage const& msg, int* first, int* second);
bool UnpackStationPeriodicUpdate(NetworkMessage const& msg, std::vector<int>* a,
                                 std::vector<int>* b, std::vector<int>* c);
bool UnpackPlayerPorchlarkList(NetworkMessage const& msg, std::vector<char>* list);
bool UnpackPlayerInput(NetworkMessage const& msg, InputPackage* input, int* playerId);

// True when the payload holds exactly what its type's reader accepts; types
// without a payload reader (PlayerReady, StartCountdown, StartGame and types
// outside the set) are accepted as they are. The readers are listed in
// MessageCatalogue.h.
bool PayloadIsWellFormed(NetworkMessage const& msg);

} // namespace network
