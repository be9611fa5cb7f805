// Services of the game object around a match: the music that follows a
// stopped tune, the theme the statistics page starts again, the update
// callback the network is handed, the seed "-srand" takes, what the
// countdown reads of the local player's controls, and the clock across a
// solo pause.
#include "game_support.h"

#include "game/PlayerRandom.h"
#include "game/links/FrontEndGameAdapter.h"
#include "game/links/HUDGameAdapter.h"
#include "network/NetworkBase.h"
#include "support/ScriptedControls.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using game_test::GameTest;

std::string const Theme = "resources/audio/music/PorchlarkTheme.ogg";
std::string const First = "resources/audio/music/Rirododo2.0.ogg";
std::string const Second = "resources/audio/music/Vizidazav.ogg";

class MusicRotation : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Menu()->MakeMenu("resources/gui/frontend.xml");
        // A state without a function of its own: the frame's music step alone.
        m_game->m_state = UnusedState;
        // As the start-up leaves it once the theme plays.
        m_game->m_musicTimer.stop();
    }
    // Frames of 16 ms from `from` up to `to` ms.
    void Frames(int from, int to)
    {
        for (int t = from; t <= to; t += 16)
        {
            SetTime(t);
            m_game->GameUpdate();
        }
    }
};

TEST_F(MusicRotation, AStoppedTuneIsFollowedByTheTwoTunesInTurnEachMoreThanTwoSecondsLater)
{
    // The theme loops: nothing follows it.
    m_sound.stopped = false;
    Frames(0, 6000);
    EXPECT_TRUE(m_sound.music.empty());

    // Stopped from here on: each tune starts more than 2000 ms after the
    // frame that found the source stopped.
    m_sound.stopped = true;
    Frames(6016, 8016);
    EXPECT_TRUE(m_sound.music.empty()) << "started after " << m_sound.music.size();
    Frames(8032, 8100);
    ASSERT_EQ(m_sound.music, (std::vector<std::string>{First}));
    EXPECT_FALSE(m_sound.loopingSet.back());
    Frames(8112, 13000);
    EXPECT_EQ(m_sound.music, (std::vector<std::string>{First, Second, First}));
    for (bool looping : m_sound.loopingSet)
        EXPECT_FALSE(looping);
}

TEST_F(MusicRotation, WithoutASoundDeviceNothingRotates)
{
    m_sound.available = false;
    m_sound.stopped = true;
    Frames(0, 8000);
    EXPECT_TRUE(m_sound.music.empty());
}

TEST_F(GameTest, TheStatisticsPagesOKStartsTheThemeAgainKeepingTheSourcesLooping)
{
    Links::FrontEndGameAdapter link(*m_game);
    link.RestartThemeMusic();
    EXPECT_EQ(m_sound.restarted, (std::vector<std::string>{Theme}));
    // Not played with a looping of the game's choosing.
    EXPECT_TRUE(m_sound.music.empty());
    m_sound.available = false;
    link.RestartThemeMusic();
    EXPECT_EQ(m_sound.restarted.size(), 1u);
}

// What the network is handed as its update callback runs the role's
// corrections step, when the role has one, on the game of GameGet.
TEST(GameUpdateCallback, RunsTheRolesCorrectionsStepOnTheGameObject)
{
    Game& game = Game::GameGet();
    alignas(8) unsigned char bytes[16] = {};
    auto const& message = *reinterpret_cast<network::UpdateMessage const*>(bytes);
    game.m_state = MainMenuState;
    game.m_roleMakeCorrections = nullptr;
    Game::UpdateCallback(message);
    EXPECT_EQ(game.m_state, 1);
    // A step that shows it ran.
    game.m_roleMakeCorrections = &Game::EnterCountdownState;
    Game::UpdateCallback(message);
    EXPECT_EQ(game.m_state, 2);
    game.m_roleMakeCorrections = nullptr;
    game.m_state = SplashState;
}

TEST_F(GameTest, OnlyAClientsRoleHasACorrectionsStep)
{
    m_game->SetupClientGame();
    EXPECT_TRUE(m_game->m_roleMakeCorrections == &Game::ClientMakeCorrections);
    m_game->SetupSoloGame();
    EXPECT_TRUE(m_game->m_roleMakeCorrections == nullptr);
    m_game->SetupServerGame();
    EXPECT_TRUE(m_game->m_roleMakeCorrections == nullptr);
}

// "-srand" reseeds rand() from the seed clock; the shuffles' lrand48, which
// the program never seeds, goes on where it was.
TEST_F(GameTest, SrandReseedsRandAndLeavesTheShufflesGeneratorAlone)
{
    srand48(77);
    long const next = lrand48();
    srand48(77);
    std::srand(4242);
    int const seeded = std::rand();
    std::srand(1);
    PlayerRandom::UseSeedClock([] { return 4242u; });
    char program[] = "porchlark.exe";
    char option[] = "-srand";
    char* arguments[] = {program, option};
    m_game->HandleArguments(2, arguments);
    PlayerRandom::UseSeedClock(nullptr);
    EXPECT_EQ(std::rand(), seeded);
    EXPECT_EQ(lrand48(), next);
}

class CountdownControls : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Menu()->MakeMenu("resources/gui/ingame.xml");
        local = new LocalPlayer();
        local->mControlSource = &controls;
        m_game->m_players[0] = local;
        m_game->m_localPlayerId = 0;
        m_game->m_state = CountdownState;
        m_game->m_countdownSetup = false;
        m_game->m_stateTime = 0;
        SetTime(500);
    }
    scripted_controls::ScriptedControls controls;
    LocalPlayer* local = nullptr;
};

TEST_F(CountdownControls, TheSearchKeysSeeTheControlsAsReadBeforeAMixUp)
{
    controls.amounts[BasicPlayer::MoveForward] = 1.0f;
    controls.amounts[BasicPlayer::Search] = 1.0f;
    // A trick that has the forward key drive the move to the right.
    local->MessupControls(0);
    m_game->Countdown();
    ASSERT_EQ(m_game->m_state, 2);
    EXPECT_EQ(local->mSequenceControls[BasicPlayer::MoveForward], 1.0f);
    EXPECT_EQ(local->mSequenceControls[BasicPlayer::Search], 1.0f);
    EXPECT_EQ(local->mControls[BasicPlayer::MoveForward], 0.0f);
    EXPECT_EQ(local->mControls[BasicPlayer::MoveRight], 1.0f);
    // Released in the next frame: the search keys see that too.
    controls.amounts[BasicPlayer::Search] = 0.0f;
    SetTime(516);
    m_game->Countdown();
    EXPECT_EQ(local->mSequenceControls[BasicPlayer::Search], 0.0f);
    EXPECT_EQ(local->mPrevControls[BasicPlayer::UseGag], 1.0f); // mixed up, as it was driven
}

class SoloPause : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Menu()->MakeMenu("resources/gui/ingame.xml");
        m_game->m_players[0] = new LocalPlayer();
        m_game->m_players[1] = new game_test::IdlePlayer();
        m_game->m_localPlayerId = 0;
        Station* const station = new Station();
        m_game->m_stations.push_back(station);
        m_game->m_rolePause = &Game::SinglePlayerPause;
        m_game->m_state = InGameState;
        SetTime(0);
        m_game->m_matchStartTime = 0; // the clock's reading now
    }
    void Frame(int ms)
    {
        SetTime(ms);
        m_game->InGameUpdate();
    }
    void TogglePause(int ms)
    {
        SetTime(ms);
        Input::cKeyButtonEvent const escape(SDLK_ESCAPE, true);
        m_game->rawinputhandler(&escape);
    }
};

TEST_F(SoloPause, PausingAddsNothingToTheClockAndASearchCountsOnlyItsUnpausedTime)
{
    Links::HUDGameAdapter const seen(*m_game);
    Frame(39400);
    EXPECT_EQ(seen.TimeLeft(), 39);
    // A search starts at 39.4 s of the match.
    BasicPlayer* const me = m_game->m_players[0];
    me->m_Circle.center = m_game->m_stations[0]->m_Circle.center;
    m_game->SetupSearchSequence(0, m_game->m_stations[0], me, Game::NormalStation);
    std::vector<char> keys = m_game->m_searchSequences[0].keys;

    // Eight seconds on the pause page, then one more second of the match.
    TogglePause(39500);
    ASSERT_TRUE(m_game->m_paused);
    for (int t = 39516; t < 47500; t += 500)
        Frame(t);
    TogglePause(47500);
    ASSERT_FALSE(m_game->m_paused);
    Frame(48500);
    EXPECT_EQ(seen.TimeLeft(), 40);

    // The player's keys come in as typed: the search is won.
    m_game->m_gameMessages.emplace_back(GameMessagesTypes::SearchResult, 0, 0);
    m_game->m_gameMessages.back().mData = keys;
    m_game->HandleGameMessagesServer();
    // 0.1 s before the pause and 1 s after it.
    EXPECT_EQ(m_game->m_playerStats[0].searchTime, 1100);
    EXPECT_EQ(m_game->m_playerStats[0].searchesDone, 1);
}

} // namespace
