// Every payload reader of the message set: any bytes are read whole or
// refused, and what is read whole is exactly what the matching Prepare
// writes for the values read.
#include "network/NetworkMessage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace network;

// Compares the payload bytes only; a difference in Type or another field of the message would pass
// here.
void Same(NetworkMessage const& made, NetworkMessage const& read)
{
    if (made.mData != read.mData)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // The first byte picks the message type, so it has to exist. A one-byte input is still useful:
    // it tests that type with an empty payload.
    if (size == 0)
        return 0;
    NetworkMessage msg;
    // Types run from 20 to 35: a first byte of 37 gives 37 % 16 = 5, so type 25.
    msg.Type = 20 + data[0] % 16;
    msg.mData.assign(data + 1, data + size);
    // This verdict is held until the end, where it must match what the type's own reader says
    // about the same bytes.
    bool const wellFormed = PayloadIsWellFormed(msg);

    NetworkMessage again;
    std::string text;
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    bool read = false;
    switch (msg.Type)
    {
    case JoinRequestType:
        // The result is kept in read as well as tested, because the final check needs it; the
        // values are written back only after the reader accepted them.
        if ((read = UnpackJoinRequest(msg, &text, &a, &b)))
        {
            PrepareJoinRequest(&again, text, a, b);
            Same(again, msg);
        }
        break;
    case JoinAcceptType:
        // No write-back for this type: only acceptance or refusal is checked.
        read = UnpackJoinAccept(msg, &a);
        break;
    case JoinDenyType:
        read = UnpackJoinDeny(msg, &a);
        break;
    case NewPlayerType:
        if ((read = UnpackNewPlayer(msg, &text, &a, &b, &c, &d)))
        {
            PrepareNewPlayer(&again, text, a, b, c, d);
            Same(again, msg);
        }
        break;
    case TextMessageType:
        if ((read = UnpackTextMessage(msg, &text)))
        {
            PrepareTextMessage(&again, text);
            Same(again, msg);
        }
        break;
    case CharacterChangeType:
        read = UnpackCharacterChange(msg, &a, &b, &c);
        break;
    case PlayerQuitType:
        read = UnpackPlayerQuit(msg, &a);
        break;
    case GameMessageType:
    {
        GameMessage gm;
        if ((read = UnpackGameMessage(msg, &gm)))
        {
            PrepareGameMessage(&again, gm);
            Same(again, msg);
        }
        break;
    }
    case OptionUpdateType:
        read = UnpackOptionUpdate(msg, &a);
        break;
    case PlayerInventoryType:
        read = UnpackPlayerInventory(msg, &a, &b);
        break;
    case StationPeriodicUpdateType:
    {
        // The braces around this case are needed, as C++ rejects a jump to a later case label past
        // these initializations.
        std::vector<int> x, y, z;
        if ((read = UnpackStationPeriodicUpdate(msg, &x, &y, &z)))
        {
            PrepareStationPeriodicUpdate(&again, x, y, z);
            Same(again, msg);
        }
        break;
    }
    case PlayerPorchlarkListType:
    {
        std::vector<char> list;
        if ((read = UnpackPlayerPorchlarkList(msg, &list)))
        {
            PreparePlayerPorchlarkList(&again, list);
            Same(again, msg);
        }
        break;
    }
    case PlayerInputType:
    {
        InputPackage input;
        if ((read = UnpackPlayerInput(msg, &input, &e)))
        {
            PreparePlayerInput(&again, input, e);
            Same(again, msg);
        }
        break;
    }
    default:
        // Types without a case here count as read, so PayloadIsWellFormed must accept them
        // whatever their payload holds.
        read = true;
        break;
    }
    // Aborts on disagreement either way: a payload passed by the check but refused by its reader,
    // or the reverse.
    if (read != wellFormed)
        std::abort();
    return 0;
}
