// The one lock of the sound layer.
//
// The streamed form of the sound layer refills music from a thread of the
// sound manager, which shares the manager's tables, the sources, the sound
// data and OpenAL's error state with the main thread. Every public operation
// of the manager, the sources, the sound data, the listener and the effect
// table holds this lock for its whole length, so a refill pass never meets a
// half-done call of the main thread and an OpenAL call is never separated
// from the alGetError that checks it. The lock is recursive: the manager's
// operations call those of sources and data.
//
// The whole-file form runs on the main thread only; there the lock is an
// empty object.
#pragma once

#ifdef PORCHLARK_STREAMED_SOUND
#include <mutex>
#endif

namespace Sound
{

#ifdef PORCHLARK_STREAMED_SOUND
std::recursive_mutex& SoundMutex();

class SoundLock
{
public:
    SoundLock() : mGuard(SoundMutex()) {}

private:
    std::lock_guard<std::recursive_mutex> mGuard;
};
#else
class SoundLock
{
public:
    SoundLock() {}
};
#endif

} // namespace Sound
