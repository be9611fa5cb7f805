// A row of the lobby's player list: the widgets it finds by the ids the lobby
// builds from its name pieces, and what each layout operation leaves in the
// row's box, in the order a player sees it, with the pictures and texts.
#include "LobbyFixture.h"

#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "gui/frontend/LobbyFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using lobby_test::LobbyTest;

// Checks one row's layouts and pictures on the real menu widgets. Row gathers a row's widgets into
// a Slot of the test's own, a test calls that Slot's operations, and Shown and Pictures read the
// result back from the widgets. Fields such as mRank and mKind change only in the test's Slot,
// while a changed text, picture or box is a change to the menu's widgets, which another Slot for
// the same row would see too.
class LobbyRow : public LobbyTest
{
protected:
    // Row n's widgets, found as the lobby finds them.
    cLobby::Slot Row(int n)
    {
        GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
        std::string const digit = std::to_string(n);
        // Only the five widget pointers are filled in. The other members stay as Slot itself
        // starts them, so a test that depends on one sets it first.
        cLobby::Slot row;
        row.mNameLabel =
            menu->widget<GUI::ZBLabel>(LobbyFiles::NAME_PRE + digit + LobbyFiles::NAME_POST);
        row.mRankButton =
            menu->widget<GUI::ZBPushButton>(LobbyFiles::RANK_PRE + digit + LobbyFiles::RANK_POST);
        row.mCharacterButton = menu->widget<GUI::ZBPushButton>(LobbyFiles::CHARACTER_PRE + digit +
                                                               LobbyFiles::CHARACTER_POST);
        row.mBootButton =
            menu->widget<GUI::ZBPushButton>(LobbyFiles::BOOT_PRE + digit + LobbyFiles::BOOT_POST);
        row.mHBox = menu->widget<GUI::ZBHBox>(LobbyFiles::HBOX_PRE + digit + LobbyFiles::HBOX_POST);
        return row;
    }

    // What the row's box shows, left to right: "character", "rank", "boot"
    // and "name".
    static std::vector<std::string> Shown(cLobby::Slot const& row)
    {
        std::vector<std::string> out;
        // Widgets are told apart by address, in the box's own order, so one put in twice is listed
        // twice. The box must have been found, as it is read without a check.
        for (GUI::ZBWidget const* const w : row.mHBox->widgets())
        {
            if (w == row.mCharacterButton)
                out.push_back("character");
            else if (w == row.mRankButton)
                out.push_back("rank");
            else if (w == row.mBootButton)
                out.push_back("boot");
            else if (w == row.mNameLabel)
                out.push_back("name");
            else
                out.push_back("other " + w->name());
        }
        return out;
    }

    // The order is up, over, down, and expected lists must follow it.
    static std::vector<std::string> Pictures(GUI::ZBPushButton const* button)
    {
        return {button->imageUp()->fileName(), button->imageOver()->fileName(),
                button->imageDown()->fileName()};
    }

    // The expected list for a button that shows one file in all three looks.
    static std::vector<std::string> Same(std::string const& file) { return {file, file, file}; }
};

TEST_F(LobbyRow, TheIdsOfTheFirstAndLastRowsNameTheirWidgets)
{
    // The literal ids are compared before the widgets are looked up, so a failure tells a changed
    // name piece from a widget the menu does not have. For n = 7 the name label's id is "lobby -
    // slot 7 name lbl".
    for (int n : {0, 7})
    {
        std::string const digit = std::to_string(n);
        EXPECT_EQ(LobbyFiles::NAME_PRE + digit + LobbyFiles::NAME_POST,
                  "lobby - slot " + digit + " name lbl");
        EXPECT_EQ(LobbyFiles::RANK_PRE + digit + LobbyFiles::RANK_POST,
                  "lobby - slot " + digit + " rank pb");
        EXPECT_EQ(LobbyFiles::CHARACTER_PRE + digit + LobbyFiles::CHARACTER_POST,
                  "lobby - slot " + digit + " character pb");
        EXPECT_EQ(LobbyFiles::BOOT_PRE + digit + LobbyFiles::BOOT_POST,
                  "lobby - slot " + digit + " boot pb");
        EXPECT_EQ(LobbyFiles::HBOX_PRE + digit + LobbyFiles::HBOX_POST,
                  "lobby - slot " + digit + " hbox");
        cLobby::Slot const row = Row(n);
        EXPECT_NE(row.mNameLabel, nullptr) << n;
        EXPECT_NE(row.mRankButton, nullptr) << n;
        EXPECT_NE(row.mCharacterButton, nullptr) << n;
        EXPECT_NE(row.mBootButton, nullptr) << n;
        EXPECT_NE(row.mHBox, nullptr) << n;
    }
}

TEST_F(LobbyRow, EachLayoutShowsItsWidgetsInItsOrder)
{
    cLobby::Slot row = Row(3);
    // Shown reads through the box, so the test must stop here if it was not found.
    ASSERT_NE(row.mHBox, nullptr);
    struct Case
    {
        char const* what;
        // A lambda that captures nothing converts to a plain function pointer, so the table can
        // hold the call beside the list it should leave.
        void (*lay)(cLobby::Slot&);
        std::vector<std::string> shown;
    } const cases[] = {
        {"open, no boot", [](cLobby::Slot& r) { r.SetOpenState(false); }, {"name"}},
        {"open with boot", [](cLobby::Slot& r) { r.SetOpenState(true); }, {"boot", "name"}},
        {"used, no boot",
         [](cLobby::Slot& r) { r.SetUsedState(false); },
         {"character", "rank", "name"}},
        {"used with boot",
         [](cLobby::Slot& r) { r.SetUsedState(true); },
         {"character", "rank", "boot", "name"}},
        {"default", [](cLobby::Slot& r) { r.Default(); }, {"character", "rank", "boot", "name"}},
    };
    for (Case const& c : cases)
    {
        // Each from a row laid out otherwise first.
        row.SetOpenState(false);
        // The box holds just the name at this point, so the used layouts and the default must put
        // the other buttons back. The first case lays the same state a second time and so shows
        // that repeating it does not leave two names.
        c.lay(row);
        EXPECT_EQ(Shown(row), c.shown) << c.what;
    }
}

TEST_F(LobbyRow, DefaultResetsTheRowButKeepsTheRank)
{
    cLobby::Slot row = Row(5);
    // The row is first given values that differ from the reset's, so what is read after Default
    // comes from Default and not from a row that was never touched.
    row.SetRank(12);
    row.SetName("Ghoul");
    row.mCharacter = 2;
    row.SetCharacter();
    row.mColor = 3;
    row.mReady = true;
    row.mKind = 0;
    row.mNetworkId = 5;
    // This layout takes the character and rank buttons out of the box, so Default has to bring
    // them back.
    row.SetOpenState(true);

    row.Default();
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"character", "rank", "boot", "name"}));
    EXPECT_EQ(row.mName, "");
    EXPECT_EQ(row.mNameLabel->text()->text(), "");
    // SetRank had put rank.png on the button. The reset changes the picture to tinyrank.png
    // although the number written on it stays.
    EXPECT_EQ(Pictures(row.mRankButton), Same("resources/gui/tinyrank.png"));
    EXPECT_EQ(Pictures(row.mCharacterButton), Same("resources/gui/tomboymini.png"));
    // The boot button has a different file for each look, so Same does not fit here.
    EXPECT_EQ(Pictures(row.mBootButton),
              (std::vector<std::string>{"resources/gui/bootup.png", "resources/gui/bootover.png",
                                        "resources/gui/bootdown.png"}));
    EXPECT_EQ(row.mCharacter, 0);
    EXPECT_EQ(row.mColor, 0);
    EXPECT_FALSE(row.mReady);
    EXPECT_EQ(row.mKind, 2); // open
    // -1 marks a row that no player holds. Zero would not do, since it is the host's own id.
    EXPECT_EQ(row.mNetworkId, -1);
    // The rank has to survive in both places, the field and the button's text.
    EXPECT_EQ(row.mRank, 12);
    EXPECT_EQ(row.mRankButton->text(), "12");
}

TEST_F(LobbyRow, TheCharacterPictureFollowsTheCharacterAndIgnoresOthers)
{
    cLobby::Slot row = Row(1);
    // The index is the value of mCharacter: 0 tomboy, 1 greaser, 2 cowboy, 3 schoolgirl. A change
    // of this order changes which picture a character number shows.
    char const* const files[4] = {"resources/gui/tomboymini.png", "resources/gui/greasermini.png",
                                  "resources/gui/cowboymini.png",
                                  "resources/gui/schoolgirlmini.png"};
    for (int c = 0; c < 4; ++c)
    {
        row.mCharacter = c;
        // SetCharacter takes no argument and works from mCharacter, so the field must be set
        // before the call.
        row.SetCharacter();
        EXPECT_EQ(Pictures(row.mCharacterButton), Same(files[c])) << c;
    }
    // Starting from 2 makes the next check sharp: a fallback to the first picture or a clamp to
    // the last would both differ from the cowboy's.
    row.mCharacter = 2;
    row.SetCharacter();
    // These are the values just outside 0 to 3 on either side. The picture on the button must stay
    // as it was.
    for (int other : {4, -1})
    {
        row.mCharacter = other;
        row.SetCharacter();
        EXPECT_EQ(Pictures(row.mCharacterButton), Same(files[2])) << other;
    }
}

TEST_F(LobbyRow, TheRankIsWrittenOnTheBlankRankPictureAndTheNameShown)
{
    cLobby::Slot row = Row(7);
    // The lengths go from two digits to one and then three, so a digit left over from the number
    // before would show in the text.
    for (int rank : {12, 1, 999})
    {
        row.SetRank(rank);
        EXPECT_EQ(row.mRank, rank);
        EXPECT_EQ(row.mRankButton->text(), std::to_string(rank));
        EXPECT_EQ(Pictures(row.mRankButton), Same("resources/gui/rank.png"));
    }
    row.SetName("Witch Hazel");
    EXPECT_EQ(row.mName, "Witch Hazel");
    EXPECT_EQ(row.mNameLabel->text()->text(), "Witch Hazel");
    // An empty name must clear the label and not leave the earlier name standing.
    row.SetName("");
    EXPECT_EQ(row.mNameLabel->text()->text(), "");
}

TEST_F(LobbyRow, EveryGradeHasItsOwnBarPicture)
{
    struct Case
    {
        char const* grade;
        std::string const& file;
        char const* path;
    } const cases[] = {
        {"A+", LobbyFiles::A_PLUS_GRADE_BAR_FILE, "resources/gui/aplusgrade.png"},
        {"A", LobbyFiles::A_GRADE_BAR_FILE, "resources/gui/agrade.png"},
        {"A-", LobbyFiles::A_MINUS_GRADE_BAR_FILE, "resources/gui/aminusgrade.png"},
        {"B+", LobbyFiles::B_PLUS_GRADE_BAR_FILE, "resources/gui/bplusgrade.png"},
        {"B", LobbyFiles::B_GRADE_BAR_FILE, "resources/gui/bgrade.png"},
        {"B-", LobbyFiles::B_MINUS_GRADE_BAR_FILE, "resources/gui/bminusgrade.png"},
        {"C+", LobbyFiles::C_PLUS_GRADE_BAR_FILE, "resources/gui/cplusgrade.png"},
        {"C", LobbyFiles::C_GRADE_BAR_FILE, "resources/gui/cgrade.png"},
        {"C-", LobbyFiles::C_MINUS_GRADE_BAR_FILE, "resources/gui/cminusgrade.png"},
        {"D+", LobbyFiles::D_PLUS_GRADE_BAR_FILE, "resources/gui/dplusgrade.png"},
        {"D", LobbyFiles::D_GRADE_BAR_FILE, "resources/gui/dgrade.png"},
        {"D-", LobbyFiles::D_MINUS_GRADE_BAR_FILE, "resources/gui/dminusgrade.png"},
        {"F+", LobbyFiles::F_PLUS_GRADE_BAR_FILE, "resources/gui/fplusgrade.png"},
        {"F", LobbyFiles::F_GRADE_BAR_FILE, "resources/gui/fgrade.png"},
        {"F-", LobbyFiles::F_MINUS_GRADE_BAR_FILE, "resources/gui/fminusgrade.png"},
    };
    for (Case const& c : cases)
    {
        // The path is written out in the table, so the named constant and the lookup by grade text
        // are each held to it and not merely to each other.
        EXPECT_EQ(c.file, c.path) << c.grade;
        EXPECT_EQ(LobbyFiles::GradeBarFile(c.grade), c.path) << c.grade;
    }
    // The reset's bar is the F grade's picture.
    EXPECT_EQ(LobbyFiles::DEFAULT_BAR_FILE, LobbyFiles::F_GRADE_BAR_FILE);
}

} // namespace
