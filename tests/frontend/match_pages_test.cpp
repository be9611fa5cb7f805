// The pause page and the statistics page after a match.
#include "LobbyFixture.h"

#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "gui/frontend/MatchPages.h"

#include <gtest/gtest.h>

namespace
{
using lobby_test::LobbyTest;

// Drives the pause and statistics pages with made-up match state: a test fills m_game, calls a
// page's update or click handler, then reads label texts, the current page or the messages
// collected in m_net. GoogleTest builds a new fixture object for each test, so the page file is
// loaded again every time.
class MatchPagesTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/ingame.xml");
    }
    // Overwrites five counters of one player and leaves other fields, such as itemsFound, as they
    // were. The time is a total in milliseconds over the successful searches.
    void Figures(int id, int pulled, int hits, int finished, int successes, int timeMs)
    {
        InGamePlayerStats& s = m_game.stats[id];
        s.gagsThrown = pulled;
        s.gagHits = hits;
        s.searches = finished;
        s.searchesDone = successes;
        s.searchTime = timeMs;
    }
};

// Gags as hits per throw: a pie that hits three players is one throw and
// three hits, which as a share of the throws would read 300 %.
TEST_F(MatchPagesTest, BothPagesShowTheSameFiguresInTheirOwnFormats)
{
    struct Case
    {
        // Search share is successes over finished, 3 of 4 giving 75%. Search time is divided by
        // successes rather than finished searches: 4500 ms over 3 gives 1.5 s, where dividing by 4
        // would give 1.125 s.
        int pulled, hits, finished, successes, timeMs;
        // With nothing to divide by, the pause page writes NA while the statistics page writes a
        // zero with its unit. The pause page treats a negative count like zero, as the last row
        // shows.
        char const *pauseGag, *pauseSearch, *pauseTime, *statsGag, *statsSearch, *statsTime;
    } const cases[] = {
        {3, 2, 0, 0, 0, "0.667", "NA", "NA", "0.667", "0%", "0 seconds"},
        {2, 6, 0, 0, 0, "3", "NA", "NA", "3", "0%", "0 seconds"},
        {0, 0, 4, 3, 4500, "NA", "75%", "1.5 sec", "0", "75%", "1.5 seconds"},
        {0, 0, 0, 0, 0, "NA", "NA", "NA", "0", "0%", "0 seconds"},
        {-2, 1, -1, 0, 0, "NA", "NA", "NA", "0", "-0%", "0 seconds"},
    };
    m_game.players = {{0, "Me"}};
    m_game.localName = "Me";
    for (Case const& c : cases)
    {
        Figures(0, c.pulled, c.hits, c.finished, c.successes, c.timeMs);
        GUI::UpdatePausePage();
        GUI::UpdateStatsPage();
        EXPECT_EQ(LabelText("pause - stats name lbl"), "Me");
        EXPECT_EQ(LabelText("pause - stats gag lbl"), c.pauseGag);
        EXPECT_EQ(LabelText("pause - stats search per value lbl"), c.pauseSearch);
        EXPECT_EQ(LabelText("pause - stats search time value lbl"), c.pauseTime);
        if (c.pulled < 0)
            continue; // the statistics page divides what it is given
        EXPECT_EQ(LabelText("stats - player 0 gag success lbl"), c.statsGag);
        EXPECT_EQ(LabelText("stats - player 0 search percentage lbl"), c.statsSearch);
        EXPECT_EQ(LabelText("stats - player 0 search time lbl"), c.statsTime);
    }
}

TEST_F(MatchPagesTest, PlayersFillTheRowsInIdOrderAndTheRestAreEmptied)
{
    // Gaps between the ids tell row from id: player 3 must land in row 1 and player 5 in row 2.
    m_game.players = {{0, "Zero"}, {3, "Three"}, {5, "Five"}};
    for (int id : {0, 3, 5})
        Figures(id, 0, 0, 0, 0, 0);
    // Two different numbers, so that swapping the obtained and collected labels would show.
    m_game.stats[3].itemsFound = 7;
    m_game.stats[3].itemsDelivered = 4;
    GUI::UpdateStatsPage();
    EXPECT_EQ(LabelText("stats - player 0 name lbl"), "Zero");
    EXPECT_EQ(LabelText("stats - player 1 name lbl"), "Three");
    EXPECT_EQ(LabelText("stats - player 1 items obtained lbl"), "7");
    EXPECT_EQ(LabelText("stats - player 1 items collected lbl"), "4");
    EXPECT_EQ(LabelText("stats - player 2 name lbl"), "Five");
    // Three players fill rows 0 to 2, which leaves 3 to 7 to be blanked.
    for (int row = 3; row <= 7; ++row)
        EXPECT_EQ(LabelText("stats - player " + std::to_string(row) + " name lbl"), "") << row;
}

TEST_F(MatchPagesTest, TheWinnersRowAloneIsSetInBold)
{
    // Computer players all bear one name: the row itself says who won.
    m_game.players = {{0, "AI Player"}, {3, "AI Player"}, {5, "AI Player"}};
    for (int id : {0, 3, 5})
        Figures(id, 0, 0, 0, 0, 0);
    static char const* const figures[] = {
        " name lbl",        " gag success lbl",    " search percentage lbl",
        " search time lbl", " items obtained lbl", " items collected lbl"};
    // Counts the bold labels in a row instead of answering yes or no, so a row set partly in bold
    // gives 1 to 5 and matches neither expected value, 0 or 6.
    auto bold = [](int row)
    {
        int count = 0;
        for (char const* figure : figures)
        {
            std::string const id = "stats - player " + std::to_string(row) + figure;
            GUI::ZBLabel const* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(id);
            // A label that isn't found adds nothing, which leaves the winner's row short of 6.
            count += label && label->text()->bold();
        }
        return count;
    };
    struct Case
    {
        // A player id, not a row: winner 3 sits in row 1. Id 0 is a real winner, and -1 matches
        // nobody.
        int winner;
        int boldRow; // -1: none
    };
    // Filled again for another winner, the same texts change their weight.
    for (Case const c : {Case{3, 1}, Case{5, 2}, Case{-1, -1}, Case{0, 0}})
    {
        // The page isn't reset between rounds, so each update must also take the bold off the
        // previous winner's row.
        m_game.winner = c.winner;
        GUI::UpdateStatsPage();
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(row == c.boldRow ? 6 : 0, bold(row))
                << "winner " << c.winner << ", row " << row;
        EXPECT_EQ("AI Player", LabelText("stats - player 1 name lbl"));
        EXPECT_EQ("0", LabelText("stats - player 2 items collected lbl"));
    }
}

TEST_F(MatchPagesTest, APlayerWithoutFiguresStillSeesTheBindings)
{
    // Three entries (ids 0, 3 and 5): id 5 is not less than their count.
    for (int id : {0, 3, 5})
        Figures(id, 3, 2, 0, 0, 0);
    m_game.localId = 5;
    m_game.localName = "Five";
    GUI::UpdatePausePage();
    std::string const before = LabelText("pause - stats gag lbl");
    // 2 hits in 3 throws would read 0.667 had the figures been written; the bindings further down
    // must be filled regardless.
    EXPECT_NE(before, "0.667");
    EXPECT_NE(LabelText("pause - stats name lbl"), "Five");
    EXPECT_NE(LabelText("pause - forward value lbl"), "");
}

TEST_F(MatchPagesTest, QuitQueuesOnePlayerQuitToEveryone)
{
    m_game.localId = 3;
    GUI::HandlePauseQuitClicked();
    ASSERT_EQ(m_net.sent.size(), 1u);
    EXPECT_EQ(m_net.sent[0].Type, 27);
    EXPECT_EQ(m_net.sent[0].To, -2);
    // The body is the local id alone, four bytes with the highest first.
    EXPECT_EQ(Hex(m_net.sent[0]), "00000003");
    GUI::HandlePauseResumeClicked();
    EXPECT_EQ(m_game.toggles, 1);
    // Still the one message from quitting: resuming toggles the pause and sends nothing.
    EXPECT_EQ(m_net.sent.size(), 1u);
}

// A Quick Match's hosted network goes when its statistics page leads to
// the main menu: a copy there holds no port. Back to a lobby it stays.
TEST_F(MatchPagesTest, OkLeadsBackToWhereTheMatchCameFrom)
{
    struct Case
    {
        int state;
        bool demo;
        char const* page;
        int music;
        int shutdowns;
    } const cases[] = {
        {3, true, "Main", 1, 1}, {3, false, "Lobby", 1, 0}, {7, true, "Credits", 0, 0}};
    for (Case const& c : cases)
    {
        m_game.state = c.state;
        m_game.demo = c.demo;
        // Shows up as the target in the state 7 row alone; with state 3 the demo flag picks Main
        // or Lobby instead.
        m_game.menuPage = "Credits";
        // Both counters add up over calls, so they start from zero for every row.
        m_game.musicRestarts = 0;
        m_net.shutdowns = 0;
        GUI::HandleStatsOKClicked();
        EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), c.page);
        EXPECT_EQ(m_game.musicRestarts, c.music);
        // Leaving with state 3 clears the demo flag, while state 7 keeps it: the last row goes in
        // with true and comes out with true.
        EXPECT_EQ(m_game.demo, c.state == 7 && c.demo);
        EXPECT_EQ(m_net.shutdowns, c.shutdowns) << c.page;
    }
}

} // namespace
