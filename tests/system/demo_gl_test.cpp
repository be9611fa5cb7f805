// The attract mode of the real game: started with "-gdcdemo", the main menu
// left idle for fifteen seconds starts a demo match of four computer
// players, the camera turns from one player to the next every eight
// seconds, and a key (or the sixteenth turn) brings back "Main". The game
// clock is held and moved on by the driver, so the idle costs no real wait.
#include "game_child.h"
#include "support/GameDriver.h"

#include "game/AIPlayer.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace
{
using game_driver::GameDriver;

// A guard against a hang, beyond the driver's own wall-time guard.
int const ChildSeconds = 320;
int const DemoState = DemoMatchState;
int const IdleMenuState = AttractMenuState;

// The menu of the attract mode, splash over, idle time measured from now.
bool AtTheIdleMenu(GameDriver& driver)
{
    if (!driver.Start({"-gdcdemo", "-nosplash"}))
    {
        ADD_FAILURE() << driver.Error();
        return false;
    }
    bool const there = driver.RunUntil(
        [&] { return driver.State() == IdleMenuState && driver.MenuPage() == "Main"; }, 20);
    EXPECT_TRUE(there) << "state " << driver.State() << ", page \"" << driver.MenuPage() << "\"";
    return there;
}

// Frames until the demo match runs (state 8), each 16 ms of game time.
bool DemoStarts(GameDriver& driver, int frames)
{
    return driver.RunUntil([&] { return driver.State() == DemoState; }, frames);
}

// The child's result, without the whole child's body in the message.
void RunAndExpectPass(int result)
{
    if (result == ChildSkipped)
        GTEST_SKIP() << "a part of the game it needs is not there yet (see above)";
    EXPECT_EQ(0, result) << "the game's child process failed (its messages are above)";
}

// The demo match reads its input (a key to leave, the window's quit) in
// the solo role's input step, which the match rules install.
void NeedTheSoloRolesInput(Game const& game)
{
    if (!game.m_roleGetAllInput)
        SkipInChild("the demo match has no input step: the match rules' solo role is missing");
}

TEST(Demo, FifteenIdleSecondsAtMainStartTheDemoMatchOfFourComputerPlayers)
{
    RunAndExpectPass(RunGameInChild(
        []
        {
            GameDriver driver;
            if (!AtTheIdleMenu(driver))
                return;
            Game& game = driver.TheGame();
            // 14.9 s of idle: still the menu.
            driver.AdvanceClock(Game::IdleBeforeDemo - 100 - 16);
            EXPECT_FALSE(DemoStarts(driver, 3)) << "the demo started early";
            EXPECT_EQ("Main", driver.MenuPage());
            ASSERT_TRUE(DemoStarts(driver, 20)) << "no demo after 15 s idle";
            EXPECT_EQ("In-Game", driver.MenuPage());
            EXPECT_EQ(-1, game.m_localPlayerId) << "nobody plays at this machine";
            EXPECT_EQ(10, game.m_listSize);
            // The options are used up by the players they made.
            EXPECT_TRUE(game.m_playerOptions.empty());
            ASSERT_EQ(4u, game.m_players.size());
            char const* const names[4] = {"Raravevo", "Dive", "Vivod", "Diruzi"};
            for (int i = 0; i < 4; ++i)
            {
                auto const found = game.m_players.find(i);
                ASSERT_NE(game.m_players.end(), found) << "no player " << i;
                EXPECT_NE(nullptr, dynamic_cast<AIPlayer*>(found->second))
                    << names[i] << " is a computer";
                EXPECT_EQ(names[i], found->second->mName);
            }
            EXPECT_EQ(0, game.m_cameraSwitches);
        },
        ChildSeconds));
}

TEST(Demo, MouseMotionAtTheIdleMenuRestartsTheFifteenSeconds)
{
    RunAndExpectPass(RunGameInChild(
        []
        {
            GameDriver driver;
            if (!AtTheIdleMenu(driver))
                return;
            driver.AdvanceClock(10000);
            driver.MouseMove(400, 300);
            driver.RunFrames(2);
            driver.AdvanceClock(10000);
            EXPECT_FALSE(DemoStarts(driver, 3)) << "the motion did not count";
            driver.AdvanceClock(5000);
            EXPECT_TRUE(DemoStarts(driver, 10));
            EXPECT_EQ(0, driver.RefusedEvents());
        },
        ChildSeconds));
}

TEST(Demo, TheCameraTurnsToTheNextPlayerEveryEightSeconds)
{
    RunAndExpectPass(RunGameInChild(
        []
        {
            GameDriver driver;
            if (!AtTheIdleMenu(driver))
                return;
            Game& game = driver.TheGame();
            driver.AdvanceClock(Game::IdleBeforeDemo);
            ASSERT_TRUE(DemoStarts(driver, 10));
            int const followed = game.m_localPlayerId;
            driver.AdvanceClock(Game::DemoSwitchTime - 100);
            driver.RunFrames(2);
            EXPECT_EQ(0, game.m_cameraSwitches) << "turned before eight seconds";
            driver.AdvanceClock(200);
            driver.RunFrames(2);
            EXPECT_EQ(1, game.m_cameraSwitches);
            EXPECT_EQ(DemoState, driver.State());
            if (game.m_players.size() > 1)
            {
                EXPECT_NE(followed, game.m_localPlayerId) << "the camera stayed";
            }
        },
        ChildSeconds));
}

TEST(Demo, AKeyReturnsToMainWhereTheFullWaitStartsAgain)
{
    RunAndExpectPass(RunGameInChild(
        []
        {
            GameDriver driver;
            if (!AtTheIdleMenu(driver))
                return;
            Game& game = driver.TheGame();
            driver.AdvanceClock(Game::IdleBeforeDemo);
            ASSERT_TRUE(DemoStarts(driver, 10));
            driver.AdvanceClock(3000);
            driver.RunFrames(2);
            NeedTheSoloRolesInput(game);
            driver.TapKey(SDLK_SPACE);
            EXPECT_TRUE(driver.RunUntil([&] { return driver.State() == IdleMenuState; }, 5));
            EXPECT_EQ("Main", driver.MenuPage());
            EXPECT_TRUE(game.m_players.empty());
            // And the menu waits its full fifteen seconds again.
            driver.AdvanceClock(Game::IdleBeforeDemo - 200);
            EXPECT_FALSE(DemoStarts(driver, 3));
            driver.AdvanceClock(300);
            EXPECT_TRUE(DemoStarts(driver, 5));
        },
        ChildSeconds));
}

TEST(Demo, TheSixteenthTurnEndsTheDemoByItself)
{
    RunAndExpectPass(RunGameInChild(
        []
        {
            GameDriver driver;
            if (!AtTheIdleMenu(driver))
                return;
            driver.AdvanceClock(Game::IdleBeforeDemo);
            ASSERT_TRUE(DemoStarts(driver, 10));
            for (int turn = 1; turn <= Game::DemoSwitches; ++turn)
            {
                driver.AdvanceClock(Game::DemoSwitchTime);
                driver.RunFrames(2);
                ASSERT_EQ(DemoState, driver.State()) << "ended at turn " << turn;
            }
            driver.AdvanceClock(Game::DemoSwitchTime);
            EXPECT_TRUE(driver.RunUntil([&] { return driver.State() == IdleMenuState; }, 3));
            EXPECT_EQ("Main", driver.MenuPage());
        },
        ChildSeconds));
}

// SIGTERM reaches the game as SDL's quit event: whatever the state, the
// next frames run the clean-up and the game ends.
TEST(Quit, SigtermEndsTheGameCleanlyInEveryStateItCanReach)
{
    struct Case
    {
        char const* name;
        std::vector<std::string> arguments;
        int state;
        unsigned int idle; // game time to let pass first
    } const cases[] = {
        {"the splash", {}, 0, 0},
        {"the main menu", {"-nosplash"}, 1, 0},
        {"the attract mode's menu", {"-gdcdemo", "-nosplash"}, IdleMenuState, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        RunAndExpectPass(RunGameInChild(
            [&c]
            {
                GameDriver driver;
                ASSERT_TRUE(driver.Start(c.arguments)) << driver.Error();
                driver.RunFrames(3);
                driver.AdvanceClock(c.idle);
                ASSERT_TRUE(driver.RunUntil([&] { return driver.State() == c.state; }, 10));
                raise(SIGTERM);
                EXPECT_TRUE(driver.RunUntil([&] { return driver.Ended(); }, 5)) << "still running";
                EXPECT_FALSE(driver.OutOfTime());
            },
            ChildSeconds));
    }
}

TEST(Quit, SigtermEndsTheDemoMatch)
{
    RunAndExpectPass(RunGameInChild(
        []
        {
            GameDriver driver;
            if (!AtTheIdleMenu(driver))
                return;
            driver.AdvanceClock(Game::IdleBeforeDemo);
            ASSERT_TRUE(DemoStarts(driver, 10));
            NeedTheSoloRolesInput(driver.TheGame());
            raise(SIGTERM);
            EXPECT_TRUE(driver.RunUntil([&] { return driver.Ended(); }, 5)) << "still running";
        },
        ChildSeconds));
}

} // namespace
