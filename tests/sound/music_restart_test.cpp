// The statistics page's OK starts the theme again on the music's source:
// the tune plays from its start and the source loops, or does not, as it
// did before.
#include "SoundTestSupport.h"

#include "game/links/SoundAdapter.h"
#include "sound/SilentSound.h"
#include "sound/cSoundMgr.h"

using namespace SoundTest;
using Sound::cSoundMgr;
using Sound::cSoundSource;

namespace
{

class MusicRestart : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { Sound::ResetSoundRetry(); }
    void TearDown() override { link.Shutdown(); }
    Links::SoundAdapter link;
};

TEST_P(MusicRestart, TheRestartedTuneKeepsTheSourcesLooping)
{
    bool const looping = GetParam();
    ASSERT_TRUE(link.Available());
    link.PlayMusic(DataFile("tone_mono.ogg"), looping);
    cSoundMgr& manager = cSoundMgr::GetSoundMgr();
    int const source = link.MusicSource();
    ASSERT_GE(source, 0);

    link.RestartMusic(DataFile("tone_stereo.ogg"));
    EXPECT_EQ(source, link.MusicSource());
    EXPECT_EQ(cSoundSource::PLAYING, manager.GetSoundSource(source)->status());
    EXPECT_EQ(looping, manager.GetSoundSource(source)->looping());
    EXPECT_FALSE(link.MusicStopped());
}

INSTANTIATE_TEST_SUITE_P(LoopingOrNot, MusicRestart, ::testing::Bool(),
                         [](auto const& info) { return info.param ? "Looping" : "Once"; });

} // namespace
