/*
 * Animates one search key's picture as a state machine. SetEffectState fixes a state's length and
 * starting look, and UpdateEffect derives size, angle and position from the share of that time
 * gone by. The slide between slots, started by MoveToNextSlot, runs on its own clock beside the
 * state. Appearing leads by itself to Waiting or Current, while an ending runs until IsEventOver
 * says so. A new state starts at mLastUpdateTime, so callers pass no time when they change it.
 */
#include "game/hud/SequenceEffect.h"

#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"
#include "platform/PresentationRandom.h"

#include <cmath>
#include <cstdlib>

int const SequenceEffect::ms_NumberOfSlots = 6;
double const SequenceEffect::ms_SlotWidth = 0.1167;
double const SequenceEffect::ms_SlotStartXPersent = 0.15;
double const SequenceEffect::ms_SlotStartYPersent = 0.2;

namespace
{
struct KeyPicture
{
    char const* name;
    char const* file;
};
// Indexed by key number, so the order matters; a number outside 0 to 3 takes the last row.
KeyPicture const KEY_PICTURES[] = {
    {"Up", "resources/gui/searchkeys/up.png"},
    {"Down", "resources/gui/searchkeys/down.png"},
    {"Left", "resources/gui/searchkeys/left.png"},
    {"Right", "resources/gui/searchkeys/right.png"},
    {"Boost", "resources/gui/searchkeys/boost.png"},
};
int const SlideTime = 500;
} // namespace

// With slot -1 the index serves as the slot. SetUpImage has to run before SetEffectState, whose
// SetSize scales the natural size read there.
SequenceEffect::SequenceEffect(int key, int index, int time, int slot)
    : mLastUpdateTime(time), mState(Appearing), mStateStart(time), mStateDuration(0),
      mImage(nullptr), mSlot(slot == -1 ? index : slot), mTargetSlot(-1), mSlideStart(time),
      mNaturalWidth(0.0f), mNaturalHeight(0.0f), mSpeedX(0.0), mSpeedY(0.0)
{
    SetUpImage(key);
    SetEffectState(Appearing);
}

SequenceEffect::~SequenceEffect()
{
    delete mImage;
}

double SequenceEffect::SlotX(int slot)
{
    return ms_SlotStartXPersent + ms_SlotWidth * slot;
}

void SequenceEffect::SetUpImage(int key)
{
    KeyPicture const& picture = KEY_PICTURES[key >= 0 && key <= 3 ? key : 4];
    delete mImage;
    mImage = new GUI::ZBImage(picture.file, picture.name, true);
    mImage->drawOn();
    // Read before any scaling, so that SetSize works from the same base each time and does not
    // compound from frame to frame.
    mNaturalWidth = mImage->width();
    mNaturalHeight = mImage->height();
    if (Render::Texture::SpriteObject* const sprite = mImage->mSprite)
    {
        // The yellow is stored but stays off until SetTint. Depth 102 lies between the highlighted
        // key's 105 and the 99 of the endings.
        sprite->m_Color[0] = 1.0f;
        sprite->m_Color[1] = 1.0f;
        sprite->m_Color[2] = 0.0f;
        sprite->m_UseColor = false;
        sprite->m_Position[2] = 102.0;
    }
}

void SequenceEffect::SetPosition(double x, double y)
{
    double const S = Render::Texture::SpriteObject::Screen_Size;
    if (mImage && mImage->mSprite)
    {
        // Turns window shares with y downward into sprite units from the centre with y upward:
        // (0.15, 0.2) becomes (-0.35 * S, 0.3 * S).
        mImage->mSprite->m_Position[0] = (x - 0.5) * S;
        mImage->mSprite->m_Position[1] = (0.5 - y) * S;
    }
}

void SequenceEffect::SetSize(double factor)
{
    if (mImage)
        mImage->setDimensions(static_cast<float>(factor * mNaturalWidth),
                              static_cast<float>(factor * mNaturalHeight));
}

void SequenceEffect::SetRotation(double degrees)
{
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_Rotation[2] = degrees;
}

void SequenceEffect::SetTint(bool on)
{
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_UseColor = on;
}

void SequenceEffect::SetDepth(double z)
{
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_Position[2] = z;
}

void SequenceEffect::PlaceAtSlot()
{
    SetPosition(SlotX(mSlot), ms_SlotStartYPersent);
}

void SequenceEffect::SetEffectState(int state)
{
    switch (state)
    {
    case Appearing:
        // Later slots take longer, 300 ms for slot 0 and 800 ms for slot 5, so the row fills in
        // from the left.
        mStateDuration = 300 + 100 * mSlot;
        SetSize(0.0001);
        PlaceAtSlot();
        if (mSlot == 0 || mTargetSlot == 0)
        {
            SetTint(true);
            SetDepth(105.0);
        }
        break;
    case Waiting:
        mStateDuration = 1000;
        break;
    case Current:
        mStateDuration = 600;
        SetTint(true);
        SetDepth(105.0);
        // Waiting may have left the key tilted, and the Current animation does not set the angle.
        SetRotation(0.0);
        break;
    case Passed:
    case Right:
        mStateDuration = 1000;
        SetTint(false);
        SetDepth(99.0);
        // The Current pulse may have left the key enlarged, and the Passed animation does not set
        // the size.
        SetSize(1.0);
        break;
    case Cancelled:
        mStateDuration = 700 + 150 * mSlot;
        SetDepth(99.0);
        SetSize(1.0);
        break;
    case Wrong:
    {
        int const r1 = Platform::PresentationRandom::Next();
        int const r2 = Platform::PresentationRandom::Next();
        // For non-negative random numbers the sideways speed lies from -1 to just under 1, the
        // upward speed from 0.25 to just under 0.75.
        mSpeedX = (r1 % 20000) / 10000.0 - 1.0;
        mSpeedY = (r2 % 5000) / 10000.0 + 0.25;
        mStateDuration = 5000;
        SetDepth(99.0);
        SetRotation(0.0);
        break;
    }
    default:
        break;
    }
    mState = state;
    mStateStart = mLastUpdateTime;
}

void SequenceEffect::UpdateEffect(int now)
{
    double m = mStateDuration > 0 ? static_cast<double>(now - mStateStart) / mStateDuration : 1.0;
    auto const clamp = [&m]
    {
        if (m > 1.0)
            m = 1.0;
    };
    auto const cycle = [this, &m]
    {
        // Moves the start on by a whole period instead of setting it to now, so the swing keeps
        // its phase. At most one period is taken off per update.
        if (m > 1.0)
        {
            mStateStart += mStateDuration;
            m -= 1.0;
        }
    };
    double const y = ms_SlotStartYPersent;
    switch (mState)
    {
    case Appearing:
        clamp();
        SetSize(m);
        if (mTargetSlot < 0)
            PlaceAtSlot();
        break;
    case Waiting:
        cycle();
        SetSize(1.0);
        // Swings by 15 degrees to either side once per second; m = 0.25 gives the full 15.
        SetRotation(15.0 * std::sin(6.28 * m));
        PlaceAtSlot();
        break;
    case Current:
        cycle();
        SetSize(1.0 + 0.5 * std::sin(3.14 * m));
        PlaceAtSlot();
        break;
    case Passed:
        clamp();
        // About two full turns, from 0 to -720 degrees, while x runs from 0.15 to -0.3. Right
        // turns the other way and leaves at 1.3.
        SetRotation(360.0 * std::cos(3.14 * m) - 360.0);
        SetPosition(0.15 - 0.45 * m, y);
        break;
    case Cancelled:
        clamp();
        SetSize(std::cos(1.57 * m));
        SetRotation(360.0 * std::sin(1.57 * m));
        PlaceAtSlot();
        break;
    case Wrong:
        clamp();
        SetRotation(360.0 * std::sin(1.57 * m));
        break;
    case Right:
        clamp();
        SetSize(1.0);
        SetRotation(360.0 - 360.0 * std::cos(3.14 * m));
        SetPosition(0.15 + 1.15 * m, y);
        break;
    default:
        break;
    }

    if (mState == Appearing && m >= 0.9999)
        SetEffectState(mSlot != 0 && mTargetSlot != 0 ? Waiting : Current);

    if (mState == Wrong && mImage && mImage->mSprite)
    {
        // The flight is added up step by step, so it needs the time of the previous update, and
        // mLastUpdateTime may change only at the end. An upward speed of 0.5 is used up after 0.4
        // s; then the key falls.
        double const dt = (now - mLastUpdateTime) / 1000.0;
        mImage->mSprite->m_Position[0] += 10.0 * mSpeedX * dt;
        mImage->mSprite->m_Position[1] += 10.0 * mSpeedY * dt;
        mSpeedY -= 1.25 * dt;
    }

    // Comes after the state's own placing and overrides it during a slide. Both x values are read
    // before mSlot changes, so the last step lands exactly on the target; halfway from slot 2 to
    // 1, x is about 0.325.
    if (mTargetSlot >= 0)
    {
        double c = static_cast<double>(now - mSlideStart) / SlideTime;
        double const xs = SlotX(mSlot);
        double const xt = SlotX(mTargetSlot);
        if (c > 1.0)
        {
            mSlot = mTargetSlot;
            mTargetSlot = -1;
            c = 1.0;
        }
        SetPosition(xs + c * (xt - xs), y);
    }
    mLastUpdateTime = now;
}

void SequenceEffect::MoveToNextSlot()
{
    // A target of -1 means no slide. A key moved again in mid slide keeps its start slot and start
    // time, so both moves fit into the same 500 ms. Moving on from slot 0 gives -1, which leaves
    // the position to the Passed animation.
    if (mTargetSlot == -1)
    {
        mTargetSlot = mSlot - 1;
        mSlideStart = mLastUpdateTime;
    }
    else
        mTargetSlot = mTargetSlot - 1;
    if (mTargetSlot < 0)
        SetEffectState(Passed);
    else if (mTargetSlot == 0)
        SetEffectState(Current);
}

bool SequenceEffect::IsEventOver() const
{
    // The comparison is strict: an ending of 1000 ms begun at 2000 is over at the first update
    // after 3000.
    return mState >= Passed && mState <= Right && mStateStart + mStateDuration < mLastUpdateTime;
}
