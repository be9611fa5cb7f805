// The HUD's flying pictures and texts: their paths, phases and ends, and the
// effect-timer icons started part-way through a timed effect.
#include "hud_support.h"

#include "game/hud/HUDEffect.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"

#include <cmath>
#include <memory>
#include <ostream>

using hud_test::HudTest;

namespace
{
std::string const Picture = "resources/gui/items/clawhammer.png";

// Dereferences the sprite, so it only suits effects whose picture was loaded. The missing-picture
// test below has a null mSprite and must not come through here.
Render::Texture::SpriteObject& SpriteOf(HUDEffect& effect)
{
    return *effect.mImage->mSprite;
}
} // namespace

TEST_F(HudTest, AnItemPictureFliesUpToItsRestingPointTurningOnceThenPulses)
{
    HUDEffect effect(HUDEffect::ItemToSlot, Picture, 1000);
    Render::Texture::SpriteObject& sprite = SpriteOf(effect);
    EXPECT_DOUBLE_EQ(sprite.m_Position[2], 110.0);
    EXPECT_NEAR(sprite.m_Position[0], 2.308, 1e-4);
    EXPECT_NEAR(sprite.m_Position[1], -11.54, 1e-4);
    EXPECT_TRUE(sprite.m_Visible);

    // The flight lasts 500 ms from 1000, so 1250 is halfway: y has gone from -11.54 to half of it,
    // -5.77, and the single turn of 360 degrees stands at -180.
    effect.UpdateEvent(1250);
    EXPECT_NEAR(sprite.m_Position[0], 2.308, 1e-4);
    EXPECT_NEAR(sprite.m_Position[1], -5.77, 1e-4);
    EXPECT_NEAR(sprite.m_Rotation[1], -180.0, 0.01);

    // Exactly the duration still animates; one more ms switches the phase.
    effect.UpdateEvent(1500);
    EXPECT_EQ(effect.mPhase, 0);
    effect.UpdateEvent(1501);
    EXPECT_EQ(effect.mPhase, 1);
    // The phase switch puts the picture exactly on its end point and sets the turn back to 0, so
    // the late millisecond leaves no overshoot for the next phase to start from.
    EXPECT_NEAR(sprite.m_Position[0], 2.308, 1e-4);
    EXPECT_NEAR(sprite.m_Position[1], 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(sprite.m_Rotation[1], 0.0);
    EXPECT_EQ(effect.mMotion, 3);
    EXPECT_EQ(effect.mPhaseDuration, 1000);
}

TEST_F(HudTest, JunkComesInFromAboveAndTextsSwingAboveTheCentre)
{
    HUDEffect junk(HUDEffect::JunkToSlot, Picture, 0);
    EXPECT_NEAR(SpriteOf(junk).m_Position[1], 11.54, 1e-4);

    // The third argument is in seconds and becomes a phase of 2000 ms. The start height of
    // 3.846667 is a third of the 11.54 at which junk starts.
    HUDEffect text("Change Places!", 150, 2.0, 0);
    EXPECT_EQ(text.mKind, HUDEffect::TextMessage);
    EXPECT_NEAR(text.mStartY, 3.846667, 1e-5);
    EXPECT_EQ(text.mPhaseDuration, 2000);
    EXPECT_GT(text.mWidth, 0.0f);
}

// The phase at which each kind's effect is over, switching phase by phase.
struct EndCase
{
    int kind;
    // Counted in calls of SwitchType from phase 0. A value of -1 matches no phase, so that kind
    // must not be over at any point of the test.
    int overAt;
};

void PrintTo(EndCase const& c, std::ostream* os)
{
    *os << "kind " << c.kind << ", over at phase " << c.overAt;
}

class HudEffectEnd : public HudTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(HudEffectEnd, IsOverExactlyWhenItEntersItsHiddenPhase)
{
    EndCase const c = GetParam();
    HUDEffect effect(static_cast<HUDEffect::HUDEffectKind>(c.kind), Picture, 0);
    // InitalizeEffectTimer is not called here, so the timer length is set by hand before the first
    // switch; all kinds get it alike.
    effect.mTimerDuration = 30000;
    for (int phase = 0; phase < 8; ++phase)
    {
        // This is an equality, not "at or after": a kind over at phase 4 must report false again
        // at 5, 6 and 7. Code that drives an effect therefore has to stop at the first phase that
        // reports the end, since switching on would bring it out of that state.
        EXPECT_EQ(effect.IsEventOver(), phase == c.overAt)
            << "kind " << c.kind << " phase " << phase;
        // The sprite is checked first because an effect may have none, and the end has to be
        // reported all the same.
        if (phase == c.overAt && effect.mImage->mSprite)
        {
            EXPECT_FALSE(effect.mImage->mSprite->m_Visible);
        }
        effect.SwitchType();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HudEffectEnd,
                         ::testing::Values(EndCase{0, 4}, EndCase{1, 4}, EndCase{2, 3},
                                           EndCase{3, 1}, EndCase{4, 1}, EndCase{5, 2},
                                           EndCase{6, 2}, EndCase{7, 4}, EndCase{8, 1},
                                           EndCase{9, 3}, EndCase{10, 4}, EndCase{11, 3},
                                           EndCase{12, 4}, EndCase{13, 4}, EndCase{14, 3},
                                           EndCase{15, -1}, EndCase{16, 4}, EndCase{17, 4}));

TEST_F(HudTest, ThePromptNeverEndsAndComesBackAboveTheCentre)
{
    HUDEffect prompt(HUDEffect::PressAnyKey, "", 0);
    // Six updates, from 60001 to 360006, each more than a minute after the last. The phase has to
    // reach at least 5 by then without the effect once counting as over at the end.
    for (int t = 60001; t < 400000; t += 60001)
        prompt.UpdateEvent(t);
    EXPECT_FALSE(prompt.IsEventOver());
    EXPECT_GE(prompt.mPhase, 5);
    EXPECT_NEAR(prompt.mImage->mSprite->m_Position[1], 3.846667, 1e-5);
}

TEST_F(HudTest, APieSplashStartsAtItsTargetOnlyAfterItIsSetUpAgain)
{
    HUDEffect splash(HUDEffect::PieSplashSinking, "resources/gui/piefilling.png", 0);
    EXPECT_FLOAT_EQ(splash.mStartX, 0.0f);
    splash.mTargetX = 1.5f;
    splash.mTargetY = -2.5f;
    // The constructor has already run the setup with the target still at 0, so setting mTargetX
    // and mTargetY changes nothing until this second call. It then starts the splash at 1.5 and
    // ends it 2 below its target, at -4.5.
    splash.SetupKindOfEffect();
    EXPECT_FLOAT_EQ(splash.mStartX, 1.5f);
    EXPECT_FLOAT_EQ(splash.mEndY, -4.5f);
    EXPECT_NEAR(splash.mImage->width(), 2.0 * splash.mWidth, 1e-6);
}

struct TimerCase
{
    int left;
    int phase;
    int phaseStartOffset; // against now
};

void PrintTo(TimerCase const& c, std::ostream* os)
{
    *os << c.left << " ms left, phase " << c.phase << ", started " << c.phaseStartOffset
        << " ms from now";
}

class HudEffectTimerIcon : public HudTest, public ::testing::WithParamInterface<TimerCase>
{
};

TEST_P(HudEffectTimerIcon, StartsInThePhaseTheTimeLeftCallsFor)
{
    TimerCase const c = GetParam();
    int const now = 50000;
    HUDEffect icon(HUDEffect::EffectTimerIcon, "resources/gui/timer/eclipse.png", now);
    // The target has to be set before InitalizeEffectTimer, which takes the icon's start and end
    // points from it.
    icon.mTargetX = 1.0f;
    icon.mTargetY = 2.0f;
    icon.InitalizeEffectTimer(30000, c.left, now);
    EXPECT_EQ(icon.mPhase, c.phase);
    EXPECT_EQ(icon.mPhaseStart, now + c.phaseStartOffset);
    EXPECT_FLOAT_EQ(icon.mStartX, 1.0f);
    EXPECT_FLOAT_EQ(icon.mEndY, 2.0f);
}

// With a total of 30000 the phases begin at 0, 2000, 25000 and 28000 ms of the effect. With 20000
// left, 10000 have run, so the turn began 8000 ago; with 4000 left, 26000 have run and the pulsing
// began 1000 ago. Exactly 2000 left already belongs to the last phase.
INSTANTIATE_TEST_SUITE_P(Lefts, HudEffectTimerIcon,
                         ::testing::Values(TimerCase{30000, 0, 0},     // pop-up at once
                                           TimerCase{20000, 1, -8000}, // the slow turn
                                           TimerCase{4000, 2, -1000},  // pulsing
                                           TimerCase{2000, 3, 0}));    // spinning away

TEST_F(HudTest, AnIconsSlowTurnDropsTheRemainderOfItsRate)
{
    HUDEffect icon(HUDEffect::EffectTimerIcon, "resources/gui/timer/eclipse.png", 0);
    icon.InitalizeEffectTimer(30000, 20000, 0);
    // The turn fills what is left between the first 2 s and the last 5 s: 30000 - 7000 = 23000 ms.
    // Divided by 360 that is 63.9, and the expected value is the whole part, 63.
    EXPECT_DOUBLE_EQ(icon.mParamB, 63.0);
    EXPECT_EQ(icon.mPhaseDuration, 23000);
}

TEST_F(HudTest, ShowingAnEffectThatIsOverLeavesItHidden)
{
    HUDEffect text("Hello", 100, 1.0, 0);
    // One switch is enough to end a text, and the ASSERT makes sure of it, as ShowEffect(true)
    // would rightly show an effect that is still running.
    text.SwitchType();
    ASSERT_TRUE(text.IsEventOver());
    text.ShowEffect(true);
    EXPECT_FALSE(text.mImage->mSprite->m_Visible);
}

TEST_F(HudTest, AnEffectWhosePictureIsMissingStillRunsToItsEnd)
{
    HUDEffect effect(HUDEffect::ItemToSlot, "resources/gui/items/no-such-picture.png", 0);
    EXPECT_EQ(effect.mImage->mSprite, nullptr);
    // The steps of 501 ms just pass the 500 ms flight; longer phases take several steps. The limit
    // of 100000 makes an effect that never ends fail the test instead of hanging it.
    for (int t = 501; !effect.IsEventOver() && t < 100000; t += 501)
        effect.UpdateEvent(t);
    EXPECT_TRUE(effect.IsEventOver());
}

// Each swinging phase: z rotation B x cos(A x t) degrees over its duration.
struct SwingCase
{
    int kind;
    int switches; // phase switches before the swing (0: it swings from the start)
    double a, b;
    int ms;
};

void PrintTo(SwingCase const& c, std::ostream* os)
{
    *os << "kind " << c.kind;
}

class HudEffectSwing : public HudTest, public ::testing::WithParamInterface<SwingCase>
{
};

TEST_P(HudEffectSwing, SwingsByItsOwnAmplitudeAndPaceForItsDuration)
{
    SwingCase const c = GetParam();
    // A text has a constructor of its own, which takes its length in seconds: the 2.0 here must
    // agree with the 2000 ms of kind 8 in the table.
    std::unique_ptr<HUDEffect> effect =
        c.kind == HUDEffect::TextMessage
            ? std::make_unique<HUDEffect>("Change Places!", 150, 2.0, 0)
            : std::make_unique<HUDEffect>(static_cast<HUDEffect::HUDEffectKind>(c.kind),
                                          c.kind == HUDEffect::PieSplashSinking ||
                                                  c.kind == HUDEffect::PieSplashSliding
                                              ? "resources/gui/piefilling.png"
                                              : Picture,
                                          0);
    for (int i = 0; i < c.switches; ++i)
        effect->SwitchType();
    // SwitchType was called without letting time pass, so the clock is put back to 0. From here
    // the update time is also the time spent in the swing phase.
    effect->mPhaseStart = effect->mLastUpdateTime = 0;
    int const phase = effect->mPhase;
    for (double t : {0.25, 0.6, 1.0})
    {
        effect->UpdateEvent(static_cast<int>(c.ms * t));
        // t is the fraction of the phase that has run, and the cosine takes A x t in radians while
        // the result is in degrees. Kind 5 at a quarter of its 10000 ms: 5 x cos(30 x 0.25) = 5 x
        // cos(7.5), about 1.73 degrees.
        EXPECT_NEAR(SpriteOf(*effect).m_Rotation[2], c.b * std::cos(c.a * t), 1e-3) << t;
    }
    EXPECT_EQ(effect->mPhase, phase);
    effect->UpdateEvent(c.ms + 1);
    EXPECT_EQ(effect->mPhase, phase + 1);
}

INSTANTIATE_TEST_SUITE_P(
    EverySwing, HudEffectSwing,
    ::testing::Values(SwingCase{1, 1, 10, 10, 1000}, SwingCase{2, 1, 10, 10, 1500},
                      SwingCase{5, 1, 30, 5, 10000}, SwingCase{6, 1, 30, -5, 12000},
                      SwingCase{7, 1, 10, 10, 1000}, SwingCase{8, 0, 10, 10, 2000},
                      SwingCase{14, 1, 10, 10, 1000}));
