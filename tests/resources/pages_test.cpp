// Lint of the shipped GUI page files.
//
// The front end, the lobby and the HUD find their widgets by name and class, and the
// page reader is token based, so a page file that reads but misses one id, gives it the
// wrong element, puts two radio groups in one frame or names a picture that is not
// there shows up only as a dead button or an empty slot in the running game. These
// checks read both files with the game's XML reader and hold them to the lists the code
// relies on. The pictures they name are checked in page_pictures_test.cpp.

#include "shipped_pages.h"
#include "support/GuiTeardown.h"

#include "graphics/null/NullGraphics.h"
#include "gui/XML.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "support/SizedWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace shipped_pages;

// The class each id is looked up as, by the element that builds it.
std::string Element(std::string const& cls)
{
    // The keys are C++ class names as the id lists write them, the values the tags as
    // Widget::Tag() reports them. The map is static, so it is built on the first call and reused
    // for each row that ExpectContents checks.
    static std::map<std::string, std::string> const tags = {{"ZBLabel", "ZBLABEL"},
                                                            {"ZBPushButton", "ZBPUSHBUTTON"},
                                                            {"ZBRadioButton", "ZBRADIOBUTTON"},
                                                            {"ZBListBox", "ZBLISTBOX"},
                                                            {"ZBLineEdit", "ZBLINEEDIT"},
                                                            {"ZBComboBox", "ZBCOMBOBOX"},
                                                            {"ZBDialog", "ZBDIALOG"},
                                                            {"ZBVBox", "ZBVBOX"},
                                                            {"ZBHBox", "ZBHBOX"},
                                                            {"ZBProgressBar", "ZBPROGRESSBAR"}};
    // at() throws std::out_of_range for a class that has no entry, so a misspelt or new class name
    // fails the test that asked. Add the class to the map before using it in an Expected row.
    return tags.at(cls);
}

// One lookup the code makes: the id must exist in the file, be built by the element that
// Element(cls) gives and, when page is set, sit on that page. It stays a plain aggregate so that
// the lists below can be written as {page, id, class} rows.
struct Expected
{
    std::string page; // empty: any page of the file
    std::string id;
    // A class name such as "ZBLabel", not the tag; it must be a key of the map in Element().
    std::string cls;
};

// Fixed rows come first, then loops join the ids that follow a pattern. The joined strings are
// looked up exactly as built, so the blanks inside the pieces matter. The order of the rows
// affects only the order of the failure messages.
std::vector<Expected> FrontEndIds()
{
    std::vector<Expected> ids = {
        {"Main", "main - main vbox", "ZBVBox"},
        {"Main", "main - demo pb", "ZBPushButton"},
        {"Main", "main - single pb", "ZBPushButton"},
        {"Main", "main - auto_play pb", "ZBPushButton"},
        {"Main", "main - credits pb", "ZBPushButton"},
        {"Main", "main - quit pb", "ZBPushButton"},
        {"Main", "main - options pb", "ZBPushButton"},
        {"", "frames per second", "ZBLabel"},
        {"Demo", "demo - back pb", "ZBPushButton"},
        {"Demo", "demo - tomboy pb", "ZBPushButton"},
        {"Demo", "demo - greaser pb", "ZBPushButton"},
        {"Demo", "demo - cowboy pb", "ZBPushButton"},
        {"Demo", "demo - schoolgirl pb", "ZBPushButton"},
        {"Credits", "credits - back pb", "ZBPushButton"},
        {"Profsel", "profsel - back pb", "ZBPushButton"},
        {"Profsel", "profsel - host pb", "ZBPushButton"},
        {"Profsel", "profsel - join pb", "ZBPushButton"},
        {"Profsel", "profsel - create pb", "ZBPushButton"},
        {"Profsel", "profsel - delete pb", "ZBPushButton"},
        {"Profsel", "profsel - keys pb", "ZBPushButton"},
        {"Profsel", "profsel - profiles lb", "ZBListBox"},
        {"Profsetup", "profsetup - back pb", "ZBPushButton"},
        {"Profsetup", "profsetup - ok pb", "ZBPushButton"},
        {"Profsetup", "profsetup - name le", "ZBLineEdit"},
        {"Profsetup", "profsetup - invalid name dlg", "ZBDialog"},
        {"Options", "options - back pb", "ZBPushButton"},
        {"Options", "options - network update speed cb", "ZBComboBox"},
        {"Join", "join - back pb", "ZBPushButton"},
        {"Join", "join - host le", "ZBLineEdit"},
        {"Join", "join - join pb", "ZBPushButton"},
        {"Keybinding", "keys - back pb", "ZBPushButton"},
        {"Stats", "stats - ok pb", "ZBPushButton"},
    };
    // "rank" becomes "profsel - rank lbl"; the blank before "lbl" comes from the suffix, so these
    // words carry none of their own.
    for (char const* s : {"rank", "total rounds played", "total rounds won", "total items obtained",
                          "total items collected", "total gags pulled", "total gagged",
                          "total play time", "total gold items obtained",
                          "total gold items collected", "searches", "tricks activated"})
        ids.push_back({"Profsel", std::string("profsel - ") + s + " lbl", "ZBLabel"});
    // Here the middle pieces end in a blank because a name follows them: "rounds wonlost " and
    // "dive" give "profsel - rounds wonlost dive lbl". Four names with three statistics each make
    // 12 labels.
    for (char const* c : {"raravevo", "dive", "vivod", "diruzi"})
        for (char const* s : {"rounds wonlost ", "total play time ", "search percentage "})
            ids.push_back({"Profsel", std::string("profsel - ") + s + c + " lbl", "ZBLabel"});
    // These 14 radio buttons are also the ones split into groups in
    // EveryRadioGroupHasAFrameOfItsOwn. A button added here needs a place in a group there as
    // well, or that test reports it as ungrouped.
    for (char const* r : {"1024", "800", "640", "high", "medium", "low", "on", "off", "fs on",
                          "fs off", "int on", "int off", "mip on", "mip off"})
        ids.push_back({"Options", std::string("options - ") + r + " rb", "ZBRadioButton"});
    // The "options - " prefix has a second effect: LineEditsAreBounded asks line edits with that
    // prefix to hold at least ten characters.
    for (char const* l : {"music volume", "effects volume", "host port", "client port", "udp port"})
        ids.push_back({"Options", std::string("options - ") + l + " le", "ZBLineEdit"});
    // The key-binding buttons keep their "options - " ids on whichever page holds them.
    for (char const* k : {"forward", "backward", "left", "right", "gag", "search", "boost", "chat",
                          "rotright", "rotleft"})
        ids.push_back({"", std::string("options - ") + k + " pb", "ZBPushButton"});

    // The page is left out of these pairs because the loop below puts "Lobby" into each. The
    // ending of an id does not settle its class: the four character choices end in "pb" but are
    // looked up as ZBRadioButton.
    std::vector<std::pair<std::string, std::string>> const lobby = {
        {"lobby - back pb", "ZBPushButton"},
        {"lobby - players vbox", "ZBVBox"},
        {"lobby - local player name lbl", "ZBLabel"},
        {"lobby - local player rank lbl", "ZBLabel"},
        {"lobby - local player greaser pb", "ZBRadioButton"},
        {"lobby - local player tomboy pb", "ZBRadioButton"},
        {"lobby - local player cowboy pb", "ZBRadioButton"},
        {"lobby - local player schoolgirl pb", "ZBRadioButton"},
        {"lobby - local player color lbl", "ZBLabel"},
        {"lobby - local player color left pb", "ZBPushButton"},
        {"lobby - local player color right pb", "ZBPushButton"},
        {"lobby - chat messages lb", "ZBListBox"},
        {"lobby - chat input le", "ZBLineEdit"},
        {"lobby - open slot pb", "ZBPushButton"},
        {"lobby - add ai pb", "ZBPushButton"},
        {"lobby - items lbl", "ZBLabel"},
        {"lobby - item count lbl", "ZBLabel"},
        {"lobby - item less pb", "ZBPushButton"},
        {"lobby - item more pb", "ZBPushButton"},
        {"lobby - go pb", "ZBPushButton"},
        {"lobby - join deny dlg", "ZBDialog"},
        {"lobby - join deny dlg ok pb", "ZBPushButton"},
        {"lobby - players not ready dlg", "ZBDialog"},
        {"lobby - not enough players dlg", "ZBDialog"},
        {"lobby - slots hbox", "ZBHBox"},
        {"lobby - items hbox", "ZBHBox"},
        {"lobby - no more slots dlg", "ZBDialog"},
        {"lobby - booted dlg", "ZBDialog"},
        {"lobby - server quit dlg", "ZBDialog"},
        {"lobby - booted dlg ok pb", "ZBPushButton"},
        {"lobby - server quit dlg ok pb", "ZBPushButton"},
    };
    for (auto const& [id, cls] : lobby)
        ids.push_back({"Lobby", id, cls});
    // The second piece starts with its own blank, so "speed" and " bar lbl" give "lobby - local
    // player speed bar lbl". Five traits with a bar and a grade each make ten labels.
    for (char const* a : {"speed", "gag", "intel", "boost", "inv"})
        for (char const* k : {" bar lbl", " grade lbl"})
            ids.push_back({"Lobby", std::string("lobby - local player ") + a + k, "ZBLabel"});
    // Slots and statistics rows are both numbered 0 to 7. Each round adds five lobby ids and six
    // ids on the Stats page, 88 rows in all. WidgetsSitInTheFramesTheCodeRearranges loops over the
    // same eight slots, so the two bounds must change together.
    for (int n = 0; n < 8; ++n)
    {
        std::string const slot = "lobby - slot " + std::to_string(n);
        ids.push_back({"Lobby", slot + " name lbl", "ZBLabel"});
        ids.push_back({"Lobby", slot + " rank pb", "ZBPushButton"});
        ids.push_back({"Lobby", slot + " character pb", "ZBPushButton"});
        ids.push_back({"Lobby", slot + " boot pb", "ZBPushButton"});
        ids.push_back({"Lobby", slot + " hbox", "ZBHBox"});
        std::string const row = "stats - player " + std::to_string(n);
        for (char const* s : {" name lbl", " gag success lbl", " search percentage lbl",
                              " search time lbl", " items obtained lbl", " items collected lbl"})
            ids.push_back({"Stats", row + s, "ZBLabel"});
    }
    return ids;
}

// The counterpart of FrontEndIds for the match file. Spelling counts to the blank: "pause- resume
// pb" and "pause- quit pb" have none before the hyphen, while the pause labels do.
std::vector<Expected> InGameIds()
{
    std::vector<Expected> ids = {
        {"Countdown", "countdown - number text", "ZBLabel"},
        {"Countdown", "countdown - countdown vbox", "ZBVBox"},
        {"Pause", "pause - paused lbl", "ZBLabel"},
        {"Pause", "pause - stats name lbl", "ZBLabel"},
        {"Pause", "pause - stats gag lbl", "ZBLabel"},
        {"Pause", "pause - stats search per value lbl", "ZBLabel"},
        {"Pause", "pause - stats search time value lbl", "ZBLabel"},
        {"Pause", "pause- resume pb", "ZBPushButton"},
        {"Pause", "pause- quit pb", "ZBPushButton"},
        {"In-Game", "ingame - cur gag lbl", "ZBLabel"},
        {"In-Game", "ingame - boost progbar", "ZBProgressBar"},
        {"In-Game", "ingame - cur time lbl", "ZBLabel"},
        {"In-Game", "ingame - chat buffer", "ZBLabel"},
        {"In-Game", "ingame - minimap lbl", "ZBLabel"},
    };
    // The same ten actions as the key-binding buttons in FrontEndIds, but here they are labels:
    // "gag" gives "pause - gag value lbl". An action added to one list most likely belongs in the
    // other.
    for (char const* k : {"forward", "backward", "left", "right", "gag", "search", "boost", "chat",
                          "rotright", "rotleft"})
        ids.push_back({"Pause", std::string("pause - ") + k + " value lbl", "ZBLabel"});
    // Inventory labels run from 0 to 14. HudLabelsThatSwapPicturesStartWithOne repeats this bound
    // for their pictures.
    for (int n = 0; n < 15; ++n)
        ids.push_back({"In-Game", "ingame - inventory " + std::to_string(n), "ZBLabel"});
    for (int n = 0; n < 5; ++n)
        ids.push_back({"In-Game", "ingame - chat message " + std::to_string(n), "ZBLabel"});
    return ids;
}

// Takes its argument by value and changes the copy, so the page name passed in keeps its capitals
// for the comparisons that need them.
std::string Lower(std::string s)
{
    // std::tolower is undefined for negative values other than EOF, and char may be signed, so
    // each character goes through unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---------------------------------------------------------------------------
class PageFileTest : public ::testing::TestWithParam<std::string>
{
protected:
    // The parameter is a file path. Whatever is not FrontEnd is answered with Match(), so a third
    // path in the instantiation below would need a branch of its own here.
    PageFile const& File() const { return GetParam() == FrontEnd ? Front() : Match(); }
};

TEST_P(PageFileTest, ReadsAsOneZBGUIElementWithNothingAfterIt)
{
    PageFile const& file = File();
    // A fatal check, since after a read error the tree may be incomplete and the checks below
    // would only add misleading failures.
    ASSERT_EQ(file.readError, "") << file.path;
    EXPECT_EQ(file.root.name, "ZBGUI");
    // npos means that the rest is empty or holds nothing but blanks and line ends, which is
    // allowed.
    EXPECT_EQ(file.trailing.find_first_not_of(" \t\r\n"), std::string::npos)
        << "text after the root element";
    // Text of an element is dropped by the loader, so there must be none to lose.
    std::function<void(XML::Element const&)> noText = [&](XML::Element const& e)
    {
        EXPECT_EQ(e.text, "") << "stray text inside " << e.name << " " << Attr(e, "name");
        for (XML::Element const& c : e.children)
            noText(c);
    };
    // The lambda is kept in a std::function and captured by reference so that it can call itself
    // by name. Starting at the root covers the root's own text too, then each level of children.
    noText(file.root);
}

// The reader is token based: a second tag on a line, a declaration or a missing blank
// before ">" can change what it reads without any error.
TEST_P(PageFileTest, FollowsTheReadersSafeSyntax)
{
    // This works on the raw text, not on the parsed tree, because the tree no longer shows how the
    // tags were laid out on their lines.
    std::istringstream lines(ReadAll(GetParam()));
    std::string line;
    int number = 0;
    bool first = true;
    while (std::getline(lines, line))
    {
        // Counted before blank lines are skipped, so the numbers in the messages match those of an
        // editor.
        ++number;
        // "\r" counts as blank here and at the line's end below, so a file with CRLF line ends is
        // judged like one with plain newlines.
        std::size_t const start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos)
            continue;
        // Only the first line that is not blank is held to this. The blank inside "<ZBGUI " is
        // part of the match, so a comment ahead of the root, or a longer tag name that begins the
        // same way, fails.
        if (first)
        {
            EXPECT_EQ(line.compare(start, 7, "<ZBGUI "), 0) << "the file must open with ZBGUI";
            first = false;
        }
        EXPECT_EQ(line[start], '<') << "line " << number;
        // The search starts one past the line's own bracket. An element opened and closed on one
        // line, such as "<A ></A >", therefore fails and has to be written as "<A />" or over two
        // lines.
        EXPECT_EQ(line.find('<', start + 1), std::string::npos) << "two tags on line " << number;
        EXPECT_EQ(line.find("<?"), std::string::npos) << "declaration on line " << number;
        // start is a valid index here because blank lines have been skipped, and compare()
        // shortens the count on a short line, so a line holding a single character does no harm.
        bool const closing = line.compare(start, 2, "</") == 0;
        bool const comment = line.compare(start, 4, "<!--") == 0;
        if (!closing && !comment)
        {
            // This cannot be npos, because the line is known to hold a character that is not
            // blank.
            std::size_t const end = line.find_last_not_of(" \t\r");
            std::string const tail = line.substr(0, end + 1);
            // The size test comes first because size() is unsigned: on a shorter tail the
            // subtraction would wrap round and compare() would throw. As an example, a line ending
            // in name="Main" > passes, and one ending in name="Main"> fails.
            bool const empty = tail.size() >= 3 && tail.compare(tail.size() - 3, 3, " />") == 0;
            bool const open = tail.size() >= 2 && tail.compare(tail.size() - 2, 2, " >") == 0;
            EXPECT_TRUE(empty || open) << "line " << number << " must end in \" />\" or \" >\"";
        }
    }
}

// Names are counted over the whole file and not page by page, because Find() is given a name and
// no page. The two files are counted separately, so both may use the same name.
TEST_P(PageFileTest, EveryWidgetHasANameOfItsOwn)
{
    std::map<std::string, int> seen;
    for (auto const& w : File().widgets)
    {
        EXPECT_NE(w->Name(), "") << "unnamed " << w->Tag() << " on page " << w->page;
        // operator[] starts a new name at zero. Unnamed widgets are counted under the empty name,
        // so two of them are reported here and again as a duplicate.
        ++seen[w->Name()];
    }
    for (auto const& [name, count] : seen)
        EXPECT_EQ(count, 1) << '"' << name << "\" is used " << count << " times";
}

TEST_P(PageFileTest, EveryPageHasAHelpDialogThatItsButtonCloses)
{
    PageFile const& file = File();
    // Without this a file with no pages would pass, as the loop would have nothing to check.
    ASSERT_FALSE(file.pages.empty());
    for (Widget const* page : file.pages)
    {
        // The id follows the page name in lower case with its punctuation kept: "In-Game" needs
        // "in-game - help dlg", although the HUD's own ids start with "ingame".
        std::string const id = Lower(page->Name()) + " - help dlg";
        Widget const* dialog = file.Find(id);
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->Tag(), "ZBDIALOG") << id;
        EXPECT_EQ(dialog->page, page->Name()) << id;
        bool closes = false;
        // One button is enough: closes stays true once a push button whose clicked attribute names
        // this dialog has been found. A button that closes some other dialog does not count.
        for (Widget const* b : file.ChildrenOf(dialog))
            closes = closes || (b->Tag() == "ZBPUSHBUTTON" && Attr(*b->element, "clicked") == id);
        EXPECT_TRUE(closes) << id << " has no button that closes it";
    }
}

TEST_P(PageFileTest, LineEditsAreBounded)
{
    for (auto const& w : File().widgets)
    {
        if (w->Tag() != "ZBLINEEDIT")
            continue;
        ASSERT_TRUE(HasAttr(*w->element, "maxChars")) << w->Name();
        // atoi gives 0 for text that does not start with a number, so such a limit fails the check
        // for more than zero.
        int const limit = std::atoi(Attr(*w->element, "maxChars").c_str());
        EXPECT_GT(limit, 0) << w->Name();
        EXPECT_LE(limit, 255) << w->Name();
        // The count 10 is the length of "options - " and has to change with it.
        if (w->Name().compare(0, 10, "options - ") == 0)
        {
            // The largest unsigned 32-bit value, 4294967295, has ten digits.
            EXPECT_GE(limit, 10) << w->Name()
                                 << " must hold any 32-bit number the page writes back";
        }
    }
}

// Signal attributes are connected by name after loading; a name that is missing, or a
// target that refuses the signal's kind, only prints "Couldn't connect ...".
TEST_P(PageFileTest, DefaultConnectionsReachATargetThatTakesThem)
{
    PageFile const& file = File();
    // Signals come in three kinds by what they carry: nothing, a text or a number. Each set holds
    // the tags that accept one kind. ZBPUSHBUTTON is in none of them, so a default connection that
    // names a push button fails.
    std::set<std::string> const voidTargets = {"ZBRADIOBUTTON", "ZBCHECKBOX", "ZBDIALOG"};
    std::set<std::string> const textTargets = {"ZBCOMBOBOX", "ZBLISTBOX", "ZBRADIOBUTTON",
                                               "ZBCHECKBOX", "ZBLABEL",   "ZBDIALOG",
                                               "ZBLINEEDIT"};
    std::set<std::string> const floatTargets = {"ZBRADIOBUTTON", "ZBCHECKBOX", "ZBPROGRESSBAR",
                                                "ZBDIALOG"};
    // The values point at the three local sets above, which live as long as the map. A new signal
    // attribute needs a row here, or its targets go unchecked.
    std::map<std::string, std::set<std::string> const*> const kinds = {
        {"clicked", &voidTargets},           {"doubleClicked", &voidTargets},
        {"checked", &voidTargets},           {"unChecked", &voidTargets},
        {"itemChanged", &textTargets},       {"activated", &textTargets},
        {"percentageChanged", &floatTargets}};
    for (auto const& w : file.widgets)
        for (auto const& [signal, accepting] : kinds)
        {
            std::string const target = Attr(*w->element, signal);
            if (target.empty())
                continue;
            // The target is searched for in the same file, so a connection cannot lead from the
            // front end to the match file. A help dialog's closing button is the usual case:
            // clicked names a ZBDIALOG, which voidTargets holds.
            Widget const* t = file.Find(target);
            ASSERT_NE(t, nullptr) << w->Name() << "'s " << signal << " names " << target;
            EXPECT_EQ(accepting->count(t->Tag()), 1u)
                << w->Name() << "'s " << signal << " cannot drive a " << t->Tag();
        }
}

// Cells may stay empty; only a child too many fails. A grid 3 wide and 2 high takes up to six
// children.
TEST_P(PageFileTest, GridsHaveACellForEveryChild)
{
    PageFile const& file = File();
    for (auto const& w : file.widgets)
    {
        if (w->Tag() != "ZBGRID")
            continue;
        int const wide = std::atoi(Attr(*w->element, "cellsWide").c_str());
        int const high = std::atoi(Attr(*w->element, "cellsHigh").c_str());
        EXPECT_GT(wide, 0) << w->Name();
        EXPECT_GT(high, 0) << w->Name();
        EXPECT_LE(file.ChildrenOf(w.get()).size(), static_cast<std::size_t>(wide * high))
            << w->Name();
    }
}

// Texts go to FreeType as 26.6 points at the window's pixel size: sizes of about 64 to
// 200 read well at 800 x 600. Only the countdown's one big number is larger.
TEST_P(PageFileTest, TextsHaveAReadableSizeAndAColour)
{
    // A text has the form words@size#r,g,b. In "Play@96#255,255,0" the '@' is at 4 and the '#' at
    // 7, so the size is 96 and the colour is read from "255,255,0".
    for (auto const& w : File().widgets)
        for (char const* key : {"text", "title"})
        {
            if (!HasAttr(*w->element, key))
                continue;
            std::string const value = Attr(*w->element, key);
            std::string const where = w->Name() + " " + key + "=" + value;
            // Both searches take the first match, so the words themselves can hold neither sign: a
            // '#' ahead of the '@' fails the order check below.
            std::size_t const at = value.find('@');
            std::size_t const hash = value.find('#');
            ASSERT_NE(at, std::string::npos) << where;
            ASSERT_NE(hash, std::string::npos) << where;
            ASSERT_LT(at, hash) << where;
            // The index is in range, because '#' is known to come after '@'.
            EXPECT_NE(value[at + 1], '@') << where;
            // atoi stops at the '#', so the size needs no cutting out. An empty size reads as 0
            // and fails the lower limit.
            int const size = std::atoi(value.c_str() + at + 1);
            int const largest = w->Name() == "countdown - number text" ? 1200 : 220;
            EXPECT_GE(size, 64) << where;
            EXPECT_LE(size, largest) << where;
            // The starting values of -1 and 0 make a short colour fail. For "255,0" the second
            // comma is never read, so c2 stays 0 and b stays -1.
            std::istringstream colour(value.substr(hash + 1));
            int r = -1, g = -1, b = -1;
            char c1 = 0, c2 = 0;
            colour >> r >> c1 >> g >> c2 >> b;
            EXPECT_TRUE(c1 == ',' && c2 == ',' && r >= 0 && r <= 255 && g >= 0 && g <= 255 &&
                        b >= 0 && b <= 255)
                << where;
        }
}

TEST_P(PageFileTest, PlacedWidgetsStartInsideTheWindow)
{
    for (auto const& w : File().widgets)
    {
        // Only widgets placed directly on a page are checked; those inside another frame are
        // passed over.
        if (w->parent == nullptr || w->parent->Tag() != "ZBPAGE")
            continue;
        for (char const* axis : {"x", "y"})
        {
            if (!HasAttr(*w->element, axis))
                continue;
            // Positions are fractions of the window: at 800 pixels wide, x = 0.5 is pixel 400. The
            // value 1.0 is excluded because the widget would then begin at the far edge, with
            // nothing of it inside.
            double const v = std::atof(Attr(*w->element, axis).c_str());
            EXPECT_GE(v, 0.0) << w->Name();
            EXPECT_LT(v, 1.0) << w->Name();
        }
    }
}

// Runs each TEST_P above once per file. GoogleTest accepts only letters, digits and underscores in
// these names, so the paths cannot serve as names and are turned into FrontEnd and InGame.
INSTANTIATE_TEST_SUITE_P(ShippedFiles, PageFileTest, ::testing::Values(FrontEnd, InGame),
                         [](auto const& info) {
                             return info.param == FrontEnd ? std::string("FrontEnd")
                                                           : std::string("InGame");
                         });

// ---------------------------------------------------------------------------
struct FileContents
{
    // Borrowed, not owned: the callers pass the address of the file that Front() or Match()
    // returns.
    PageFile const* file;
    std::string defaultPage;
    // Pages that must be there. A page in the file that is not listed here is not an error.
    std::vector<std::string> pages;
    std::vector<Expected> ids;
};

// Shared by the two tests below. It returns void because GoogleTest's ASSERT macros leave the
// function with a plain return.
void ExpectContents(FileContents const& c)
{
    PageFile const& file = *c.file;
    ASSERT_EQ(file.readError, "");
    EXPECT_EQ(Attr(file.root, "default"), c.defaultPage);
    EXPECT_NE(file.Page(c.defaultPage), nullptr) << "default page " << c.defaultPage;
    for (std::string const& name : c.pages)
        EXPECT_NE(file.Page(name), nullptr) << "page \"" << name << "\"";
    for (Expected const& e : c.ids)
    {
        Widget const* w = file.Find(e.id);
        // A missing id is recorded and the loop goes on, so a single run lists all of them. The
        // continue is needed, as the checks below read through w.
        if (w == nullptr)
        {
            ADD_FAILURE() << '"' << e.id << "\" is missing from " << file.path;
            continue;
        }
        EXPECT_EQ(w->Tag(), Element(e.cls)) << '"' << e.id << "\" is looked up as " << e.cls;
        // An empty page accepts the widget wherever it is, as for "frames per second" and the
        // key-binding buttons.
        if (!e.page.empty())
        {
            EXPECT_EQ(w->page, e.page) << '"' << e.id << '"';
        }
    }
}

// The page list is not made redundant by the ids: "Tollmere", "Loading Game" and "Loading Initial"
// have no row in FrontEndIds, so only this list notices when one of them is gone.
TEST(PageFileContents, FrontEndHoldsEveryPageAndIdTheFrontEndAndLobbyLookUp)
{
    ExpectContents({&Front(),
                    "Main",
                    {"Tollmere", "Main", "Demo", "Credits", "Profsel", "Profsetup", "Options",
                     "Join", "Lobby", "Keybinding", "Loading Game", "Loading Initial", "Stats"},
                    FrontEndIds()});
}

// "In-Game" and "Pause" are also covered by their ids, but "Loading Initial" has none here and
// rests on the page list. Both files must carry a page of that name.
TEST(PageFileContents, InGameHoldsEveryPageAndIdTheGameAndHudLookUp)
{
    ExpectContents(
        {&Match(), "Countdown", {"Countdown", "In-Game", "Pause", "Loading Initial"}, InGameIds()});
}

// Where the code moves or removes widgets, it expects them in particular frames.
TEST(PageFileContents, WidgetsSitInTheFramesTheCodeRearranges)
{
    // One row says that child must sit directly in parent. The rows for lobby slots form a chain:
    // "lobby - slot 3 boot pb" in "lobby - slot 3 hbox", and that in "lobby - players vbox".
    struct Placement
    {
        PageFile const* file;
        std::string child;
        std::string parent;
    };
    std::vector<Placement> table = {
        {&Front(), "main - main vbox", "Main"}, // moved on its page at start-up
        {&Front(), "lobby - add ai pb", "lobby - slots hbox"},
        {&Front(), "lobby - open slot pb", "lobby - slots hbox"},
        {&Front(), "lobby - items lbl", "lobby - items hbox"},
        {&Front(), "lobby - item count lbl", "lobby - items hbox"},
        {&Front(), "lobby - item less pb", "lobby - items hbox"},
        {&Front(), "lobby - item more pb", "lobby - items hbox"},
        {&Front(), "lobby - join deny dlg ok pb", "lobby - join deny dlg"},
        {&Front(), "lobby - booted dlg ok pb", "lobby - booted dlg"},
        {&Front(), "lobby - server quit dlg ok pb", "lobby - server quit dlg"},
        {&Match(), "countdown - number text", "countdown - countdown vbox"},
    };
    for (int n = 0; n < 8; ++n)
    {
        std::string const slot = "lobby - slot " + std::to_string(n);
        table.push_back({&Front(), slot + " hbox", "lobby - players vbox"});
        for (char const* part : {" name lbl", " rank pb", " character pb", " boot pb"})
            table.push_back({&Front(), slot + part, slot + " hbox"});
    }
    for (Placement const& p : table)
    {
        Widget const* w = p.file->Find(p.child);
        ASSERT_NE(w, nullptr) << p.child;
        ASSERT_NE(w->parent, nullptr) << p.child;
        // Only the immediate parent is compared, so wrapping one of these widgets in an extra
        // frame for layout fails even though it is still inside the named one.
        EXPECT_EQ(w->parent->Name(), p.parent) << p.child;
    }
}

// Checking a radio button unchecks the radio buttons of its own frame, so every group
// needs a frame that holds it and no other radio button.
TEST(PageFileContents, EveryRadioGroupHasAFrameOfItsOwn)
{
    // Each inner list is one complete group. Its first entry is used to find the frame, so a group
    // must not be empty, and the names are looked up in the front-end file only.
    std::vector<std::vector<std::string>> const groups = {
        {"options - 1024 rb", "options - 800 rb", "options - 640 rb"},
        {"options - high rb", "options - medium rb", "options - low rb"},
        {"options - on rb", "options - off rb"},
        {"options - fs on rb", "options - fs off rb"},
        {"options - int on rb", "options - int off rb"},
        {"options - mip on rb", "options - mip off rb"},
        {"lobby - local player tomboy pb", "lobby - local player greaser pb",
         "lobby - local player cowboy pb", "lobby - local player schoolgirl pb"},
    };
    PageFile const& file = Front();
    std::set<std::string> grouped;
    for (auto const& group : groups)
    {
        Widget const* first = file.Find(group.front());
        ASSERT_NE(first, nullptr) << group.front();
        ASSERT_NE(first->parent, nullptr);
        // A group placed straight on the page would share its frame with whatever radio button is
        // put on that page later.
        EXPECT_NE(first->parent->Tag(), "ZBPAGE") << group.front() << " shares the page frame";
        std::set<std::string> members;
        for (Widget const* sibling : file.ChildrenOf(first->parent))
            if (sibling->Tag() == "ZBRADIOBUTTON")
                members.insert(sibling->Name());
        // Comparing whole sets catches both mistakes: a member moved to another frame is missing
        // here, and a stranger in this frame is extra. The order of the buttons does not matter.
        EXPECT_EQ(members, std::set<std::string>(group.begin(), group.end()))
            << "the frame of " << group.front();
        grouped.insert(group.begin(), group.end());
    }
    // The check in the other direction: the loop above starts from known groups and cannot see a
    // radio button that belongs to none, so all radio buttons of both files are compared with the
    // names collected.
    for (PageFile const* f : BothFiles())
        for (auto const& w : f->widgets)
            if (w->Tag() == "ZBRADIOBUTTON")
            {
                EXPECT_EQ(grouped.count(w->Name()), 1u) << w->Name() << " is in no known group";
            }
}

TEST(PageFileContents, NetworkSpeedChoicesRunLowMediumHigh)
{
    Widget const* combo = Front().Find("options - network update speed cb");
    ASSERT_NE(combo, nullptr);
    std::vector<std::string> choices;
    // Children with another tag are skipped, so only the options count towards the list.
    for (XML::Element const& option : combo->element->children)
        if (option.name == "OPTION")
            choices.push_back(Attr(option, "text"));
    // The vectors must agree in number, order and capitals, so a fourth choice fails as surely as
    // a swapped pair.
    EXPECT_EQ(choices, (std::vector<std::string>{"Low", "Medium", "High"}));
}

TEST(PageFileContents, CreditsNameTheGameAndItsMakers)
{
    std::string all;
    // Goes two levels down, from the page to its frames and from those to the widgets they hold.
    // The newline after each text keeps a match from running across two labels.
    for (Widget const* w : Front().ChildrenOf(Front().Page("Credits")))
        for (Widget const* c : Front().ChildrenOf(w))
            all += Attr(*c->element, "text") + "\n";
    // The '@' that starts the size marks the end of the words, so this needs a text ending in the
    // game's name; "the Porchlark team@" does not satisfy it.
    EXPECT_NE(all.find("Porchlark@"), std::string::npos) << all;
    EXPECT_NE(all.find("the Porchlark team"), std::string::npos) << all;
}

// HUD slot labels must start with a picture: the HUD compares picture file names.
TEST(PageFileContents, HudLabelsThatSwapPicturesStartWithOne)
{
    std::vector<std::string> ids = {"ingame - cur gag lbl", "ingame - minimap lbl"};
    for (int n = 0; n < 15; ++n)
        ids.push_back("ingame - inventory " + std::to_string(n));
    for (std::string const& id : ids)
    {
        Widget const* w = Match().Find(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_NE(Attr(*w->element, "images"), "") << id;
    }
    Widget const* slot = Match().Find("ingame - inventory 0");
    ASSERT_NE(slot, nullptr);
    // The first slot must start with exactly the empty-slot picture; for the other labels any
    // picture will do.
    EXPECT_EQ(Attr(*slot->element, "images"), "hud-no-item.png");
}

// Both files built with the game's own loader, on the null renderer with real fonts: no
// message at all on stderr (no "Couldn't connect", no XML error, no long-label picture,
// no widget left without a frame) and every widget element of the file built.
TEST(PageFiles, BothLoadWithTheGamesLoaderWithoutAMessage)
{
    // Declared before the renderer, so it is destroyed after it: the window is still there while
    // the renderer is taken down.
    sized_window::SizedWindow window;
    // The deleter ignores its pointer and calls the static Destroy(), so the renderer is also
    // taken down when a fatal check leaves the test early.
    std::unique_ptr<Render::Graphics, void (*)(Render::Graphics*)> renderer(
        Render::NullGraphics::Create(800, 600),
        [](Render::Graphics*) { Render::Graphics::Destroy(); });
    for (std::string const& path : {FrontEnd, InGame})
    {
        SCOPED_TRACE(path);
        // The test's own reading of the file, which supplies the counts that the game's loader is
        // compared with below.
        PageFile const lint(path);
        ASSERT_EQ(lint.readError, "");
        GUI::ZBGUIFile file(path);
        ::testing::internal::CaptureStderr();
        // Runs between the start of the capture and GetCapturedStderr(), which ends it. The two
        // calls must stay paired, because GoogleTest allows one stderr capture at a time and the
        // loop starts another for the second file.
        file.MakeMenu();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // An element the loader passes over without a word leaves nothing on stderr; it shows only
        // as a lower count here.
        EXPECT_EQ(file.widgets().size(), lint.widgets.size());
        EXPECT_EQ(file.pages().size(), lint.pages.size());
        EXPECT_NE(file.GetDefaultPage(), nullptr);
    }
    // Called after the loop, when both ZBGUIFile objects are gone, and before the renderer and the
    // window are destroyed at the end of the scope.
    gui_teardown::Close();
}

} // namespace
