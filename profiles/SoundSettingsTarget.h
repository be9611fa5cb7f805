// cSoundSettingsTarget: where applying the game settings sends the sound
// effects volume, so that the settings reach the sound listener without the
// profiles depending on the sound subsystem.
//
// The game installs one target at start-up (an adapter that hands the gain
// to the sound manager's listener) and removes it before the sound manager
// goes away; the target is not owned. SetGlobalVolume may throw, for
// example when no sound device could be opened: applying the settings
// catches and ignores every exception from it and carries on. With no
// target installed the volume goes nowhere: Installed() answers null then,
// as the profiles' other seam (profiles/ProfileGame.h) does. Main thread only.
#pragma once

namespace Profiles
{

class cSoundSettingsTarget
{
public:
    virtual ~cSoundSettingsTarget() {}

    // The listener gain: 1.0 is full volume, 2.5 is 250 percent.
    virtual void SetGlobalVolume(float gain) = 0;

    static void Install(cSoundSettingsTarget* target);
    static cSoundSettingsTarget* Installed();
};

} // namespace Profiles
