// Lint of the shipped GUI page files and the pictures of the menus, lobby and HUD.
//
// The front end, the lobby and the HUD find their widgets by name and class, and the
// page reader is token based, so a page file that reads but misses one id, gives it the
// wrong element, puts two radio groups in one frame or names a picture that is not
// there shows up only as a dead button or an empty slot in the running game. These
// checks read both files with the game's XML reader and hold them to the lists the code
// relies on; every picture they or the HUD and lobby name must decode and fit the
// texture pages.

#include "graphics/Image.h"
#include "graphics/null/NullGraphics.h"
#include "gui/XML.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "platform/GameWindow.h"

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

std::string const Root = PORCHLARK_SOURCE_DIR;
std::string const FrontEnd = "resources/gui/frontend.xml";
std::string const InGame = "resources/gui/ingame.xml";

std::string ReadAll(std::string const& path)
{
    std::ifstream in(Root + "/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Attr(XML::Element const& e, std::string const& name)
{
    std::string value;
    for (XML::Attribute const& a : e.attributes)
        if (a.name == name)
            value = a.value; // the last one counts, as in the loader
    return value;
}

bool HasAttr(XML::Element const& e, std::string const& name)
{
    for (XML::Attribute const& a : e.attributes)
        if (a.name == name)
            return true;
    return false;
}

std::set<std::string> const WidgetTags = {
    "ZBPAGE",       "ZBCANVAS",      "ZBHBOX",     "ZBVBOX",   "ZBGRID",
    "ZBDIALOG",     "ZBPROGRESSBAR", "ZBLINEEDIT", "ZBLABEL",  "ZBCHECKBOX",
    "ZBPUSHBUTTON", "ZBRADIOBUTTON", "ZBCOMBOBOX", "ZBLISTBOX"};

std::set<std::string> const FrameTags = {"ZBPAGE", "ZBCANVAS", "ZBHBOX",
                                         "ZBVBOX", "ZBGRID",   "ZBDIALOG"};

// One widget element of a file, with the page and the frame it is built in.
struct Widget
{
    XML::Element const* element = nullptr;
    std::string page;
    Widget const* parent = nullptr; // null for a page
    std::string Name() const { return Attr(*element, "name"); }
    std::string Tag() const { return element->name; }
};

// A page file read with the game's XML reader, its widgets in creation order.
struct PageFile
{
    std::string path;
    std::string readError;
    XML::Element root;
    std::string trailing; // what follows the root element
    std::vector<std::unique_ptr<Widget>> widgets;
    std::vector<Widget const*> pages;

    explicit PageFile(std::string p) : path(std::move(p))
    {
        std::istringstream in(ReadAll(path));
        try
        {
            in >> root;
        }
        catch (XML::XML_FORMAT_ERROR const& e)
        {
            readError = "Error with the XML format: " + e.message;
            return;
        }
        catch (XML::STREAM_ERROR const&)
        {
            readError = "Error with the XML file";
            return;
        }
        std::ostringstream rest;
        rest << in.rdbuf();
        trailing = rest.str();
        Walk(root, nullptr, "");
    }

    void Walk(XML::Element const& e, Widget const* frame, std::string const& page)
    {
        for (XML::Element const& child : e.children)
        {
            if (child.name == "ZBPAGE")
            {
                widgets.push_back(std::make_unique<Widget>());
                Widget* w = widgets.back().get();
                w->element = &child;
                w->page = Attr(child, "name");
                pages.push_back(w);
                Walk(child, w, w->page);
            }
            else if (child.name == "ZBGUI")
                Walk(child, frame, page);
            else if (WidgetTags.count(child.name) != 0)
            {
                widgets.push_back(std::make_unique<Widget>());
                Widget* w = widgets.back().get();
                w->element = &child;
                w->page = page;
                w->parent = frame;
                if (FrameTags.count(child.name) != 0)
                    Walk(child, w, page);
            }
        }
    }

    Widget const* Find(std::string const& name) const
    {
        Widget const* found = nullptr;
        for (auto const& w : widgets)
            if (w->Name() == name)
                found = w.get(); // the last of a name wins the index
        return found;
    }

    Widget const* Page(std::string const& name) const
    {
        for (Widget const* p : pages)
            if (p->Name() == name)
                return p;
        return nullptr;
    }

    std::vector<Widget const*> ChildrenOf(Widget const* frame) const
    {
        std::vector<Widget const*> out;
        for (auto const& w : widgets)
            if (w->parent == frame)
                out.push_back(w.get());
        return out;
    }
};

PageFile const& Front()
{
    static PageFile const file(FrontEnd);
    return file;
}

PageFile const& Match()
{
    static PageFile const file(InGame);
    return file;
}

std::vector<PageFile const*> BothFiles()
{
    return {&Front(), &Match()};
}

// The class each id is looked up as, by the element that builds it.
std::string Element(std::string const& cls)
{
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
    return tags.at(cls);
}

struct Expected
{
    std::string page; // empty: any page of the file
    std::string id;
    std::string cls;
};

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
    for (char const* s : {"rank", "total rounds played", "total rounds won", "total items obtained",
                          "total items collected", "total gags pulled", "total gagged",
                          "total play time", "total gold items obtained",
                          "total gold items collected", "searches", "tricks activated"})
        ids.push_back({"Profsel", std::string("profsel - ") + s + " lbl", "ZBLabel"});
    for (char const* c : {"raravevo", "dive", "vivod", "diruzi"})
        for (char const* s : {"rounds wonlost ", "total play time ", "search percentage "})
            ids.push_back({"Profsel", std::string("profsel - ") + s + c + " lbl", "ZBLabel"});
    for (char const* r : {"1024", "800", "640", "high", "medium", "low", "on", "off", "fs on",
                          "fs off", "int on", "int off", "mip on", "mip off"})
        ids.push_back({"Options", std::string("options - ") + r + " rb", "ZBRadioButton"});
    for (char const* l : {"music volume", "effects volume", "host port", "client port", "udp port"})
        ids.push_back({"Options", std::string("options - ") + l + " le", "ZBLineEdit"});
    // The key-binding buttons keep their "options - " ids on whichever page holds them.
    for (char const* k : {"forward", "backward", "left", "right", "gag", "search", "boost", "chat",
                          "rotright", "rotleft"})
        ids.push_back({"", std::string("options - ") + k + " pb", "ZBPushButton"});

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
    for (char const* a : {"speed", "gag", "intel", "boost", "inv"})
        for (char const* k : {" bar lbl", " grade lbl"})
            ids.push_back({"Lobby", std::string("lobby - local player ") + a + k, "ZBLabel"});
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
    for (char const* k : {"forward", "backward", "left", "right", "gag", "search", "boost", "chat",
                          "rotright", "rotleft"})
        ids.push_back({"Pause", std::string("pause - ") + k + " value lbl", "ZBLabel"});
    for (int n = 0; n < 15; ++n)
        ids.push_back({"In-Game", "ingame - inventory " + std::to_string(n), "ZBLabel"});
    for (int n = 0; n < 5; ++n)
        ids.push_back({"In-Game", "ingame - chat message " + std::to_string(n), "ZBLabel"});
    return ids;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---------------------------------------------------------------------------
// PNG checks of our own: the signature, every chunk's CRC, and the header.
struct PngInfo
{
    bool ok = false;
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t Crc(unsigned char const* p, std::size_t n)
{
    static std::array<std::uint32_t, 256> const table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Be32(unsigned char const* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

PngInfo CheckPng(std::string const& path)
{
    PngInfo info;
    std::string const bytes = ReadAll(path);
    auto const* p = reinterpret_cast<unsigned char const*>(bytes.data());
    static unsigned char const signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, p))
    {
        info.error = bytes.empty() ? "missing or empty" : "no PNG signature";
        return info;
    }
    std::size_t pos = 8;
    bool header = false, data = false, end = false;
    while (pos + 12 <= bytes.size() && !end)
    {
        std::uint32_t const length = Be32(p + pos);
        if (length > bytes.size() - pos - 12)
        {
            info.error = "chunk runs past the end";
            return info;
        }
        std::string const type(bytes, pos + 4, 4);
        if (Crc(p + pos + 4, length + 4) != Be32(p + pos + 8 + length))
        {
            info.error = "bad CRC in " + type;
            return info;
        }
        unsigned char const* body = p + pos + 8;
        if (!header && type != "IHDR")
        {
            info.error = "IHDR is not the first chunk";
            return info;
        }
        if (type == "IHDR")
        {
            if (length != 13 || body[8] != 8 || body[12] != 0)
            {
                info.error = "not an 8-bit, non-interlaced picture";
                return info;
            }
            unsigned char const colour = body[9];
            if (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6)
            {
                info.error = "unknown colour type";
                return info;
            }
            info.width = Be32(body);
            info.height = Be32(body + 4);
            header = true;
        }
        else if (type == "IDAT")
            data = true;
        else if (type == "IEND")
            end = true;
        pos += 12 + length;
    }
    if (!data || !end)
    {
        info.error = "no image data or no end chunk";
        return info;
    }
    info.ok = info.width > 0 && info.height > 0;
    if (!info.ok)
        info.error = "empty picture";
    return info;
}

bool IsPowerOfTwo(std::uint32_t v)
{
    return v >= 2 && (v & (v - 1)) == 0;
}

// Every picture the pages name, as "resources/gui/" + each piece of each image list.
std::set<std::string> PicturesOfPages()
{
    std::set<std::string> out;
    for (PageFile const* file : BothFiles())
        for (auto const& w : file->widgets)
            for (XML::Attribute const& a : w->element->attributes)
            {
                if (a.name.compare(0, 6, "images") != 0)
                    continue;
                std::string list = a.value;
                std::size_t start = 0;
                while (start <= list.size())
                {
                    std::size_t const hash = list.find('#', start);
                    std::string const piece = list.substr(
                        start, hash == std::string::npos ? std::string::npos : hash - start);
                    out.insert("resources/gui/" + piece);
                    if (hash == std::string::npos)
                        break;
                    start = hash + 1;
                }
            }
    return out;
}

// The pictures the lobby and the HUD load by name.
std::set<std::string> PicturesOfCode()
{
    std::string const gui = "resources/gui/";
    std::set<std::string> out = {gui + "tinyrank.png",        gui + "rank.png",
                                 gui + "bootup.png",          gui + "bootover.png",
                                 gui + "bootdown.png",        gui + "minimap.png",
                                 gui + "hud-playerarrow.png", gui + "hud-otherarrow.png",
                                 gui + "piefilling.png",      gui + "garbagebag.png"};
    for (char const* c : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* form : {"mini", "small", "smallbr"})
            out.insert(gui + c + form + ".png");
    for (char const* letter : {"a", "b", "c", "d", "f"})
        for (char const* step : {"plus", "", "minus"})
            out.insert(gui + letter + step + "grade.png");
    for (char const* word : {"black", "red", "green", "yellow", "purple", "blue", "orange"})
    {
        out.insert(gui + "hud-" + word + "-item.png");
        out.insert(gui + "hud-" + word + "-gold-item.png");
    }
    out.insert(gui + "hud-no-item.png");
    out.insert(gui + "hud-blank-item.png");
    for (char const* gag : {"whipsnap", "creampie", "whoopie", "bagocoal", "snakecan", "none"})
        out.insert(gui + "gag-" + gag + ".png");
    for (char const* item :
         {"clawhammer",   "monkeywrench", "bicyclepump",   "watercan",  "paintbrush",
          "funnypapers",  "comicbook",    "dictionary",    "notepad",   "maltshake",
          "hamburger",    "pumpkinpie",   "hotdog",        "turkeyleg", "turtleneck",
          "mittens",      "necktie",      "bunnyslippers", "tophat",    "pogostick",
          "jackinthebox", "letterblocks", "toytrain",      "teddybear", "catchersmitt",
          "horseshoe",    "refswhistle",  "baseball",      "bowlingpin"})
    {
        out.insert(gui + "items/" + item + ".png");
        out.insert(gui + "items/Gold-" + item + ".png");
    }
    // Junk names pictures of the parent folder and has no gold form.
    for (char const* junk : {"../gag-bagocoal", "../gag-none", "../gag-whoopie"})
        out.insert(gui + "items/" + junk + ".png");
    for (char const* treat : {"bottleo'pop", "peppermint", "s'mores", "lollipop", "jellybeans"})
        out.insert(gui + treat + ".png");
    for (char const* icon : {"bottleo'pop small", "peppermint small", "s'mores small",
                             "lollipop small", "eclipse", "whipper"})
        out.insert(gui + "timer/" + icon + ".png");
    for (char const* key : {"up", "down", "left", "right", "boost"})
        out.insert(gui + "searchkeys/" + key + ".png");
    for (char const* dot : {"red", "green", "yellow", "purple", "blue", "orange", "gag", "white"})
        out.insert(std::string("resources/hotspots/minimap") + dot + ".png");
    return out;
}

// ---------------------------------------------------------------------------
class PageFileTest : public ::testing::TestWithParam<std::string>
{
protected:
    PageFile const& File() const { return GetParam() == FrontEnd ? Front() : Match(); }
};

TEST_P(PageFileTest, ReadsAsOneZBGUIElementWithNothingAfterIt)
{
    PageFile const& file = File();
    ASSERT_EQ(file.readError, "") << file.path;
    EXPECT_EQ(file.root.name, "ZBGUI");
    EXPECT_EQ(file.trailing.find_first_not_of(" \t\r\n"), std::string::npos)
        << "text after the root element";
    // Text of an element is dropped by the loader, so there must be none to lose.
    std::function<void(XML::Element const&)> noText = [&](XML::Element const& e)
    {
        EXPECT_EQ(e.text, "") << "stray text inside " << e.name << " " << Attr(e, "name");
        for (XML::Element const& c : e.children)
            noText(c);
    };
    noText(file.root);
}

// The reader is token based: a second tag on a line, a declaration or a missing blank
// before ">" can change what it reads without any error.
TEST_P(PageFileTest, FollowsTheReadersSafeSyntax)
{
    std::istringstream lines(ReadAll(GetParam()));
    std::string line;
    int number = 0;
    bool first = true;
    while (std::getline(lines, line))
    {
        ++number;
        std::size_t const start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos)
            continue;
        if (first)
        {
            EXPECT_EQ(line.compare(start, 7, "<ZBGUI "), 0) << "the file must open with ZBGUI";
            first = false;
        }
        EXPECT_EQ(line[start], '<') << "line " << number;
        EXPECT_EQ(line.find('<', start + 1), std::string::npos) << "two tags on line " << number;
        EXPECT_EQ(line.find("<?"), std::string::npos) << "declaration on line " << number;
        bool const closing = line.compare(start, 2, "</") == 0;
        bool const comment = line.compare(start, 4, "<!--") == 0;
        if (!closing && !comment)
        {
            std::size_t const end = line.find_last_not_of(" \t\r");
            std::string const tail = line.substr(0, end + 1);
            bool const empty = tail.size() >= 3 && tail.compare(tail.size() - 3, 3, " />") == 0;
            bool const open = tail.size() >= 2 && tail.compare(tail.size() - 2, 2, " >") == 0;
            EXPECT_TRUE(empty || open) << "line " << number << " must end in \" />\" or \" >\"";
        }
    }
}

TEST_P(PageFileTest, EveryWidgetHasANameOfItsOwn)
{
    std::map<std::string, int> seen;
    for (auto const& w : File().widgets)
    {
        EXPECT_NE(w->Name(), "") << "unnamed " << w->Tag() << " on page " << w->page;
        ++seen[w->Name()];
    }
    for (auto const& [name, count] : seen)
        EXPECT_EQ(count, 1) << '"' << name << "\" is used " << count << " times";
}

TEST_P(PageFileTest, EveryPageHasAHelpDialogThatItsButtonCloses)
{
    PageFile const& file = File();
    ASSERT_FALSE(file.pages.empty());
    for (Widget const* page : file.pages)
    {
        std::string const id = Lower(page->Name()) + " - help dlg";
        Widget const* dialog = file.Find(id);
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->Tag(), "ZBDIALOG") << id;
        EXPECT_EQ(dialog->page, page->Name()) << id;
        bool closes = false;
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
        int const limit = std::atoi(Attr(*w->element, "maxChars").c_str());
        EXPECT_GT(limit, 0) << w->Name();
        EXPECT_LE(limit, 255) << w->Name();
        if (w->Name().compare(0, 10, "options - ") == 0)
        {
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
    std::set<std::string> const voidTargets = {"ZBRADIOBUTTON", "ZBCHECKBOX", "ZBDIALOG"};
    std::set<std::string> const textTargets = {"ZBCOMBOBOX", "ZBLISTBOX", "ZBRADIOBUTTON",
                                               "ZBCHECKBOX", "ZBLABEL",   "ZBDIALOG",
                                               "ZBLINEEDIT"};
    std::set<std::string> const floatTargets = {"ZBRADIOBUTTON", "ZBCHECKBOX", "ZBPROGRESSBAR",
                                                "ZBDIALOG"};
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
            Widget const* t = file.Find(target);
            ASSERT_NE(t, nullptr) << w->Name() << "'s " << signal << " names " << target;
            EXPECT_EQ(accepting->count(t->Tag()), 1u)
                << w->Name() << "'s " << signal << " cannot drive a " << t->Tag();
        }
}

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
    for (auto const& w : File().widgets)
        for (char const* key : {"text", "title"})
        {
            if (!HasAttr(*w->element, key))
                continue;
            std::string const value = Attr(*w->element, key);
            std::string const where = w->Name() + " " + key + "=" + value;
            std::size_t const at = value.find('@');
            std::size_t const hash = value.find('#');
            ASSERT_NE(at, std::string::npos) << where;
            ASSERT_NE(hash, std::string::npos) << where;
            ASSERT_LT(at, hash) << where;
            EXPECT_NE(value[at + 1], '@') << where;
            int const size = std::atoi(value.c_str() + at + 1);
            int const largest = w->Name() == "countdown - number text" ? 1200 : 220;
            EXPECT_GE(size, 64) << where;
            EXPECT_LE(size, largest) << where;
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
        if (w->parent == nullptr || w->parent->Tag() != "ZBPAGE")
            continue;
        for (char const* axis : {"x", "y"})
        {
            if (!HasAttr(*w->element, axis))
                continue;
            double const v = std::atof(Attr(*w->element, axis).c_str());
            EXPECT_GE(v, 0.0) << w->Name();
            EXPECT_LT(v, 1.0) << w->Name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, PageFileTest, ::testing::Values(FrontEnd, InGame),
                         [](auto const& info) {
                             return info.param == FrontEnd ? std::string("FrontEnd")
                                                           : std::string("InGame");
                         });

// ---------------------------------------------------------------------------
struct FileContents
{
    PageFile const* file;
    std::string defaultPage;
    std::vector<std::string> pages;
    std::vector<Expected> ids;
};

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
        if (w == nullptr)
        {
            ADD_FAILURE() << '"' << e.id << "\" is missing from " << file.path;
            continue;
        }
        EXPECT_EQ(w->Tag(), Element(e.cls)) << '"' << e.id << "\" is looked up as " << e.cls;
        if (!e.page.empty())
        {
            EXPECT_EQ(w->page, e.page) << '"' << e.id << '"';
        }
    }
}

TEST(PageFileContents, FrontEndHoldsEveryPageAndIdTheFrontEndAndLobbyLookUp)
{
    ExpectContents({&Front(),
                    "Main",
                    {"Tollmere", "Main", "Demo", "Credits", "Profsel", "Profsetup", "Options",
                     "Join", "Lobby", "Keybinding", "Loading Game", "Loading Initial", "Stats"},
                    FrontEndIds()});
}

TEST(PageFileContents, InGameHoldsEveryPageAndIdTheGameAndHudLookUp)
{
    ExpectContents(
        {&Match(), "Countdown", {"Countdown", "In-Game", "Pause", "Loading Initial"}, InGameIds()});
}

// Where the code moves or removes widgets, it expects them in particular frames.
TEST(PageFileContents, WidgetsSitInTheFramesTheCodeRearranges)
{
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
        EXPECT_EQ(w->parent->Name(), p.parent) << p.child;
    }
}

// Checking a radio button unchecks the radio buttons of its own frame, so every group
// needs a frame that holds it and no other radio button.
TEST(PageFileContents, EveryRadioGroupHasAFrameOfItsOwn)
{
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
        EXPECT_NE(first->parent->Tag(), "ZBPAGE") << group.front() << " shares the page frame";
        std::set<std::string> members;
        for (Widget const* sibling : file.ChildrenOf(first->parent))
            if (sibling->Tag() == "ZBRADIOBUTTON")
                members.insert(sibling->Name());
        EXPECT_EQ(members, std::set<std::string>(group.begin(), group.end()))
            << "the frame of " << group.front();
        grouped.insert(group.begin(), group.end());
    }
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
    for (XML::Element const& option : combo->element->children)
        if (option.name == "OPTION")
            choices.push_back(Attr(option, "text"));
    EXPECT_EQ(choices, (std::vector<std::string>{"Low", "Medium", "High"}));
}

TEST(PageFileContents, CreditsNameTheGameAndItsMakers)
{
    std::string all;
    for (Widget const* w : Front().ChildrenOf(Front().Page("Credits")))
        for (Widget const* c : Front().ChildrenOf(w))
            all += Attr(*c->element, "text") + "\n";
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
    EXPECT_EQ(Attr(*slot->element, "images"), "hud-no-item.png");
}

// ---------------------------------------------------------------------------
// Every picture named by a page file or by the lobby and HUD code decodes and fits a
// 512 x 512 texture page with its border: at most 510 pixels a side.
TEST(Pictures, EveryNamedPictureIsAPngThatFitsATexturePage)
{
    std::set<std::string> all = PicturesOfPages();
    std::set<std::string> const code = PicturesOfCode();
    all.insert(code.begin(), code.end());
    EXPECT_GT(all.size(), 150u);
    for (std::string const& path : all)
    {
        PngInfo const info = CheckPng(path);
        if (!info.ok)
        {
            ADD_FAILURE() << path << ": " << info.error;
            continue;
        }
        EXPECT_LE(info.width, 510u) << path;
        EXPECT_LE(info.height, 510u) << path;
        // And the game's own reader decodes it to the size its header gives.
        try
        {
            std::unique_ptr<Render::Texture::Image> const image(
                Render::Texture::Image::LoadTheImage(Root + "/" + path));
            ASSERT_NE(image, nullptr) << path;
            EXPECT_EQ(static_cast<std::uint32_t>(image->m_Width), info.width) << path;
            EXPECT_EQ(static_cast<std::uint32_t>(image->m_Height), info.height) << path;
        }
        catch (Render::Texture::Image::ImageLoadException const& e)
        {
            ADD_FAILURE() << path << ": " << e.GetMessage();
        }
    }
}

// The splash is four quarter pictures that together cover the 800 x 600 start-up window.
TEST(Pictures, SplashQuartersCoverTheStartUpWindow)
{
    Widget const* page = Front().Page("Tollmere");
    ASSERT_NE(page, nullptr);
    double covered = 0;
    for (Widget const* w : Front().ChildrenOf(page))
    {
        std::string const image = Attr(*w->element, "images");
        if (w->Tag() != "ZBLABEL" || image.empty())
            continue;
        PngInfo const info = CheckPng("resources/gui/" + image);
        ASSERT_TRUE(info.ok) << image << ": " << info.error;
        double const x = std::atof(Attr(*w->element, "x").c_str()) * 800;
        double const y = std::atof(Attr(*w->element, "y").c_str()) * 600;
        EXPECT_LE(x + info.width, 800.5) << image;
        EXPECT_LE(y + info.height, 600.5) << image;
        covered += double(info.width) * info.height;
    }
    EXPECT_DOUBLE_EQ(covered, 800.0 * 600.0);
}

// The seven effect-timer icons share the boost bar: one seventh of its width each.
TEST(Pictures, TimerIconsFitTheirSeventhOfTheBoostBar)
{
    Widget const* bar = Match().Find("ingame - boost progbar");
    ASSERT_NE(bar, nullptr);
    PngInfo const barPicture = CheckPng("resources/gui/" + Attr(*bar->element, "imagesBG"));
    ASSERT_TRUE(barPicture.ok);
    for (char const* icon : {"bottleo'pop small", "peppermint small", "s'mores small",
                             "lollipop small", "eclipse", "whipper"})
    {
        PngInfo const info = CheckPng(std::string("resources/gui/timer/") + icon + ".png");
        ASSERT_TRUE(info.ok) << icon << ": " << info.error;
        EXPECT_LE(info.width * 7, barPicture.width) << icon;
    }
}

// Particle pictures go to the renderer as textures, which must have power-of-two sides.
TEST(Pictures, HudParticleTexturesArePowersOfTwo)
{
    int present = 0;
    for (char const* name : {"whoopie", "star", "bagocoal"})
    {
        std::string const path = std::string("resources/particles/") + name + ".png";
        if (ReadAll(path).empty())
            continue;
        ++present;
        PngInfo const info = CheckPng(path);
        ASSERT_TRUE(info.ok) << path << ": " << info.error;
        EXPECT_TRUE(IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height)) << path;
    }
    if (present == 0)
        GTEST_SKIP() << "no particle pictures in the tree yet";
}

// Both files built with the game's own loader, on the null renderer with real fonts: no
// message at all on stderr (no "Couldn't connect", no XML error, no long-label picture,
// no widget left without a frame) and every widget element of the file built.
class LoaderWindow : public Window::GameWindow
{
public:
    LoaderWindow()
    {
        m_width = 800;
        m_height = 600;
        s_window = this;
    }
    ~LoaderWindow() override { s_window = nullptr; }
    bool SetWindowSize(int, int) override { return false; }
    bool SetFullScreen(bool) override { return false; }
    void SetTitle(std::string const&) override {}
    void SetIcon(std::string const&) override {}
    char* GetTitle() override { return nullptr; }
};

TEST(PageFiles, BothLoadWithTheGamesLoaderWithoutAMessage)
{
    LoaderWindow window;
    std::unique_ptr<Render::Graphics, void (*)(Render::Graphics*)> renderer(
        Render::NullGraphics::Create(800, 600),
        [](Render::Graphics*) { Render::Graphics::Destroy(); });
    for (std::string const& path : {FrontEnd, InGame})
    {
        SCOPED_TRACE(path);
        PageFile const lint(path);
        ASSERT_EQ(lint.readError, "");
        GUI::ZBGUIFile file(path);
        ::testing::internal::CaptureStderr();
        file.MakeMenu();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(file.widgets().size(), lint.widgets.size());
        EXPECT_EQ(file.pages().size(), lint.pages.size());
        EXPECT_NE(file.GetDefaultPage(), nullptr);
    }
    GUI::ZBImage::DeleteAllTextures();
    GUI::ZBImage::DeleteImageCache();
}

} // namespace
