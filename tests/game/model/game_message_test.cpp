/*
 * Checks what a GameMessage holds after each way of building or copying it, the durations of the
 * timed effects, and the timer event that carries a message until its alarm. The message tests
 * share no state. The last test does: SteppedTimerObject supplies a hand-set clock, CheckTimers
 * passes a due event to RecordEffect, and that appends the carried message to g_fired, which the
 * test must clear before it starts.
 */
#include "game/EffectTimerEvent.h"
#include "game/model/GameMessage.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace
{

// Narrows each int to a char, so that characters and small numbers can be written alike, as in
// {'x'} or {2, 5}.
std::vector<char> bytes(std::initializer_list<int> values)
{
    std::vector<char> out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(GameMessage, DefaultHasNoKindNoPlayerAndNoPayload)
{
    GameMessage const m;
    EXPECT_EQ(m.mType, 19);
    EXPECT_EQ(m.mPlayer, -1);
    EXPECT_EQ(m.mValue, -1);
    EXPECT_TRUE(m.mData.empty());
}

TEST(GameMessage, ThreeArgumentFormLeavesPayloadEmpty)
{
    GameMessage const m(RoundWon, 4, 0);
    EXPECT_EQ(m.mType, RoundWon);
    EXPECT_EQ(m.mPlayer, 4);
    EXPECT_EQ(m.mValue, 0);
    EXPECT_TRUE(m.mData.empty());
}

// Only the three kinds that carry a position keep it and the character.
TEST(GameMessage, PositionAndCharacterKeptOnlyForPositionKinds)
{
    struct Case
    {
        GameMessagesTypes type;
        bool keeps;
    };
    Case const cases[] = {{DoorMoved, true},       {ItemCollected, true}, {GagPickedUp, true},
                          {GagHit, false},         {ChatText, false},     {StationMoved, false},
                          {GagStationUsed, false}, {SearchResult, false}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The arguments are the same for each kind, so a different result can come only from the
        // type.
        GameMessage const m(c.type, 3, 0x21, 'x', 1.0, 2.0);
        EXPECT_EQ(m.mType, c.type);
        EXPECT_EQ(m.mPlayer, 3);
        EXPECT_EQ(m.mValue, 0x21);
        if (c.keeps)
        {
            EXPECT_EQ(m.mX, 1.0);
            EXPECT_EQ(m.mY, 2.0);
            EXPECT_EQ(m.mData, bytes({'x'}));
        }
        else
        {
            EXPECT_TRUE(m.mData.empty());
            EXPECT_EQ(m.mX, 0.0);
            EXPECT_EQ(m.mY, 0.0);
        }
    }
}

TEST(GameMessage, ItemCollectedCarriesTheKindByte)
{
    // The character argument is kept as a raw byte: 2 gives the payload {2}, not the digit '2'.
    GameMessage const m(ItemCollected, 3, 0x21, 2, 1.0, 2.0);
    EXPECT_EQ(m.mData, bytes({2}));
    EXPECT_EQ(m.mX, 1.0);
    EXPECT_EQ(m.mY, 2.0);
}

TEST(GameMessage, ChatTextRoundTrip)
{
    GameMessage m;
    m.CreateChatText(5, "trick or treat!");
    EXPECT_EQ(m.mType, ChatText);
    EXPECT_EQ(m.mPlayer, 5);
    EXPECT_EQ(m.mValue, -1);
    EXPECT_EQ(m.GetChatText(), "trick or treat!");
    // Starts with old text to show that the pointer form replaces the target instead of appending
    // to it.
    std::string out = "old";
    m.GetChatText(&out);
    EXPECT_EQ(out, "trick or treat!");
    m.GetChatText(nullptr); // ignored
}

TEST(GameMessage, EmptyChatText)
{
    GameMessage m;
    m.CreateChatText(5, "");
    EXPECT_EQ(m.mType, ChatText);
    EXPECT_EQ(m.mPlayer, 5);
    EXPECT_EQ(m.mValue, -1);
    EXPECT_TRUE(m.mData.empty());
    EXPECT_EQ(m.GetChatText(), "");
}

TEST(GameMessage, ChatTextKeepsBytesAfterNul)
{
    GameMessage m;
    // The length 3 is needed: built from the literal alone, the string would stop at the NUL and
    // hold just "a".
    m.CreateChatText(1, std::string("a\0b", 3));
    EXPECT_EQ(m.GetChatText(), std::string("a\0b", 3));
}

TEST(GameMessage, ChatTextOfOtherKindsIsEmpty)
{
    GameMessage m(GagHit, 1, 0);
    // This payload would read as text, so the kind alone makes the difference. The returning form
    // gives an empty string, while the pointer form leaves its target as it was.
    m.mData = bytes({'h', 'i'});
    EXPECT_EQ(m.GetChatText(), "");
    std::string out = "untouched";
    m.GetChatText(&out);
    EXPECT_EQ(out, "untouched");
}

TEST(GameMessage, CopyOwnsItsPayload)
{
    GameMessage original(GagHit, 2, 0);
    original.mData = bytes({1, 3});
    std::list<GameMessage> list;
    list.push_back(original);
    // If the list's copy shared its payload, this write would show up in the original.
    list.back().mData[0] = static_cast<char>(255);
    EXPECT_EQ(original.mData, bytes({1, 3}));

    GameMessage assigned;
    assigned = original;
    assigned.mData.push_back(7);
    EXPECT_EQ(original.mData.size(), 2u);
}

TEST(EffectEventTimes, Durations)
{
    int const expected[] = {60000, 90000, 120000, 90000, 20000, 30000, 30000};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(EffectEventTimes[i], expected[i]) << i;
    // 20000 occurs only at index 4, which ties EffectCreamPie to that slot. 30000 stands at both 5
    // and 6, so EffectWhipper may be either.
    EXPECT_EQ(EffectEventTimes[EffectCreamPie], 20000);
    EXPECT_EQ(EffectEventTimes[EffectWhipper], 30000);
}

// A timer object on a hand-set clock, so the alarm can be stepped through.
class SteppedTimerObject : public Util::TimerObject
{
public:
    int GetCurrentTime() override { return now; }
    // Not 0, so that an interval mistaken for an absolute time would show: the check at 20999
    // would already ring.
    int now = 1000;
};

// The callback receives only the event, so its results have to go through a global.
std::vector<GameMessage> g_fired;

void RecordEffect(Util::TimerEvent* event)
{
    // The cast gives null for other timer events, which are skipped. The message is copied, so the
    // record does not depend on how long the event lives.
    if (EffectTimerEvent* effect = dynamic_cast<EffectTimerEvent*>(event))
        g_fired.push_back(effect->mMessage);
}

TEST(EffectTimerEvent, CarriesItsEventAndAlarmsExactlyOnce)
{
    g_fired.clear();
    GameMessage hit(GagHit, 0, 1);
    hit.mData = bytes({2, 5});

    SteppedTimerObject timers;
    timers.m_Callback = &RecordEffect;
    // Handed over by AddTimerEvent below; the test neither deletes it nor uses the pointer after
    // that.
    EffectTimerEvent* const effect = new EffectTimerEvent(20000, hit);
    EXPECT_EQ(effect->m_Type, 0);
    EXPECT_EQ(effect->m_Data, nullptr);
    EXPECT_EQ(effect->m_AlarmInterval, 20000);
    timers.AddTimerEvent(effect);

    hit.mData[0] = 9; // the record holds its own copy
    // 1000 + 19999 = 20999, one short of the alarm at 21000.
    timers.now += 19999;
    timers.CheckTimers();
    EXPECT_TRUE(g_fired.empty());

    timers.now += 1;
    timers.CheckTimers();
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].mType, GagHit);
    EXPECT_EQ(g_fired[0].mValue, 1);
    EXPECT_EQ(g_fired[0].mData, bytes({2, 5}));
    EXPECT_TRUE(timers.m_TimerEvents.empty());

    // Far past another whole interval: an alarm that repeated would add a second record.
    timers.now += 100000;
    timers.CheckTimers();
    EXPECT_EQ(g_fired.size(), 1u);
}

} // namespace
