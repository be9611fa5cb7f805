#include "platform/GameClock.h"

#include "platform/Ticks.h"

cTimer* cTimer::mTimer = nullptr;

cTimer* cTimer::GetTimer()
{
    if (!mTimer)
        mTimer = new cTimer();
    return mTimer;
}

void cTimer::DestroyTimer()
{
    delete mTimer;
    mTimer = nullptr;
}

cTimer::cTimer() : cTimer(Platform::GetTicks()) {}

cTimer::cTimer(unsigned int startTick)
    : mPauseTick(0), mStartTick(startTick), mBTStart(0), mBTTotal(0), mPaused(false), mBTMode(false)
{
}

unsigned int cTimer::GetTime()
{
    unsigned int const now = mPaused ? mPauseTick : Platform::GetTicks();
    return now - mStartTick + static_cast<unsigned int>(BulletTime());
}

unsigned int cTimer::GetTimeE()
{
    return Platform::GetTicks() - mStartTick;
}

int cTimer::BulletTime()
{
    int b = mBTTotal;
    if (mBTMode && !mPaused)
        b = static_cast<int>(Platform::GetTicks() + static_cast<unsigned int>(mBTTotal) - mBTStart);
    return (b >> 2) - b;
}

void cTimer::Pause()
{
    if (mPaused)
        return;
    mPaused = true;
    if (mBTMode)
    {
        mBTTotal += static_cast<int>(Platform::GetTicks() - mBTStart);
        mBTStart = 0;
    }
    mPauseTick = Platform::GetTicks();
}

void cTimer::UnPause()
{
    if (!mPaused)
        return;
    mPaused = false;
    mStartTick += Platform::GetTicks() - mPauseTick;
    if (mBTMode)
        StartBTMode();
    mPauseTick = 0;
}

void cTimer::StartBTMode()
{
    if (mBTMode && mBTStart != 0)
        return;
    mBTMode = true;
    // A span only runs while the clock runs; started during a pause, it
    // opens when the pause ends (UnPause calls back here).
    mBTStart = mPaused ? 0 : Platform::GetTicks();
}

void cTimer::StopBTMode()
{
    if (!mBTMode)
        return;
    mBTMode = false;
    if (!mPaused)
        mBTTotal += static_cast<int>(Platform::GetTicks() - mBTStart);
    mBTStart = 0;
}

bool cTimer::Check_Elapsed(unsigned int& last, unsigned int interval)
{
    unsigned int const t = GetTime();
    if (t - last < interval)
        return false;
    last = t;
    return true;
}

bool cTimer::Check_ElapsedExact(unsigned int& last, unsigned int interval)
{
    unsigned int const t = GetTimeE();
    if (t - last < interval)
        return false;
    last = t;
    return true;
}
