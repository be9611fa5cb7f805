/*
 * Checks how the game clock derives its readings from raw ticks across pauses and bullet time. The
 * tests move the ticks by hand, and a clock counts from the tick at which GetTimer first creates
 * it, so the order of At and GetTimer sets the origin.
 */
#include "FixedTicks.h"

namespace
{
typedef FixedTicks GameClock;

TEST_F(GameClock, PauseHoldsGameTimeAndShiftsTheUnpausedReading)
{
    At(1000);
    cTimer* const clock = cTimer::GetTimer();
    At(1500);
    clock->Pause();
    At(2500);
    EXPECT_EQ(clock->GetTime(), 500u);
    // GetTimeE runs on through the pause (2500 - 1000), then drops back by the 1000 ms pause once
    // it ends.
    EXPECT_EQ(clock->GetTimeE(), 1500u);
    clock->UnPause();
    At(3000);
    EXPECT_EQ(clock->GetTime(), 1000u);
    EXPECT_EQ(clock->GetTimeE(), 1000u);
}

TEST_F(GameClock, RepeatedPauseAndUnpauseAreIgnored)
{
    cTimer* const clock = cTimer::GetTimer();
    clock->UnPause();
    At(100);
    EXPECT_EQ(clock->GetTime(), 100u);
    clock->Pause();
    At(300);
    // Were this second call to restart the pause at 300, the 200 ms before it would leak into game
    // time.
    clock->Pause();
    At(400);
    EXPECT_EQ(clock->GetTime(), 100u);
    clock->UnPause();
    EXPECT_EQ(clock->GetTime(), 100u);
}

TEST_F(GameClock, BulletTimeRunsAtAQuarterSpeed)
{
    cTimer* const clock = cTimer::GetTimer();
    At(1000);
    clock->StartBTMode();
    At(2000);
    // 1000 real ms count as 250, so the correction is 250 - 1000 = -750. GetTime includes it;
    // GetTimeE does not.
    EXPECT_EQ(clock->BulletTime(), -750);
    clock->StopBTMode();
    EXPECT_EQ(clock->GetTime(), 1250u);
    EXPECT_EQ(clock->GetTimeE(), 2000u);

    clock->StartBTMode();
    At(2001);
    clock->StopBTMode();
    EXPECT_EQ(clock->BulletTime(), -751); // 1001 ms: the remainder is dropped once
}

TEST_F(GameClock, PausingDuringBulletTimeNeitherLosesNorDoublesIt)
{
    cTimer* const clock = cTimer::GetTimer();
    clock->StartBTMode();
    At(400);
    clock->Pause();
    At(1000);
    EXPECT_EQ(clock->BulletTime(), -300);
    clock->StopBTMode(); // during the pause: the span is already counted
    EXPECT_EQ(clock->BulletTime(), -300);
    clock->UnPause();
    At(1600);
    // Ticks less the 600 ms pause, less the 300 ms that bullet time held back in its first 400 ms.
    EXPECT_EQ(clock->GetTime(), 1600u - 600u - 300u);
}

TEST_F(GameClock, BulletTimeStartedDuringAPauseBeginsWhenItEnds)
{
    cTimer* const clock = cTimer::GetTimer();
    At(100);
    clock->Pause();
    clock->StartBTMode();
    At(1100);
    clock->UnPause();
    At(1500);
    EXPECT_EQ(clock->BulletTime(), -300); // only the 400 ms after the pause
}

TEST_F(GameClock, ElapsedTests)
{
    cTimer* const clock = cTimer::GetTimer();
    At(500);
    unsigned int last = 123;
    EXPECT_TRUE(clock->Check_Elapsed(last, 0));
    EXPECT_EQ(last, 500u);
    EXPECT_FALSE(clock->Check_Elapsed(last, 1));
    last = 900; // ahead of the clock: the unsigned difference is huge
    // 500 - 900 wraps to 4294966896, far above 100, so a stamp from the future counts as elapsed
    // rather than blocking.
    EXPECT_TRUE(clock->Check_Elapsed(last, 100));
    unsigned int lastE = 0;
    At(699);
    EXPECT_FALSE(clock->Check_ElapsedExact(lastE, 700));
    At(700);
    EXPECT_TRUE(clock->Check_ElapsedExact(lastE, 700));
}

TEST_F(GameClock, DestroyGivesAFreshClock)
{
    At(5000);
    cTimer::GetTimer();
    At(6000);
    cTimer::DestroyTimer();
    // A surviving clock would read 1000 here, having started at 5000.
    EXPECT_EQ(cTimer::GetTimer()->GetTime(), 0u);
}
} // namespace
