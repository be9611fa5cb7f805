// SequenceEffect: one key picture (up, down, left, right or boost) in the
// HUD's row of search keys: it grows in at its slot, wobbles while it waits,
// pulses yellow while it is the key to press, slides one slot left for every
// correct key, and ends passed, cancelled, wrong or right, after which the
// row deletes it.
//
// Contract: the effect owns its screen picture and writes the picture's
// sprite (size through the picture; position, z rotation, tint and depth on
// the sprite). A picture without a sprite changes nothing on screen, while
// states and times still run. The owner calls UpdateEffect once a frame
// with the game time. Main thread only.
#pragma once

namespace GUI
{
class ZBImage;
}

class SequenceEffect
{
public:
    enum SequenceStates : int
    {
        Appearing = 0,
        Waiting = 1,
        Current = 2,
        Passed = 3,
        Cancelled = 4,
        Wrong = 5,
        Right = 6
    };

    static int const ms_NumberOfSlots;
    static double const ms_SlotWidth;
    static double const ms_SlotStartXPersent;
    static double const ms_SlotStartYPersent;

    // key is a search key (0 up, 1 down, 2 left, 3 right, anything else
    // boost); a slot of -1 means the index is the slot.
    SequenceEffect(int key, int index, int time, int slot);
    ~SequenceEffect();
    SequenceEffect(SequenceEffect const&) = delete;
    SequenceEffect& operator=(SequenceEffect const&) = delete;

    void SetUpImage(int key);
    // Places the picture's centre at (x, y), screen fractions from the top
    // left.
    void SetPosition(double x, double y);
    void SetEffectState(int state);
    void UpdateEffect(int now);
    void MoveToNextSlot();
    bool IsEventOver() const;

    // The x of a slot's centre as a fraction of the screen width.
    static double SlotX(int slot);

    int mLastUpdateTime;
    int mState;
    int mStateStart;
    int mStateDuration;
    GUI::ZBImage* mImage;
    int mSlot;
    int mTargetSlot;
    int mSlideStart;
    float mNaturalWidth;
    float mNaturalHeight;
    double mSpeedX;
    double mSpeedY;

private:
    void SetSize(double factor);
    void SetRotation(double degrees);
    void SetTint(bool on);
    void SetDepth(double z);
    void PlaceAtSlot();
};
