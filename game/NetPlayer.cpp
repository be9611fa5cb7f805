/*
 * Stores only packages that pass the check; the qualified base call plays the stored one without
 * rechecking.
 */
#include "game/NetPlayer.h"

#include "game/InputPackageCheck.h"

NetPlayer::NetPlayer() {}

NetPlayer::~NetPlayer() {}

void NetPlayer::UseInputPackage(InputPackage const& package)
{
    if (CheckInputPackage(package))
        mLastInput = package;
}

void NetPlayer::GetInputInternal()
{
    BasicPlayer::UseInputPackage(mLastInput);
}
