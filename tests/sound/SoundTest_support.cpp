#include "SoundTestSupport.h"

#include "sound/SilentSound.h"
#include "support/TestTemp.h"

#include <AL/al.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SoundTest
{

namespace
{

// Before main, and so before OpenAL reads its configuration: the null
// backend, and no log lines of OpenAL's own among the game's.
struct Environment
{
    Environment()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("ALSOFT_LOGLEVEL", "0", 1);
    }
} const gEnvironment;

int CountNames(ALboolean (*alive)(ALuint))
{
    int count = 0;
    for (ALuint name = 1; name <= 8192; ++name)
        if (alive(name))
            ++count;
    return count;
}

ALboolean IsBuffer(ALuint name)
{
    return alIsBuffer(name);
}

ALboolean IsSource(ALuint name)
{
    return alIsSource(name);
}

} // namespace

std::string DataFile(std::string const& name)
{
    return std::string(PORCHLARK_TEST_DATA) + "/sound/data/" + name;
}

int LiveBuffers()
{
    return CountNames(&IsBuffer);
}

int LiveSources()
{
    return CountNames(&IsSource);
}

int OpenFiles()
{
    int count = 0;
    if (DIR* const dir = opendir("/proc/self/fd"))
    {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

std::string StderrOf(std::function<void()> const& body)
{
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
}

int BufferSize(unsigned int buffer)
{
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

int BufferChannels(unsigned int buffer)
{
    ALint channels = -1;
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    return channels;
}

void RunInChild(std::function<bool()> const& body,
                std::function<void(std::string const&)> const& check)
{
    // A child started afresh, not forked, so that its OpenAL has not read
    // the configuration of this process yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string seen;
    EXPECT_EXIT(
        {
            bool const ok = body();
            std::fflush(nullptr);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        ::testing::Truly(
            [&seen](std::string const& text)
            {
                seen = text;
                return true;
            }))
        << seen;
    check(seen);
}

void UseDriver(std::string const& driver)
{
    setenv("ALSOFT_DRIVERS", driver.c_str(), 1);
}

InDirectory::InDirectory(std::string const& directory)
{
    char here[4096];
    if (getcwd(here, sizeof here))
        mOld = here;
    if (chdir(directory.c_str()) != 0)
        ADD_FAILURE() << "cannot enter " << directory;
}

InDirectory::~InDirectory()
{
    if (!mOld.empty() && chdir(mOld.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << mOld;
}

std::string MakeTempDirectory(std::string const& name)
{
    // A child of RunInChild runs the test from its start again: it must find
    // the directory of its parent, not make one of its own.
    bool const child = !GTEST_FLAG_GET(internal_run_death_test).empty();
    std::string const path = TestTempPath(name);
    if (child)
        return path;
    std::string const command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0 || mkdir(path.c_str(), 0700) != 0)
        ADD_FAILURE() << "cannot make " << path;
    return path;
}

void DeleteSoundSingletons()
{
    Sound::cStaticSound::DestroyInstance();
    Sound::cSoundMgr::DeleteSoundMgr();
    Sound::cListener::DeleteListener();
    Sound::ResetSoundRetry();
}

void WithSoundMgr::SetUp()
{
    Sound::cSoundMgr::GetSoundMgr();
}

void WithSoundMgr::TearDown()
{
    DeleteSoundSingletons();
}

} // namespace SoundTest
