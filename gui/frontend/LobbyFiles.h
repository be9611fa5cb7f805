// The picture files and widget id parts of the lobby page.
#pragma once

#include <string>

namespace GUI
{
class ZBImage;
}

namespace LobbyFiles
{

extern std::string const NAME_PRE, RANK_PRE, CHARACTER_PRE, BOOT_PRE, HBOX_PRE;
extern std::string const NAME_POST, RANK_POST, CHARACTER_POST, BOOT_POST, HBOX_POST;

extern std::string const DEFAULT_RANK_UP_FILE, DEFAULT_RANK_OVER_FILE, DEFAULT_RANK_DOWN_FILE;
extern std::string const DEFAULT_LOCAL_PLAYER_RANK_FILE;
extern std::string const DEFAULT_CHARACTER_UP_FILE, DEFAULT_CHARACTER_OVER_FILE,
    DEFAULT_CHARACTER_DOWN_FILE;
extern std::string const DEFAULT_BOOT_UP_FILE, DEFAULT_BOOT_OVER_FILE, DEFAULT_BOOT_DOWN_FILE;
extern std::string const DEFAULT_GREASER_ON_FILE, DEFAULT_GREASER_BG_FILE;
extern std::string const DEFAULT_TOMBOY_ON_FILE, DEFAULT_TOMBOY_BG_FILE;
extern std::string const DEFAULT_COWBOY_ON_FILE, DEFAULT_COWBOY_BG_FILE;
extern std::string const DEFAULT_SCHOOLGIRL_ON_FILE, DEFAULT_SCHOOLGIRL_BG_FILE;
extern std::string const DEFAULT_BAR_FILE;
extern std::string const BLANK_RANK_FILE;
extern std::string const A_PLUS_GRADE_BAR_FILE, A_GRADE_BAR_FILE, A_MINUS_GRADE_BAR_FILE;
extern std::string const B_PLUS_GRADE_BAR_FILE, B_GRADE_BAR_FILE, B_MINUS_GRADE_BAR_FILE;
extern std::string const C_PLUS_GRADE_BAR_FILE, C_GRADE_BAR_FILE, C_MINUS_GRADE_BAR_FILE;
extern std::string const D_PLUS_GRADE_BAR_FILE, D_GRADE_BAR_FILE, D_MINUS_GRADE_BAR_FILE;
extern std::string const F_PLUS_GRADE_BAR_FILE, F_GRADE_BAR_FILE, F_MINUS_GRADE_BAR_FILE;

// The row picture of a character 0 to 3.
std::string const& MiniPicture(int character);
// The grade bar picture of a grade text such as "A+" or "F-": one of the
// fifteen constants above; DEFAULT_BAR_FILE for any other text.
std::string const& GradeBarFile(std::string const& grade);
// "Color: Main 1" ... "Color: Brown" for the colours 0 to 3.
std::string const& ColorText(int color);
// A picture of the lobby's for a widget to own. The lobby composes nothing
// into its pictures: each reads the picture cache's pixels of its file, as
// the page files' pictures do, rather than holding a copy of its own.
GUI::ZBImage* Picture(std::string const& file);

} // namespace LobbyFiles
