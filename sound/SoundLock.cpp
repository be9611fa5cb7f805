/*
 * Defines the mutex as a function-local static, created on first use.
 */
#include "sound/SoundLock.h"

#ifdef PORCHLARK_STREAMED_SOUND
namespace Sound
{

std::recursive_mutex& SoundMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace Sound
#endif
