#include "gui/frontend/LobbyFiles.h"

#include <cctype>

namespace LobbyFiles
{

std::string const NAME_PRE = "lobby - slot ", RANK_PRE = "lobby - slot ",
                  CHARACTER_PRE = "lobby - slot ", BOOT_PRE = "lobby - slot ",
                  HBOX_PRE = "lobby - slot ";
std::string const NAME_POST = " name lbl", RANK_POST = " rank pb", CHARACTER_POST = " character pb",
                  BOOT_POST = " boot pb", HBOX_POST = " hbox";

std::string const DEFAULT_RANK_UP_FILE = "resources/gui/tinyrank.png",
                  DEFAULT_RANK_OVER_FILE = "resources/gui/tinyrank.png",
                  DEFAULT_RANK_DOWN_FILE = "resources/gui/tinyrank.png";
std::string const DEFAULT_LOCAL_PLAYER_RANK_FILE = "resources/gui/tinyrank.png";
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
std::string const DEFAULT_BAR_FILE = "resources/gui/fgrade.png";
std::string const BLANK_RANK_FILE = "resources/gui/rank.png";

std::string const& MiniPicture(int character)
{
    static std::string const files[4] = {
        "resources/gui/tomboymini.png", "resources/gui/greasermini.png",
        "resources/gui/cowboymini.png", "resources/gui/schoolgirlmini.png"};
    return files[character & 3];
}

std::string GradeBarFile(std::string const& grade)
{
    std::string file = "resources/gui/";
    file += static_cast<char>(std::tolower(static_cast<unsigned char>(grade.at(0))));
    if (grade.size() > 1)
        file += grade[1] == '+' ? "plus" : "minus";
    return file + "grade.png";
}

std::string const& ColorText(int color)
{
    static std::string const texts[4] = {"Color: Main 1", "Color: Main 2", "Color: Gray",
                                         "Color: Brown"};
    return texts[color & 3];
}

} // namespace LobbyFiles
