// The game without a sound device, and a device that turns up later. Each
// runs in a child process, whose OpenAL reads the backend it is given.
#include "SoundTestSupport.h"

#include "platform/Ticks.h"
#include "sound/SilentSound.h"

#include <sys/stat.h>

using namespace SoundTest;
using Sound::cSoundMgr;

namespace
{

std::string const kDeviceLine = "cSoundMgr::cSoundMgr: Couldn't open default device\n";

int Count(std::string const& text, std::string const& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The wave backend fails while the folder of its file is missing, and works
// once the folder is there: a configuration in a fresh folder whose wave
// file lies in "<folder>/later", which `later` names, not made yet.
std::string WaveConfigForLater(std::string const& name, std::string& later)
{
    std::string const root = MakeTempDirectory(name);
    later = root + "/later";
    std::string const config = root + "/alsoft.conf";
    if (FILE* const file = std::fopen(config.c_str(), "w"))
    {
        std::fprintf(file, "[wave]\nfile=%s/out.wav\n", later.c_str());
        std::fclose(file);
        return config;
    }
    return std::string();
}

bool ThrowsNoSound()
{
    try
    {
        cSoundMgr::GetSoundMgr();
    }
    catch (Sound::NO_SOUND const&)
    {
        return true;
    }
    return false;
}

TEST(NoDevice, EveryAttemptReportsTheDeviceAndThrowsNoSound)
{
    RunInChild(
        []
        {
            UseDriver("no-such-backend");
            if (!ThrowsNoSound() || !ThrowsNoSound())
                return false;
            try
            {
                cSoundMgr::GetSoundMgrPtr();
            }
            catch (Sound::NO_SOUND const&)
            {
                return true;
            }
            return false;
        },
        [](std::string const&) {});
}

// The game retries the device every few seconds: the first failure says
// there is none, the retries say nothing more.
TEST(NoDevice, OnlyTheFirstOfTheFailedAttemptsWritesTheDeviceLine)
{
    RunInChild(
        []
        {
            UseDriver("no-such-backend");
            ThrowsNoSound();
            ThrowsNoSound();
            ThrowsNoSound();
            return true;
        },
        [](std::string const& said) { EXPECT_EQ(kDeviceLine, said); });
}

// On a machine without a sound card OpenAL Soft and ALSA write lines of their
// own on every failed open; none of them reaches the player, once or on a
// retry.
TEST(NoDevice, TheSoundLibrariesOwnLinesAreHeldBack)
{
    RunInChild(
        []
        {
            UseDriver("alsa");
            for (int attempt = 0; attempt < 3; ++attempt)
                if (!ThrowsNoSound())
                    return true; // this machine has a card after all
            return true;
        },
        [](std::string const& said) { EXPECT_LE(Count(said, "\n"), 1) << said; });
}

// A minute of the game's frames without a device, retried all along, until a
// device turns up half-way: one line in all, and the device is used once it
// is there.
TEST(NoDevice, AMinuteOfRetriesSaysTheMissingDeviceOnce)
{
    std::string folder;
    std::string const config = WaveConfigForLater("minute", folder);
    ASSERT_FALSE(config.empty());
    RunInChild(
        [&]
        {
            UseDriver("wave");
            setenv("ALSOFT_CONF", config.c_str(), 1);
            Sound::ResetSoundRetry();
            Platform::SetFixedTicks(1000);
            int silentFrames = 0;
            bool heard = false;
            for (int frame = 0; frame < 3750; ++frame) // 16 ms each
            {
                if (frame == 1875)
                    mkdir(folder.c_str(), 0700);
                bool const available = Sound::SoundMgrOrNull() != nullptr;
                Sound::PlayEffect("Collect Item", 1, 0, 1);
                if (!available)
                    ++silentFrames;
                heard = heard || available;
                Platform::AdvanceFixedTicks(16);
            }
            DeleteSoundSingletons();
            Platform::UseRealTicks();
            // Silent through the first half, heard within a retry of the second.
            return heard && silentFrames >= 1875 &&
                   silentFrames <= 1875 + static_cast<int>(Sound::kSoundRetryMs / 16) + 1;
        },
        [](std::string const& said) { EXPECT_EQ(kDeviceLine, said); });
}

TEST(NoDevice, NoEffectTableIsMadeAheadAndTheDeviceIsAskedForOnce)
{
    RunInChild(
        []
        {
            UseDriver("no-such-backend");
            Sound::ResetSoundRetry();
            bool const made = Sound::MakeEffectTable() || Sound::MakeEffectTable();
            DeleteSoundSingletons();
            return !made;
        },
        [](std::string const& said) { EXPECT_EQ(kDeviceLine, said); });
}

TEST(NoDevice, ADeviceThatTurnsUpLaterIsUsedByTheNextCall)
{
    std::string folder;
    std::string const config = WaveConfigForLater("late-device", folder);
    ASSERT_FALSE(config.empty());
    RunInChild(
        [&]
        {
            UseDriver("wave");
            setenv("ALSOFT_CONF", config.c_str(), 1);
            if (!ThrowsNoSound())
                return false;
            mkdir(folder.c_str(), 0700);
            bool const works = cSoundMgr::GetSoundMgr().AddSoundData() == 0;
            DeleteSoundSingletons();
            return works;
        },
        [](std::string const& said) { EXPECT_EQ(1, Count(said, kDeviceLine)); });
}

// What the game does with its sound, run on a machine without a device: the
// start-up, many frames with effects, the settings and the clean-up. Nothing
// may escape, and the device is asked for only once per retry period.
TEST(NoDevice, TheGameRunsOnSilentAndRetriesTheDeviceNowAndThen)
{
    RunInChild(
        []
        {
            UseDriver("no-such-backend");
            Platform::SetFixedTicks(1000);
            int music = -1;
            if (Sound::cSoundMgr* const mgr = Sound::SoundMgrOrNull())
                music = mgr->AddSoundSource();
            for (int frame = 0; frame < 300; ++frame)
            {
                if (Sound::cSoundMgr* const mgr = Sound::SoundMgrOrNull())
                    mgr->GetSoundSource(music)->status();
                Sound::PlayEffect("Collect Item", 1, 0, 1);
                Platform::AdvanceFixedTicks(20);
            }
            try
            {
                Sound::cStaticSound::Instance();
                return false;
            }
            catch (char const* text)
            {
                if (std::string(text) != "Error making source")
                    return false;
            }
            DeleteSoundSingletons();
            Platform::UseRealTicks();
            return music == -1;
        },
        // 300 frames of 20 ms are 6000 ms: the first attempt and one retry,
        // which says nothing more.
        [](std::string const& said) { EXPECT_EQ(kDeviceLine, said); });
}

} // namespace
