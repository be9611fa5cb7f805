/*
 * Checks the timed camera turn that goes with a door knock, by setting the game clock by hand and
 * calling the player's updates directly. Turning starts a turn at time 0, and Steps moves the
 * clock on from there, recording the heading after each update, so Steps has to follow a fresh
 * Turning. The expected numbers rest on a rate of 2.09 radians a second, which is 0.209 per 100
 * ms.
 */
#include "player_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;

double const TwoPi = 2 * 3.141592653589793;

class DramaticCameraTest : public PlayerTest
{
protected:
    // A turn from `from` to `to` that starts at game time 0.
    TestPlayer& Turning(double from, double to)
    {
        TestPlayer& player = MakePlayer();
        player.mCamera.SetCameraAngle(from);
        SetTime(0);
        // Entering the knock state starts the turn, so the clock is set first. The target is
        // written afterwards and replaces whatever the state change left there.
        player.SetAnimationState(AnimKnockDoor, AnimStand);
        player.mDramaticTargetAngle = to;
        return player;
    }

    // The headings after each step of `ms`, until the turn ends (at most
    // 200 steps).
    static std::vector<double> Steps(TestPlayer& player, int ms)
    {
        std::vector<double> headings;
        for (int t = ms; player.mDramaticCamera && headings.size() < 200; t += ms)
        {
            SetTime(t);
            player.UpdateDramaticCamera();
            headings.push_back(player.mCamera.ComputeAngle());
        }
        return headings;
    }
};

TEST_F(DramaticCameraTest, TheTurnStepsAtItsRateAndStopsOnTheTarget)
{
    TestPlayer& player = Turning(1.0, 2.0);
    std::vector<double> const headings = Steps(player, 100);
    // A full fifth step would reach 1.836 + 0.209 = 2.045, so it is cut to the target, and the
    // turn ends in that same update.
    std::vector<double> const expected = {1.209, 1.418, 1.627, 1.836, 2.0};
    ASSERT_EQ(expected.size(), headings.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], headings[i], 1e-9) << i;
    EXPECT_FALSE(player.mDramaticCamera);
}

TEST_F(DramaticCameraTest, TheTurnTakesTheShorterWayAcrossTheSeam)
{
    struct
    {
        double from, to;
        double firstStep;
    } const cases[] = {
        {6.2, 0.1, 6.2 + 0.1045},         // up through 2 pi
        {0.1, 6.2, 0.1 - 0.1045 + TwoPi}, // down through 0
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.from);
        TestPlayer& player = Turning(c.from, c.to);
        std::vector<double> const headings = Steps(player, 50);
        ASSERT_GE(headings.size(), 2u);
        EXPECT_NEAR(std::fmod(c.firstStep, TwoPi), headings[0], 1e-9);
        EXPECT_NEAR(c.to, headings.back(), 1e-9);
        // From 6.2 to 0.1 is about 0.183 across the seam, two steps of at most 0.1045; the long
        // way round would take 59.
        EXPECT_LE(headings.size(), 3u);
    }
}

TEST_F(DramaticCameraTest, OppositeHeadingsTurnTowardsLargerHeadings)
{
    for (double from : {0.5, 0.5 + 3.141592653589793})
    {
        SCOPED_TRACE(from);
        double const to = std::fmod(from + 3.141592653589793, TwoPi);
        TestPlayer& player = Turning(from, to);
        SetTime(100);
        player.UpdateDramaticCamera();
        // Adding 2 pi keeps the difference positive for fmod. A turn the other way would give
        // about 6.074 here.
        double const moved = std::fmod(player.mCamera.ComputeAngle() - from + TwoPi, TwoPi);
        EXPECT_NEAR(0.209, moved, 1e-9);
    }
}

TEST_F(DramaticCameraTest, AShortFrameChangesNothingAndItsTimeAddsUp)
{
    TestPlayer& player = Turning(1.0, 2.0);
    SetTime(10);
    player.UpdateDramaticCamera();
    // The time of the last step taken stays at 0, so the update at 20 ms moves by 2.09 * 0.02 =
    // 0.0418, covering the skipped 10 ms too.
    EXPECT_EQ(0, player.mDramaticCameraTime);
    EXPECT_NEAR(1.0, player.mCamera.ComputeAngle(), 1e-12);
    SetTime(20);
    player.UpdateDramaticCamera();
    EXPECT_EQ(20, player.mDramaticCameraTime);
    EXPECT_NEAR(1.0 + 2.09 * 0.02, player.mCamera.ComputeAngle(), 1e-9);
}

TEST_F(DramaticCameraTest, EveryFrameOfActionsStepsTheTurn)
{
    TestPlayer& player = Turning(1.0, 2.0);
    player.ResetPlayer();
    SetTime(100);
    player.HandlePlayerActions();
    EXPECT_NEAR(1.209, player.mCamera.ComputeAngle(), 1e-9);
    EXPECT_TRUE(player.mDramaticCamera);
}

TEST_F(DramaticCameraTest, ATurnKeyOrTheEndOfTheKnockStopsTheTurn)
{
    TestPlayer& player = Turning(1.0, 2.0);
    player.mControls[BasicPlayer::TurnRight] = 0.1f;
    player.HandleTurnRight();
    EXPECT_FALSE(player.mDramaticCamera);
    // Read after the key is handled, as the key may itself turn the camera; only the later update
    // must leave the heading alone.
    double const heading = player.mCamera.ComputeAngle();
    SetTime(500);
    player.UpdateDramaticCamera();
    EXPECT_DOUBLE_EQ(heading, player.mCamera.ComputeAngle());

    TestPlayer& other = Turning(1.0, 2.0);
    other.leavingDoorKnockAnimation();
    EXPECT_FALSE(other.mDramaticCamera);
    EXPECT_FALSE(other.mBusy);
}

} // namespace
