// The statistics of the profile selection page: the text of each of its
// twenty-four labels for a profile, and the labels of a loaded page.
#include "profile_test_support.h"
#include "support/GuiTeardown.h"

#include "graphics/null/NullGraphics.h"
#include "gui/frontend/ProfileStatsLabels.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "support/FakeInput.h"
#include "support/SizedWindow.h"
#include "platform/InputMgr.h"
#include "profiles/Profile.h"
#include "profiles/ProfileStatsDisplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace
{
using namespace profile_test;
using Stat = cProfile::Stat;

// Drops the common prefix so that the tables in the tests stay short. The map sorts by label and
// merges repeated ones, so the order and the number of entries are checked on the original list.
std::map<std::string, std::string> Texts(cProfile const& p)
{
    std::map<std::string, std::string> texts;
    for (auto const& entry : Profiles::ProfileStatsTexts(p))
        texts[entry.first.substr(std::string("profsel - ").size())] = entry.second;
    return texts;
}

TEST(ProfileStats, ANewProfileShowsZerosAndNotApplicable)
{
    // Ratios without a divisor differ by label: rounds won gives 0% and gags pulled gives 0, while
    // the searches and the search times give N/A.
    std::map<std::string, std::string> const expected = {
        {"rank lbl", "1"},
        {"total rounds played lbl", "0"},
        {"total rounds won lbl", "0/0/0%"},
        {"rounds wonlost raravevo lbl", "0/0"},
        {"rounds wonlost dive lbl", "0/0"},
        {"rounds wonlost vivod lbl", "0/0"},
        {"rounds wonlost diruzi lbl", "0/0"},
        {"total items obtained lbl", "0"},
        {"total items collected lbl", "0"},
        {"total gags pulled lbl", "0/0/0"},
        {"total gagged lbl", "0"},
        {"total play time lbl", "0:00:00"},
        {"total play time raravevo lbl", "0:00:00"},
        {"total play time dive lbl", "0:00:00"},
        {"total play time vivod lbl", "0:00:00"},
        {"total play time diruzi lbl", "0:00:00"},
        {"total gold items obtained lbl", "0"},
        {"total gold items collected lbl", "0"},
        {"searches lbl", "0/0/N/A"},
        {"search percentage raravevo lbl", "N/A"},
        {"search percentage dive lbl", "N/A"},
        {"search percentage vivod lbl", "N/A"},
        {"search percentage diruzi lbl", "N/A"},
        {"tricks activated lbl", "0/0"},
    };
    cProfile const p;
    auto const texts = Profiles::ProfileStatsTexts(p);
    // Checked before front() and back() are read. It also catches an entry listed twice, which the
    // map comparison below would hide.
    ASSERT_EQ(24u, texts.size());
    EXPECT_EQ("profsel - rank lbl", texts.front().first);
    EXPECT_EQ("profsel - tricks activated lbl", texts.back().first);
    EXPECT_EQ(expected, Texts(p));
}

// Each case sets a few words of a blank profile and reads one label, so every word it does not
// name counts as zero.
TEST(ProfileStats, CountsAndRatiosAreWrittenAsTheLabelsDefine)
{
    struct Case
    {
        std::map<Stat, unsigned int> words;
        std::string label;
        std::string text;
    };
    // Percentages keep six significant digits: 1 win in 3 rounds is 33.3333%. Search time is held
    // in milliseconds and averaged over the successes, so 9000 over 2 gives 4.5 sec, while play
    // time is in whole seconds: 3725 is 1 hour, 2 minutes and 5 seconds. Rank is the points
    // divided by 30, plus 1, so 29940 gives 999.
    Case const cases[] = {
        {{{cProfile::RoundsPlayed, 4}, {cProfile::RoundsWon, 3}, {cProfile::RoundsLost, 1}},
         "total rounds won lbl",
         "3/1/75%"},
        {{{cProfile::RoundsPlayed, 3}, {cProfile::RoundsWon, 1}, {cProfile::RoundsLost, 2}},
         "total rounds won lbl",
         "1/2/33.3333%"},
        {{{cProfile::GagsPulled, 8}, {cProfile::GagHits, 2}}, "total gags pulled lbl", "8/2/0.25"},
        // One throw may hit several players: hits per throw, never above 100 %.
        {{{cProfile::GagsPulled, 2}, {cProfile::GagHits, 5}}, "total gags pulled lbl", "2/5/2.5"},
        {{{cProfile::Searches, 10},
          {cProfile::SuccessfulSearches, 4},
          {cProfile::SuccessfulSearchesDive, 1},
          {cProfile::SuccessfulSearchesDiruzi, 3}},
         "searches lbl",
         "10/4/40%"},
        {{{cProfile::SearchTimeDive, 9000}, {cProfile::SuccessfulSearchesDive, 2}},
         "search percentage dive lbl",
         "4.5 sec"},
        {{{cProfile::RoundsWonVivod, 2}, {cProfile::RoundsPlayedVivod, 5}},
         "rounds wonlost vivod lbl",
         "2/5"},
        {{{cProfile::PlayTimeDiruzi, 3725}}, "total play time diruzi lbl", "1:02:05"},
        {{{cProfile::RankPoints, 29940}}, "rank lbl", "999"},
        {{{cProfile::Tricks, 4}, {cProfile::Treats, 9}}, "tricks activated lbl", "4/9"},
    };
    for (Case const& c : cases)
    {
        // A new profile for each case keeps the words of one case out of the next.
        cProfile p;
        for (auto const& word : c.words)
            p.SetStat(word.first, word.second);
        // A label that does not exist gives an empty string through the map's operator[], so a
        // misspelt one fails the comparison and does not crash.
        EXPECT_EQ(c.text, Texts(p)[c.label]) << c.label;
    }
}

// Builds a real menu page from a temporary file, with "-" as the text of its labels, so a test can
// tell a label that was written from one that was left alone.
class StatsLabels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        renderer = Render::NullGraphics::Create(800, 600);
        std::string page = "<ZBGUI default=\"Profsel\" >\n<ZBPAGE name=\"Profsel\" >\n";
        // The ids come from the function under test, run on a blank profile, so the page follows
        // the list of labels without a second copy of it here.
        cProfile const blank;
        // Every label but the tricks one: a missing label is skipped.
        for (auto const& entry : Profiles::ProfileStatsTexts(blank))
            if (entry.first != "profsel - tricks activated lbl")
                page += "<ZBLABEL name=\"" + entry.first + "\" text=\"-\" />\n";
        page += "</ZBPAGE>\n</ZBGUI>\n";
        std::string const path = TestTempPath("profsel.xml");
        // The stream is a temporary and closes at the end of this statement, so the whole page is
        // on disk before MakeMenu reads it.
        std::ofstream(path, std::ios::binary) << page;
        GUI::ZBMenu::GetMenu()->MakeMenu(path);
        FrontEnd::InstallProfileStatsLabels();
    }
    void TearDown() override
    {
        // The port is static and outlives the fixture. Clearing it first keeps later calls away
        // from the labels of a menu that is about to be closed.
        Profiles::StatsPagePort::Install(nullptr);
        // The packed page pictures live until the picture cache is cleared.
        gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager |
                            gui_teardown::Renderer);
    }
    std::string Label(std::string const& id)
    {
        // A label that is not on the page and a label without a text object both read as
        // "(missing)", so a test gets a plain mismatch and not a null access.
        GUI::ZBLabel* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(id);
        return label && label->text() ? label->text()->text() : "(missing)";
    }

    // The same size as the renderer made in SetUp.
    sized_window::SizedWindow window{800, 600};
    FakeInput sdl;
    Render::NullGraphics* renderer = nullptr;
};

TEST_F(StatsLabels, ShowingAProfileReplacesEveryLabelOfThePage)
{
    cProfile veteran;
    veteran.SetStat(cProfile::RoundsPlayed, 4);
    veteran.SetStat(cProfile::RoundsWon, 3);
    veteran.SetStat(cProfile::RoundsLost, 1);
    // 60 points make rank 3, since 60 / 30 + 1 = 3.
    veteran.SetStat(cProfile::RankPoints, 60);
    Profiles::ShowProfileStats(veteran);
    EXPECT_EQ("3", Label("profsel - rank lbl"));
    EXPECT_EQ("3/1/75%", Label("profsel - total rounds won lbl"));
    EXPECT_EQ("N/A", Label("profsel - search percentage diruzi lbl"));

    // The second profile has to overwrite what the first one left: the rank goes from 3 back to 1
    // and the rounds won from 3/1/75% to 0/0/0%. A label skipped because its value is zero would
    // keep the veteran's text.
    cProfile const beginner;
    Profiles::ShowProfileStats(beginner);
    for (auto const& entry : Profiles::ProfileStatsTexts(beginner))
    {
        if (entry.first != "profsel - tricks activated lbl")
        {
            EXPECT_EQ(entry.second, Label(entry.first)) << entry.first;
        }
    }
    // The label left out of the page is still absent: showing a profile passes over it and does
    // not create it.
    EXPECT_EQ("(missing)", Label("profsel - tricks activated lbl"));
}

TEST_F(StatsLabels, WithNoPageInstalledShowingAProfileLeavesTheLabels)
{
    // Takes back what SetUp installed. Showing a profile must then do nothing, and the rank label
    // keeps the "-" from the page file instead of turning to 3.
    Profiles::StatsPagePort::Install(nullptr);
    cProfile veteran;
    veteran.SetStat(cProfile::RankPoints, 60);
    Profiles::ShowProfileStats(veteran);
    EXPECT_EQ("-", Label("profsel - rank lbl"));
}

} // namespace
