// The game's sound link over the sound manager: music on one source and one
// data kept from tune to tune, the listener placed at the camera with the
// music beside it, the profiles' volume on the listener, and a game that
// runs on silent without a device.
#include "SoundTestSupport.h"

#include "game/hud/HUDSoundPort.h"
#include "game/links/SoundAdapter.h"
#include "profiles/SoundSettingsPort.h"
#include "sound/SilentSound.h"
#include "platform/Ticks.h"
#include "sound/cSoundMgr.h"
#include "sound/cStaticSound.h"
#include "support/TemporaryFolder.h"

#include <AL/al.h>

#include <cstdio>
#include <fstream>
#include <vector>

using namespace SoundTest;
using Sound::cSoundMgr;
using Sound::cSoundSource;

namespace
{

// A copy of the stereo tone in `folder`, free to be removed from the disk.
std::string CopyOfStereoTone(temporary_folder::TemporaryFolder const& folder)
{
    std::string const tune = folder.Path() + "/tune.ogg";
    std::ifstream in(DataFile("tone_stereo.ogg"), std::ios::binary);
    // Both streams close when the function returns, so the caller gets the path of a complete file
    // that it may remove at once.
    std::ofstream out(tune, std::ios::binary);
    out << in.rdbuf();
    return tune;
}

// Holds one link for each test, with the device retry reset first so that no wait left by an
// earlier attempt carries over. Tear-down shuts the link down even when the test has already done
// so, so Shutdown must bear a second call.
class SoundLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { Sound::ResetSoundRetry(); }
    void TearDown() override { link.Shutdown(); }
    Links::SoundAdapter link;
};

TEST_F(SoundLinkTest, MusicPlaysLoopingOnOneSourceAndStopsWhenAsked)
{
    ASSERT_TRUE(link.Available());
    link.PlayMusic(DataFile("tone_stereo.ogg"), true);
    cSoundMgr& manager = cSoundMgr::GetSoundMgr();
    int const source = link.MusicSource();
    int const data = link.MusicData();
    ASSERT_GE(source, 0);
    EXPECT_EQ(cSoundSource::PLAYING, manager.GetSoundSource(source)->status());
    EXPECT_TRUE(manager.GetSoundSource(source)->looping());
    EXPECT_EQ(Links::SoundAdapter::MusicChunk, manager.GetSoundData(data)->bufferSize());
    EXPECT_FALSE(link.MusicStopped());

    // Stopping also clears the looping flag on the source, so the flag cannot leak into the next
    // tune.
    link.StopMusic();
    EXPECT_TRUE(link.MusicStopped());
    EXPECT_FALSE(manager.GetSoundSource(source)->looping());

    // The next tune goes on the same source and data.
    link.PlayMusic(DataFile("tone_mono.ogg"), false);
    // The ids are compared with those of the first tune: a new source or data for each tune would
    // change them. Looping now follows the second argument of the new call.
    EXPECT_EQ(source, link.MusicSource());
    EXPECT_EQ(data, link.MusicData());
    EXPECT_FALSE(manager.GetSoundSource(source)->looping());
}

TEST_F(SoundLinkTest, ATunePreparedAheadPlaysWithoutReadingOrDecodingItsFileAgain)
{
#ifdef PORCHLARK_STREAMED_SOUND
    GTEST_SKIP() << "the streamed form decodes as it plays and prepares nothing";
#endif
    temporary_folder::TemporaryFolder const folder("porchlark-sound");
    ASSERT_FALSE(folder.Path().empty());
    std::string const tune = CopyOfStereoTone(folder);
    // The capture spans preparing, removing and playing, so a complaint from any of the three
    // steps fails the test.
    std::string const said = StderrOf(
        [&]
        {
            link.PrepareMusic(tune);
            // Gone from the disk: only what was decoded ahead can play.
            std::remove(tune.c_str());
            link.PlayMusic(tune, false);
        });
    EXPECT_EQ("", said);
    cSoundSource* const source = cSoundMgr::GetSoundMgr().GetSoundSource(link.MusicSource());
    EXPECT_EQ(cSoundSource::PLAYING, source->status());
    unsigned int* list = nullptr;
    unsigned int count = 0;
    cSoundMgr::GetSoundMgr().GetSoundData(link.MusicData())->buffers(list, count);
    // One buffer with two channels shows that the stereo copy is loaded, and not only that the
    // source reports itself as playing.
    ASSERT_EQ(1u, count);
    EXPECT_GT(BufferSize(list[0]), 0);
    EXPECT_EQ(2, BufferChannels(list[0]));
    ALint queued = 0;
    alGetSourcei(source->alSource(), AL_BUFFERS_QUEUED, &queued);
    // Exactly one buffer may be queued on the source; a second would mean that the tune was queued
    // twice.
    EXPECT_EQ(1, queued);

    // Another tune in between leaves the prepared one ready for its next turn.
    link.PlayMusic(DataFile("tone_mono.ogg"), false);
    // The file is still gone, so a prepared tune must outlast both its first playing and the mono
    // tune played in between.
    EXPECT_EQ("", StderrOf([&] { link.PlayMusic(tune, false); }));
    EXPECT_EQ(cSoundSource::PLAYING, source->status());
}

TEST_F(SoundLinkTest, ATuneDecodedApartPlaysWhatItsFileDecodedInPlaceHolds)
{
#ifdef PORCHLARK_STREAMED_SOUND
    GTEST_SKIP() << "the streamed form decodes as it plays and prepares nothing";
#endif
    temporary_folder::TemporaryFolder const folder("porchlark-sound");
    ASSERT_FALSE(folder.Path().empty());
    std::string const tune = CopyOfStereoTone(folder);
    cSoundMgr& manager = cSoundMgr::GetSoundMgr();
    // The playing buffer's bytes, channels and rate.
    auto const playing = [&]
    {
        // An empty result stands for anything but a single buffer, which the size check of 3 below
        // catches before an element is read.
        unsigned int* list = nullptr;
        unsigned int count = 0;
        manager.GetSoundData(link.MusicData())->buffers(list, count);
        ALint rate = 0;
        if (count == 1)
            alGetBufferi(list[0], AL_FREQUENCY, &rate);
        return count == 1 ? std::vector<int>{BufferSize(list[0]), BufferChannels(list[0]), rate}
                          : std::vector<int>{};
    };
    // The fixture decoded in the ordinary way gives the values to compare with, so the test holds
    // no numbers of its own for the tone.
    link.PlayMusic(DataFile("tone_stereo.ogg"), false);
    std::vector<int> const inPlace = playing();
    ASSERT_EQ(3u, inPlace.size());
    EXPECT_GT(inPlace[0], 0);

    std::string const said = StderrOf(
        [&]
        {
            link.PrepareMusicAhead(tune);
            // Read at once: the decoding apart needs the file no more.
            std::remove(tune.c_str());
            // PrepareMusic is given the same path after the file is gone, so it has to work from
            // what PrepareMusicAhead read.
            link.PrepareMusic(tune);
            link.PlayMusic(tune, false);
        });
    EXPECT_EQ("", said);
    EXPECT_EQ(inPlace, playing());
    EXPECT_EQ(cSoundSource::PLAYING, manager.GetSoundSource(link.MusicSource())->status());
}

TEST_F(SoundLinkTest, AMissingTuneToDecodeApartIsOneLineAndPlaysNothing)
{
#ifdef PORCHLARK_STREAMED_SOUND
    GTEST_SKIP() << "the streamed form decodes as it plays and prepares nothing";
#endif
    std::string const said = StderrOf([this] { link.PrepareMusicAhead("no/such/tune.ogg"); });
    // This check is needed beside the next one: for empty text find returns npos and size() - 1
    // wraps round to the same value, so silence would pass as one line.
    EXPECT_NE(std::string::npos, said.find("no/such/tune.ogg"));
    // The first line break must also be the last character, which allows exactly one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(SoundLinkTest, TheEffectTableMadeAheadIsTheOneTheFirstEffectPlaysOn)
{
    ASSERT_TRUE(link.Available());
    link.PrepareEffects();
    // The pool is copied, so this stays a picture of the table before any effect and can be
    // compared with the one taken after.
    std::vector<std::pair<unsigned int, unsigned int>> const made =
        Sound::cStaticSound::Instance()->pool();
    ASSERT_EQ(10u, made.size());
    for (auto const& entry : made)
    {
        EXPECT_TRUE(alIsSource(entry.first));
        // The second number of an entry is 0 until an effect has played on that source, and no
        // longer 0 afterwards.
        EXPECT_EQ(0u, entry.second);
    }
    link.PlayEffect("Countdown Number Change", 0.0f, 0.0f, 0.0f);
    std::vector<std::pair<unsigned int, unsigned int>> const played =
        Sound::cStaticSound::Instance()->pool();
    ASSERT_EQ(made.size(), played.size());
    // The same source name in the first entry shows that the first effect used the table made
    // ahead and did not build another.
    EXPECT_EQ(made[0].first, played[0].first);
    EXPECT_NE(0u, played[0].second);
}

TEST_F(SoundLinkTest, TheListenerAndTheMusicStandAtTheCamera)
{
    link.PlayMusic(DataFile("tone_mono.ogg"), true);
    // The three coordinates all differ, so swapped axes would show. The directions are the plain z
    // and y axes, of which one component each is checked.
    float const eye[3] = {9.5f, 3.0f, -4.2f};
    float const forward[3] = {0.0f, 0.0f, 1.0f};
    float const up[3] = {0.0f, 1.0f, 0.0f};
    link.PlaceListener(eye, forward, up);
    cSoundMgr& manager = cSoundMgr::GetSoundMgr();
    Sound::cListener const& listener = manager.listener();
    EXPECT_FLOAT_EQ(9.5f, listener.location().x);
    EXPECT_FLOAT_EQ(-4.2f, listener.location().z);
    EXPECT_FLOAT_EQ(1.0f, listener.orientation().at.z);
    EXPECT_FLOAT_EQ(1.0f, listener.orientation().up.y);
    // The music source is moved to the same point as the listener, so the camera's travel does not
    // change how far away the music is.
    Sound::cSoundLocation const music = manager.GetSoundSource(link.MusicSource())->location();
    EXPECT_FLOAT_EQ(9.5f, music.x);
    EXPECT_FLOAT_EQ(3.0f, music.y);
    EXPECT_FLOAT_EQ(-4.2f, music.z);
}

TEST_F(SoundLinkTest, TheProfilesVolumeReachesTheListenerWhileInstalled)
{
    link.Install();
    ASSERT_EQ(&link, Profiles::SoundSettingsPort::InstalledOrNull());
    // The volume goes in through the installed port, as the profiles would set it, and is read
    // back from the manager's listener.
    Profiles::SoundSettingsPort::InstalledOrNull()->SetGlobalVolume(2.5f);
    EXPECT_FLOAT_EQ(2.5f, cSoundMgr::GetSoundMgr().listener().globalVolume());
    link.Shutdown();
    // Shutdown must take the link out of the port, or the profiles would keep a pointer to a link
    // that is about to be destroyed.
    EXPECT_EQ(nullptr, Profiles::SoundSettingsPort::InstalledOrNull());
}

TEST_F(SoundLinkTest, AMissingTuneIsOneLineAndNoMusic)
{
    std::string const said = StderrOf([this] { link.PlayMusic("no/such/tune.ogg", true); });
    // Empty text would satisfy the next check, since npos equals size() - 1 when the size is 0, so
    // a line break is asked for first.
    EXPECT_NE(std::string::npos, said.find('\n'));
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

// What OpenAL makes of a source's gain: its own times the listener's.
float HeardGain(unsigned int source)
{
    float own = -1.0f;
    float listener = -1.0f;
    alGetSourcef(source, AL_GAIN, &own);
    alGetListenerf(AL_GAIN, &listener);
    return own * listener;
}

// The pool source of the effect that started last.
unsigned int LastEffectSource()
{
    // Returns the first pool source that is playing, so the caller must stop the pool before
    // starting the effect it wants to find. 0 means that none is playing.
    for (auto const& entry : Sound::cStaticSound::Instance()->pool())
    {
        ALint state = 0;
        alGetSourcei(entry.first, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return entry.first;
    }
    return 0;
}

TEST_F(SoundLinkTest, EachVolumeIsHeardOnItsOwnSoundsAlone)
{
    InDirectory tree(PORCHLARK_SOURCE_DIR);
    link.PlayMusic(DataFile("tone_stereo.ogg"), true);
    unsigned int const music =
        cSoundMgr::GetSoundMgr().GetSoundSource(link.MusicSource())->alSource();
    struct
    {
        // The pairs pull the two volumes apart. With effects 0 and music 1 the music must still
        // come out at 1, so the effects' volume cannot lie in the listener's gain that both share.
        // The pair 0.3 and 0 asks the same the other way round, and 2.5 must get through without
        // being cut to 1.
        float effects, music;
    } const cases[] = {{0.0f, 1.0f}, {1.0f, 0.4f}, {0.3f, 0.0f}, {2.5f, 1.0f}, {0.0f, 0.0f}};
    for (auto const& c : cases)
    {
        link.SetGlobalVolume(c.effects);
        link.SetMusicVolume(c.music);
        EXPECT_FLOAT_EQ(c.music, HeardGain(music)) << c.effects << " " << c.music;
        // A volume of 0 only mutes: the music has to keep playing so that it can be heard again
        // when the volume rises.
        EXPECT_EQ(cSoundSource::PLAYING,
                  cSoundMgr::GetSoundMgr().GetSoundSource(link.MusicSource())->status());
        // Effects of the round before may still be playing and would be taken for the new one, so
        // the whole pool is stopped first.
        for (auto const& entry : Sound::cStaticSound::Instance()->pool())
            alSourceStop(entry.first);
        link.PlayEffect("Drop Off", 0, 0, 0);
        unsigned int const effect = LastEffectSource();
        ASSERT_NE(0u, effect);
        EXPECT_FLOAT_EQ(c.effects, HeardGain(effect)) << c.effects << " " << c.music;
    }
}

// A music source made after the volumes were set takes them.
TEST_F(SoundLinkTest, TheMusicMadeLaterTakesTheMusicVolume)
{
    link.SetGlobalVolume(0.0f);
    link.SetMusicVolume(0.5f);
    // The source is made only here, so it must pick up 0.5 from the link, and the effects' volume
    // of 0 must not silence it.
    link.PlayMusic(DataFile("tone_mono.ogg"), true);
    EXPECT_FLOAT_EQ(
        0.5f, HeardGain(cSoundMgr::GetSoundMgr().GetSoundSource(link.MusicSource())->alSource()));
}

// The ids of the music live where the game keeps them.
TEST_F(SoundLinkTest, TheMusicPlaysOnTheIdsItWasGiven)
{
    // 77 is a marker that shows whether MakeMusic wrote to both variables.
    int source = 77;
    int data = 77;
    link.MakeMusic(source, data);
    ASSERT_NE(77, source);
    ASSERT_NE(77, data);
    cSoundMgr& manager = cSoundMgr::GetSoundMgr();
    EXPECT_EQ(Links::SoundAdapter::MusicChunk, manager.GetSoundData(data)->bufferSize());
    link.PlayMusic(DataFile("tone_mono.ogg"), true);
    EXPECT_EQ(cSoundSource::PLAYING, manager.GetSoundSource(source)->status());
    EXPECT_EQ(source, link.MusicSource());
    EXPECT_EQ(data, link.MusicData());
    link.StopMusic();
    EXPECT_EQ(cSoundSource::STOPPED, manager.GetSoundSource(source)->status());
    // The link writes -1 into the caller's own variables, so it must be shut down while they still
    // exist; leaving it to tear-down would be too late for these locals.
    link.Shutdown();
    EXPECT_EQ(-1, source);
    EXPECT_EQ(-1, data);
}

// A music step that fails says the frame's own line for its failure.
TEST_F(SoundLinkTest, AFailedMusicStepSaysTheFramesLine)
{
    int source = 0;
    int data = 0;
    link.MakeMusic(source, data);
    cSoundMgr& manager = cSoundMgr::GetSoundMgr();
    // The id stays in `data` but the manager no longer knows it, so the link's next look-up fails.
    manager.UnloadSoundData(data);
    EXPECT_EQ("Error updating sound streams because a sound data could not be aquired\n",
              StderrOf([this] { link.PlayMusic(DataFile("tone_mono.ogg"), true); }));
    manager.UnloadSoundSource(source);
    // Assigning to the variable is enough to give the link new data, since it works on the ids
    // kept here. That leaves the source as the only thing missing.
    data = manager.AddSoundData();
    EXPECT_EQ("Error updating sound streams because a sound source could not be aquired\n",
              StderrOf([this] { link.PlayMusic(DataFile("tone_mono.ogg"), true); }));
    // The link still refers to the two locals, so it is shut down before they go out of scope.
    link.Shutdown();
}

// A hundred frames without a device: the missing device is one line, and
// asked for once.
TEST(SoundLinkWithoutDevice, TheMissingDeviceIsOneLineInAHundredFrames)
{
    RunInChild(
        []
        {
            UseDriver("no-such-backend");
            Sound::ResetSoundRetry();
            // The clock moves only by the 16 ms added in each frame, 1600 ms in all, so the number
            // of attempts does not depend on the speed of the machine.
            Platform::SetFixedTicks(1000);
            Links::SoundAdapter link;
            bool updated = false;
            for (int frame = 0; frame < 100; ++frame)
            {
                // The call stands on the left of the || so that it runs in every frame, whatever
                // the earlier ones returned.
                updated = link.UpdateStreams() || updated;
                Platform::AdvanceFixedTicks(16);
            }
            link.Shutdown();
            Platform::UseRealTicks();
            return !updated;
        },
        [](std::string const& said)
        { EXPECT_EQ("cSoundMgr::cSoundMgr: Couldn't open default device\n", said); });
}

// Without a device every call of the game goes through and nothing throws;
// the HUD's sounds are skipped.
TEST(SoundLinkWithoutDevice, TheGameRunsSilent)
{
    RunInChild(
        []
        {
            UseDriver("no-such-backend");
            Sound::ResetSoundRetry();
            Links::SoundAdapter link;
            link.Install();
            // If a device did open, the calls below would prove nothing about silence, so the
            // child reports failure.
            if (link.Available())
                return false;
            float const v[3] = {0, 0, 0};
            link.PlayMusic(DataFile("tone_mono.ogg"), true);
            link.StopMusic();
            link.PlayEffect("Item Found", 1, 2, 3);
            link.PlaceListener(v, v, v);
            HUDSoundPort::Play("Search Sequence 0", 0, 0, 0);
            HUDSoundPort::PlayAtListener("Search Sequence Fail");
            // Read before Shutdown, so it shows that music which never started counts as stopped
            // while the link is still in use.
            bool const stopped = link.MusicStopped();
            link.Shutdown();
            return stopped && link.MusicSource() == -1;
        },
        [](std::string const&) {});
}

} // namespace
