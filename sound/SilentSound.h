// Sound for callers that must go on without it.
//
// A machine without an audio device makes cSoundMgr::GetSoundMgr throw
// NO_SOUND and cStaticSound::Instance throw "Error making source" on every
// call. These two functions are what the game's frame, start-up and HUD use
// so that the game runs on silent instead:
//  - SoundMgrOrNull returns the manager, or null while there is no device.
//    After a failed attempt the device is tried again only once
//    kSoundRetryMs of the tick clock have passed; the manager says the
//    device is missing once, and its retries say nothing more until a device
//    has been found.
//  - PlayEffect plays a named effect of the table when there is a manager,
//    and does nothing otherwise.
//  - MakeEffectTable makes the effect table ahead (its sources and the check
//    of its files), so the first effect played costs its frame no more than
//    any other; false when there is no manager or the table cannot be made.
#pragma once

#include <string>

namespace Sound
{

class cSoundMgr;

constexpr unsigned int kSoundRetryMs = 5000;

cSoundMgr* SoundMgrOrNull();
void PlayEffect(std::string const& name, double x, double y, double z);
bool MakeEffectTable();

// Tests: forget the last failed attempt, so the next call tries at once.
void ResetSoundRetry();

} // namespace Sound
