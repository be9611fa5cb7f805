/*
 * Holds the lobby page's fixed texts and maps small values to them: a character to its row
 * picture, a grade to its bar picture, a colour to its label. Lobby code takes a path from here,
 * by constant or by lookup, and gives it to Picture, which wraps it in an image for a widget. The
 * lookups return references to strings that live as long as the program, so callers may keep them.
 * The constants are built during static initialisation, so static initialisers in other source
 * files can't rely on them.
 */
#include "gui/frontend/LobbyFiles.h"

#include "gui/ZBImage.h"

namespace LobbyFiles
{

// The prefix ends in a space and each suffix starts with one, so text put between them needs no
// spaces of its own. The ids have to match the page file exactly, since a widget that isn't found
// leaves the page unbuilt.
std::string const NAME_PRE = "lobby - slot ", RANK_PRE = "lobby - slot ",
                  CHARACTER_PRE = "lobby - slot ", BOOT_PRE = "lobby - slot ",
                  HBOX_PRE = "lobby - slot ";
std::string const NAME_POST = " name lbl", RANK_POST = " rank pb", CHARACTER_POST = " character pb",
                  BOOT_POST = " boot pb", HBOX_POST = " hbox";

std::string const DEFAULT_RANK_UP_FILE = "resources/gui/tinyrank.png",
                  DEFAULT_RANK_OVER_FILE = "resources/gui/tinyrank.png",
                  DEFAULT_RANK_DOWN_FILE = "resources/gui/tinyrank.png";
std::string const DEFAULT_LOCAL_PLAYER_RANK_FILE = "resources/gui/tinyrank.png";
// The same picture as MiniPicture(0), which fits Slot::Default setting the character to 0.
std::string const DEFAULT_CHARACTER_UP_FILE = "resources/gui/tomboymini.png",
                  DEFAULT_CHARACTER_OVER_FILE = "resources/gui/tomboymini.png",
                  DEFAULT_CHARACTER_DOWN_FILE = "resources/gui/tomboymini.png";
std::string const DEFAULT_BOOT_UP_FILE = "resources/gui/bootup.png",
                  DEFAULT_BOOT_OVER_FILE = "resources/gui/bootover.png",
                  DEFAULT_BOOT_DOWN_FILE = "resources/gui/bootdown.png";
std::string const DEFAULT_GREASER_ON_FILE = "resources/gui/greasersmall.png",
                  DEFAULT_GREASER_BG_FILE = "resources/gui/greasersmallbr.png";
std::string const DEFAULT_TOMBOY_ON_FILE = "resources/gui/tomboysmall.png",
                  DEFAULT_TOMBOY_BG_FILE = "resources/gui/tomboysmallbr.png";
std::string const DEFAULT_COWBOY_ON_FILE = "resources/gui/cowboysmall.png",
                  DEFAULT_COWBOY_BG_FILE = "resources/gui/cowboysmallbr.png";
std::string const DEFAULT_SCHOOLGIRL_ON_FILE = "resources/gui/schoolgirlsmall.png",
                  DEFAULT_SCHOOLGIRL_BG_FILE = "resources/gui/schoolgirlsmallbr.png";
// Same file as F_GRADE_BAR_FILE, so an unknown grade text is drawn as an F.
std::string const DEFAULT_BAR_FILE = "resources/gui/fgrade.png";
std::string const BLANK_RANK_FILE = "resources/gui/rank.png";
std::string const A_PLUS_GRADE_BAR_FILE = "resources/gui/aplusgrade.png",
                  A_GRADE_BAR_FILE = "resources/gui/agrade.png",
                  A_MINUS_GRADE_BAR_FILE = "resources/gui/aminusgrade.png";
std::string const B_PLUS_GRADE_BAR_FILE = "resources/gui/bplusgrade.png",
                  B_GRADE_BAR_FILE = "resources/gui/bgrade.png",
                  B_MINUS_GRADE_BAR_FILE = "resources/gui/bminusgrade.png";
std::string const C_PLUS_GRADE_BAR_FILE = "resources/gui/cplusgrade.png",
                  C_GRADE_BAR_FILE = "resources/gui/cgrade.png",
                  C_MINUS_GRADE_BAR_FILE = "resources/gui/cminusgrade.png";
std::string const D_PLUS_GRADE_BAR_FILE = "resources/gui/dplusgrade.png",
                  D_GRADE_BAR_FILE = "resources/gui/dgrade.png",
                  D_MINUS_GRADE_BAR_FILE = "resources/gui/dminusgrade.png";
std::string const F_PLUS_GRADE_BAR_FILE = "resources/gui/fplusgrade.png",
                  F_GRADE_BAR_FILE = "resources/gui/fgrade.png",
                  F_MINUS_GRADE_BAR_FILE = "resources/gui/fminusgrade.png";

// The order of the array is the character numbering. The mask keeps the index in 0 to 3, so 5
// gives entry 1 and no value reads outside the array. Slot::SetCharacter rejects out-of-range
// characters before it gets here.
std::string const& MiniPicture(int character)
{
    static std::string const files[4] = {
        "resources/gui/tomboymini.png", "resources/gui/greasermini.png",
        "resources/gui/cowboymini.png", "resources/gui/schoolgirlmini.png"};
    return files[character & 3];
}

std::string const& GradeBarFile(std::string const& grade)
{
    struct Bar
    {
        char const* grade;
        std::string const& file;
    };
    // The entries refer to the constants above rather than copying them. Whole texts are compared,
    // so "A" doesn't match "A+" and the order of entries doesn't matter.
    static Bar const bars[15] = {
        {"A+", A_PLUS_GRADE_BAR_FILE}, {"A", A_GRADE_BAR_FILE}, {"A-", A_MINUS_GRADE_BAR_FILE},
        {"B+", B_PLUS_GRADE_BAR_FILE}, {"B", B_GRADE_BAR_FILE}, {"B-", B_MINUS_GRADE_BAR_FILE},
        {"C+", C_PLUS_GRADE_BAR_FILE}, {"C", C_GRADE_BAR_FILE}, {"C-", C_MINUS_GRADE_BAR_FILE},
        {"D+", D_PLUS_GRADE_BAR_FILE}, {"D", D_GRADE_BAR_FILE}, {"D-", D_MINUS_GRADE_BAR_FILE},
        {"F+", F_PLUS_GRADE_BAR_FILE}, {"F", F_GRADE_BAR_FILE}, {"F-", F_MINUS_GRADE_BAR_FILE}};
    for (Bar const& bar : bars)
        if (grade == bar.grade)
            return bar.file;
    return DEFAULT_BAR_FILE;
}

// Masks the colour like MiniPicture does: 2 gives "Color: Gray", and 6 would give it too.
std::string const& ColorText(int color)
{
    static std::string const texts[4] = {"Color: Main 1", "Color: Main 2", "Color: Gray",
                                         "Color: Brown"};
    return texts[color & 3];
}

// Each call makes a new image, so two widgets or two button states never share one object even
// when the file is the same.
GUI::ZBImage* Picture(std::string const& file)
{
    return new GUI::ZBImage(GUI::ZBImage::SharedPicture{}, file);
}

} // namespace LobbyFiles
