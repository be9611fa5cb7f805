// A match against computer players as a person starts it in the shipped
// game: the real game object with the program's own links (sound on the
// null device, the network, the HUD and the front end), clicked from "Main"
// through the profile page to a hosted lobby whose free rows hold computer
// players, started alone, counted down and played. The game clock is held
// and moved on 16 ms a frame by the driver.
#include "game_child.h"
#include "match_steps.h"

#include "game/AIPlayer.h"
#include "game/Game.h"
#include "game/LocalPlayer.h"
#include "game/links/ProgramLinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace
{
using game_driver::GameDriver;
using namespace match_steps;

// A guard against a hang, beyond the driver's own wall-time guard.
int const ChildSeconds = 400;
} // namespace

TEST(SoloMatch, AHostedLobbyStartedAloneIsAMatchAgainstThreeComputerPlayers)
{
    int const result = RunGameInChild(
        []
        {
            std::unique_ptr<Links::ProgramLinks> links;
            GameDriver driver(ProgramOptions(links));
            ASSERT_TRUE(driver.Start({"-nosplash"})) << driver.Error();
            ASSERT_TRUE(OnPage(driver, "Main", 60));
            Game& game = driver.TheGame();

            ASSERT_TRUE(ClickWidget(driver, "main - single pb"));
            ASSERT_TRUE(OnPage(driver, "Profsel", 60));
            ASSERT_TRUE(ClickWidget(driver, "profsel - host pb"));
            ASSERT_TRUE(OnPage(driver, "Lobby", 60));
            ASSERT_TRUE(ClickWidget(driver, "lobby - go pb"));

            ASSERT_TRUE(driver.RunUntil([&] { return driver.State() == MatchState; }, 2000))
                << "no match: state " << driver.State() << ", page \"" << driver.MenuPage() << "\"";
            EXPECT_EQ("In-Game", driver.MenuPage());

            // Four players: this machine's on the profile, three computers.
            ASSERT_EQ(4u, game.m_players.size());
            int computers = 0;
            for (auto const& entry : game.m_players)
                if (dynamic_cast<AIPlayer*>(entry.second))
                    ++computers;
            EXPECT_EQ(3, computers);
            ASSERT_NE(nullptr, game.GetLocalPlayer());
            EXPECT_EQ(0, game.m_localPlayerId);
            EXPECT_FALSE(game.m_stations.empty());
            EXPECT_FALSE(game.m_doors.empty());
            EXPECT_FALSE(game.m_gagStations.empty());

            std::map<int, std::pair<double, double>> start;
            for (auto const& entry : game.m_players)
                start[entry.first] = {entry.second->m_Circle.center[0],
                                      entry.second->m_Circle.center[1]};

            // Ten seconds of the match: this machine's player runs ahead,
            // the computer players go about their lists.
            driver.Key(SDLK_w, true);
            driver.RunFrames(625);
            driver.Key(SDLK_w, false);
            driver.RunFrames(2);
            ASSERT_EQ(MatchState, driver.State());
            int moved = 0;
            for (auto const& entry : game.m_players)
            {
                auto const& from = start[entry.first];
                double const d = std::hypot(entry.second->m_Circle.center[0] - from.first,
                                            entry.second->m_Circle.center[1] - from.second);
                if (d > 1.0)
                    ++moved;
                else
                    ADD_FAILURE() << "player " << entry.first << " stayed within " << d;
            }
            EXPECT_EQ(4, moved) << "every player has left its start place";
            EXPECT_GT(ColoursOnScreen(), 60u) << "the suburb, the players and the HUD are drawn";

            // Escape pauses a match alone and stops its clock.
            int const timeLeft = game.m_timeLeft;
            driver.TapKey(SDLK_ESCAPE);
            driver.RunFrames(60);
            EXPECT_EQ("Pause", driver.MenuPage());
            EXPECT_EQ(timeLeft, game.m_timeLeft);
            driver.TapKey(SDLK_ESCAPE);
            driver.RunFrames(60);
            EXPECT_EQ("In-Game", driver.MenuPage());

            driver.PushQuit();
            driver.RunFrames(3);
            EXPECT_TRUE(driver.Ended());
        },
        ChildSeconds);
    if (result == ChildSkipped)
        GTEST_SKIP();
    EXPECT_EQ(0, result) << "the game's child process failed (its messages are above)";
}
