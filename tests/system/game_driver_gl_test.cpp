// The driver the whole-game tests play on bounds them by game time: a game
// whose frames take longer than the time they move the clock on (a slow or
// busy machine) reaches the same end after the same frames, only later, and
// the wall-time cap stops a game that would not end at all.
#include "game_child.h"
#include "support/GameDriver.h"

#include "game/Game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using game_driver::GameDriver;

int const ChildSeconds = 120;
// The splash ends after four seconds of game time: at 16 ms a frame, in
// frame 250.
unsigned int const SplashMs = 4000;
unsigned int const FrameMs = 16;
int const SplashFrames = SplashMs / FrameMs;

void ExpectPassed(int result)
{
    if (result == ChildSkipped)
        GTEST_SKIP() << "see the child's messages above";
    EXPECT_EQ(0, result) << "the game's child process failed (its messages are above)";
}

TEST(GameDriver, ASlowedFrameStillReachesTheEndAtItsGameTime)
{
    ExpectPassed(RunGameInChild(
        []
        {
            game_driver::Options options;
            options.frameMs = FrameMs;
            options.wallSeconds = ChildSeconds - 20;
            GameDriver driver(options);
            ASSERT_TRUE(driver.Start({})) << driver.Error();
            ASSERT_EQ(SplashState, driver.State());
            unsigned int const from = driver.Ticks();
            int const firstFrame = driver.FramesRun();
            auto const wallFrom = std::chrono::steady_clock::now();
            // Every frame takes 20 ms more than the 16 ms it plays: the
            // four seconds of splash take more than five of the wall's.
            bool const ended = driver.RunUntil(
                [&]
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    return driver.State() != SplashState;
                },
                SplashFrames + 5);
            std::chrono::duration<double> const wall = std::chrono::steady_clock::now() - wallFrom;
            ASSERT_TRUE(ended) << "the splash did not end in " << SplashFrames + 5 << " frames";
            EXPECT_FALSE(driver.OutOfTime());
            EXPECT_GE(driver.Ticks() - from, SplashMs);
            EXPECT_LE(driver.Ticks() - from, SplashMs + 3 * FrameMs);
            EXPECT_LE(driver.FramesRun() - firstFrame, SplashFrames + 3);
            EXPECT_GT(wall.count(), 1.2 * SplashMs / 1000.0)
                << "the frames were not slowed: the test shows nothing";
        },
        ChildSeconds));
}

TEST(GameDriver, TheWallTimeCapEndsAGameThatNeverReachesItsEnd)
{
    ExpectPassed(RunGameInChild(
        []
        {
            game_driver::Options options;
            options.wallSeconds = 3.0;
            GameDriver driver(options);
            ASSERT_TRUE(driver.Start({"-nosplash"})) << driver.Error();
            auto const wallFrom = std::chrono::steady_clock::now();
            EXPECT_FALSE(driver.RunUntil([] { return false; }, 1000000));
            std::chrono::duration<double> const wall = std::chrono::steady_clock::now() - wallFrom;
            EXPECT_TRUE(driver.OutOfTime());
            EXPECT_LT(driver.FramesRun(), 1000000);
            EXPECT_LT(wall.count(), 60.0);
            // Once out of time, a frame does nothing.
            int const frames = driver.FramesRun();
            EXPECT_FALSE(driver.Frame());
            EXPECT_EQ(frames, driver.FramesRun());
        },
        ChildSeconds));
}

} // namespace
