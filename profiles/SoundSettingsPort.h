// SoundSettingsPort: where applying the game settings sends the sound
// effects volume and the music volume, so that the settings reach the sound
// without the profiles depending on the sound subsystem. Each volume is for
// its own sounds: the effects volume never changes the music, nor the music
// volume the effects.
//
// The game installs one target at start-up (an adapter that hands the gain
// to the sound manager's listener) and removes it before the sound manager
// goes away; the target is not owned. Either setter may throw, for
// example when no sound device could be opened: applying the settings
// catches and ignores every exception from it and carries on. With no
// target installed the volume goes nowhere: InstalledOrNull() answers null then,
// as the profiles' other seam (profiles/ProfileGamePort.h) does. Main thread only.
#pragma once

namespace Profiles
{

class SoundSettingsPort
{
public:
    virtual ~SoundSettingsPort() {}

    // The effects volume as a gain: 1.0 is full volume, 2.5 is 250 percent.
    virtual void SetGlobalVolume(float gain) = 0;
    // The music volume as a gain, as above. A target without music leaves it.
    virtual void SetMusicVolume(float /*gain*/) {}

    static void Install(SoundSettingsPort* target);
    static SoundSettingsPort* InstalledOrNull();
};

} // namespace Profiles
