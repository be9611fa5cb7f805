// The failures of the sound layer.
//
// Three empty classes, thrown by value, name what could not be had: no audio
// device or context (NO_SOUND, from cSoundMgr::GetSoundMgr), and an id that
// names no sound data or source (NO_SOUND_DATA, NO_SOUND_SOURCE, from the
// manager's look-ups). Every other failure is a message text, thrown as a
// `char const*` naming the class and the operation that failed, for example
// "cSoundData::UseFile: Couldn't open OGG file."; a handler around sound
// code catches `char const*` for those.
//
// A game without a sound device keeps running silent: catch NO_SOUND around
// every use of the manager (or use SoundMgrOrNull of sound/SilentSound.h),
// and `char const*` around cStaticSound::Instance (or use PlayEffect).
#pragma once

namespace Sound
{

class NO_SOUND
{
};

class NO_SOUND_DATA
{
};

class NO_SOUND_SOURCE
{
};

} // namespace Sound
