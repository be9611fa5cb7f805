// The search key row: which keys show where, the step and fail sounds, and
// how the endings remove the keys.
#include "hud_support.h"

#include "game/hud/HUDSoundPort.h"
#include "game/hud/SequenceDisplayer.h"
#include "game/hud/SequenceEffect.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"

using hud_test::HudTest;

namespace
{
// Two keys more than the row's six slots, so tests can watch keys 6 and 7 come in. Values index
// the names Up, Down, Left, Right, Boost, so the sixth key, value 0, is Up again.
std::vector<char> const EightKeys = {0, 1, 2, 3, 4, 0, 1, 2};

class SearchKeys : public HudTest
{
protected:
    // The sequence and position are set before SetPlayer because the tests expect the row to stand
    // right after it, without an Update. The fixture owns the player.
    void Start(std::vector<char> const& keys, int position = 0)
    {
        player = &AddPlayer(0);
        player->mSearchSequence = keys;
        player->mSequencePosition = position;
        display.SetPlayer(player);
    }

    // A snapshot of the display's list: take it again after an Update, which may add or drop keys.
    std::vector<SequenceEffect*> Keys() const
    {
        return std::vector<SequenceEffect*>(display.Effects().begin(), display.Effects().end());
    }

    hud_test::IdlePlayer* player = nullptr;
    SequenceDisplayer display;
};
} // namespace

TEST_F(SearchKeys, ARowOfEightShowsTheFirstSixCentredOnTheirSlots)
{
    Start(EightKeys);
    std::vector<SequenceEffect*> const keys = Keys();
    ASSERT_EQ(keys.size(), 6u);
    char const* const names[] = {"Up", "Down", "Left", "Right", "Boost", "Up"};
    // Neighbouring slots lie about 1.3467 apart: slot 0 at -4.039, slot 1 at -4.039 + 1.3467 =
    // -2.6923.
    double const xs[] = {-4.039, -2.6923, -1.3456, 0.0012, 1.3479, 2.6946};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(keys[k]->mImage->name(), names[k]) << k;
        EXPECT_EQ(keys[k]->mSlot, k);
        Render::Texture::SpriteObject const& sprite = *keys[k]->mImage->mSprite;
        EXPECT_NEAR(sprite.m_Position[0], xs[k], 1e-4) << k;
        EXPECT_NEAR(sprite.m_Position[1], 3.462, 1e-4) << k;
    }
    // Slot 0 is the key to press: tinted and drawn over the others.
    EXPECT_TRUE(keys[0]->mImage->mSprite->m_UseColor);
    EXPECT_DOUBLE_EQ(keys[0]->mImage->mSprite->m_Position[2], 105.0);
    EXPECT_DOUBLE_EQ(keys[5]->mImage->mSprite->m_Position[2], 102.0);
}

TEST_F(SearchKeys, EachCorrectKeyPlaysItsStepAndBringsInTheNextKeyWhileAnyAreLeft)
{
    Start(EightKeys);
    // The sound's place mixes two sources: x and z come from the circle's centre (3, 4), y from
    // the match's height, 2.5.
    m_game.height = 2.5;
    player->m_Circle.center = math::vector<double, 2>(3.0, 4.0);
    struct Step
    {
        int position;
        std::size_t keys;
    };
    // The first key leaves (still flying) and key 6, then 7, come in; after
    // the third step nothing is left to bring in.
    for (Step const s : {Step{1, 7u}, Step{2, 8u}, Step{3, 8u}})
    {
        // The clock stands still here, so keys that are leaving stay in the count: 6 + 1 = 7, then
        // 7 + 1 = 8.
        player->mSequencePosition = s.position;
        display.Update();
        EXPECT_EQ(display.Effects().size(), s.keys) << s.position;
    }
    ASSERT_EQ(m_sounds.size(), 3u);
    EXPECT_EQ(m_sounds[0].name, "Search Sequence 0");
    EXPECT_EQ(m_sounds[2].name, "Search Sequence 2");
    EXPECT_DOUBLE_EQ(m_sounds[0].x, 3.0);
    EXPECT_DOUBLE_EQ(m_sounds[0].y, 2.5);
    EXPECT_DOUBLE_EQ(m_sounds[0].z, 4.0);
}

TEST_F(SearchKeys, TwoKeysBetweenFramesGiveTwoStepsWithTheirSounds)
{
    Start(EightKeys);
    // One Update sees the position jump from 0 to 2 and has to play both steps, in order.
    player->mSequencePosition = 2;
    display.Update();
    ASSERT_EQ(m_sounds.size(), 2u);
    EXPECT_EQ(m_sounds[0].name, "Search Sequence 0");
    EXPECT_EQ(m_sounds[1].name, "Search Sequence 1");
}

TEST_F(SearchKeys, AWrongKeyPlaysTheFailSoundAtTheListenerOnce)
{
    Start(EightKeys);
    // The event and the position -3 report the same miss, and together they may give only one
    // sound.
    display.SequenceWrong(); // the search-result event
    player->mSequencePosition = -3;
    display.Update();
    ASSERT_EQ(m_sounds.size(), 1u);
    EXPECT_EQ(m_sounds[0].name, "Search Sequence Fail");
    // 7 and 9 are the recording sound's listener, not the player's place.
    EXPECT_DOUBLE_EQ(m_sounds[0].x, 7.0);
    EXPECT_DOUBLE_EQ(m_sounds[0].z, 9.0);
    EXPECT_EQ(display.ShownPosition(), -3);
    for (SequenceEffect* key : Keys())
        EXPECT_EQ(key->mState, SequenceEffect::Wrong);
}

TEST_F(SearchKeys, ASoundThatCannotBePlayedIsSkipped)
{
    // PlayHudEffect now throws. The step must count all the same, so the shown position still
    // reaches 1.
    m_hudSound.fails = true;
    Start(EightKeys);
    player->mSequencePosition = 1;
    EXPECT_NO_THROW(display.Update());
    EXPECT_EQ(display.ShownPosition(), 1);
}

TEST_F(SearchKeys, ACancelledRowVanishesFromLeftToRight)
{
    Start(EightKeys);
    // The vanishing is timed from the Update that first sees -1, so the clock is set before it.
    SetTime(0);
    player->mSequencePosition = -1;
    display.Update();
    for (SequenceEffect* key : Keys())
        EXPECT_EQ(key->mState, SequenceEffect::Cancelled);
    EXPECT_TRUE(m_sounds.empty());
    for (int k = 0; k < 6; ++k)
    {
        // Each slot goes 150 ms after the one to its left: slot 0 lasts to 700, slot 5 to 1450. At
        // exactly that time the key is still there; one millisecond later it is gone.
        int const end = 700 + 150 * k;
        SetTime(end);
        display.Update();
        EXPECT_EQ(display.Effects().size(), 6u - k) << "slot " << k << " gone early";
        SetTime(end + 1);
        display.Update();
        EXPECT_EQ(display.Effects().size(), 5u - k) << "slot " << k << " still there";
    }
}

TEST_F(SearchKeys, CompletingSendsOnlyTheCurrentKeyOffToTheRight)
{
    Start({0, 1, 2});
    EXPECT_EQ(display.Effects().size(), 3u);
    SetTime(300);
    display.Update();
    // -2 is the completed ending, as -1 is the cancelled and -3 the wrong one. It plays no step
    // sound.
    player->mSequencePosition = -2;
    display.Update();
    std::vector<SequenceEffect*> const keys = Keys();
    EXPECT_EQ(keys[0]->mState, SequenceEffect::Right);
    EXPECT_NE(keys[1]->mState, SequenceEffect::Right);
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(SearchKeys, FollowingAPlayerMidSequenceShowsTheKeysStillToCome)
{
    // Position 5 of 8 leaves keys 5, 6 and 7. The five steps already made must not be played
    // afterwards, neither on SetPlayer nor on the next Update.
    Start(EightKeys, 5);
    EXPECT_EQ(display.Effects().size(), 3u);
    display.Update();
    EXPECT_EQ(display.Effects().size(), 3u);
    EXPECT_TRUE(m_sounds.empty());
}

TEST_F(SearchKeys, APositionBeyondTheKeysStepsNoFurtherThanTheLastKey)
{
    Start({0, 1, 2});
    // The steps are bounded by the number of keys: three sounds, not 10000.
    player->mSequencePosition = 10000;
    display.Update();
    EXPECT_EQ(m_sounds.size(), 3u);
}

TEST_F(SearchKeys, AKeySlidingIntoSlotZeroWhileGrowingBecomesCurrentAndArrivesIn500ms)
{
    SequenceEffect key(1, 0, 0, 1);
    key.MoveToNextSlot();
    EXPECT_EQ(key.mState, SequenceEffect::Current);
    // Halfway, slot 0 is only the target. At 501 it has become the slot, and -1 says that no move
    // is pending.
    key.UpdateEffect(250);
    EXPECT_EQ(key.mTargetSlot, 0);
    key.UpdateEffect(501);
    EXPECT_EQ(key.mSlot, 0);
    EXPECT_EQ(key.mTargetSlot, -1);
    EXPECT_NEAR(key.mImage->mSprite->m_Position[0], -4.039, 1e-4);
}
