#include "sound/cSoundSource.h"

#include "sound/SoundLock.h"
#include "sound/cSoundData.h"

#include <AL/al.h>

namespace Sound
{

cSoundSource::cSoundSource()
    : mVolume(1.0f), mLooping(false), mPitch(1.0f), mStatus(STOPPED), mSource(0), mData(nullptr)
{
    SoundLock lock;
    alGetError();
    alGenSources(1, &mSource);
    if (alGetError() != AL_NO_ERROR || !alIsSource(mSource))
        throw "Couldn't make the OpenAL source!";
    setLooping(false);
    setVelocity(cSoundLocation());
    setLocation(cSoundLocation());
    setStatus(STOPPED);
    setPitch(1.0f);
    if (!alIsSource(mSource))
        throw "Couldn't make the OpenAL source!";
}

cSoundSource::cSoundSource(cSoundSource const&)
    : mVolume(1.0f), mLooping(false), mPitch(1.0f), mStatus(STOPPED), mSource(0), mData(nullptr)
{
    throw "no copies";
}

cSoundSource& cSoundSource::operator=(cSoundSource const&)
{
    throw "no assigns";
}

cSoundSource::~cSoundSource()
{
    SoundLock lock;
    if (mSource != 0)
        alDeleteSources(1, &mSource);
}

void cSoundSource::UseSoundData(cSoundData* data)
{
    SoundLock lock;
    if (!alIsSource(mSource))
        throw "Couldn't make the OpenAL source!";
    // Stopped before the buffers are detached: OpenAL refuses to change the
    // buffers of a playing source, and the old ones would stay queued.
    SOUNDSTATE const previous = status();
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    // The buffers of files the old data held before its last load are free now.
    if (mData)
        mData->ReleaseRetiredBuffers();
    mData = data;
    setStatus(STOPPED);
    if (!data)
        return;
    data->ReleaseRetiredBuffers();

    unsigned int* list = nullptr;
    unsigned int count = 0;
    data->buffers(list, count);
    if (!list || count == 0)
        return;
    // Name 0 is OpenAL's "no buffer", which alIsBuffer accepts.
    for (unsigned int i = 0; i < count; ++i)
        if (list[i] == 0 || !alIsBuffer(list[i]))
            return;
    for (unsigned int i = 0; i < count; ++i)
        data->StreamToBuffer(list[i], mLooping);
    alSourceQueueBuffers(mSource, static_cast<ALsizei>(count), list);
    setStatus(previous);
    if (!alIsSource(mSource))
        throw "Couldn't make the OpenAL source!";
}

void cSoundSource::Update()
{
    SoundLock lock;
    if (!alIsSource(mSource))
        throw "Couldn't make the OpenAL source!";
    if (mStatus != PLAYING || !mData)
        return;
    ALint processed = 0;
    alGetError();
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    if (alGetError() != AL_NO_ERROR)
        throw "cSoundSource::Update: Error getting number of processed buffers.";
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            throw "cSoundSource::Update: Couldn't unqueue buffer";
        if (mData->StreamToBuffer(buffer, mLooping))
        {
            setStatus(STOPPED);
            continue;
        }
        alSourceQueueBuffers(mSource, 1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            throw "cSoundSource::Update: Couldn't queue buffer";
    }
    // A refill that came too late lets OpenAL run dry and stop the source,
    // while it is still meant to play: start it again on what is queued now,
    // or the music would stay silent and never be seen to end.
    if (mStatus == PLAYING && processed > 0)
    {
        ALint state = AL_PLAYING;
        alGetSourcei(mSource, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED)
            alSourcePlay(mSource);
    }
}

#ifdef PORCHLARK_STREAMED_SOUND

cSoundSource::SOUNDSTATE cSoundSource::status() const
{
    // The streaming thread sets the state when a stream ends.
    SoundLock lock;
    return mStatus;
}

void cSoundSource::setLooping(bool looping)
{
    SoundLock lock;
    mLooping = looping;
}

#else

cSoundSource::SOUNDSTATE cSoundSource::status() const
{
    SoundLock lock;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return PLAYING;
    if (state == AL_PAUSED)
        return PAUSED;
    return STOPPED;
}

void cSoundSource::setLooping(bool looping)
{
    SoundLock lock;
    mLooping = looping;
    alSourcei(mSource, AL_LOOPING, mLooping ? AL_TRUE : AL_FALSE);
}

#endif

void cSoundSource::setStatus(SOUNDSTATE s)
{
    SoundLock lock;
    if (s == STOPPED)
        alSourceStop(mSource);
    else if (s == PAUSED)
        alSourcePause(mSource);
    else if (s == PLAYING && mData)
        alSourcePlay(mSource);
    mStatus = s;
}

void cSoundSource::setLocation(cSoundLocation const& location)
{
    SoundLock lock;
    mLocation = location;
    float const v[3] = {mLocation.x, mLocation.y, mLocation.z};
    alSourcefv(mSource, AL_POSITION, v);
}

void cSoundSource::setVelocity(cSoundLocation const& velocity)
{
    SoundLock lock;
    mVelocity = velocity;
    float const v[3] = {mVelocity.x, mVelocity.y, mVelocity.z};
    alSourcefv(mSource, AL_VELOCITY, v);
}

void cSoundSource::setVolume(float volume)
{
    SoundLock lock;
    mVolume = volume < 0 ? 0 : volume;
    alSourcef(mSource, AL_GAIN, mVolume);
}

void cSoundSource::setPitch(float pitch)
{
    SoundLock lock;
    mPitch = pitch;
    alSourcef(mSource, AL_PITCH, mPitch);
}

} // namespace Sound
