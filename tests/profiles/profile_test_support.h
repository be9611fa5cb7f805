// Shared pieces of the profile tests: a home folder of the test's own, a
// game that records what the profiles ask of it, and sound targets.
#pragma once

#include "support/TestTemp.h"
#include "profiles/ProfileGamePort.h"
#include "profiles/ProfileManager.h"
#include "profiles/SoundSettingsPort.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace profile_test
{

// A fresh, empty folder standing in for HOME; removed with its files.
class TempHome
{
public:
    explicit TempHome(std::string const& name);
    ~TempHome();
    std::string const& Folder() const { return mFolder; }
    // The profile file's name for this home.
    std::string SaveFile() const { return cProfileManager::SaveFilePath(mFolder.c_str()); }

private:
    std::string mFolder;
};

std::string ReadFile(std::string const& path);
void WriteFile(std::string const& path, std::string const& bytes);
bool FileExists(std::string const& path);
// The names of the manager's profiles, in its order.
std::vector<std::string> Names(cProfileManager const& manager);
// The committed first-save file.
std::string GoldenFile();

class FakeGame : public Profiles::ProfileGamePort
{
public:
    FakeGame() { Install(this); }
    ~FakeGame() override { Install(nullptr); }

    GUI::ZBSignal<float>& ActionSignal(Action action) override { return signals[action]; }
    void SetNetworkUpdateRate(int perSecond) override { rates.push_back(perSecond); }
    unsigned int GameTime() const override { return now; }
    unsigned int MatchStartTime() const override { return start; }
    int WinnerId() const override { return winner; }
    int LocalPlayerId() const override { return local; }
    bool FindMatchFigures(int id, InGamePlayerStats& out) const override
    {
        auto const it = figures.find(id);
        if (it == figures.end())
            return false;
        out = it->second;
        return true;
    }

    GUI::ZBSignal<float> signals[ActionCount];
    std::vector<int> rates;
    unsigned int now = 0;
    unsigned int start = 0;
    int winner = -1;
    int local = 0;
    std::map<int, InGamePlayerStats> figures;
};

// The one stand-in of the sound settings: keeps every effects gain and
// music gain it is given, or with noDevice set behaves as the sound manager
// does when no device can be opened (throws on the effects gain).
class RecordingSound : public Profiles::SoundSettingsPort
{
public:
    struct NoSound
    {
    };
    RecordingSound() { Install(this); }
    ~RecordingSound() override { Install(nullptr); }
    void SetGlobalVolume(float gain) override
    {
        if (noDevice)
            throw NoSound();
        gains.push_back(gain);
    }
    void SetMusicVolume(float gain) override { music.push_back(gain); }
    bool noDevice = false;
    std::vector<float> gains, music;
};

} // namespace profile_test
