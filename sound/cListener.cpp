/*
 * Keeps one listener, made on demand, and mirrors its values into OpenAL. Setters hold the sound
 * lock across both the store and the OpenAL call, so threads setting the same value cannot leave
 * the two copies apart.
 */
#include "sound/cListener.h"

#include "sound/SoundLock.h"

#include <AL/al.h>

namespace Sound
{

cListener* cListener::mSingleton = nullptr;

cListener& cListener::GetListener()
{
    return *GetListenerPtr();
}

cListener* cListener::GetListenerPtr()
{
    SoundLock lock;
    // The constructor's setters take the lock again, so one thread must be able to re-enter it.
    if (!mSingleton)
        mSingleton = new cListener();
    return mSingleton;
}

void cListener::DeleteListener()
{
    SoundLock lock;
    // References handed out earlier dangle from here on.
    delete mSingleton;
    mSingleton = nullptr;
}

cListener::cListener() : mGlobalVolume(1.0f)
{
    // Sent through the setters because OpenAL may still hold a deleted listener's values.
    setOrientation(cSoundOrientation(cSoundLocation(0, 0, -1), cSoundLocation(0, 1, 0)));
    setGlobalVolume(1.0f);
    setVelocity(cSoundLocation());
    setLocation(cSoundLocation());
}

void cListener::setLocation(cSoundLocation const& location)
{
    SoundLock lock;
    mLocation = location;
    float const v[3] = {mLocation.x, mLocation.y, mLocation.z};
    alListenerfv(AL_POSITION, v);
}

void cListener::setOrientation(cSoundOrientation const& orientation)
{
    SoundLock lock;
    mOrientation = orientation;
    float const v[6] = {mOrientation.at.x, mOrientation.at.y, mOrientation.at.z,
                        mOrientation.up.x, mOrientation.up.y, mOrientation.up.z};
    alListenerfv(AL_ORIENTATION, v);
}

void cListener::setVelocity(cSoundLocation const& velocity)
{
    SoundLock lock;
    mVelocity = velocity;
    float const v[3] = {mVelocity.x, mVelocity.y, mVelocity.z};
    alListenerfv(AL_VELOCITY, v);
}

void cListener::setGlobalVolume(float volume)
{
    SoundLock lock;
    // For example, -0.5 becomes 0 while 1.5 passes unchanged.
    mGlobalVolume = volume < 0 ? 0 : volume;
    alListenerf(AL_GAIN, mGlobalVolume);
}

} // namespace Sound
