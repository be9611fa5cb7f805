// Sound::OpenDeviceQuietly: opens the default OpenAL device the way the
// sound manager's constructor does, without letting the sound libraries
// talk over the game.
//
// OpenAL Soft and ALSA write their own lines to the standard error stream on
// every failed open (nine on a machine without a sound card), and the game
// retries the device every few seconds. What they write while the device
// opens is held back: passed on when the device opens (it may warn of
// something worth knowing), dropped when it does not, where the manager's
// one line says what matters. The standard error stream is borrowed for the
// length of the call: it is for the main thread, before any other thread
// of the game writes to it.
#pragma once

#include <AL/alc.h>

namespace Sound
{

ALCdevice* OpenDeviceQuietly();

} // namespace Sound
