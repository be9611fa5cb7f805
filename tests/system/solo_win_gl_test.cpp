// A whole solo match of the shipped game, from "Main" to the win, as a
// person plays it: a profile typed in on the profile pages, a hosted lobby
// with its three computer players and the shortest item list, the
// countdown, the match played until a player has delivered the whole list,
// the statistics page and the profile file the match end writes. The game
// clock is held and moved on 50 ms a frame (the rules time everything from
// the clock, and computer players win at that rate as at 16 ms), so a
// match of two to eight minutes of game time costs about 12 ms of wall time
// a frame, half a minute to two minutes here. The match is bound by its
// game time; the wall time only guards against a hang, at about six times
// the longest match on an idle machine (two busy cores take four times).
//
// Five pictures are read back from the window and checked for what each
// must show at its widgets' places: the menu, the lobby, the countdown,
// the match (HUD, minimap, a computer player in view) and the statistics.
#include "game_child.h"
#include "match_steps.h"

#include "game/AIPlayer.h"
#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{
using frame_read_back::Colour;
using frame_read_back::Frame;
using game_driver::GameDriver;
using namespace match_steps;

int const ChildSeconds = 800;
unsigned int const FrameMs = 50;
// A page turn (500 ms) and a little.
unsigned int const PageTurnMs = 700;
// The longest match allowed; they take two to five minutes of game time.
unsigned int const LongestMatchMs = 9 * 60 * 1000;
// Pixels a computer player's model must cover to count as in view.
long const InView = 1500;
char const* const Name = "Nessa";

// The colours the page files give their texts.
Colour const Title{246, 132, 24};
Colour const Caption{255, 182, 84};
Colour const Value{245, 236, 214};

// One player's figures as the game keeps them at the end of the match.
struct Figures
{
    std::string name;
    int found = 0;
    int delivered = 0;
    int listDelivered = 0;
    int listSize = 0;
};

std::map<int, Figures> ReadFigures(Game& game)
{
    std::map<int, Figures> figures;
    for (auto const& entry : game.m_players)
    {
        Figures& f = figures[entry.first];
        f.name = entry.second->mName;
        f.found = game.m_playerStats[entry.first].itemsFound;
        f.delivered = game.m_playerStats[entry.first].itemsDelivered;
        f.listDelivered = entry.second->CountListItems(false);
        f.listSize = static_cast<int>(entry.second->mPorchlarkList.size());
    }
    return figures;
}

// How many pixels of the frame the computer players' models cover: the
// frame drawn again without them, compared. Both drawings are of the same
// game time, so nothing else moves between them.
long ComputerPlayersInView(Game& game, Frame const& shown)
{
    std::map<int, bool> visible;
    for (auto const& entry : game.m_players)
        if (dynamic_cast<AIPlayer*>(entry.second) && entry.second->mModel)
        {
            visible[entry.first] = entry.second->mModel->m_Visible;
            entry.second->mModel->m_Visible = false;
        }
    Render::Graphics::Instance()->RenderAll();
    Frame without;
    without.Read();
    for (auto const& entry : visible)
        game.m_players[entry.first]->mModel->m_Visible = entry.second;
    long covered = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (!frame_read_back::Close(shown.Pixel(x, y), without.Pixel(x, y)))
                ++covered;
    return covered;
}

// The label shows text of the colour inside its box: drawn, and where the
// widget is. Text is smoothed at its edges, and text 90 high (the pages'
// smallest) has hardly a pixel of its own colour: near it is enough, on the
// dark panels nothing else comes near these light colours.
void ExpectText(Frame const& frame, std::string const& id, Colour colour, long pixels = 5,
                int tolerance = 40)
{
    Box const box = WidgetBox(id);
    ASSERT_GT(box.w, 0) << "no widget \"" << id << "\"";
    EXPECT_GE(CountIn(frame, box, colour, tolerance), pixels)
        << "\"" << id << "\" (\"" << LabelText(id) << "\") is not drawn in its box";
}

// A button's dark text on its orange picture (any dark: the lobby's
// captions come out a little lighter than the menu's), looked for away from
// the picture's rounded ends, where the page behind shows.
void ExpectButtonText(Frame const& frame, std::string const& id)
{
    Box box = WidgetBox(id);
    ASSERT_GT(box.w, 0) << "no widget \"" << id << "\"";
    box = Box{box.x + box.w / 6, box.y + box.h / 4, box.w * 2 / 3, box.h / 2};
    EXPECT_GE(CountIn(frame, box, Colour{50, 50, 50}, 50), 20) << "\"" << id << "\" shows no text";
}

void ExpectPicture(Frame const& frame, std::string const& id, std::string const& picture,
                   double share, Colour tint = Colour{255, 255, 255})
{
    Box const box = WidgetBox(id);
    ASSERT_GT(box.w, 0) << "no widget \"" << id << "\"";
    EXPECT_GE(PictureShare(frame, box, picture, tint), share)
        << "\"" << id << "\" does not show " << picture << " in its box";
}

void CheckMenuPicture()
{
    Frame frame;
    frame.Read();
    ExpectPicture(frame, "main - logo lbl", "resources/gui/logo.png", 0.7);
    for (char const* button : {"main - single pb", "main - demo pb", "main - auto_play pb",
                               "main - options pb", "main - credits pb", "main - quit pb"})
    {
        ExpectPicture(frame, button, "resources/gui/button-up.png", 0.6);
        ExpectButtonText(frame, button);
    }
    ExpectText(frame, "main - hint lbl", Value);
}

void CheckLobbyPicture()
{
    Frame frame;
    frame.Read();
    ExpectText(frame, "lobby - title lbl", Title, 200);
    ExpectText(frame, "lobby - local player name lbl", Caption);
    for (int slot = 0; slot < 4; ++slot)
        ExpectText(frame, "lobby - slot " + std::to_string(slot) + " name lbl", Value);
    // Free rows are not on the page at all.
    EXPECT_EQ(0, WidgetBox("lobby - slot 4 name lbl").w);
    ExpectText(frame, "lobby - item count lbl", Value);
    ExpectPicture(frame, "lobby - go pb", "resources/gui/button-up.png", 0.6);
    ExpectButtonText(frame, "lobby - go pb");
}

void CheckCountdownPicture()
{
    Frame frame;
    frame.Read();
    ExpectText(frame, "countdown - get ready lbl", Title, 200);
    // The number is drawn 1000 high: a big figure.
    ExpectText(frame, "countdown - number text", Title, 2000);
    EXPECT_GT(ColoursIn(frame), 60u) << "the suburb and the players are drawn behind the count";
}

void CheckMatchPicture(Frame const& frame)
{
    ExpectPicture(frame, "ingame - minimap lbl", "resources/gui/minimap.png", 0.5);
    // A full boost meter is tinted green.
    ExpectPicture(frame, "ingame - boost progbar", "resources/gui/boostbar.png", 0.7,
                  Colour{0, 255, 0});
    for (int slot = 0; slot < 5; ++slot)
        ExpectPicture(frame, "ingame - inventory " + std::to_string(slot),
                      "resources/gui/hud-no-item.png", 0.6);
    ExpectText(frame, "ingame - time caption lbl", Caption);
    EXPECT_GT(ColoursIn(frame), 60u) << "the suburb, the players and the HUD are drawn";
}

void CheckStatsPicture(std::map<int, Figures> const& figures)
{
    Frame frame;
    frame.Read();
    ExpectText(frame, "stats - title lbl", Title, 200);
    ExpectText(frame, "stats - name header lbl", Caption);
    ExpectText(frame, "stats - items collected header lbl", Caption);
    for (int row = 0; row < 8; ++row)
    {
        std::string const prefix = "stats - player " + std::to_string(row);
        if (row < static_cast<int>(figures.size()))
        {
            ExpectText(frame, prefix + " name lbl", Value);
            // A figure may be a lone "1": a pixel or two.
            for (char const* figure : {" items obtained lbl", " items collected lbl"})
                ExpectText(frame, prefix + figure, Value, 1, 80);
        }
        else
            EXPECT_EQ(0, CountIn(frame, WidgetBox(prefix + " name lbl"), Value, 80))
                << prefix << " is empty";
    }
    ExpectPicture(frame, "stats - ok pb", "resources/gui/button-up.png", 0.6);
}

std::string FileBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(SoloMatchToTheWin, ANewProfileHostsThreeComputerPlayersAndTheWinReachesTheStatsAndTheFile)
{
    int const result = RunGameInChild(
        []
        {
            // A fresh profile file, and never the file of whoever runs the
            // tests: the suite's runner gives it a home in the build tree.
            std::string const file = cProfileManager::SaveFile();
            if (file.rfind(PORCHLARK_BINARY_DIR, 0) != 0)
                SkipInChild("the profile file would be " + file +
                            ", not the suite's own: run the test through ctest");
            std::remove(file.c_str());

            std::unique_ptr<Links::ProgramLinks> links;
            game_driver::Options options = ProgramOptions(links);
            options.frameMs = FrameMs;
            options.wallSeconds = ChildSeconds - 20;
            GameDriver driver(options);
            ASSERT_TRUE(driver.Start({"-nosplash"})) << driver.Error();
            Game& game = driver.TheGame();
            ASSERT_TRUE(OnPage(driver, "Main", 60));
            RunFor(driver, PageTurnMs);
            {
                SCOPED_TRACE("the menu's picture");
                CheckMenuPicture();
            }

            // A profile of our own, typed into the profile page.
            ASSERT_TRUE(ClickWidget(driver, "main - single pb"));
            ASSERT_TRUE(OnPage(driver, "Profsel", 1));
            ASSERT_TRUE(ClickWidget(driver, "profsel - create pb"));
            ASSERT_TRUE(OnPage(driver, "Profsetup", 1));
            ASSERT_TRUE(ClickWidget(driver, "profsetup - name le"));
            driver.Type(Name);
            driver.RunFrames(3);
            auto* const field = GUI::ZBMenu::gMenu->widget<GUI::ZBLineEdit>("profsetup - name le");
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(Name, field->text());
            ASSERT_TRUE(ClickWidget(driver, "profsetup - ok pb"));
            ASSERT_TRUE(OnPage(driver, "Profsel", 1));
            auto* const list = GUI::ZBMenu::gMenu->widget<GUI::ZBListBox>("profsel - profiles lb");
            ASSERT_NE(nullptr, list);
            EXPECT_EQ(Name, list->selectedChoice());
            EXPECT_EQ(Name, cProfileManager::GetProfileManager()->GetSelectedProfile()->GetName());

            // Hosted: this machine's row and three computer players; the
            // shortest list.
            ASSERT_TRUE(ClickWidget(driver, "profsel - host pb"));
            ASSERT_TRUE(OnPage(driver, "Lobby", 1));
            EXPECT_EQ(Name, LabelText("lobby - slot 0 name lbl"));
            EXPECT_EQ(Name, LabelText("lobby - local player name lbl"));
            ASSERT_TRUE(ClickWidget(driver, "lobby - item less pb"));
            EXPECT_EQ("5", LabelText("lobby - item count lbl"));
            {
                SCOPED_TRACE("the lobby's picture");
                CheckLobbyPicture();
            }

            // Go: the level loads and the count runs down from five.
            ASSERT_TRUE(ClickOnly(driver, "lobby - go pb"));
            ASSERT_TRUE(driver.RunUntil([&] { return driver.State() == CountdownState; }, 100))
                << "no countdown: state " << driver.State() << ", page \"" << driver.MenuPage()
                << "\"";
            RunFor(driver, 1500);
            ASSERT_EQ(CountdownState, driver.State()) << "the count of five seconds ended early";
            EXPECT_EQ("Countdown", driver.MenuPage());
            {
                SCOPED_TRACE("the countdown's picture");
                CheckCountdownPicture();
            }
            ASSERT_TRUE(driver.RunUntil([&] { return driver.State() == MatchState; }, 200))
                << "no match: state " << driver.State() << ", page \"" << driver.MenuPage() << "\"";
            ASSERT_EQ(4u, game.m_players.size());
            EXPECT_EQ(0, game.m_localPlayerId);
            EXPECT_EQ(Name, game.m_players[0]->mName);
            EXPECT_EQ(5, game.m_listSize);

            // The match: this machine's player takes a few steps out and
            // back and then watches the street while the computer players
            // search, collect and deliver.
            unsigned int const start = driver.Ticks();
            int const matchStart = game.m_matchStartTime;
            driver.Key(SDLK_w, true);
            RunFor(driver, 1000);
            driver.Key(SDLK_w, false);
            driver.Key(SDLK_s, true);
            RunFor(driver, 1000);
            driver.Key(SDLK_s, false);
            std::map<int, Figures> figures;
            auto const wallStart = std::chrono::steady_clock::now();
            int const firstFrame = driver.FramesRun();
            bool pictured = false;
            unsigned int endTicks = 0;
            while (driver.State() == MatchState && driver.Ticks() - start < LongestMatchMs)
            {
                figures = ReadFigures(game);
                endTicks = driver.Ticks();
                if (!driver.Frame())
                    break;
                if (pictured || driver.State() != MatchState || driver.FramesRun() % 25 != 0)
                    continue;
                Frame frame;
                frame.Read();
                if (ComputerPlayersInView(game, frame) < InView)
                    continue;
                SCOPED_TRACE("the match's picture");
                Render::Graphics::Instance()->RenderAll();
                CheckMatchPicture(frame);
                pictured = true;
            }
            // The clock as the match's end read it: no frame has run since.
            unsigned int const matchEnd = cTimer::GetTimer()->GetTime();
            EXPECT_TRUE(pictured) << "no computer player came into view of this machine's player";
            ASSERT_NE(MatchState, driver.State())
                << "nobody won in " << LongestMatchMs / 60000 << " minutes of game time";
            ASSERT_FALSE(driver.OutOfTime());

            // The winner delivered the whole list, nobody else did.
            int const winner = game.m_winnerId;
            ASSERT_EQ(1u, figures.count(winner)) << "the winner " << winner << " is no player";
            // How long matches take decides the test's time: worth a line.
            int const frames = driver.FramesRun() - firstFrame;
            std::chrono::duration<double, std::milli> const wall =
                std::chrono::steady_clock::now() - wallStart;
            std::printf("player %d won after %u s of game time: %d frames, %.1f ms each\n", winner,
                        (endTicks - start) / 1000, frames, wall.count() / std::max(frames, 1));

            for (auto const& entry : figures)
            {
                Figures const& f = entry.second;
                EXPECT_EQ(5, f.listSize);
                if (entry.first == winner)
                    EXPECT_EQ(f.listSize, f.listDelivered);
                else
                    EXPECT_LT(f.listDelivered, f.listSize) << "player " << entry.first;
                EXPECT_GE(f.delivered, f.listDelivered) << "player " << entry.first;
            }

            // The statistics page: a row a player, in the order of their ids.
            ASSERT_TRUE(OnPage(driver, "Stats", 5));
            RunFor(driver, PageTurnMs);
            int row = 0;
            for (auto const& entry : figures)
            {
                SCOPED_TRACE("player " + std::to_string(entry.first));
                std::string const prefix = "stats - player " + std::to_string(row++);
                EXPECT_EQ(entry.second.name, LabelText(prefix + " name lbl"));
                EXPECT_EQ(std::to_string(entry.second.found),
                          LabelText(prefix + " items obtained lbl"));
                EXPECT_EQ(std::to_string(entry.second.delivered),
                          LabelText(prefix + " items collected lbl"));
            }
            EXPECT_EQ("", LabelText("stats - player 4 name lbl"));
            {
                SCOPED_TRACE("the statistics' picture");
                CheckStatsPicture(figures);
            }

            // The profile file holds the match, credited to our profile,
            // which is first as the selected one.
            cProfileManager saved{std::string()};
            std::string const bytes = FileBytes(file);
            ASSERT_FALSE(bytes.empty()) << "no profile file at " << file;
            EXPECT_EQ("", saved.LoadProfilesFromBytes(bytes));
            ASSERT_FALSE(saved.GetProfiles().empty());
            cProfile const& mine = *saved.GetProfiles().front();
            EXPECT_EQ(Name, mine.GetName());
            Figures const& local = figures[0];
            bool const won = winner == 0;
            EXPECT_EQ(1u, mine.GetStat(cProfile::RoundsPlayed));
            EXPECT_EQ(won ? 1u : 0u, mine.GetStat(cProfile::RoundsWon));
            EXPECT_EQ(won ? 0u : 1u, mine.GetStat(cProfile::RoundsLost));
            EXPECT_EQ(1u, mine.GetStat(cProfile::RoundsPlayedRaravevo)) << "played as the tomboy";
            EXPECT_EQ(static_cast<unsigned>(local.found), mine.GetStat(cProfile::ItemsObtained));
            EXPECT_EQ(static_cast<unsigned>(local.delivered),
                      mine.GetStat(cProfile::ItemsCollected));
            EXPECT_EQ((matchEnd - static_cast<unsigned>(matchStart)) / 1000,
                      mine.GetStat(cProfile::PlayTime));
            EXPECT_EQ(mine.GetStat(cProfile::PlayTime), mine.GetStat(cProfile::PlayTimeRaravevo));
            for (cProfile const* other : saved.GetProfiles())
                if (other != &mine)
                {
                    EXPECT_EQ(0u, other->GetStat(cProfile::RoundsPlayed)) << other->GetName();
                }

            // OK goes back to the lobby; the window's close ends the game.
            ASSERT_TRUE(ClickWidget(driver, "stats - ok pb"));
            EXPECT_EQ("Lobby", driver.MenuPage());
            driver.PushQuit();
            driver.RunFrames(3);
            EXPECT_TRUE(driver.Ended());
        },
        ChildSeconds);
    if (result == ChildSkipped)
        GTEST_SKIP();
    EXPECT_EQ(0, result) << "the game's child process failed (its messages are above)";
}
