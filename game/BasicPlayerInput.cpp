// Input packages: a player's controls and heading as they travel between
// host and clients.
#include "game/BasicPlayer.h"

#include "game/InputPackageCheck.h"

#include <cmath>

namespace
{

// Control index and action bit, in the order the bits are numbered.
struct ActionBitOfControl
{
    int control;
    unsigned char bit;
};

// Packing and unpacking both walk this one table, so a control and its bit stay paired on the
// sending and the receiving side. TurnLeft and TurnRight have no row, because turning travels as
// the heading.
ActionBitOfControl const ActionBits[7] = {
    {BasicPlayer::MoveForward, InputPackage::MoveForward},
    {BasicPlayer::MoveLeft, InputPackage::MoveLeft},
    {BasicPlayer::MoveRight, InputPackage::MoveRight},
    {BasicPlayer::MoveBackward, InputPackage::MoveBackward},
    {BasicPlayer::Search, InputPackage::Search},
    {BasicPlayer::UseGag, InputPackage::UseGag},
    {BasicPlayer::Boost, InputPackage::Boost},
};

} // namespace

void BasicPlayer::PackInput(InputPackage* package)
{
    if (!package)
        return;
    package->mActionBits = 0;
    package->mHeading = PackHeading(mCamera.ComputeAngle());
    // Only pressed or not is packed: an amount of 0.3 and one of 1.0 set the same bit, and both
    // come back as 1.0 in UseInputPackage.
    for (ActionBitOfControl const& action : ActionBits)
        if (mControls[action.control] > 0.0f)
            package->mActionBits |= action.bit;
    package->mHasPosition = false;
    package->mPosX = static_cast<float>(m_Circle.center[0]);
    package->mPosY = static_cast<float>(m_Circle.center[1]);
}

bool BasicPlayer::PackInputIfChanged(InputPackage* package)
{
    if (!package)
        return false;
    // A release counts as a change too, so the receiver learns when a control is let go.
    for (ActionBitOfControl const& action : ActionBits)
        if (mControls[action.control] != mPrevControls[action.control])
        {
            PackInput(package);
            return true;
        }
    // Turning on the spot is not packed; turning while moving is, since the new heading alters the
    // path.
    if (mControls[TurnLeft] == 0.0f && mControls[TurnRight] == 0.0f)
        return false;
    if (mControls[MoveForward] > 0.0f || mControls[MoveBackward] > 0.0f ||
        mControls[MoveLeft] > 0.0f || mControls[MoveRight] > 0.0f)
    {
        PackInput(package);
        return true;
    }
    return false;
}

void BasicPlayer::UseInputPackage(InputPackage const& package)
{
    if (!CheckInputPackage(package))
        return;
    // The package holds the angle times 10000, so 15708 becomes 1.5708.
    mCamera.SetCameraAngle(package.mHeading / 10000.0);
    // Each row is written, so a clear bit releases its control.
    for (ActionBitOfControl const& action : ActionBits)
        mControls[action.control] = (package.mActionBits & action.bit) ? 1.0f : 0.0f;
}
