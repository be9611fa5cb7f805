// The game's sound link over the sound manager: music on one source and one
// data kept from tune to tune, the listener placed at the camera with the
// music beside it, the profiles' volume on the listener, and a game that
// runs on silent without a device.
#include "SoundTestSupport.h"

#include "game/hud/HUDSound.h"
#include "game/links/SoundLink.h"
#include "profiles/SoundSettingsTarget.h"
#include "sound/SilentSound.h"
#include "sound/cSoundMgr.h"

using namespace SoundTest;
using Sound::cSoundMgr;
using Sound::cSoundSource;

namespace
{

class SoundLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { Sound::ResetSoundRetry(); }
    void TearDown() override { link.Shutdown(); }
    Links::SoundLink link;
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
    EXPECT_EQ(Links::SoundLink::MusicChunk, manager.GetSoundData(data)->bufferSize());
    EXPECT_FALSE(link.MusicStopped());

    link.StopMusic();
    EXPECT_TRUE(link.MusicStopped());
    EXPECT_FALSE(manager.GetSoundSource(source)->looping());

    // The next tune goes on the same source and data.
    link.PlayMusic(DataFile("tone_mono.ogg"), false);
    EXPECT_EQ(source, link.MusicSource());
    EXPECT_EQ(data, link.MusicData());
    EXPECT_FALSE(manager.GetSoundSource(source)->looping());
}

TEST_F(SoundLinkTest, TheListenerAndTheMusicStandAtTheCamera)
{
    link.PlayMusic(DataFile("tone_mono.ogg"), true);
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
    Sound::cSoundLocation const music = manager.GetSoundSource(link.MusicSource())->location();
    EXPECT_FLOAT_EQ(9.5f, music.x);
    EXPECT_FLOAT_EQ(3.0f, music.y);
    EXPECT_FLOAT_EQ(-4.2f, music.z);
}

TEST_F(SoundLinkTest, TheProfilesVolumeReachesTheListenerWhileInstalled)
{
    link.Install();
    ASSERT_EQ(&link, Profiles::cSoundSettingsTarget::Installed());
    Profiles::cSoundSettingsTarget::Installed()->SetGlobalVolume(2.5f);
    EXPECT_FLOAT_EQ(2.5f, cSoundMgr::GetSoundMgr().listener().globalVolume());
    link.Shutdown();
    EXPECT_EQ(nullptr, Profiles::cSoundSettingsTarget::Installed());
}

TEST_F(SoundLinkTest, AMissingTuneIsOneLineAndNoMusic)
{
    std::string const said = StderrOf([this] { link.PlayMusic("no/such/tune.ogg", true); });
    EXPECT_NE(std::string::npos, said.find('\n'));
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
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
            Links::SoundLink link;
            link.Install();
            if (link.Available())
                return false;
            float const v[3] = {0, 0, 0};
            link.PlayMusic(DataFile("tone_mono.ogg"), true);
            link.StopMusic();
            link.PlayEffect("Item Found", 1, 2, 3);
            link.PlaceListener(v, v, v);
            HUDSound::Play("Search Sequence 0", 0, 0, 0);
            HUDSound::PlayAtListener("Search Sequence Fail");
            bool const stopped = link.MusicStopped();
            link.Shutdown();
            return stopped && link.MusicSource() == -1;
        },
        [](std::string const&) {});
}

} // namespace
