/*
 * Drives a player frame by frame and checks its speed, boost meter, animations, camera, mixed-up
 * controls and gag throwing. Frame sets the game clock, feeds in the held keys and then runs
 * HandlePlayerActions, in that order. Meter, turning and idling depend on the time between frames,
 * so those tests open with a frame that fixes the starting time. Animations advance separately,
 * through PlayOut, and their end callbacks clear the flags that were set when they began.
 */
#include "player_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;
typedef BasicPlayer P;

double const Pi = 3.141592653589793;

class PlayerActionsTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        player = &MakePlayer();
        player->ResetPlayer();
    }

    // One frame of the host at game time `ms` with these keys held.
    void Frame(int ms, std::initializer_list<int> held)
    {
        // The clock comes first, so the actions see the time from the previous frame up to `ms`.
        SetTime(ms);
        InputStep(*player, held);
        player->HandlePlayerActions();
    }

    void Carry(int count)
    {
        // Replaces the load instead of adding to it, so one test can ask for several counts in
        // turn.
        player->mInventory.clear();
        for (int i = 0; i < count; ++i)
            player->mInventory.push_back(Item{});
    }

    // Lets the renderer play the model's animations, from game time `from`
    // in 50 ms steps, until the model leaves `animation` (at most 30 s).
    void PlayOut(int animation, int from)
    {
        // The limit, 600 steps of 50 ms, keeps an animation that never ends from hanging the test;
        // the caller's next check on the animation then fails instead.
        for (int t = from; t < from + 30000 && player->mModel->m_Animation == animation; t += 50)
            m_graphics->UpdateAllAnimation(t);
    }

    // The player returned by MakePlayer, fetched anew for each test; nothing here deletes it.
    TestPlayer* player = nullptr;
};

TEST_F(PlayerActionsTest, TheLoadDecidesTheRunAnimationAndTheSpeed)
{
    // Both sides of each threshold: from 4 to 5 items the speed drops from 3.0 to 2.25, three
    // quarters, and from 7 to 8 it drops to 1.5, half.
    struct
    {
        int items;
        int animation;
        double speed;
    } const cases[] = {{0, AnimRun, 3.0},        {4, AnimRun, 3.0},      {5, AnimRunLoaded, 2.25},
                       {7, AnimRunLoaded, 2.25}, {8, AnimRunHeavy, 1.5}, {9, AnimRunHeavy, 1.5}};
    int t = 0;
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.items);
        Carry(c.items);
        // Forward stays held from case to case, so the load has to be looked at again during a
        // run, not just when it starts.
        Frame(t += 10, {P::MoveForward});
        EXPECT_EQ(c.animation, player->mModel->m_Animation);
        EXPECT_EQ(c.animation, player->mModel->m_NextAnimation);
        EXPECT_DOUBLE_EQ(c.speed, player->mCurrentSpeed);
        EXPECT_DOUBLE_EQ(1.0, player->mModel->m_Speed);
    }
}

TEST_F(PlayerActionsTest, TheSchoolgirlIsLoadedFromHerThirdItem)
{
    TestPlayer& girl = MakePlayer(Schoolgirl);
    // No frame is run here: the key is set directly and SetRunState alone works out the speed.
    girl.mControls[P::MoveForward] = 1.0f;
    for (int n = 0; n <= 5; ++n)
    {
        girl.mInventory.assign(static_cast<std::size_t>(n), Item{});
        girl.SetRunState();
        // Her thresholds are 3 and 5 items, where the default player's are 5 and 8. With 4 items
        // she runs at 0.75 of mWalkSpeed.
        double const share = n <= 2 ? 1.0 : n <= 4 ? 0.75 : 0.5;
        EXPECT_DOUBLE_EQ(share * girl.mWalkSpeed, girl.mCurrentSpeed) << n;
    }
}

TEST_F(PlayerActionsTest, BoostingRunsAtTheBoostSpeedWhileTheMeterLasts)
{
    Frame(10, {P::MoveForward, P::Boost});
    EXPECT_DOUBLE_EQ(5.0, player->mCurrentSpeed);
    // The animation plays faster by the same ratio as the run, 5.0 over the normal 3.0, so the
    // steps keep pace with the ground.
    EXPECT_DOUBLE_EQ(5.0 / 3.0, player->mModel->m_Speed);

    // The clock stays at 10 for the next frame. A remainder this small no longer gives the boost
    // speed, and the animation rate falls back with it.
    player->mBoostMeter = 0.0001;
    Frame(10, {P::MoveForward, P::Boost});
    EXPECT_DOUBLE_EQ(3.0, player->mCurrentSpeed);
    EXPECT_DOUBLE_EQ(1.0, player->mModel->m_Speed);
}

TEST_F(PlayerActionsTest, BoostingDrainsAFullMeterIn12Seconds)
{
    Frame(0, {P::MoveForward, P::Boost});
    // 6000 of 12000 ms take half of the 100.
    Frame(6000, {P::MoveForward, P::Boost});
    EXPECT_DOUBLE_EQ(50.0, player->mBoostMeter);
    Frame(12000, {P::MoveForward, P::Boost});
    EXPECT_DOUBLE_EQ(0.0, player->mBoostMeter);
    // A further second of boosting must not push the meter below zero.
    Frame(13000, {P::MoveForward, P::Boost});
    EXPECT_DOUBLE_EQ(0.0, player->mBoostMeter);
}

TEST_F(PlayerActionsTest, ATreatKeepsTheMeterWhileBoosting)
{
    // Flag 1 is the treat. Without it, 5 of the 12 seconds would take about 41.7, more than the 40
    // in the meter, and leave it empty.
    player->mEffectFlags = 1;
    player->mBoostMeter = 40.0;
    Frame(0, {P::MoveForward, P::Boost});
    Frame(5000, {P::MoveForward, P::Boost});
    EXPECT_DOUBLE_EQ(40.0, player->mBoostMeter);
}

TEST_F(PlayerActionsTest, TheMeterRefillsTwiceAsFastStandingAsRunning)
{
    struct
    {
        char const* what;
        std::initializer_list<int> keys;
        // Standing fills 100 in 24 s, so 2400 ms give 10; running takes 48 s and gives 5. Holding
        // boost without moving counts as standing.
        double after2400;
    } const cases[] = {
        {"standing", {}, 10.0},
        {"standing with boost held", {P::Boost}, 10.0},
        {"running", {P::MoveForward}, 5.0},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Frame(0, c.keys);
        // Emptied after the first frame, so that only the 2400 ms that follow count.
        player->mBoostMeter = 0.0;
        Frame(2400, c.keys);
        EXPECT_DOUBLE_EQ(c.after2400, player->mBoostMeter);
        player->mBoostMeter = 99.0;
        // Nearly 98 seconds would add far more than the missing 1, so this shows the cap at 100.
        Frame(100000, c.keys);
        EXPECT_DOUBLE_EQ(100.0, player->mBoostMeter);
        // The next case starts at 0 again, so the clock is wound back before the reset.
        SetTime(0);
        player->ResetPlayer();
    }
}

TEST_F(PlayerActionsTest, AnExhaustedPlayerStandsUntilTheMeterIsAbove25)
{
    Frame(0, {});
    player->RanOutOfBoost();
    EXPECT_TRUE(player->mExhausted);
    EXPECT_DOUBLE_EQ(0.0, player->mBoostMeter);
    EXPECT_EQ(AnimOutOfBreath, player->mModel->m_Animation);
    EXPECT_DOUBLE_EQ(1.5, player->mModel->m_Speed);

    // The key is ignored while exhausted, and it does not slow the refill to the running rate
    // either.
    Frame(3000, {P::MoveForward});
    EXPECT_TRUE(player->mMoveDirection.is_zero());
    EXPECT_EQ(AnimOutOfBreath, player->mModel->m_Animation);
    // 6000 ms at the standing rate give exactly 25.0, and the meter has to be above that. One more
    // millisecond ends the exhaustion.
    Frame(6000, {});
    EXPECT_DOUBLE_EQ(25.0, player->mBoostMeter);
    EXPECT_TRUE(player->mExhausted);
    Frame(6001, {});
    EXPECT_FALSE(player->mExhausted);
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);
    EXPECT_DOUBLE_EQ(1.0, player->mModel->m_Speed);
}

TEST_F(PlayerActionsTest, StandingLongerThan8SecondsPlaysTheBoredAnimationOnce)
{
    Frame(0, {});
    // Exactly 8000 ms is not yet longer than 8 seconds.
    Frame(8000, {});
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);
    Frame(8001, {});
    EXPECT_EQ(AnimBored, player->mModel->m_Animation);
    EXPECT_EQ(AnimStand, player->mModel->m_NextAnimation);
    EXPECT_EQ(0, player->mIdleTime);
    // Standing does not cut it short.
    Frame(8100, {});
    EXPECT_EQ(AnimBored, player->mModel->m_Animation);
    PlayOut(AnimBored, 8100);
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);
    // At most zero: the time spent in the bored animation must not count towards the next 8
    // seconds.
    EXPECT_LE(player->mIdleTime, 0);
}

TEST_F(PlayerActionsTest, ATurnKeyTurnsPiPerSecondAndAnAmountTurnsThatShareOfPi)
{
    Frame(0, {});
    double const start = player->mCamera.ComputeAngle();
    EXPECT_NEAR(Pi / 2, start, 1e-12);
    // Half a second adds Pi / 2 to the starting Pi / 2. The 250 ms to the right below then take
    // off Pi / 4.
    Frame(500, {P::TurnLeft});
    EXPECT_NEAR(Pi, player->mCamera.ComputeAngle(), 1e-9);
    Frame(750, {P::TurnRight});
    EXPECT_NEAR(0.75 * Pi, player->mCamera.ComputeAngle(), 1e-9);

    // More than nine seconds pass, yet an amount between 0 and 1 ignores the time: 0.5 turns by
    // half of Pi at once, from 0.75 Pi to 1.25 Pi.
    SetTime(10000);
    std::copy(player->mControls, player->mControls + 9, player->mPrevControls);
    std::fill(player->mControls, player->mControls + 9, 0.0f);
    player->mControls[P::TurnLeft] = 0.5f;
    // Set by hand to show that turning the camera ends the dramatic view.
    player->mDramaticCamera = true;
    player->HandleTurnLeft();
    EXPECT_NEAR(1.25 * Pi, player->mCamera.ComputeAngle(), 1e-9);
    EXPECT_FALSE(player->mDramaticCamera);
}

TEST_F(PlayerActionsTest, MovingFollowsTheCameraAndOpposedKeysRunInPlace)
{
    // The camera looks along +z: forward is the ground's +y.
    Frame(0, {P::MoveForward});
    EXPECT_NEAR(0.0, player->mMoveDirection[0], 1e-12);
    EXPECT_NEAR(1.0, player->mMoveDirection[1], 1e-12);
    EXPECT_NEAR(1.0, player->mFacing[1], 1e-12);
    Frame(10, {P::MoveLeft});
    EXPECT_NEAR(1.0, player->mMoveDirection[0], 1e-12);
    EXPECT_NEAR(0.0, player->mMoveDirection[1], 1e-12);
    // The facing turns halfway towards the move.
    EXPECT_NEAR(std::sqrt(0.5), player->mFacing[0], 1e-12);
    // The two moves cancel to a zero direction, but keys are held, so the run animation plays on
    // the spot.
    Frame(20, {P::MoveForward, P::MoveBackward});
    EXPECT_TRUE(player->mMoveDirection.is_zero());
    EXPECT_EQ(AnimRun, player->mModel->m_Animation);
    Frame(30, {});
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);
}

TEST_F(PlayerActionsTest, EachMixUpMovesTheKeysToOtherControls)
{
    struct
    {
        char kind;
        // drives[key] is the control that receives the key's value: with kind 0, key 0 ends up on
        // MoveRight. Each row names all nine controls once, so no key is lost or doubled.
        int drives[9];
    } const cases[] = {
        {0,
         {P::MoveRight, P::MoveLeft, P::MoveForward, P::MoveBackward, P::TurnLeft, P::TurnRight,
          P::UseGag, P::Boost, P::Search}},
        {1,
         {P::MoveLeft, P::MoveRight, P::MoveBackward, P::MoveForward, P::TurnLeft, P::TurnRight,
          P::Boost, P::Search, P::UseGag}},
        {2,
         {P::MoveBackward, P::MoveForward, P::MoveRight, P::MoveLeft, P::TurnLeft, P::TurnRight,
          P::Boost, P::UseGag, P::Search}},
    };
    for (auto const& c : cases)
        for (int key = 0; key < 9; ++key)
        {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " key " << key);
            player->MessupControls(c.kind);
            std::fill(player->mControls, player->mControls + 9, 0.0f);
            // Half strength shows that the amount itself is moved, not just a pressed state.
            player->mControls[key] = 0.5f;
            player->MessControls();
            // All nine are checked, so a value left behind on its old control is caught too.
            for (int control = 0; control < 9; ++control)
                EXPECT_EQ(control == c.drives[key] ? 0.5f : 0.0f, player->mControls[control]);
        }
}

TEST_F(PlayerActionsTest, ProtectionEndsAMixUp)
{
    player->MessupControls(2);
    // Flag 2 is the protection. MessControls then drops the mix-up and leaves the keys where they
    // are.
    player->mEffectFlags = 2;
    player->mControls[P::MoveForward] = 1.0f;
    player->MessControls();
    EXPECT_FALSE(player->mControlsMessed);
    EXPECT_EQ(1.0f, player->mControls[P::MoveForward]);
}

TEST_F(PlayerActionsTest, AGagIsAimedWhileHeldAndThrownWhenReleased)
{
    player->SetCurGag(CreamPie);
    Frame(0, {});
    // Holding the key only aims: the spot appears, but nothing is thrown until the release.
    Frame(100, {P::UseGag});
    EXPECT_TRUE(player->mSpot.IsVisible());
    EXPECT_EQ(YellowOrange, player->mSpot.m_Color);
    EXPECT_FALSE(player->mGagThrown);
    Frame(400, {});
    EXPECT_TRUE(player->mGagThrown);
    // The time of the release, not of the press at 100.
    EXPECT_EQ(400, player->mGagThrowTime);
    EXPECT_TRUE(player->mThrowingGag);
    EXPECT_EQ(AnimThrowGag, player->mModel->m_Animation);
    EXPECT_EQ(AnimStand, player->mModel->m_NextAnimation);
    EXPECT_EQ(&player->mLeaveUseGag, player->mModel->m_EndCallback);
    // Blocked while it plays.
    Frame(450, {P::MoveForward});
    EXPECT_TRUE(player->mMoveDirection.is_zero());

    // The end of the animation runs mLeaveUseGag, which frees the player, hides the spot and is
    // then removed from the model.
    PlayOut(AnimThrowGag, 450);
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);
    EXPECT_FALSE(player->mThrowingGag);
    EXPECT_FALSE(player->mSpot.IsVisible());
    EXPECT_EQ(nullptr, player->mModel->m_EndCallback);
}

TEST_F(PlayerActionsTest, NoGagOrTheSearchKeyLeaveTheGagKeyWithoutEffect)
{
    // ResetPlayer leaves no gag chosen, so neither the press nor the release does anything.
    Frame(0, {});
    Frame(100, {P::UseGag});
    EXPECT_FALSE(player->mSpot.IsVisible());
    Frame(200, {});
    EXPECT_FALSE(player->mGagThrown);

    // Now there is a gag to aim, so it can only be the search key that keeps the spot hidden.
    player->SetCurGag(BagOCoal);
    Frame(300, {P::UseGag, P::Search});
    EXPECT_FALSE(player->mSpot.IsVisible());
}

TEST_F(PlayerActionsTest, AnAnsweredSearchHeldDownBlocksTheGagUntilBothKeysAreUp)
{
    player->SetCurGag(WhipperSnapper);
    Frame(0, {});
    Frame(10, {P::Search});
    EXPECT_EQ(AnimSearch, player->mModel->m_Animation);
    // Set by hand in place of an answer to the search. The next frame uses it up and, with the
    // search key still down, blocks the gag.
    player->mSearchAttemptOver = true;
    Frame(20, {P::Search});
    EXPECT_TRUE(player->mGagBlocked);
    EXPECT_FALSE(player->mSearchAttemptOver);
    // The keys change over without a frame in which both are up, so the block stays.
    Frame(30, {P::UseGag});
    EXPECT_FALSE(player->mSpot.IsVisible());
    Frame(40, {});
    EXPECT_FALSE(player->mGagBlocked);
    Frame(50, {P::UseGag});
    EXPECT_TRUE(player->mSpot.IsVisible());
}

TEST_F(PlayerActionsTest, OneShotAnimationsSetTheirFlagsAndCallbacks)
{
    player->SetAnimationState(AnimRun, AnimStand);
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);

    player->HitByGag();
    EXPECT_TRUE(player->mHitByGag);
    EXPECT_EQ(&player->mLeaveHitByGag, player->mModel->m_EndCallback);

    // The knock takes over the end callback before mLeaveHitByGag has run, so mHitByGag would stay
    // set if the new callback cleared only the knock's own flags.
    SetTime(777);
    player->SetAnimationState(AnimKnockDoor, AnimStand);
    EXPECT_TRUE(player->mBusy);
    EXPECT_TRUE(player->mDramaticCamera);
    EXPECT_EQ(777, player->mDramaticCameraTime);
    EXPECT_DOUBLE_EQ(2.09, player->mDramaticTurnRate);
    EXPECT_EQ(&player->mLeaveDoorKnock, player->mModel->m_EndCallback);
    // The callback of the second clears the flags of both.
    (*player->mModel->m_EndCallback)(0);
    EXPECT_FALSE(player->mBusy);
    EXPECT_FALSE(player->mHitByGag);
    EXPECT_FALSE(player->mDramaticCamera);

    player->SetAnimationState(AnimHandleItems, AnimStand);
    EXPECT_TRUE(player->mBusy);
    EXPECT_EQ(&player->mLeaveSearching, player->mModel->m_EndCallback);
}

TEST_F(PlayerActionsTest, AWhoopieCushionLeavesAtMost2Point5InTheMeter)
{
    // A cap and not a subtraction: 80.0 falls to 2.5, while 1.0 is neither lowered nor raised.
    for (auto const& c : {std::pair<double, double>{1.0, 1.0}, {80.0, 2.5}, {2.5, 2.5}})
    {
        player->mBoostMeter = c.first;
        player->DropBoostMeterValue();
        EXPECT_DOUBLE_EQ(c.second, player->mBoostMeter);
    }
}

TEST_F(PlayerActionsTest, PlacingThePlayerMovesModelSpotAndReach)
{
    player->m_Circle.center = math::vector<double, 2>(3.0, -4.0);
    // The circle's second coordinate becomes the model's third, and the height goes in between.
    // The spot floats 0.5 above the player: 0.75 + 0.5 = 1.25.
    player->UpdatePosition(0.75);
    EXPECT_DOUBLE_EQ(3.0, player->mModel->m_Position[0]);
    EXPECT_DOUBLE_EQ(0.75, player->mModel->m_Position[1]);
    EXPECT_DOUBLE_EQ(-4.0, player->mModel->m_Position[2]);
    EXPECT_DOUBLE_EQ(1.25, player->mSpot.m_Sprite->m_Position[1]);
    EXPECT_DOUBLE_EQ(-4.0, player->mSpot.m_Sprite->m_Position[2]);
    EXPECT_DOUBLE_EQ(3.0, player->mGagArea.center[0]);
}

TEST_F(PlayerActionsTest, APlayerWithoutAModelStillRunsItsFrame)
{
    // Built without MakePlayer, so it has no model. The frames and calls below have to do their
    // work on the player's own state and leave the animation out.
    TestPlayer bare;
    bare.InitalizeCharacter(Cowboy);
    PlaceCamera(bare);
    bare.ResetPlayer();
    for (int t = 0; t < 3; ++t)
    {
        SetTime(t * 5000);
        InputStep(bare, {P::MoveForward, P::Boost});
        bare.HandlePlayerActions();
    }
    bare.RanOutOfBoost();
    bare.HitByGag();
    EXPECT_TRUE(bare.mExhausted);
    EXPECT_TRUE(bare.mHitByGag);
    bare.UpdatePosition(1.0);
}

TEST_F(PlayerActionsTest, AFacingThatIsNotANumberStartsAgainFromNone)
{
    // One NaN would spread through every later averaging of facing and move, so the facing must be
    // dropped for good.
    player->mFacing = math::vector<double, 2>(std::nan(""), 1.0);
    Frame(0, {});
    EXPECT_TRUE(player->mFacing.is_zero());
    Frame(10, {P::MoveForward});
    // From no facing the player takes the move's direction whole, instead of turning halfway
    // towards it.
    EXPECT_NEAR(1.0, player->mFacing[1], 1e-12);
}

} // namespace
