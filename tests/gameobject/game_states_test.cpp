// The splash page, the countdown's numbers and sounds, the attract mode's
// demo match and the match end after a win.
#include "game_support.h"

#include "game/AIPlayer.h"

#include <chrono>

namespace
{
using game_test::GameTest;

// The tests write the game's state fields directly and then call a single update method, so each
// one starts from a known state without playing through the earlier ones. SetTime counts from
// ClockStart, where the game timer was created, while the splash tests set raw ticks.
class StateTest : public GameTest
{
protected:
    // A countdown already set up at time 0 with the in-game pages and a
    // local player with id 0.
    void CountdownAtZero()
    {
        // The pages must exist before the label is looked up on the next line.
        Menu()->MakeMenu("resources/gui/ingame.xml");
        Menu()->widget<GUI::ZBLabel>("countdown - number text")->setText("5");
        // The match clean-up in TearDown frees this player, so no test deletes it.
        m_game->m_players[0] = new LocalPlayer();
        m_game->m_localPlayerId = 0;
        m_game->m_state = CountdownState;
        // False means the setup is done. Left true, the first Countdown call would still have it
        // to do, which is why the label text is set by hand above.
        m_game->m_countdownSetup = false;
        m_game->m_stateTime = 0;
    }
};

TEST_F(StateTest, TheSplashEndsOnlyAfterItsFourSeconds)
{
    Menu()->MakeMenu("resources/gui/frontend.xml");
    Platform::SetFixedTicks(100);
    m_game->m_splashTimer.set_interval(Game::SplashTime);
    // Start and interval are both fixed here, so the wait is exact: 4000 elapsed ticks are not
    // enough, 4001 are.
    m_game->m_splashTimer.m_last = 100;
    Platform::SetFixedTicks(100 + 4000);
    m_game->SplashScreens();
    EXPECT_EQ(0, m_game->m_state);
    Platform::SetFixedTicks(100 + 4001);
    m_game->SplashScreens();
    EXPECT_EQ(1, m_game->m_state);
    EXPECT_TRUE(OnPage("Main"));
}

TEST_F(StateTest, AKeyEndsTheSplashAtTheNextTickButMouseMotionDoesNot)
{
    Menu()->MakeMenu("resources/gui/frontend.xml");
    Platform::SetFixedTicks(100);
    m_game->m_splashTimer.set_interval(Game::SplashTime);
    m_game->m_splashTimer.m_last = 100;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    m_input.Push(motion);
    // Two calls one tick apart give the motion the same chance the key gets below: one call to
    // take the event, another a tick later to act on it.
    Platform::SetFixedTicks(200);
    m_game->SplashScreens();
    Platform::SetFixedTicks(201);
    m_game->SplashScreens();
    EXPECT_EQ(0, m_game->m_state);

    PushKey(SDLK_a, true);
    m_game->SplashScreens();
    EXPECT_EQ(0, m_game->m_state) << "the tick has not moved on yet";
    Platform::SetFixedTicks(202);
    m_game->SplashScreens();
    EXPECT_EQ(1, m_game->m_state);
}

TEST_F(StateTest, TheCountdownShowsItsNumbersAndEndsAfterFiveSeconds)
{
    CountdownAtZero();
    struct Step
    {
        int d;
        // From 1001 on, the number is 5 - d / 1000 in whole numbers: 1999 gives 4, 2000 gives 3,
        // 5000 gives 0. At exactly 1000 the label still shows 5, as the first change needs more
        // than a second.
        char const* shown;
    } const steps[] = {{1000, "5"}, {1001, "4"}, {1999, "4"},
                       {2000, "3"}, {4999, "1"}, {5000, "0"}};
    // The steps share one game, so the times must rise.
    for (Step const& s : steps)
    {
        SetTime(s.d);
        m_game->Countdown();
        EXPECT_EQ(s.shown, LabelText("countdown - number text")) << "d = " << s.d;
        EXPECT_EQ(2, m_game->m_state) << "d = " << s.d;
    }
    SetTime(5001);
    m_game->Countdown();
    EXPECT_EQ(6, m_game->m_state);
    // The flag is raised again on leaving, so the next countdown gets its own setup.
    EXPECT_TRUE(m_game->m_countdownSetup);
}

TEST_F(StateTest, TheNumberSoundPlaysAtFourThreeTwoAndOneOnly)
{
    CountdownAtZero();
    // Only 1001, 2001, 3001 and 4001 bring a new number with a sound. 500 and 1000 still show 5,
    // 1500 and 4500 repeat a number, and 5001 ends the countdown silently.
    for (int d : {500, 1000, 1001, 1500, 2001, 3001, 4001, 4500, 5001})
    {
        SetTime(d);
        m_game->Countdown();
    }
    EXPECT_EQ(std::vector<std::string>(4, "Countdown Number Change"), m_sound.effects);
}

TEST_F(StateTest, TheSilentGameCountsDownWithoutSounds)
{
    m_sound.available = false;
    CountdownAtZero();
    for (int d : {1001, 2001, 5001})
    {
        SetTime(d);
        m_game->Countdown();
    }
    // The recorder notes effects even when unavailable, so an empty list shows that the game
    // requested none.
    EXPECT_TRUE(m_sound.effects.empty());
    EXPECT_EQ(6, m_game->m_state);
}

class DemoTest : public StateTest
{
protected:
    // The base SetUp must run first because it creates the game whose fields are set here. An
    // input time of 0 makes the idle time equal the game time.
    void SetUp() override
    {
        StateTest::SetUp();
        Menu()->MakeMenu("resources/gui/frontend.xml");
        m_game->m_mainMenuState = AttractMenuState;
        m_game->m_state = AttractMenuState;
        m_game->m_lastInputTime = 0;
    }

    // Idle long enough for the demo to start at 15001.
    void StartDemo()
    {
        SetTime(15000);
        m_game->GDCMainMenu();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(7, m_game->m_state);
        SetTime(15001);
        m_game->GDCMainMenu();
        ASSERT_EQ(8, m_game->m_state);
    }
};

TEST_F(DemoTest, FifteenIdleSecondsStartTheDemoWithFourComputerPlayers)
{
    StartDemo();
    EXPECT_TRUE(m_game->m_rolePause == &Game::SinglePlayerPause);
    EXPECT_TRUE(m_game->m_roleSendInfo == nullptr);
    EXPECT_EQ(10, m_game->m_listSize);
    // No player belongs to this machine, so the camera follows id 0 instead.
    EXPECT_EQ(-1, m_game->m_localPlayerId);
    EXPECT_EQ(4u, m_game->m_players.size());
    // The options became the players: computer players, character = id.
    EXPECT_TRUE(m_game->m_playerOptions.empty());
    std::vector<std::string> names;
    for (auto const& entry : m_game->m_players)
    {
        names.push_back(entry.second->mName);
        EXPECT_NE(nullptr, dynamic_cast<AIPlayer*>(entry.second));
        EXPECT_EQ(entry.first, m_game->m_playerStats[entry.first].character);
    }
    EXPECT_EQ((std::vector<std::string>{"Raravevo", "Dive", "Vivod", "Diruzi"}), names);
    EXPECT_EQ(0, m_game->m_followedPlayerId);
    EXPECT_TRUE(OnPage("In-Game"));
    EXPECT_TRUE(m_game->m_countdownSetup);
}

TEST_F(DemoTest, InputKeepsTheAttractModeWaiting)
{
    SetTime(10000);
    PushKey(SDLK_a, true);
    m_game->GDCMainMenu();
    EXPECT_EQ(10000, m_game->m_lastInputTime);
    // Exactly 15000 after the key, so not yet past the limit. Counted from 0, the demo would have
    // been due at 15001.
    SetTime(25000);
    m_game->GDCMainMenu();
    EXPECT_EQ(7, m_game->m_state);
}

TEST_F(DemoTest, TheDemoSwitchesEveryEightSecondsAndEndsAtTheSixteenthSwitch)
{
    StartDemo();
    // The time of the last switch, starting with the demo itself. Each round checks 8000 later,
    // then 8001: the first switch comes at 23002 and the sixteenth at 143017.
    int t = 15001;
    for (int i = 1; i <= 16; ++i)
    {
        if (i == 16)
            std::remove(SaveFile().c_str());
        SetTime(t + 8000);
        m_game->InGameDemoUpdate();
        ASSERT_EQ(8, m_game->m_state) << "switch " << i << " came early";
        t += 8001;
        SetTime(t);
        m_game->InGameDemoUpdate();
        if (i < 16)
        {
            ASSERT_EQ(i, m_game->m_cameraSwitches);
        }
    }
    EXPECT_EQ(7, m_game->m_state);
    EXPECT_TRUE(OnPage("Main"));
    EXPECT_TRUE(m_game->m_players.empty());
    EXPECT_TRUE(Exists(SaveFile())) << "the profile file is written after a demo";
    EXPECT_EQ(0, m_frontEnd.statsPages);
}

TEST_F(DemoTest, AKeyEndsTheDemoAtOnce)
{
    StartDemo();
    // The handler is called directly and no update follows, so the demo has to end inside the
    // handler itself.
    Input::cKeyButtonEvent const key(SDLK_a, true);
    m_game->rawinputhandler(&key);
    EXPECT_EQ(7, m_game->m_state);
    EXPECT_TRUE(OnPage("Main"));
    EXPECT_FALSE(OnPage("Stats"));
}

TEST_F(StateTest, TheMenuWaitsForItsNextFrameAndTheMatchDoesNot)
{
    using Clock = std::chrono::steady_clock;
    auto const period = std::chrono::milliseconds(1000) / Game::MenuFramesPerSecond;
    for (int state : {0, 1, 7})
    {
        m_game->m_state = state;
        // Real time is measured here, since the fixed ticks stand still between calls.
        Clock::time_point const start = Clock::now();
        int frames = 0;
        while (Clock::now() - start < 20 * period)
        {
            m_game->WaitForNextFrame();
            ++frames;
        }
        // Twenty periods hold about 20 paced frames, with two to spare. A slow machine only lowers
        // the count, so load cannot fail this check.
        EXPECT_LE(frames, 22) << "state " << state;
    }
    for (int state : {2, 3, 6, 8})
    {
        m_game->m_state = state;
        Clock::time_point const start = Clock::now();
        for (int i = 0; i < 30; ++i)
            m_game->WaitForNextFrame();
        // Paced frames would need about 30 periods, three times this limit.
        EXPECT_LT(Clock::now() - start, 10 * period) << "state " << state;
    }
}

TEST_F(StateTest, AWonMatchEndsInTheFirstFrameAfterFiveSeconds)
{
    Menu()->MakeMenu("resources/gui/frontend.xml");
    m_game->m_state = InGameState;
    m_game->m_roundWon = true;
    // The win is dated 20000, so 25000 is exactly five seconds later and the match still runs; one
    // millisecond more ends it.
    m_game->m_stateTime = 20000;
    SetTime(25000);
    m_game->InGameUpdate();
    EXPECT_EQ(3, m_game->m_state);
    SetTime(25001);
    m_game->InGameUpdate();
    EXPECT_EQ(1, m_game->m_state);
}
} // namespace
