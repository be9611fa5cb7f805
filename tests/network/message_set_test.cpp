/*
 * Pins the byte layout of the game's network messages, entirely in memory. Prepare functions are
 * compared with hand-written bytes, and Unpack functions must either give the values back or
 * refuse the payload and leave their targets as they were. Integers go high byte first, in four
 * bytes, or in two inside game messages and for the input's heading; names, text messages and
 * station lists follow a four-byte count. The cases sit in tables, and the loops print a row's
 * label or kind when it fails.
 */
#include "network/NetworkMessage.h"

#include "AllocationLimit.h"

#include "support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{
using namespace network;
using nettest::Bytes;
using nettest::BytesOf;

// Gives the payload in the byte type of the expected tables, so that a value such as 0xFF can be
// written there as it is and still compare equal.
Bytes Payload(NetworkMessage const& msg)
{
    return BytesOf(msg.mData);
}

// Builds a message without any Prepare function, so that a test can pair a type with bytes no
// Prepare would write.
NetworkMessage WithPayload(int type, Bytes const& payload)
{
    NetworkMessage msg;
    msg.Type = type;
    msg.mData.assign(payload.begin(), payload.end());
    return msg;
}

// Each row fixes four things at once: type number, receiver, channel and every payload byte. A
// change to any of them breaks play with programs that use the old layout, so a failing row means
// the protocol has changed.
TEST(MessageSet, EachPrepareSetsTypeReceiverChannelAndExactPayload)
{
    InputPackage input;
    std::vector<int> a{1, 2}, none, c{-1};
    struct Case
    {
        char const* what;
        NetworkMessage msg;
        // A receiver of 6 in a row means the function kept the caller's choice. The others are set
        // by Prepare itself: 0 is the host, -1 everyone but the sender, -2 everyone.
        int type, to;
        bool reliable;
        Bytes payload;
    };
    auto make = [](auto fill)
    {
        NetworkMessage msg;
        msg.To = 6; // what the caller addressed stays where Prepare leaves it
        fill(&msg);
        return msg;
    };
    // In the join request the name is its length 3 and three letters, then rank 7, then port 5000,
    // which is 0x1388 and so ends in 0x13, 0x88. The stations row holds three lists in turn: count
    // 2 with 1 and 2, count 0 with nothing, count 1 with -1 as four 0xFF bytes.
    Case const cases[] = {
        {"join request",
         make([](NetworkMessage* m) { PrepareJoinRequest(m, "abc", 7, 5000); }),
         20,
         0,
         true,
         {0, 0, 0, 3, 'a', 'b', 'c', 0, 0, 0, 7, 0, 0, 0x13, 0x88}},
        {"join accept",
         make([](NetworkMessage* m) { PrepareJoinAccept(m, 6000); }),
         21,
         6,
         true,
         {0, 0, 0x17, 0x70}},
        {"join deny",
         make([](NetworkMessage* m) { PrepareJoinDeny(m, 3); }),
         22,
         6,
         true,
         {0, 0, 0, 3}},
        {"new player",
         make([](NetworkMessage* m) { PrepareNewPlayer(m, "Jo", 1, 2, 3, 4); }),
         23,
         6,
         true,
         {0, 0, 0, 2, 'J', 'o', 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}},
        {"text",
         make([](NetworkMessage* m) { PrepareTextMessage(m, "hi"); }),
         24,
         -2,
         true,
         {0, 0, 0, 2, 'h', 'i'}},
        {"ready", make([](NetworkMessage* m) { PreparePlayerReady(m); }), 25, 0, true, {}},
        {"character",
         make([](NetworkMessage* m) { PrepareCharacterChange(m, 2, 3, 1); }),
         26,
         -2,
         true,
         {0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1}},
        {"quit",
         make([](NetworkMessage* m) { PreparePlayerQuit(m, 5); }),
         27,
         -1,
         true,
         {0, 0, 0, 5}},
        {"countdown", make([](NetworkMessage* m) { PrepareStartCountdown(m); }), 28, -2, true, {}},
        {"start", make([](NetworkMessage* m) { PrepareStartGame(m); }), 29, -2, true, {}},
        {"option",
         make([](NetworkMessage* m) { PrepareOptionUpdate(m, 15); }),
         31,
         6,
         true,
         {0, 0, 0, 15}},
        {"inventory",
         make([](NetworkMessage* m) { PreparePlayerInventory(m, 1, -1); }),
         32,
         6,
         false,
         {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"stations",
         make([&](NetworkMessage* m) { PrepareStationPeriodicUpdate(m, a, none, c); }),
         33,
         -1,
         false,
         {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"list",
         make(
             [](NetworkMessage* m) {
                 // This list travels as bare bytes with no count in front: its length is the
                 // payload's length, and an empty list is an empty payload.
                 PreparePlayerPorchlarkList(m, {0x12, 0x3A});
             }),
         34,
         0,
         true,
         {0x12, 0x3A}},
        {"empty list",
         make([](NetworkMessage* m) { PreparePlayerPorchlarkList(m, {}); }),
         34,
         0,
         true,
         {}},
    };
    for (Case const& k : cases)
    {
        EXPECT_EQ(k.msg.Type, k.type) << k.what;
        EXPECT_EQ(k.msg.To, k.to) << k.what;
        EXPECT_EQ(k.msg.Reliable, k.reliable) << k.what;
        EXPECT_EQ(Payload(k.msg), k.payload) << k.what;
        // The sender reads 0 after each of these prepares; a joined client's slot shows only on
        // the frame it sends, as the ClientRouting tests check.
        EXPECT_EQ(k.msg.From, 0) << k.what;
    }
}

// No flag in the payload tells whether a position follows; the length does. Id 4, heading 2 and
// action bits 1 make 7 bytes, and two floats of 4 bring it to 15. Any length between is refused,
// as the malformed payloads below show for 8 and 14.
TEST(MessageSet, PlayerInputIsSevenBytesOrFifteenWithThePosition)
{
    InputPackage input;
    // 15708 is 0x3D5C, so the heading's two bytes are 0x3D and 0x5C.
    input.mHeading = 15708;
    input.mActionBits = 0x11;
    NetworkMessage msg;
    PreparePlayerInput(&msg, input, 2);
    EXPECT_EQ(msg.Type, 35);
    EXPECT_EQ(msg.To, 0);
    EXPECT_TRUE(msg.Reliable);
    EXPECT_EQ(Payload(msg), (Bytes{0, 0, 0, 2, 0x3D, 0x5C, 0x11}));

    // The target starts with a position on purpose: a seven-byte input must clear the flag and
    // both coordinates, or a reused package would keep the place from an earlier input.
    InputPackage back;
    back.mPosX = 9.0f;
    back.mHasPosition = true;
    int id = -1;
    ASSERT_TRUE(UnpackPlayerInput(msg, &back, &id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(back.mHeading, 15708);
    EXPECT_EQ(back.mActionBits, 0x11);
    EXPECT_FALSE(back.mHasPosition);
    EXPECT_EQ(back.mPosX, 0.0f);
    EXPECT_EQ(back.mPosY, 0.0f);

    // As IEEE 754 floats 1.5 is 0x3FC00000 and -2 is 0xC0000000, written high byte first. The same
    // message is prepared again, so the fifteen bytes must replace the seven, not follow them.
    input.mHasPosition = true;
    input.mPosX = 1.5f;
    input.mPosY = -2.0f;
    PreparePlayerInput(&msg, input, 2);
    EXPECT_EQ(Payload(msg), (Bytes{0, 0, 0, 2, 0x3D, 0x5C, 0x11, 0x3F, 0xC0, 0, 0, 0xC0, 0, 0, 0}));
    ASSERT_TRUE(UnpackPlayerInput(msg, &back, nullptr));
    EXPECT_TRUE(back.mHasPosition);
    EXPECT_EQ(back.mPosX, 1.5f);
    EXPECT_EQ(back.mPosY, -2.0f);
}

// The kind comes first in two bytes, and the kind alone decides which ints follow: of the rows
// here 0 and 18 carry the first, 8 the second, 6 and 11 both, and 3 none. The data takes whatever
// bytes are left, with no count.
TEST(MessageSet, GameMessagesCarryTheKindsIntsAsSixteenBits)
{
    struct Case
    {
        int kind, first, second;
        std::vector<char> data;
        // Only the chat text, kind 0, goes to -2 and so comes back to its sender; the other kinds
        // here go to -1.
        int to;
        Bytes payload;
        // What comes back differs from what went in where the kind leaves an int out, which then
        // reads -1, or where sixteen signed bits cannot hold it. 70000 - 65536 is 4464, or 0x1170;
        // 40000 is 0x9C40 and reads back as 40000 - 65536 = -25536.
        int firstBack, secondBack;
    } const cases[] = {
        {0, 1, -1, {'h', 'i'}, -2, {0, 0, 0, 1, 'h', 'i'}, 1, -1},
        {8, 3, 5, {}, -1, {0, 8, 0, 5}, -1, 5},
        {3, 3, 5, {7}, -1, {0, 3, 7}, -1, -1},
        {6, 70000, 40000, {}, -1, {0, 6, 0x11, 0x70, 0x9C, 0x40}, 4464, -25536},
        {11, 2, 1, {9}, -1, {0, 11, 0, 2, 0, 1, 9}, 2, 1},
        {18, -3, 4, {}, -1, {0, 18, 0xFF, 0xFD}, -3, -1},
    };
    for (Case const& c : cases)
    {
        GameMessage gm(static_cast<GameMessagesTypes>(c.kind), c.first, c.second);
        gm.mData = c.data;
        NetworkMessage msg;
        PrepareGameMessage(&msg, gm);
        EXPECT_EQ(msg.Type, 30);
        EXPECT_EQ(msg.To, c.to) << c.kind;
        EXPECT_TRUE(msg.Reliable);
        EXPECT_EQ(Payload(msg), c.payload) << c.kind;

        GameMessage back;
        // Old bytes in the target show that unpacking replaces the data, also with nothing, as for
        // kinds 8, 6 and 18.
        back.mData = {1, 2, 3};
        ASSERT_TRUE(UnpackGameMessage(msg, &back)) << c.kind;
        EXPECT_EQ(back.mType, c.kind);
        EXPECT_EQ(back.mPlayer, c.firstBack) << c.kind;
        EXPECT_EQ(back.mValue, c.secondBack) << c.kind;
        EXPECT_EQ(back.mData, c.data) << c.kind;
    }
}

// A kind without a layout is still accepted as long as nothing follows it: {0, 25} unpacks with
// both ints at -1, while {0, 25, 1} is among the malformed payloads. On the way out the ints are
// dropped, so 1 and 2 leave no byte behind 0, 17.
TEST(MessageSet, AGameMessageOfAKindWithoutLayoutIsOnlyItsKind)
{
    GameMessage back;
    back.mData = {1};
    ASSERT_TRUE(UnpackGameMessage(WithPayload(30, {0, 25}), &back));
    EXPECT_EQ(back.mType, 25);
    EXPECT_EQ(back.mPlayer, -1);
    EXPECT_EQ(back.mValue, -1);
    EXPECT_TRUE(back.mData.empty());

    NetworkMessage msg;
    PrepareGameMessage(&msg, GameMessage(Reserved17, 1, 2));
    EXPECT_EQ(Payload(msg), (Bytes{0, 17}));
}

TEST(MessageSet, UnpackingRoundTripsAndNullPointersSkipValues)
{
    NetworkMessage msg;
    PrepareJoinRequest(&msg, "abc", 7, 5000);
    int rank = 0, port = 0;
    // The skipped name still has to be stepped over, since rank and port lie behind its letters; a
    // wrong step would give wrong numbers here.
    ASSERT_TRUE(UnpackJoinRequest(msg, nullptr, &rank, &port));
    EXPECT_EQ(rank, 7);
    EXPECT_EQ(port, 5000);

    PrepareNewPlayer(&msg, "Jo", 1, 2, 3, 4);
    // Longer than the name that arrives, so a reader that only wrote over the front would leave a
    // tail.
    std::string name = "something longer";
    int character = 0, slot = 0;
    ASSERT_TRUE(UnpackNewPlayer(msg, &name, &character, nullptr, nullptr, &slot));
    EXPECT_EQ(name, "Jo");
    EXPECT_EQ(character, 1);
    EXPECT_EQ(slot, 4);

    std::vector<int> a{1, 2}, b, c{-1}, outA{9}, outC;
    PrepareStationPeriodicUpdate(&msg, a, b, c);
    // Three counts of 4 bytes and 2 + 0 + 1 ints of 4 bytes: 12 + 12 = 24.
    EXPECT_EQ(msg.mData.size(), 24u);
    // The 9 in the first target must go, and the third list must be found behind a second one that
    // is read but not stored.
    ASSERT_TRUE(UnpackStationPeriodicUpdate(msg, &outA, nullptr, &outC));
    EXPECT_EQ(outA, a);
    EXPECT_EQ(outC, c);

    std::vector<char> list{1, 2, 3};
    PreparePlayerPorchlarkList(&msg, {});
    ASSERT_TRUE(UnpackPlayerPorchlarkList(msg, &list));
    EXPECT_TRUE(list.empty());
}

// An Unpack function returns false for a message of another type and writes nothing, so a caller
// can try several in turn on one message and keep its own values.
TEST(MessageSet, UnpackOfAnotherTypeLeavesTheTargetsAlone)
{
    NetworkMessage ready;
    PreparePlayerReady(&ready);
    std::string text = "kept";
    int value = 42;
    GameMessage gm(ItemCollected, 4, 5);
    EXPECT_FALSE(UnpackTextMessage(ready, &text));
    EXPECT_FALSE(UnpackOptionUpdate(ready, &value));
    EXPECT_FALSE(UnpackGameMessage(ready, &gm));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(value, 42);
    EXPECT_EQ(gm.mPlayer, 4);
}

// Payloads no game of ours sends: each is refused whole and its targets keep
// their values, however the bytes lie; and a count the bytes cannot hold is
// refused before anything is made for it: no reader asks for a buffer larger
// than a megabyte (a larger request fails at once rather than filling the
// memory).
TEST(MessageSet, MalformedPayloadsAreRefusedWhole)
{
    // Length, 65 letters and eight bytes for rank and port are all there, so the cap of 64 is the
    // only reason to refuse it.
    Bytes name65(4 + 65 + 8, 'n');
    name65[0] = 0, name65[1] = 0, name65[2] = 0, name65[3] = 65;
    // The length reads 0x0100 = 256 and 256 letters follow: complete, but one over the cap of 255.
    Bytes chat256(4 + 256, 'c');
    chat256[0] = 0, chat256[1] = 0, chat256[2] = 1, chat256[3] = 0;
    // A game message of kind 0 with first int 1. Its text has no length of its own, so the 256
    // bytes left after the first four are what exceeds the cap.
    Bytes chatEvent(4 + 256, 'c');
    chatEvent[0] = 0, chatEvent[1] = 0, chatEvent[2] = 0, chatEvent[3] = 1;
    // The large station counts fail in different ways. 0x00400000 ints would need 16 megabytes,
    // far over the limit set below. 0x40000000 times 4 is 2^32, which is 0 in 32 bits, so a check
    // that multiplies in 32 bits would let it through; the count has to be held against the bytes
    // that remain.
    struct Case
    {
        char const* what;
        int type;
        Bytes payload;
    } const cases[] = {
        {"join request, name length 1000 in 5 bytes", 20, {0, 0, 0x03, 0xE8, 'a'}},
        {"join request, name over 64 bytes", 20, name65},
        {"join request, no port", 20, {0, 0, 0, 1, 'a', 0, 0, 0, 1}},
        {"join request, a byte too many", 20, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 9}},
        {"join accept, short", 21, {0, 0, 1}},
        {"join deny, empty", 22, {}},
        {"new player, short", 23, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"text, length past the end", 24, {0, 0, 0, 9, 'h', 'i'}},
        {"text, over 255 bytes", 24, chat256},
        {"text, negative length", 24, {0xFF, 0xFF, 0xFF, 0xFF, 'x'}},
        {"character change, short", 26, {0, 0, 0, 1, 0, 0, 0, 2}},
        {"quit, short", 27, {0, 0}},
        {"game message, empty", 30, {}},
        {"game message, kind 8 without its int", 30, {0, 8, 0}},
        {"game message, unknown kind with data", 30, {0, 25, 1}},
        {"game message, chat over 255 bytes", 30, chatEvent},
        {"option, long", 31, {0, 0, 0, 1, 0}},
        {"stations, count 0x00400000", 33, {0, 0x40, 0, 0, 0, 0, 0, 0}},
        {"stations, count 0x40000000", 33, {0x40, 0, 0, 0, 0, 0, 0, 0}},
        {"stations, negative count", 33, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"stations, missing third count", 33, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"list, over 30 items", 34, Bytes(31, 0x11)},
        {"input, 8 bytes", 35, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"input, 14 bytes", 35, Bytes(14, 0)},
        {"input, 6 bytes", 35, Bytes(6, 0)},
    };
    // Has to live to the end of the test: it covers the readers in the loop and is asked
    // afterwards how often it refused.
    allocation_limit::AllocationLimit const limit(std::size_t{1} << 20);
    for (Case const& c : cases)
        try
        {
            NetworkMessage const msg = WithPayload(c.type, c.payload);
            EXPECT_FALSE(PayloadIsWellFormed(msg)) << c.what;

            // Each target starts with a value of its own, so that any write by a reader shows.
            std::string text = "kept";
            int value = 42;
            std::vector<int> list{7};
            std::vector<char> items{7};
            InputPackage input;
            input.mHeading = 77;
            GameMessage gm(ItemCollected, 4, 5);
            // All twelve readers see each payload: eleven must turn it down for its type and the
            // twelfth for its content. Their results are not looked at, because untouched targets
            // are the stronger check.
            UnpackJoinRequest(msg, &text, &value, &value);
            UnpackJoinAccept(msg, &value);
            UnpackJoinDeny(msg, &value);
            UnpackNewPlayer(msg, &text, &value, &value, &value, &value);
            UnpackTextMessage(msg, &text);
            UnpackCharacterChange(msg, &value, &value, &value);
            UnpackPlayerQuit(msg, &value);
            UnpackGameMessage(msg, &gm);
            UnpackOptionUpdate(msg, &value);
            UnpackStationPeriodicUpdate(msg, &list, &list, &list);
            UnpackPlayerPorchlarkList(msg, &items);
            UnpackPlayerInput(msg, &input, &value);
            EXPECT_EQ(text, "kept") << c.what;
            EXPECT_EQ(value, 42) << c.what;
            EXPECT_EQ(list, std::vector<int>{7}) << c.what;
            EXPECT_EQ(items, std::vector<char>{7}) << c.what;
            EXPECT_EQ(input.mHeading, 77) << c.what;
            EXPECT_EQ(gm.mType, ItemCollected) << c.what;
            EXPECT_EQ(gm.mPlayer, 4) << c.what;
        }
        catch (std::bad_alloc const&)
        {
            // Caught inside the loop, so that one bad row is named and the rest are still tried.
            ADD_FAILURE() << c.what << ": a buffer of more than a megabyte was asked for ("
                          << limit.LargestRefused() << " bytes the largest so far)";
        }
        catch (std::exception const& e)
        {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    // Catches a request that a reader made and then swallowed the exception of, which the handlers
    // above would not see.
    EXPECT_EQ(0, limit.Refused());
}

// The sender cuts to the same caps the receiver enforces: 100 letters leave as 64 and 300 as 255.
// Without the cut such a message would be refused whole, and the rank and port would be lost with
// the name.
TEST(MessageSet, NamesAndChatAreCutToTheirCapsWhenPrepared)
{
    NetworkMessage msg;
    PrepareJoinRequest(&msg, std::string(100, 'n'), 1, 2);
    std::string name;
    ASSERT_TRUE(UnpackJoinRequest(msg, &name, nullptr, nullptr));
    EXPECT_EQ(name, std::string(64, 'n'));

    PrepareTextMessage(&msg, std::string(300, 't'));
    std::string text;
    ASSERT_TRUE(UnpackTextMessage(msg, &text));
    EXPECT_EQ(text.size(), 255u);
}

// A message the game prepares again (one kept for the next frame's sending)
// holds only what the new prepare puts there, whatever it held before: its
// type, channel and payload are those of a fresh message (the inventory's
// channel stays as it was). Given no message at all, every prepare does
// nothing.
TEST(MessageSet, APreparedAgainMessageHoldsOnlyItsNewPayloadAndANullOneIsSkipped)
{
    InputPackage input;
    input.mHasPosition = true;
    std::vector<int> a{1, 2}, none, c{-1};
    GameMessage hit(GagHit, 1, 3);
    hit.mData = {2, 4};
    GameMessage chat;
    chat.CreateChatText(2, "hi");
    struct Case
    {
        char const* what;
        std::function<void(NetworkMessage*)> prepare;
        // True only for the inventory, whose prepare does not write the channel. The stations are
        // unreliable too, but their prepare sets it, so they must match the fresh message.
        bool keepsChannel = false;
    };
    Case const cases[] = {
        {"join request", [](NetworkMessage* m) { PrepareJoinRequest(m, "abc", 7, 5000); }},
        {"join accept", [](NetworkMessage* m) { PrepareJoinAccept(m, 6000); }},
        {"join deny", [](NetworkMessage* m) { PrepareJoinDeny(m, 3); }},
        {"new player", [](NetworkMessage* m) { PrepareNewPlayer(m, "Jo", 1, 2, 3, 4); }},
        {"text", [](NetworkMessage* m) { PrepareTextMessage(m, "hi"); }},
        {"ready", [](NetworkMessage* m) { PreparePlayerReady(m); }},
        {"character", [](NetworkMessage* m) { PrepareCharacterChange(m, 2, 3, 1); }},
        {"quit", [](NetworkMessage* m) { PreparePlayerQuit(m, 5); }},
        {"countdown", [](NetworkMessage* m) { PrepareStartCountdown(m); }},
        {"start", [](NetworkMessage* m) { PrepareStartGame(m); }},
        {"game event", [&](NetworkMessage* m) { PrepareGameMessage(m, hit); }},
        {"chat event", [&](NetworkMessage* m) { PrepareGameMessage(m, chat); }},
        {"event of no layout", [](NetworkMessage* m) { PrepareGameMessage(m, GameMessage()); }},
        {"option", [](NetworkMessage* m) { PrepareOptionUpdate(m, 15); }},
        {"inventory", [](NetworkMessage* m) { PreparePlayerInventory(m, 1, -1); }, true},
        {"stations", [&](NetworkMessage* m) { PrepareStationPeriodicUpdate(m, a, none, c); }},
        {"list",
         [](NetworkMessage* m) {
             PreparePlayerPorchlarkList(m, {0x12, 0x3A});
         }},
        {"empty list", [](NetworkMessage* m) { PreparePlayerPorchlarkList(m, {}); }},
        {"input", [&](NetworkMessage* m) { PreparePlayerInput(m, input, 2); }},
    };
    for (Case const& c : cases)
    {
        NetworkMessage fresh;
        fresh.To = 6;
        c.prepare(&fresh);
        // Every prepare runs after every prepare, itself included: 19 rows give 361 pairs.
        for (Case const& before : cases)
        {
            NetworkMessage reused;
            reused.To = 6;
            before.prepare(&reused);
            // Longer than any payload in the table, so a prepare that appends, or writes over the
            // front without shortening, leaves some of these behind.
            reused.mData.insert(reused.mData.end(), 300, 'z');
            // The earlier prepare may have set its own receiver; a later one that keeps the
            // caller's has to start from the same 6 as the fresh message.
            reused.To = 6;
            bool const channel = reused.Reliable;
            c.prepare(&reused);
            std::string const what = std::string(c.what) + " after " + before.what;
            EXPECT_EQ(reused.Type, fresh.Type) << what;
            EXPECT_EQ(reused.To, fresh.To) << what;
            EXPECT_EQ(reused.Reliable, c.keepsChannel ? channel : fresh.Reliable) << what;
            EXPECT_EQ(Payload(reused), Payload(fresh)) << what;
        }
        // There is nothing to compare here; the call only has to return.
        c.prepare(nullptr);
    }
}

} // namespace
