/*
 * Checks a sound source from two sides: through its own accessors, and by asking the OpenAL source
 * behind it, so that a value that is stored but not passed on shows up. Sources are made on the
 * spot in each test, inside a fixture that stands on WithSoundMgr, and data is bound to them where
 * playback matters. Playing without data and looping have different results in the streamed and
 * the whole-file form, so those expectations depend on PORCHLARK_STREAMED_SOUND.
 */
#include "SoundTestSupport.h"

#include <AL/al.h>

using namespace SoundTest;
using Sound::cSoundData;
using Sound::cSoundLocation;
using Sound::cSoundSource;

namespace
{

class SoundSource : public WithSoundMgr
{
protected:
    // OpenAL leaves the output alone when a query fails, so the -1 keeps a failed query from
    // passing for an empty queue.
    ALint Queued(cSoundSource const& source)
    {
        ALint queued = -1;
        alGetSourcei(source.alSource(), AL_BUFFERS_QUEUED, &queued);
        return queued;
    }
};

TEST_F(SoundSource, ANewSourceIsStoppedAtTheOriginWithoutData)
{
    cSoundSource source;
    EXPECT_EQ(cSoundSource::STOPPED, source.status());
    EXPECT_FALSE(source.looping());
    EXPECT_FLOAT_EQ(1.0f, source.pitch());
    EXPECT_FLOAT_EQ(1.0f, source.volume());
    EXPECT_EQ(nullptr, source.data());
    for (cSoundLocation const* v : {&source.location(), &source.velocity()})
    {
        EXPECT_EQ(0.0f, v->x);
        EXPECT_EQ(0.0f, v->y);
        EXPECT_EQ(0.0f, v->z);
    }
    EXPECT_TRUE(alIsSource(source.alSource()));
}

TEST_F(SoundSource, ANegativeVolumeIsStoredAndPassedOnAsZero)
{
    cSoundSource source;
    // Only the lower end is clamped: -0.5 is kept as 0, while 3.0 goes through unchanged although
    // it is above 1.
    struct
    {
        float set, kept;
    } const cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {3.0f, 3.0f}};
    for (auto const& c : cases)
    {
        source.setVolume(c.set);
        EXPECT_FLOAT_EQ(c.kept, source.volume()) << c.set;
        ALfloat gain = -1;
        alGetSourcef(source.alSource(), AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(c.kept, gain) << c.set;
    }
}

TEST_F(SoundSource, SettersPassTheirValuesToOpenAL)
{
    cSoundSource source;
    source.setLocation(cSoundLocation(1, 2, 3));
    source.setVelocity(cSoundLocation(-1, 0, 4));
    source.setPitch(1.5f);
    ALfloat v[3] = {};
    alGetSourcefv(source.alSource(), AL_POSITION, v);
    EXPECT_EQ(2.0f, v[1]);
    // The array still holds the position 1, 2, 3 here, so a z of 4 can only come from this query.
    alGetSourcefv(source.alSource(), AL_VELOCITY, v);
    EXPECT_EQ(4.0f, v[2]);
    ALfloat pitch = 0;
    alGetSourcef(source.alSource(), AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(1.5f, pitch);
    EXPECT_FLOAT_EQ(1.5f, source.pitch());
}

TEST_F(SoundSource, CopyingOrAssigningASourceThrows)
{
    cSoundSource source;
    try
    {
        cSoundSource copy(source);
        FAIL() << "copied";
    }
    catch (char const* text)
    {
        EXPECT_STREQ("no copies", text);
    }
    cSoundSource other;
    try
    {
        other = source;
        FAIL() << "assigned";
    }
    catch (char const* text)
    {
        EXPECT_STREQ("no assigns", text);
    }
}

TEST_F(SoundSource, PlayingWithoutDataPlaysNothingButIsStored)
{
    cSoundSource source;
    source.setStatus(cSoundSource::PLAYING);
    ALint state = 0;
    alGetSourcei(source.alSource(), AL_SOURCE_STATE, &state);
    // OpenAL must not play in either form. They differ in what status() says: the streamed form
    // keeps the request, the other reports STOPPED.
    EXPECT_NE(AL_PLAYING, state);
#ifdef PORCHLARK_STREAMED_SOUND
    EXPECT_EQ(cSoundSource::PLAYING, source.status());
#else
    EXPECT_EQ(cSoundSource::STOPPED, source.status());
#endif
}

TEST_F(SoundSource, UnbindingLeavesNothingQueuedAndUpdateThenDoesNothing)
{
    cSoundData data;
    data.UseFile(DataFile("tone_mono.ogg"));
    cSoundSource source;
    source.UseSoundData(&data);
    EXPECT_GT(Queued(source), 0);
    source.UseSoundData(nullptr);
    EXPECT_EQ(nullptr, source.data());
    EXPECT_EQ(0, Queued(source));
    EXPECT_EQ(cSoundSource::STOPPED, source.status());
    EXPECT_NO_THROW(source.Update());
    EXPECT_EQ(0, Queued(source));
}

TEST_F(SoundSource, DataWithoutBuffersStaysBoundWithNothingQueued)
{
    cSoundData empty;
    cSoundSource source;
    // Asking for PLAYING first makes the bind meet a source that wants to play. With no buffer to
    // queue, the status has to fall back to STOPPED while the data stays bound.
    source.setStatus(cSoundSource::PLAYING);
    source.UseSoundData(&empty);
    EXPECT_EQ(&empty, source.data());
    EXPECT_EQ(0, Queued(source));
    EXPECT_EQ(cSoundSource::STOPPED, source.status());
}

TEST_F(SoundSource, APlayingSourcePlaysNewDataFromItsStart)
{
    cSoundData first, second;
    first.UseFile(DataFile("tone_mono.ogg"));
    second.UseFile(DataFile("tone_stereo.ogg"));
    cSoundSource source;
    source.UseSoundData(&first);
    source.setStatus(cSoundSource::PLAYING);
    source.UseSoundData(&second);
    EXPECT_EQ(cSoundSource::PLAYING, source.status());
    // The source is already running, so the offset need not be zero; 4096 bytes are 1024 frames of
    // 16-bit stereo.
    ALint offset = -1;
    alGetSourcei(source.alSource(), AL_BYTE_OFFSET, &offset);
    EXPECT_LT(offset, 4096);
}

TEST_F(SoundSource, UpdateLeavesStoppedPausedAndUnboundSourcesAlone)
{
    cSoundData first, second;
    first.UseFile(DataFile("tone_mono.ogg"));
    second.UseFile(DataFile("tone_mono.ogg"));
    cSoundSource stopped, paused, unbound;
    stopped.UseSoundData(&first);
    paused.UseSoundData(&second);
    paused.setStatus(cSoundSource::PAUSED);
    unbound.setStatus(cSoundSource::PLAYING);
    // Both bound sources hold the same file in separate data, so one count serves for the two of
    // them.
    ALint const queued = Queued(stopped);
    for (cSoundSource* s : {&stopped, &paused, &unbound})
        EXPECT_NO_THROW(s->Update());
    EXPECT_EQ(queued, Queued(stopped));
    EXPECT_EQ(queued, Queued(paused));
    EXPECT_EQ(0, Queued(unbound));
}

TEST_F(SoundSource, LoopingReachesOpenALOnlyInTheWholeFileForm)
{
    cSoundSource source;
    source.setLooping(true);
    EXPECT_TRUE(source.looping());
    // An OpenAL loop repeats whatever is queued, which in the streamed form is a few chunks and
    // not the song. There the flag stays off although looping() says true.
    ALint looping = -1;
    alGetSourcei(source.alSource(), AL_LOOPING, &looping);
#ifdef PORCHLARK_STREAMED_SOUND
    EXPECT_EQ(AL_FALSE, looping);
#else
    EXPECT_EQ(AL_TRUE, looping);
#endif
}

} // namespace
