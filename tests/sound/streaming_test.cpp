// The streaming thread of the sound manager, in the streamed form only.
#ifdef PORCHLARK_STREAMED_SOUND

#include "SoundTestSupport.h"

#include <AL/al.h>
#include <SDL.h>

#include <chrono>

using namespace SoundTest;
using Sound::cSoundMgr;
using Sound::cSoundSource;

namespace
{

using Clock = std::chrono::steady_clock;

class StreamingThread : public WithSoundMgr
{
protected:
    // A music source playing `file` in chunks of 16384 bytes (about 370 ms
    // of the mono fixture), so that the thread refills it a few times.
    cSoundSource* PlayMusic(std::string const& file, bool looping)
    {
        source = mgr().AddSoundSource();
        data = mgr().AddSoundData();
        mgr().GetSoundData(data)->setBufferSize(16384);
        mgr().LoadDataFromFile(file, data);
        cSoundSource* const s = mgr().GetSoundSource(source);
        s->setLooping(looping);
        mgr().BindDataToSource(data, source);
        s->setStatus(cSoundSource::PLAYING);
        return s;
    }
    // Waits at most `limit` for the source to report `state`.
    bool WaitFor(cSoundSource* s, cSoundSource::SOUNDSTATE state, std::chrono::milliseconds limit)
    {
        Clock::time_point const end = Clock::now() + limit;
        while (Clock::now() < end)
        {
            if (s->status() == state)
                return true;
            SDL_Delay(10);
        }
        return s->status() == state;
    }
    int source = -1;
    int data = -1;
};

// The thread looks for its stop every 10 ms; a second leaves room for a
// loaded machine and still tells an ended thread from one that never ends.
std::chrono::milliseconds const EndsQuickly(1000);

TEST_F(StreamingThread, AManagerMadeAndDeletedAtOnceEndsItsThreadQuickly)
{
    for (int i = 0; i < 5; ++i)
    {
        cSoundMgr::DeleteSoundMgr();
        mgr();
        Clock::time_point const start = Clock::now();
        cSoundMgr::DeleteSoundMgr();
        EXPECT_LT(Clock::now() - start, EndsQuickly);
    }
}

TEST_F(StreamingThread, DeletingTheManagerWhilePlayingEndsTheThreadQuickly)
{
    PlayMusic(DataFile("tone_mono.ogg"), true);
    SDL_Delay(250);
    Clock::time_point const start = Clock::now();
    cSoundMgr::DeleteSoundMgr();
    EXPECT_LT(Clock::now() - start, EndsQuickly);
}

TEST_F(StreamingThread, ASongThatDoesNotLoopStopsAtItsEnd)
{
    Clock::time_point const start = Clock::now();
    cSoundSource* const s = PlayMusic(DataFile("tone_mono.ogg"), false);
    EXPECT_EQ(cSoundSource::PLAYING, s->status());
    ASSERT_TRUE(WaitFor(s, cSoundSource::STOPPED, std::chrono::milliseconds(5000)));
    // Two chunks were queued at the start; the end needs several refills.
    EXPECT_GT(Clock::now() - start, std::chrono::milliseconds(300));
    SDL_Delay(250);
    EXPECT_EQ(cSoundSource::STOPPED, s->status());
}

TEST_F(StreamingThread, ALoopingSongWrapsAndKeepsPlaying)
{
    cSoundSource* const s = PlayMusic(DataFile("tone_stereo.ogg"), true);
    EXPECT_FALSE(WaitFor(s, cSoundSource::STOPPED, std::chrono::milliseconds(1500)));
    ALint state = 0;
    alGetSourcei(s->alSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(AL_PLAYING, state);
    ALint looping = -1;
    alGetSourcei(s->alSource(), AL_LOOPING, &looping);
    EXPECT_EQ(AL_FALSE, looping);
}

// Chunks of 4096 bytes of stereo last 46 ms, less than a pass: OpenAL runs
// dry between refills, and each pass must start the source again.
TEST_F(StreamingThread, ASourceThatRanDryStartsAgain)
{
    cSoundSource* const s = PlayMusic(DataFile("tone_stereo.ogg"), true);
    mgr().GetSoundData(data)->setBufferSize(4096);
    mgr().BindDataToSource(data, source);
    SDL_Delay(800);
    EXPECT_EQ(cSoundSource::PLAYING, s->status());
    bool played = false;
    for (int i = 0; i < 60 && !played; ++i)
    {
        ALint state = 0;
        alGetSourcei(s->alSource(), AL_SOURCE_STATE, &state);
        played = state == AL_PLAYING;
        SDL_Delay(5);
    }
    EXPECT_TRUE(played);
}

TEST_F(StreamingThread, MusicReloadedWhilePlayingIsRefilledFromTheNewStream)
{
    cSoundSource* const s = PlayMusic(DataFile("tone_mono.ogg"), true);
    SDL_Delay(200);
    std::string const said = StderrOf(
        [&]
        {
            mgr().LoadDataFromFile(DataFile("truncated.ogg"), data);
            SDL_Delay(600);
        });
    // The file's own line, and no failure of the refills.
    EXPECT_EQ("The music file " + DataFile("truncated.ogg") +
                  " is cut short or damaged; it plays what can be read\n",
              said);
    EXPECT_EQ(DataFile("truncated.ogg"), mgr().GetSoundData(data)->name());
    EXPECT_EQ(cSoundSource::PLAYING, s->status());
    // The buffers still queued go on being refilled, from the new stream.
    ALint queued = 0;
    alGetSourcei(s->alSource(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_GT(queued, 0);
    mgr().BindDataToSource(data, source);
    EXPECT_EQ(cSoundSource::PLAYING, s->status());
}

// The main thread works the manager, its sources and data and the effect
// table while the thread refills; run under ThreadSanitizer this shows that
// every shared access is serialised.
TEST_F(StreamingThread, TheMainThreadAndTheStreamingThreadShareTheManagerSafely)
{
    PlayMusic(DataFile("tone_mono.ogg"), true);
    InDirectory here(PORCHLARK_SOURCE_DIR);
    Clock::time_point const end = Clock::now() + std::chrono::milliseconds(1200);
    int round = 0;
    std::string const said = StderrOf(
        [&]
        {
            while (Clock::now() < end && round < 400)
            {
                int const d = mgr().AddSoundData();
                int const s = mgr().AddSoundSource();
                mgr().GetSoundData(d)->setBufferSize(4096);
                mgr().LoadDataFromFile(DataFile(round % 2 ? "tone_mono.ogg" : "tone_stereo.ogg"),
                                       d);
                mgr().BindDataToSource(d, s);
                mgr().GetSoundSource(s)->setLooping(round % 3 == 0);
                mgr().GetSoundSource(s)->setStatus(cSoundSource::PLAYING);
                mgr().listener().setLocation(Sound::cSoundLocation(round, 0, 0));
                Sound::cStaticSound::Instance()->PlaySound("Countdown Number Change", round, 0, 0,
                                                           false);
                SDL_Delay(15);
                if (round % 2)
                {
                    mgr().UnloadSoundData(d);
                    mgr().UnloadSoundSource(s);
                }
                ++round;
            }
        });
    EXPECT_EQ("", said);
    EXPECT_GT(round, 10);
}

} // namespace

#endif
