// cTimer: the game's millisecond clock, created on first use.
//
// GetTime() is game time: it stands still while paused and runs at a quarter
// speed in bullet time. GetTimeE() ignores bullet time and keeps running
// during a pause, but drops back by the pause's length when it ends, since
// UnPause moves the start tick forward. All arithmetic is unsigned 32-bit
// with wrap-around, as SDL's ticks are.
#pragma once

class cTimer
{
public:
    static cTimer* GetTimer();
    static void DestroyTimer();

    cTimer();
    explicit cTimer(unsigned int startTick);

    unsigned int GetTime();
    unsigned int GetTimeE();
    void Pause();
    void UnPause();
    void StartBTMode();
    void StopBTMode();
    // The (never positive) correction bullet time makes to game time.
    int BulletTime();
    bool Check_Elapsed(unsigned int& last, unsigned int interval);
    bool Check_ElapsedExact(unsigned int& last, unsigned int interval);

    bool IsPaused() const { return mPaused; }

private:
    unsigned int mPauseTick;
    unsigned int mStartTick;
    unsigned int mBTStart;
    int mBTTotal;
    bool mPaused;
    bool mBTMode;

    static cTimer* mTimer;
};
