// Helpers of the sound tests.
//
// Every sound test program runs OpenAL Soft on its null backend unless a test
// says otherwise. OpenAL Soft reads its configuration once per process, so a
// test that needs another backend (none at all, or the wave writer) runs its
// body in a child process of its own (RunInChild), which sets the
// environment before anything opens a device.
#pragma once

#include "sound/cListener.h"
#include "sound/cSoundMgr.h"
#include "sound/cStaticSound.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace SoundTest
{

// A file of tests/sound/data/.
std::string DataFile(std::string const& name);

// How many OpenAL buffer and source names are alive in the current context.
int LiveBuffers();
int LiveSources();
// How many file descriptors the process has open.
int OpenFiles();

// What `body` writes to the standard error stream.
std::string StderrOf(std::function<void()> const& body);

// The size in bytes and the channel count of an OpenAL buffer.
int BufferSize(unsigned int buffer);
int BufferChannels(unsigned int buffer);

// Runs `body` in a fresh process in which OpenAL Soft has not read its
// configuration yet; the child ends with status 0 when `body` returns true.
// `check` is then given what the child wrote to the standard error stream.
void RunInChild(std::function<bool()> const& body,
                std::function<void(std::string const&)> const& check);

// Makes OpenAL Soft use `driver` (a backend name, which need not exist) in
// this process; only useful in a child of RunInChild.
void UseDriver(std::string const& driver);

// Works in `directory` until destroyed.
class InDirectory
{
public:
    explicit InDirectory(std::string const& directory);
    ~InDirectory();

private:
    std::string mOld;
};

// A fresh directory under the test temporary directory.
std::string MakeTempDirectory(std::string const& name);

// Leaves no sound singleton behind.
void DeleteSoundSingletons();

// A test with a sound manager (and so a current context) on the null backend.
class WithSoundMgr : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    Sound::cSoundMgr& mgr() { return Sound::cSoundMgr::GetSoundMgr(); }
};

} // namespace SoundTest
