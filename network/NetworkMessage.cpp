/*
 * Turns typed values into message payloads and reads them back, so the field order and width
 * written by a Prepare function must match its Unpack partner. Writing sizes the payload to the
 * exact byte count first and then packs through an iterator that moves from field to field.
 * Reading checks the type, pulls fields through a PayloadReader into locals, and hands them to the
 * caller only after the payload has proved to be used up exactly. Game messages vary by kind, and
 * both directions take their shape from the same LayoutOf table.
 */
#include "network/NetworkMessage.h"

#include "platform/Pack.h"

#include <algorithm>

namespace network
{

namespace
{

// Gives a vector of exactly n value-initialised elements and the iterator to write them through.
// Writing through that iterator never grows the vector, so n must cover everything packed
// afterwards. Clearing first means no old contents survive in a reused message. A null vector
// yields an iterator that must not be written to.
template <typename T>
typename std::vector<T>::iterator ClearAndResize(std::vector<T>* v, unsigned long n)
{
    if (!v)
        return typename std::vector<T>::iterator();
    v->clear();
    v->resize(n);
    return v->begin();
}

// Reads fields in order from a payload, refusing every field that does not
// fit in the bytes left. Once a field failed, every later one fails too.
class PayloadReader
{
public:
    // Holds a reference to the payload, not a copy: the vector must outlive the reader and keep
    // its size while it is read.
    explicit PayloadReader(std::vector<char> const& data) : m_data(data), m_pos(0), m_ok(true) {}

    // Takes sizeof(T) bytes off the payload, so T must be as wide as the field on the wire. A null
    // out still moves past the field.
    template <typename T> bool Read(T* out)
    {
        // Since m_pos moves only after such a check, it never passes the end and the unsigned
        // subtraction in Left cannot wrap.
        if (!m_ok || Left() < sizeof(T))
            return m_ok = false;
        T value;
        utility::Unpack(m_data.data() + m_pos, &value);
        m_pos += sizeof(T);
        if (out)
            *out = value;
        return true;
    }

    // A string is a 4-byte length followed by its characters. The length is read as unsigned, so a
    // negative one arrives as a huge number and fails the cap test.
    bool ReadString(std::string* out, unsigned int cap)
    {
        unsigned int length = 0;
        if (!Read(&length))
            return false;
        // Left is measured after the length field was consumed: a length of 5 with 4 bytes behind
        // it is refused, as is one of 65 when the cap is 64.
        if (length > cap || length > Left())
            return m_ok = false;
        if (out)
            out->assign(m_data.data() + m_pos, length);
        m_pos += length;
        return true;
    }

    bool ReadBytes(std::vector<char>* out, std::size_t n)
    {
        if (!m_ok || Left() < n)
            return m_ok = false;
        if (out)
            out->assign(m_data.begin() + static_cast<long>(m_pos),
                        m_data.begin() + static_cast<long>(m_pos + n));
        m_pos += n;
        return true;
    }

    // Reads an int count and that many ints; a negative count, or one
    // larger than the bytes left, fails before anything is allocated.
    bool ReadIntList(std::vector<int>* out)
    {
        int count = 0;
        if (!Read(&count))
            return false;
        // Dividing the bytes left avoids the overflow that multiplying the count could cause. With
        // 11 bytes left, 11 / 4 gives 2, so a count of 3 is refused.
        if (count < 0 || static_cast<std::size_t>(count) > Left() / 4)
            return m_ok = false;
        if (out)
            ClearAndResize(out, static_cast<unsigned long>(count));
        // The ints are read even without an out vector, because the position has to move past them
        // for the next field.
        for (int i = 0; i < count; ++i)
            Read(out ? &(*out)[static_cast<std::size_t>(i)] : static_cast<int*>(nullptr));
        return m_ok;
    }

    std::size_t Left() const { return m_data.size() - m_pos; }
    // Every field fitted and nothing is left over.
    bool Whole() const { return m_ok && m_pos == m_data.size(); }

private:
    std::vector<char> const& m_data;
    std::size_t m_pos;
    // Goes from true to false once and is never set back, which lets callers issue several reads
    // and test the outcome only at the end.
    bool m_ok;
};

// The cap counts bytes, as the length check in ReadString does, so a text cut here passes the
// reader that uses the same cap.
std::string Capped(std::string const& text, unsigned int cap)
{
    return text.size() > cap ? text.substr(0, cap) : text;
}

// Leaves From and the payload alone. Callers that pass msg->To back in keep the receiver already
// stored in the message, so it has to be set before they are called.
void Begin(NetworkMessage* msg, int type, int to, bool reliable)
{
    msg->Type = type;
    msg->To = to;
    msg->Reliable = reliable;
}

// Which of a game message's two ints travel, by kind.
struct GameMessageLayout
{
    bool known;
    bool first;
    bool second;
    // The kind always takes 2 bytes and each travelling int 2 more, as a short: 6 bytes when both
    // travel, 4 when one does, 2 when none does.
    std::size_t HeaderBytes() const { return 2u + (first ? 2u : 0u) + (second ? 2u : 0u); }
};

// Decides the wire format for writer and reader alike, so moving a kind to another group changes
// what both ends must expect. Kind 17, negative kinds and those above 18 reach the default. Kind 3
// also sends neither int but is known, so unlike those it may carry data.
GameMessageLayout LayoutOf(int kind)
{
    switch (kind)
    {
    case 0:
    case 1:
    case 2:
    case 7:
    case 12:
    case 18:
        return {true, true, false};
    case 4:
    case 5:
    case 6:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
        return {true, true, true};
    case 8:
    case 9:
    case 10:
        return {true, false, true};
    case 3:
        return {true, false, false};
    default:
        return {false, false, false};
    }
}

} // namespace

// Needs 16 readable bytes: four ints taken in wire order, each Unpack returning the position of
// the next. Only the size of the payload is set here; its bytes have to be filled in afterwards. A
// null header leaves the message unchanged.
void NetworkMessage::UnpackHeader(char const* header)
{
    if (!header)
        return;
    int length = 0;
    header = utility::Unpack(header, &Type);
    header = utility::Unpack(header, &From);
    header = utility::Unpack(header, &To);
    utility::Unpack(header, &length);
    // The clamp matters because a negative length cast to size_t would ask for an enormous
    // allocation.
    mData.resize(static_cast<std::size_t>(std::max(length, 0)));
}

void PrepareJoinRequest(NetworkMessage* msg, std::string const& name, int rank, int udpPort)
{
    if (!msg)
        return;
    Begin(msg, JoinRequestType, 0, true);
    std::string const kept = Capped(name, max_name_length);
    // 12 is the 4-byte string length plus the two ints; a name of 4 bytes makes a payload of 16.
    // The size uses the capped name, the same one that is packed.
    auto out = ClearAndResize(&msg->mData, 12 + kept.size());
    out = utility::Pack(out, kept);
    out = utility::Pack(out, rank);
    utility::Pack(out, udpPort);
}

void PrepareJoinAccept(NetworkMessage* msg, int udpPort)
{
    if (!msg)
        return;
    // The answer goes to the receiver already in the message, so the caller picks the joining peer
    // through To beforehand.
    Begin(msg, JoinAcceptType, msg->To, true);
    utility::Pack(ClearAndResize(&msg->mData, 4), udpPort);
}

void PrepareJoinDeny(NetworkMessage* msg, int reason)
{
    if (!msg)
        return;
    Begin(msg, JoinDenyType, msg->To, true);
    utility::Pack(ClearAndResize(&msg->mData, 4), reason);
}

void PrepareNewPlayer(NetworkMessage* msg, std::string const& name, int character, int colour,
                      int rank, int slot)
{
    if (!msg)
        return;
    Begin(msg, NewPlayerType, msg->To, true);
    std::string const kept = Capped(name, max_name_length);
    // 20 is the 4-byte string length plus four ints. UnpackNewPlayer relies on this order of the
    // four.
    auto out = ClearAndResize(&msg->mData, 20 + kept.size());
    out = utility::Pack(out, kept);
    out = utility::Pack(out, character);
    out = utility::Pack(out, colour);
    out = utility::Pack(out, rank);
    utility::Pack(out, slot);
}

void PrepareTextMessage(NetworkMessage* msg, std::string const& text)
{
    if (!msg)
        return;
    // Receiver -2 includes the sender, so the author of a chat line gets it back like everyone
    // else.
    Begin(msg, TextMessageType, -2, true);
    std::string const kept = Capped(text, max_chat_length);
    utility::Pack(ClearAndResize(&msg->mData, 4 + kept.size()), kept);
}

void PreparePlayerReady(NetworkMessage* msg)
{
    if (!msg)
        return;
    Begin(msg, PlayerReadyType, 0, true);
    // The type alone carries the meaning. Clearing keeps a reused message from sending its
    // previous payload.
    msg->mData.clear();
}

void PrepareCharacterChange(NetworkMessage* msg, int slot, int character, int colour)
{
    if (!msg)
        return;
    Begin(msg, CharacterChangeType, -2, true);
    auto out = ClearAndResize(&msg->mData, 12);
    out = utility::Pack(out, slot);
    out = utility::Pack(out, character);
    utility::Pack(out, colour);
}

void PreparePlayerQuit(NetworkMessage* msg, int slot)
{
    if (!msg)
        return;
    Begin(msg, PlayerQuitType, -1, true);
    utility::Pack(ClearAndResize(&msg->mData, 4), slot);
}

void PrepareStartCountdown(NetworkMessage* msg)
{
    if (!msg)
        return;
    Begin(msg, StartCountdownType, -2, true);
    msg->mData.clear();
}

void PrepareStartGame(NetworkMessage* msg)
{
    if (!msg)
        return;
    Begin(msg, StartGameType, -2, true);
    msg->mData.clear();
}

// The data goes last and without a count, since the reader takes whatever follows the header
// fields. The kind and both ints are narrowed to shorts, so they must lie within -32768 to 32767
// to arrive unchanged. gm must not be msg itself, because sizing the payload would wipe the data
// before it is copied.
void PrepareGameMessage(NetworkMessage* msg, GameMessage const& gm)
{
    if (!msg)
        return;
    // Chat also returns to its sender; other kinds go to every slot but the sender.
    Begin(msg, GameMessageType, gm.mType == ChatText ? -2 : -1, true);
    GameMessageLayout const layout = LayoutOf(gm.mType);
    if (!layout.known)
    {
        // No layout: only the kind, which is all the reader takes of it.
        utility::Pack(ClearAndResize(&msg->mData, 2), static_cast<short>(gm.mType));
        return;
    }
    auto out = ClearAndResize(&msg->mData, layout.HeaderBytes() + gm.mData.size());
    out = utility::Pack(out, static_cast<short>(gm.mType));
    if (layout.first)
        out = utility::Pack(out, static_cast<short>(gm.mPlayer));
    if (layout.second)
        out = utility::Pack(out, static_cast<short>(gm.mValue));
    std::copy(gm.mData.begin(), gm.mData.end(), out);
}

void PrepareOptionUpdate(NetworkMessage* msg, int value)
{
    if (!msg)
        return;
    Begin(msg, OptionUpdateType, msg->To, true);
    utility::Pack(ClearAndResize(&msg->mData, 4), value);
}

void PreparePlayerInventory(NetworkMessage* msg, int first, int second)
{
    if (!msg)
        return;
    msg->Type = PlayerInventoryType;
    auto out = ClearAndResize(&msg->mData, 8);
    out = utility::Pack(out, first);
    utility::Pack(out, second);
}

void PrepareStationPeriodicUpdate(NetworkMessage* msg, std::vector<int>& a, std::vector<int>& b,
                                  std::vector<int>& c)
{
    if (!msg)
        return;
    // The one message here that asks for the unreliable channel, so a single update may be lost on
    // the way.
    Begin(msg, StationPeriodicUpdateType, -1, false);
    // 12 bytes hold the three counts, which are sent even for empty lists. Sizes 2, 0 and 1 give
    // 12 + 4 * 3 = 24 bytes.
    auto out = ClearAndResize(&msg->mData, 12 + 4 * (a.size() + b.size() + c.size()));
    for (std::vector<int> const* list : {&a, &b, &c})
    {
        out = utility::Pack(out, static_cast<int>(list->size()));
        for (int value : *list)
            out = utility::Pack(out, value);
    }
}

void PreparePlayerPorchlarkList(NetworkMessage* msg, std::vector<char> const& list)
{
    if (!msg)
        return;
    Begin(msg, PlayerPorchlarkListType, 0, true);
    std::copy(list.begin(), list.end(), ClearAndResize(&msg->mData, list.size()));
}

void PreparePlayerInput(NetworkMessage* msg, InputPackage const& input, int playerId)
{
    if (!msg)
        return;
    Begin(msg, PlayerInputType, 0, true);
    // The id takes 4 bytes, heading and action bits 3 together, and the two coordinates 8 more. No
    // flag is sent for the position: the reader infers it from these two sizes.
    auto out = ClearAndResize(&msg->mData, input.mHasPosition ? 15 : 7);
    out = utility::Pack(out, playerId);
    out = utility::Pack(out, input.mHeading);
    out = utility::Pack(out, input.mActionBits);
    if (input.mHasPosition)
    {
        out = utility::Pack(out, input.mPosX);
        utility::Pack(out, input.mPosY);
    }
}

bool UnpackJoinRequest(NetworkMessage const& msg, std::string* name, int* rank, int* udpPort)
{
    if (msg.Type != JoinRequestType)
        return false;
    PayloadReader in(msg.mData);
    std::string n;
    int r = 0, p = 0;
    // The results of the single reads can be ignored: one failure makes the later reads fail too,
    // and Whole reports it. Until then only locals are filled, which keeps the caller's values
    // untouched on refusal.
    in.ReadString(&n, max_name_length);
    in.Read(&r);
    in.Read(&p);
    if (!in.Whole())
        return false;
    if (name)
        name->swap(n);
    if (rank)
        *rank = r;
    if (udpPort)
        *udpPort = p;
    return true;
}

namespace
{
// The payloads of one int.
bool UnpackSingleInt(NetworkMessage const& msg, int type, int* value)
{
    if (msg.Type != type)
        return false;
    PayloadReader in(msg.mData);
    int v = 0;
    in.Read(&v);
    if (!in.Whole())
        return false;
    if (value)
        *value = v;
    return true;
}
} // namespace

bool UnpackJoinAccept(NetworkMessage const& msg, int* udpPort)
{
    return UnpackSingleInt(msg, JoinAcceptType, udpPort);
}

bool UnpackJoinDeny(NetworkMessage const& msg, int* reason)
{
    return UnpackSingleInt(msg, JoinDenyType, reason);
}

bool UnpackNewPlayer(NetworkMessage const& msg, std::string* name, int* character, int* colour,
                     int* rank, int* slot)
{
    if (msg.Type != NewPlayerType)
        return false;
    PayloadReader in(msg.mData);
    std::string n;
    int values[4] = {0, 0, 0, 0};
    in.ReadString(&n, max_name_length);
    for (int& v : values)
        in.Read(&v);
    if (!in.Whole())
        return false;
    if (name)
        name->swap(n);
    // The order must follow the wire order in values, because the two arrays are matched by index.
    int* const outs[4] = {character, colour, rank, slot};
    for (int i = 0; i < 4; ++i)
        if (outs[i])
            *outs[i] = values[i];
    return true;
}

bool UnpackTextMessage(NetworkMessage const& msg, std::string* text)
{
    if (msg.Type != TextMessageType)
        return false;
    PayloadReader in(msg.mData);
    std::string t;
    in.ReadString(&t, max_chat_length);
    if (!in.Whole())
        return false;
    if (text)
        text->swap(t);
    return true;
}

bool UnpackCharacterChange(NetworkMessage const& msg, int* slot, int* character, int* colour)
{
    if (msg.Type != CharacterChangeType)
        return false;
    PayloadReader in(msg.mData);
    int values[3] = {0, 0, 0};
    for (int& v : values)
        in.Read(&v);
    if (!in.Whole())
        return false;
    int* const outs[3] = {slot, character, colour};
    for (int i = 0; i < 3; ++i)
        if (outs[i])
            *outs[i] = values[i];
    return true;
}

bool UnpackPlayerQuit(NetworkMessage const& msg, int* slot)
{
    return UnpackSingleInt(msg, PlayerQuitType, slot);
}

// Unlike the readers that skip null outputs, this one refuses a null gm. For kind 8 with a 10-byte
// payload, the kind and second int take 4 bytes, the other 6 become data, and mPlayer is set to
// -1.
bool UnpackGameMessage(NetworkMessage const& msg, GameMessage* gm)
{
    if (msg.Type != GameMessageType || !gm)
        return false;
    PayloadReader in(msg.mData);
    short kind = 0;
    if (!in.Read(&kind))
        return false;
    GameMessageLayout const layout = LayoutOf(kind);
    // An int that does not travel for this kind is reported as -1.
    short first = -1, second = -1;
    if (layout.first)
        in.Read(&first);
    if (layout.second)
        in.Read(&second);
    // An unlisted kind is accepted only as the bare 2 bytes that PrepareGameMessage writes for it.
    if (!layout.known && in.Left() != 0)
        return false;
    // A chat line is text from a peer: capped like every chat text.
    if (kind == ChatText && in.Left() > max_chat_length)
        return false;
    std::vector<char> data;
    // Takes all that remains, so Whole can fail below only when a header field did not fit.
    in.ReadBytes(&data, in.Left());
    if (!in.Whole())
        return false;
    gm->mType = static_cast<GameMessagesTypes>(kind);
    gm->mPlayer = first;
    gm->mValue = second;
    gm->mData.swap(data);
    return true;
}

bool UnpackOptionUpdate(NetworkMessage const& msg, int* value)
{
    return UnpackSingleInt(msg, OptionUpdateType, value);
}

bool UnpackPlayerInventory(NetworkMessage const& msg, int* first, int* second)
{
    if (msg.Type != PlayerInventoryType)
        return false;
    PayloadReader in(msg.mData);
    int a = 0, b = 0;
    in.Read(&a);
    in.Read(&b);
    if (!in.Whole())
        return false;
    if (first)
        *first = a;
    if (second)
        *second = b;
    return true;
}

bool UnpackStationPeriodicUpdate(NetworkMessage const& msg, std::vector<int>* a,
                                 std::vector<int>* b, std::vector<int>* c)
{
    if (msg.Type != StationPeriodicUpdateType)
        return false;
    PayloadReader in(msg.mData);
    std::vector<int> lists[3];
    // Each list begins where the one before it ended, so a bad count in the first also fails the
    // other two.
    for (std::vector<int>& list : lists)
        in.ReadIntList(&list);
    if (!in.Whole())
        return false;
    std::vector<int>* const outs[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (outs[i])
            outs[i]->swap(lists[i]);
    return true;
}

bool UnpackPlayerPorchlarkList(NetworkMessage const& msg, std::vector<char>* list)
{
    // The payload is the raw list without a count, so its size is the only thing to check. An
    // empty list is valid.
    if (msg.Type != PlayerPorchlarkListType || msg.mData.size() > max_list_length)
        return false;
    if (list)
        std::copy(msg.mData.begin(), msg.mData.end(), ClearAndResize(list, msg.mData.size()));
    return true;
}

bool UnpackPlayerInput(NetworkMessage const& msg, InputPackage* input, int* playerId)
{
    if (msg.Type != PlayerInputType)
        return false;
    // The length tells whether a position follows: 7 bytes without, 15 with.
    if (msg.mData.size() != 7 && msg.mData.size() != 15)
        return false;
    PayloadReader in(msg.mData);
    // Without a position, the coordinates keep whatever a default InputPackage holds, and the
    // caller's package is replaced as a whole, not merged.
    InputPackage package;
    int id = 0;
    in.Read(&id);
    in.Read(&package.mHeading);
    in.Read(&package.mActionBits);
    package.mHasPosition = msg.mData.size() == 15;
    if (package.mHasPosition)
    {
        in.Read(&package.mPosX);
        in.Read(&package.mPosY);
    }
    if (!in.Whole())
        return false;
    if (input)
        *input = package;
    if (playerId)
        *playerId = id;
    return true;
}

} // namespace network
