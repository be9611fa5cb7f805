// The music at the game's start-up: the game hands the music its own source
// and data ids, those the later music calls work on, before the theme plays.
#include "game_child.h"
#include "support/GameDriver.h"

#include "game/Game.h"
#include "game/GamePorts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using game_driver::GameDriver;

// The child's limit; the driver inside gets 20 s less, so that its own limit is reached first.
int const ChildSeconds = 120;

// A sound device that keeps what the game asked of the music, in order.
struct RecordingMusic : GameSoundPort
{
    bool Available() override { return true; }
    // Keeps the addresses as well as writing values, so the test can tell the game's own members
    // from copies that merely hold the same ids.
    void MakeMusic(int& source, int& data) override
    {
        calls.push_back("make");
        sourceAt = &source;
        dataAt = &data;
        source = 7;
        data = 9;
    }
    void PlayMusic(std::string const& file, bool) override { calls.push_back("play " + file); }
    void RestartMusic(std::string const& file) override { calls.push_back("restart " + file); }
    void StopMusic() override {}
    bool MusicStopped() override { return false; }
    bool UpdateStreams() override { return true; }
    void PlayEffect(std::string const&, float, float, float) override {}
    void PlaceListener(float const[3], float const[3], float const[3]) override {}
    void Shutdown() override {}

    std::vector<std::string> calls;
    int* sourceAt = nullptr;
    int* dataAt = nullptr;
};

TEST(MusicAtStartUp, TheGameHandsTheMusicItsOwnSourceAndDataBeforeTheThemePlays)
{
    int const result = RunGameInChild(
        []
        {
            RecordingMusic music;
            game_driver::Options options;
            options.wallSeconds = ChildSeconds - 20;
            // Installed through the driver's hook so that the recorder is in place for the calls
            // made during Start.
            options.installLinks = [&music](Game&) { GameSoundPort::Install(&music); };
            {
                // The inner block destroys the driver, and the game with it, while the recorder is
                // still installed; only then is the port cleared.
                GameDriver driver(options);
                ASSERT_TRUE(driver.Start({"-nosplash"})) << driver.Error();
                Game& game = driver.TheGame();
                EXPECT_EQ(&game.m_musicSource, music.sourceAt);
                EXPECT_EQ(&game.m_musicData, music.dataAt);
                EXPECT_EQ(7, game.m_musicSource);
                EXPECT_EQ(9, game.m_musicData);
                // Fatal, because the next lines index the first two calls. Later calls are
                // allowed; only the order of these two matters.
                ASSERT_GE(music.calls.size(), 2u);
                EXPECT_EQ("make", music.calls[0]);
                EXPECT_EQ("play resources/audio/music/PorchlarkTheme.ogg", music.calls[1]);
            }
            GameSoundPort::Install(nullptr);
        },
        ChildSeconds);
    // A skip in the child reaches this process only as its result, so it is repeated here before
    // the check for 0.
    if (result == ChildSkipped)
        GTEST_SKIP() << "see the child's messages above";
    EXPECT_EQ(0, result) << "the game's child process failed (its messages are above)";
}

} // namespace
