// GameMessage: one event of a match (a chat line, an item collected, a trick
// or treat, a gag hit, a station that moves, a search result, a timed effect
// that ran out, the round won).
//
// The host's rules create events and append them to the game's list; clients
// receive them as network message type 30. Everyone reads the list during the
// in-game frame and the game empties it at the end of that frame. Messages are
// plain values held by value in std::list: copying copies the payload deeply,
// which the effect timers rely on when they mark bytes of their own copy.
//
// mX and mY (a ground position) are set only for DoorMoved, ItemCollected and
// GagPickedUp, and never travel over the network; every other constructor path
// leaves them 0. network::NetworkMessage derives from this class and uses
// mData as its payload.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include <string>
#include <vector>

enum GameMessagesTypes : int
{
    ChatText = 0,
    LastItemCollected = 1,
    RoundWon = 2,
    Reserved3 = 3,
    TrickPlayed = 4,
    TreatGiven = 5,
    GagHit = 6,
    SearchSequenceSet = 7,
    StationMoved = 8,
    DoorMoved = 9,
    GagStationUsed = 10,
    ItemCollected = 11,
    BoostRanOut = 12,
    EffectEnded = 13,
    ItemsDelivered = 14,
    GagPickedUp = 15,
    SearchResult = 16,
    Reserved17 = 17,
    InventoriesExchanged = 18,
    // Only a default-constructed message has this kind; no reader handles it.
    NoGameMessage = 19
};

class GameMessage
{
public:
    GameMessage();
    GameMessage(GameMessagesTypes type, int player, int value);
    // For DoorMoved, ItemCollected and GagPickedUp the position (x, y) is kept
    // and c becomes the single payload byte; for any other kind c, x and y
    // are dropped.
    GameMessage(GameMessagesTypes type, int player, int value, char c, double x, double y);
    virtual ~GameMessage();

    GameMessage(GameMessage const&) = default;
    GameMessage& operator=(GameMessage const&) = default;

    // Turns a fresh message into a chat line of that player. The text is
    // appended to mData, which is not cleared first.
    void CreateChatText(int player, std::string const& text);
    // The payload as text for a chat line; a null target or another kind
    // leaves the target as it was.
    void GetChatText(std::string* text) const;
    // The payload as text for a chat line, otherwise "".
    std::string GetChatText() const;

    GameMessagesTypes mType;
    int mPlayer; // as a rule the id of the player the event is about, -1 for none
    int mValue;  // kind-specific: gag, trick, treat, station index, count, result...
    double mX;
    double mY;
    // Chat text, or small numbers one byte each (player ids, location indices,
    // counts, keys), read back as signed chars.
    std::vector<char> mData;
};
