/*
 * Types key sequences into a player one frame at a time and checks how the run ends. Start hands
 * over the symbols, and InputStep then moves the last controls aside, writes the held keys, runs
 * HandleSearchSequence, keeps the raw keys for the next frame and applies the mix-up last. The
 * position counts the symbols typed so far and turns negative at the end: -2 for completed, -3 for
 * a wrong key, -1 for cancelled or not started. Outcomes are read from the player's message queue,
 * where the value 0, 1 or 2 tells the same three endings apart.
 */
#include "player_support.h"

#include <gtest/gtest.h>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;
typedef BasicPlayer P;

class PlayerSearchTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the renderer and the clock that MakePlayer relies on.
        PlayerTest::SetUp();
        // The fixture's player list owns the object, so this pointer is never deleted here and
        // stays valid until TearDown.
        player = &MakePlayer();
    }

    void Start(std::vector<char> sequence) { player->SetSearchSequence(sequence); }

    // The outcomes queued so far as (kind, player, value).
    std::vector<std::tuple<int, int, int>> Events() const
    {
        // The symbols in mData are left out, so tests that care about them look at the message
        // itself.
        std::vector<std::tuple<int, int, int>> out;
        for (GameMessage const& m : player->mMessages)
            out.emplace_back(m.mType, m.mPlayer, m.mValue);
        return out;
    }

    TestPlayer* player = nullptr;
};

TEST_F(PlayerSearchTest, TypingTheSequenceCompletesItWithOneEventCarryingTheSymbols)
{
    Start({2, 0, 4});
    EXPECT_EQ(0, player->mSequencePosition);
    EXPECT_TRUE(player->mBusy);
    EXPECT_EQ(AnimSearch, player->mModel->m_Animation);

    InputStep(*player, {P::MoveLeft});
    EXPECT_EQ(1, player->mSequencePosition);
    InputStep(*player, {P::MoveForward});
    EXPECT_EQ(2, player->mSequencePosition);
    EXPECT_TRUE(player->mMessages.empty());
    InputStep(*player, {P::Boost});
    EXPECT_EQ(-2, player->mSequencePosition);
    ASSERT_EQ(1u, player->mMessages.size());
    EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{16, -1, 0}}), Events());
    EXPECT_EQ((std::vector<char>{2, 0, 4}), player->mMessages.front().mData);
    EXPECT_EQ((std::vector<char>{2, 0, 4}), player->mSearchSequence);
    EXPECT_FALSE(player->mBusy);
    // Without a mix-up only the gag key is swallowed, and it is not held.
    EXPECT_FALSE(player->mSwallowKey);
}

// A key counts on the frame it goes down, judged against the raw keys of the frame before. Three
// held frames therefore type one 0, and only a release followed by a new press types the second.
TEST_F(PlayerSearchTest, AKeyHeldFromTheFrameBeforeCountsOnlyOnce)
{
    Start({0, 0, 1});
    InputStep(*player, {P::MoveForward});
    InputStep(*player, {P::MoveForward});
    InputStep(*player, {P::MoveForward});
    EXPECT_EQ(1, player->mSequencePosition);
    InputStep(*player, {});
    InputStep(*player, {P::MoveForward});
    EXPECT_EQ(2, player->mSequencePosition);
}

struct WrongCase
{
    char const* what;
    std::vector<char> sequence;
    std::initializer_list<int> keys;
};

TEST_F(PlayerSearchTest, AWrongKeyFailsTheSequenceEvenWithTheRightOne)
{
    WrongCase const cases[] = {
        {"left for down", {1, 2, 3}, {P::MoveLeft}},
        {"up and left for up", {0, 2, 3}, {P::MoveForward, P::MoveLeft}},
        {"boost for right", {3, 3, 3}, {P::Boost}},
    };
    for (WrongCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One player serves all the cases, so the event of the case before has to go or Events()
        // would return two.
        player->mMessages.clear();
        Start(c.sequence);
        // An empty frame makes the keys that follow count as newly pressed.
        InputStep(*player, {});
        InputStep(*player, c.keys);
        EXPECT_EQ(-3, player->mSequencePosition);
        EXPECT_TRUE(player->mSearchSequence.empty());
        EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{16, -1, 1}}), Events());
        EXPECT_TRUE(player->mMessages.front().mData.empty());
        EXPECT_FALSE(player->mBusy);
        InputStep(*player, {});
    }
}

// These three controls stand for no symbol, so they neither advance the sequence nor fail it,
// though it waits for boost (4).
TEST_F(PlayerSearchTest, TurningAndSearchingDoNotTypeAnything)
{
    Start({4, 4, 4});
    InputStep(*player, {P::TurnLeft, P::TurnRight, P::Search});
    EXPECT_EQ(0, player->mSequencePosition);
    EXPECT_TRUE(player->mMessages.empty());
}

// The cancelling press is zeroed so that it does not also use a gag. It stays zeroed while held,
// and the frame without it clears mSwallowKey, so the next press reads 1 again.
TEST_F(PlayerSearchTest, TheGagKeyCancelsAndStaysSwallowedUntilReleased)
{
    Start({1, 1, 1});
    InputStep(*player, {P::UseGag});
    EXPECT_EQ(-1, player->mSequencePosition);
    EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{16, -1, 2}}), Events());
    EXPECT_EQ(0.0f, player->mControls[P::UseGag]);
    InputStep(*player, {P::UseGag});
    EXPECT_EQ(0.0f, player->mControls[P::UseGag]);
    EXPECT_TRUE(player->mSwallowKey);
    InputStep(*player, {});
    EXPECT_FALSE(player->mSwallowKey);
    InputStep(*player, {P::UseGag});
    EXPECT_EQ(1.0f, player->mControls[P::UseGag]);
}

// The typed symbol is handled before the gag key: event 0 with its data comes first, then event 2.
// The cancel has the last word, leaving -1 and no sequence, where a plain completion leaves -2 and
// keeps the symbols.
TEST_F(PlayerSearchTest, TheLastKeyAndTheGagKeyInOneFrameQueueTwoEvents)
{
    Start({3});
    InputStep(*player, {P::MoveRight, P::UseGag});
    EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{16, -1, 0}, {16, -1, 2}}), Events());
    EXPECT_EQ(std::vector<char>{3}, player->mMessages.front().mData);
    EXPECT_EQ(-1, player->mSequencePosition);
    EXPECT_TRUE(player->mSearchSequence.empty());
}

TEST_F(PlayerSearchTest, UnderAMixUpTheHeldBoostKeyIsSwallowedAndTheGagKeyIsNot)
{
    player->MessupControls(0);
    // Symbols are matched against the raw keys, before the mix-up, so 4 is still typed with the
    // boost key.
    Start({4});
    InputStep(*player, {P::Boost});
    EXPECT_EQ(-2, player->mSequencePosition);
    // Boost acts as search under mix-up 0; swallowed, it reaches nothing.
    EXPECT_EQ(0.0f, player->mControls[P::Search]);
    // Boost has been held since the completing frame, so it is still swallowed, while the newly
    // pressed gag key gets through.
    InputStep(*player, {P::Boost, P::UseGag});
    EXPECT_EQ(0.0f, player->mControls[P::Search]);
    EXPECT_EQ(1.0f, player->mControls[P::Boost]); // the gag key acts as boost
    InputStep(*player, {});
    EXPECT_FALSE(player->mSwallowKey);
}

TEST_F(PlayerSearchTest, AnotherSequenceRestartsAtTheFirstSymbol)
{
    Start({0, 1, 2});
    InputStep(*player, {P::MoveForward});
    Start({2, 2, 2});
    EXPECT_EQ(0, player->mSequencePosition);
    EXPECT_EQ((std::vector<char>{2, 2, 2}), player->mSearchSequence);
}

TEST_F(PlayerSearchTest, ASequenceNoKeyCouldTypeIsRefusedAndTheStateKept)
{
    // In turn: no symbols, one above the highest symbol 4, one below 0, and ten symbols, which is
    // too many.
    std::vector<char> const bad[] = {{}, {0, 5, 1}, {-1, 0, 0}, std::vector<char>(10, 1)};
    for (std::vector<char> const& sequence : bad)
    {
        SCOPED_TRACE(sequence.size());
        ::testing::internal::CaptureStderr();
        Start(sequence);
        EXPECT_NE("", ::testing::internal::GetCapturedStderr());
        EXPECT_EQ(-1, player->mSequencePosition);
        EXPECT_FALSE(player->mBusy);
        // With a sequence running, these keys would have moved the position or queued an event.
        InputStep(*player, {P::MoveForward, P::Boost});
        EXPECT_TRUE(player->mMessages.empty());
    }
}

} // namespace
