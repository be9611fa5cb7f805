// A player's frame on the host: the nine action handlers, the run and boost
// rules, the animation states with their end callbacks, the control mix-up
// and the placing of the model.
#include "game/BasicPlayer.h"

#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"

#include "graphics/GraphicObject.h"

#include <algorithm>
#include <cmath>

namespace
{

double const Pi = 3.141592653589793;
// From this value on, a search press keeps the gag from being used.
float const Pressed = 0.0001f;
double const EmptyMeter = 0.0001;
double const FullMeter = 100.0;
// An exhausted player gains 1 point per 240 ms, so getting from 0 past this mark takes about 6
// seconds.
double const RecoveredMeter = 25.0;
int const BoredAfter = 8000;

bool IsFinite(math::vector<double, 2> const& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

} // namespace

// The -1 matches no state, so a player without a model counts as neither standing nor running.
int BasicPlayer::CurrentAnimation() const
{
    return mModel ? mModel->m_Animation : -1;
}

void BasicPlayer::SetModelRate(double rate)
{
    if (mModel)
        mModel->m_Speed = rate;
}

// Leaving out the height makes walking independent of how far the camera looks up or down. A view
// straight down has no ground direction and gives zero, which moves nobody.
BasicPlayer::vec2 BasicPlayer::GroundView() const
{
    vec2 const d(mCamera.mView[0], mCamera.mView[2]);
    if (d.is_zero() || !IsFinite(d))
        return vec2(0.0, 0.0);
    return d.normal();
}

// The direction is added to the old facing, which HandlePlayerActions then normalises. Facing (1,
// 0) and moving along (0, 1) gives about (0.71, 0.71) after one call, so the body swings round
// over several frames.
void BasicPlayer::AddMove(vec2 const& direction)
{
    mMoveDirection = mMoveDirection + direction;
    mFacing = mFacing + direction;
    SetRunState();
}

// Runs the handlers in Control order, which they rely on: the moves choose the run animation that
// HandleBoost, the last, looks at, and the turns need the previous frame's mLastActionTime before
// HandleBoost replaces it.
void BasicPlayer::HandlePlayerActions()
{
    for (int i = 0; i < ControlCount; ++i)
    {
        ActionHandler const handler = mActionHandlers[i];
        (this->*handler)();
        // A facing that is no longer a number (a broken camera, a bad
        // position) would stay so for good; start again from none.
        if (!IsFinite(mFacing))
            mFacing = vec2(0.0, 0.0);
        if (!mFacing.is_zero())
            mFacing = mFacing.normal();
    }

    int const now = Now();
    // Measured on every call, even while moving, so that idle time grows only by the frames spent
    // standing.
    int const elapsed = now - mLastIdleCheck;
    mLastIdleCheck = now;
    if (CurrentAnimation() != AnimStand)
        mIdleTime = 0;
    else
    {
        mIdleTime += elapsed;
        if (mIdleTime > BoredAfter)
        {
            SetAnimationState(AnimBored, AnimStand);
            mIdleTime = 0;
        }
    }
    UpdateDramaticCamera();
}

// Besides moving forward, this handler puts the player back to standing when no move key is down.
// It checks the other three keys so that moving sideways or back does not reset the run animation.
void BasicPlayer::HandleMoveForward()
{
    if (IsBlocked())
        return;
    if (mControls[MoveForward] != 0.0f)
        AddMove(GroundView());
    else if (mControls[MoveBackward] == 0.0f && mControls[MoveLeft] == 0.0f &&
             mControls[MoveRight] == 0.0f)
    {
        SetAnimationState(AnimStand);
        SetModelRate(1.0);
    }
}

void BasicPlayer::HandleMoveBackward()
{
    if (IsBlocked() || mControls[MoveBackward] == 0.0f)
        return;
    AddMove(-GroundView());
}

void BasicPlayer::HandleMoveLeft()
{
    if (IsBlocked() || mControls[MoveLeft] == 0.0f)
        return;
    vec2 const d = GroundView();
    // A quarter turn of the view: looking along (0, -1) gives (-1, 0). HandleMoveRight gives the
    // exact opposite, so both keys together cancel out in mMoveDirection.
    AddMove(vec2(d[1], -d[0]));
}

void BasicPlayer::HandleMoveRight()
{
    if (IsBlocked() || mControls[MoveRight] == 0.0f)
        return;
    vec2 const d = GroundView();
    AddMove(vec2(-d[1], d[0]));
}

void BasicPlayer::Turn(float amount, double sign)
{
    if (amount == 0.0f)
        return;
    double angle;
    if (amount == 1.0f)
        angle = (Now() - mLastActionTime) / 1000.0 * Pi;
    else
        angle = amount * Pi;
    mCamera.CircleHorizontal(sign * angle);
    // The player's own turning takes over from an automatic camera turn.
    mDramaticCamera = false;
}

void BasicPlayer::HandleTurnLeft()
{
    Turn(mControls[TurnLeft], 1.0);
}

void BasicPlayer::HandleTurnRight()
{
    Turn(mControls[TurnRight], -1.0);
}

void BasicPlayer::HandleSearch()
{
    if (IsBlocked())
        return;
    // Only a fresh press starts a search; a held key does not restart the animation.
    if (mControls[Search] != 0.0f && mPrevControls[Search] == 0.0f && !mSearchAttemptOver)
    {
        SetAnimationState(AnimSearch);
        SetModelRate(1.0);
        mSpot.SetVisible(false);
        return;
    }
    if (mSearchAttemptOver)
    {
        mSearchAttemptOver = false;
        if (mControls[Search] > 0.0f)
        {
            // The search key is still down after the attempt, so gags stay blocked until
            // HandleUseGag sees both keys released.
            mGagBlocked = true;
            mSpot.SetVisible(false);
        }
    }
}

// Pressing the key shows the reach on the floor and releasing it throws, so the work is done only
// on a change between the previous and current controls.
void BasicPlayer::HandleUseGag()
{
    // Stands before the early return, which would otherwise keep the block from ever being lifted.
    if (mGagBlocked && mControls[UseGag] == 0.0f && mControls[Search] == 0.0f)
        mGagBlocked = false;
    if (IsBlocked() || mControls[Search] >= Pressed || mGagBlocked)
        return;
    bool const now = mControls[UseGag] != 0.0f;
    bool const before = mPrevControls[UseGag] != 0.0f;
    if (now == before)
        return;
    if (now)
    {
        if (mCurGag == NoGag)
            return;
        mSpot.SetVisible(true);
        mSpot.SetColor(YellowOrange);
        return;
    }
    // The visible spot marks a throw in preparation. A search hides it, and a release after that
    // throws nothing.
    if (!mSpot.IsVisible())
        return;
    SetAnimationState(AnimThrowGag, AnimStand);
    SetModelRate(1.0);
    mGagThrown = true;
    mGagThrowTime = Now();
}

// Boosting drains 1 point per 120 ms, so a full meter lasts 12 seconds. Refilling from empty takes
// 48 seconds while running and 24 otherwise. Rates use elapsed time, so they do not depend on the
// frame rate.
void BasicPlayer::HandleBoost()
{
    int const now = Now();
    double const dt = now - mLastActionTime;
    mLastActionTime = now;
    bool const boosting = mControls[Boost] != 0.0f;
    if (!boosting)
        SetModelRate(1.0);
    int const animation = CurrentAnimation();
    bool const running =
        animation == AnimRun || animation == AnimRunLoaded || animation == AnimRunHeavy;
    if (boosting && running)
    {
        if (!(mEffectFlags & UnlimitedBoost))
            mBoostMeter = std::max(mBoostMeter - dt / 120.0, 0.0);
    }
    else if (running)
        mBoostMeter = std::min(mBoostMeter + dt / 480.0, FullMeter);
    else
    {
        mBoostMeter = std::min(mBoostMeter + dt / 240.0, FullMeter);
        // This is where exhaustion ends; the end-of-animation callbacks leave mExhausted alone.
        if (mExhausted && mBoostMeter > RecoveredMeter)
        {
            SetAnimationState(AnimStand);
            mExhausted = false;
            SetModelRate(1.0);
        }
    }
    // HandleUseGag returns early for an exhausted player, so a gag key released now has to hide
    // the spot here.
    if (mExhausted && mControls[UseGag] == 0.0f && mPrevControls[UseGag] != 0.0f)
        mSpot.SetVisible(false);
}

// Picks animation and speed from the number of items carried. With an inventory stat of 6, load is
// about 4.4 and light 4; capacity 9 leaves 5 spare and a band of 3. So up to 4 items run at full
// speed, 5 to 7 at three quarters, and 8 or more at half.
void BasicPlayer::SetRunState()
{
    double const load =
        (mStats[InventoryStat] + 6.0) * (mStats[InventoryStat] + 6.0) / 324.0 * 10.0;
    unsigned const light = static_cast<unsigned>(std::max(load, 1.0) + 0.5);
    // A capacity below the light load leaves no medium band.
    unsigned const spare =
        mInventoryCapacity > static_cast<int>(light) ? mInventoryCapacity - light : 0u;
    unsigned const band = static_cast<unsigned>(spare * 0.5 + 0.5);
    // Holding boost with an empty meter gives only walking speed.
    double const speed =
        mControls[Boost] != 0.0f && mBoostMeter > EmptyMeter ? mBoostSpeed : mWalkSpeed;
    SetModelRate(speed / mRunAnimSpeed);
    std::size_t const n = mInventory.size();
    if (n <= light)
    {
        SetAnimationState(AnimRun);
        mCurrentSpeed = speed;
    }
    else if (n <= light + band)
    {
        SetAnimationState(AnimRunLoaded);
        mCurrentSpeed = 0.75 * speed;
    }
    else
    {
        SetAnimationState(AnimRunHeavy);
        mCurrentSpeed = 0.5 * speed;
    }
}

void BasicPlayer::SetAnimationState(AnimationState state)
{
    if (!mModel)
        return;
    // HandleMoveForward asks for standing on every frame without a move key, which would cut the
    // bored animation off at once.
    if (mModel->m_Animation == AnimBored && state == AnimStand)
        return;
    mModel->m_Animation = state;
    // Naming itself as the successor is what makes the state loop.
    mModel->m_NextAnimation = state;
}

// Sets the flag that blocks the player and gives the model the callback that clears it again when
// the animation ends. Looping states are refused and change nothing.
void BasicPlayer::SetAnimationState(AnimationState state, AnimationState next)
{
    EndCallback* callback = nullptr;
    switch (state)
    {
    case AnimHandleItems:
        callback = &mLeaveSearching;
        mBusy = true;
        mSpot.SetVisible(false);
        break;
    case AnimThrowGag:
        callback = &mLeaveUseGag;
        mThrowingGag = true;
        break;
    case AnimHitByGag:
        callback = &mLeaveHitByGag;
        mHitByGag = true;
        break;
    case AnimKnockDoor:
        callback = &mLeaveDoorKnock;
        mBusy = true;
        // Starts the camera turn's clock, so its first step does not cover the time before the
        // knock.
        mDramaticCameraTime = Now();
        mDramaticCamera = true;
        mDramaticTurnRate = 2.09;
        mSpot.SetVisible(false);
        break;
    // Boredom blocks nothing, so it needs no callback and any move may interrupt it.
    case AnimBored:
        mIdleTime = 0;
        break;
    default:
        return;
    }
    if (!mModel)
        return;
    mModel->m_Animation = state;
    mModel->m_NextAnimation = next;
    if (callback)
        mModel->m_EndCallback = callback;
}

// Clears all three flags, whichever animation ended. A hit during a throw replaces the throw's
// callback, so the hit's callback has to release mThrowingGag too.
void BasicPlayer::LeaveOneShot()
{
    mHitByGag = false;
    mThrowingGag = false;
    mBusy = false;
    mSpot.SetVisible(false);
}

void BasicPlayer::leavingUseGagAnimation()
{
    LeaveOneShot();
}

void BasicPlayer::leavingSearchingAnimation()
{
    LeaveOneShot();
}

void BasicPlayer::leavingHitByGagAnimation()
{
    LeaveOneShot();
}

void BasicPlayer::leavingDoorKnockAnimation()
{
    LeaveOneShot();
    // The camera stops turning with the knock, even if it has not reached its target.
    mDramaticCamera = false;
}

void BasicPlayer::MessupControls(char kind)
{
    mMessKind = kind;
    mControlsMessed = true;
}

void BasicPlayer::MessControls()
{
    if (!mControlsMessed)
        return;
    // Immunity ends the mix-up for good instead of only suspending it.
    if (mEffectFlags & Immunity)
    {
        mControlsMessed = false;
        return;
    }
    // Works from a copy because the loop below overwrites controls it has yet to read. Each table
    // names every control once, so no press is lost or doubled; the two turns stay as they are.
    // With kind 0, the forward key drives MoveRight.
    float const key[ControlCount] = {mControls[0], mControls[1], mControls[2],
                                     mControls[3], mControls[4], mControls[5],
                                     mControls[6], mControls[7], mControls[8]};
    // For each key, the control it now drives.
    static int const Kind0[ControlCount] = {
        MoveRight, MoveLeft, MoveForward, MoveBackward, TurnLeft, TurnRight, UseGag, Boost, Search};
    static int const Kind1[ControlCount] = {
        MoveLeft, MoveRight, MoveBackward, MoveForward, TurnLeft, TurnRight, Boost, Search, UseGag};
    static int const Other[ControlCount] = {
        MoveBackward, MoveForward, MoveRight, MoveLeft, TurnLeft, TurnRight, Boost, UseGag, Search};
    int const* const drives = mMessKind == 0 ? Kind0 : mMessKind == 1 ? Kind1 : Other;
    for (int k = 0; k < ControlCount; ++k)
        mControls[drives[k]] = key[k];
}

// Blocks moving and acting through mExhausted until HandleBoost has refilled the meter far enough.
void BasicPlayer::RanOutOfBoost()
{
    mExhausted = true;
    mBoostMeter = 0.0;
    SetAnimationState(AnimOutOfBreath);
    SetModelRate(1.5);
}

void BasicPlayer::HitByGag()
{
    SetAnimationState(AnimHitByGag, AnimStand);
}

void BasicPlayer::DropBoostMeterValue()
{
    // Leaves at most 300 ms of boost at the normal drain; a lower meter is not raised.
    if (mBoostMeter > 2.5)
        mBoostMeter = 2.5;
}

// The circle lies on the ground plane, so its second coordinate becomes the world's z. The spot
// floats 0.5 and the name 1.5 above the given height.
void BasicPlayer::UpdatePosition(double height)
{
    double const x = m_Circle.center[0];
    double const y = m_Circle.center[1];
    if (mModel)
        mModel->m_Position = math::vector<double, 3>(x, height, y);
    mSpot.SetPosition(x, height + 0.5, y);
    if (mNameLabel && mNameLabel->mSprite)
        mNameLabel->mSprite->m_Position = math::vector<double, 3>(x, height + 1.5, y);
    mGagArea.center = m_Circle.center;
}

void BasicPlayer::UpdateDramaticCamera()
{
    if (!mDramaticCamera)
        return;
    int const now = Now();
    double const dt = (now - mDramaticCameraTime) / 1000.0;
    // Short intervals are left to add up, since mDramaticCameraTime moves on only when a step is
    // taken.
    if (!(dt > 0.01))
        return;
    mDramaticCameraTime = now;
    double step = std::fabs(mDramaticTurnRate * dt);
    double const current = mCamera.ComputeAngle();
    double const diff = current - mDramaticTargetAngle;
    double heading;
    // Within one step of the target the camera lands on it exactly and stops, instead of swinging
    // back and forth around it.
    if (std::fabs(diff) <= step)
    {
        mDramaticCamera = false;
        heading = mDramaticTargetAngle;
    }
    else
    {
        // Chooses the shorter way round. From 1.0 to 0.5, diff is 0.5, below Pi, so the step turns
        // negative. From 3.0 to -3.0, diff is 6.0, above Pi, so the heading keeps growing across
        // the half-circle mark.
        double const threshold = diff > 0 ? Pi : -Pi;
        if (diff < threshold)
            step = -step;
        heading = current + step;
        double const past = heading - mDramaticTargetAngle;
        if ((past > 0 && diff < 0) || (past < 0 && diff > 0))
        {
            mDramaticCamera = false;
            heading = mDramaticTargetAngle;
        }
    }
    mCamera.SetCameraAngle(heading);
}
