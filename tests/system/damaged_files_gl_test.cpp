// The shipped program on a copy of resources/ with its files damaged as a
// disk, a careless copy or a prank damages them: cut in half, bit-flipped
// (one bit in every 64th byte, the first byte included), replaced by a
// directory, a FIFO, an empty file or a symlink that loops, and a header
// that claims more than the file holds. Each start either reaches the menu and starts a
// Watch a Match (the match-time files are read then) or ends with status 1
// and one line naming the file; never a signal, never a hang, and stderr
// names every damaged file.
//
// One start shows several files where their readers differ and each line
// names its file. The font family goes alone, for it may end the game; the
// other start-time files share one start. Every start also carries damaged
// character textures and meshes, read when the match starts: all twelve
// textures (each player loads one before its mesh, so every player says
// so) and the meshes of three of the four characters (a computer player
// picks one of four at random: eight of them all missing these three is
// one chance in 65536). Every copy has an X server and a HOME of its own,
// and the copies run side by side.
#include "support/TestTemp.h"
#include "page_geometry.h"
#include "program_support.h"
#include "support/OwnDisplay.h"
#include "program_window.h"

#include "profiles/ProfileManager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Guards against a hang, in wall time: a copy's start and match on a busy
// machine, and its end after SIGTERM (the program gives a wait it cannot
// leave 10 s).
int const CopyGuardSeconds = 150;
int const EndGuardSeconds = 25;
// Copies at once: each renders on the CPU.
std::size_t const SideBySide = 4;
// The copies' screen and window: the game's own size, which the default
// profile shows full screen.
int const ScreenWidth = 800, ScreenHeight = 600;

std::string const ProfileFile = "HOME/.savegames.plk";

std::string ReadAll(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Write(std::string const& path, std::string const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// ---- the four damages ----

struct Damage
{
    char const* name;
    std::function<bool(std::string const& path, std::string const& whole)> apply;
};

std::vector<Damage> const Damages = {
    {"cut in half", [](std::string const& path, std::string const& whole)
     { return Write(path, whole.substr(0, whole.size() / 2)); }},
    {"bit-flipped",
     [](std::string const& path, std::string whole)
     {
         for (std::size_t at = 0; at < whole.size(); at += 64)
             whole[at] = static_cast<char>(whole[at] ^ 0x80);
         return Write(path, whole);
     }},
    {"a directory",
     [](std::string const& path, std::string const&) { return mkdir(path.c_str(), 0700) == 0; }},
    {"a FIFO",
     [](std::string const& path, std::string const&) { return mkfifo(path.c_str(), 0600) == 0; }},
    {"empty", [](std::string const& path, std::string const&) { return Write(path, ""); }},
    {"a symlink loop", [](std::string const& path, std::string const&)
     { return symlink(path.c_str(), path.c_str()) == 0; }},
};

// Headers that claim what the file cannot hold: entry numbers of a billion
// and of the largest int in the level's position files, 255 channels at
// 2^31 - 1 Hz in a sound (its page checksum made right), 65535 tables in a
// font face. Other files are cut in half.
std::uint32_t OggPageChecksum(std::string const& page)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        std::uint32_t const byte = i >= 22 && i < 26 ? 0 : static_cast<unsigned char>(page[i]);
        crc ^= byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

bool Ends(std::string const& path, std::string const& end)
{
    return path.size() >= end.size() &&
           path.compare(path.size() - end.size(), end.size(), end) == 0;
}

Damage const AbsurdHeaders = {
    "absurd headers", [](std::string const& path, std::string whole)
    {
        if (Ends(path, ".txt"))
        {
            // The second entry's number, and the third's.
            for (auto const& entry : {std::make_pair(" 1 Position:", " 1000000000 Position:"),
                                      std::make_pair(" 2 Position:", " 2147483647 Position:")})
            {
                std::size_t const at = whole.find(entry.first);
                if (at == std::string::npos)
                    return false;
                whole.replace(at, std::strlen(entry.first), entry.second);
            }
            return Write(path, whole);
        }
        if (Ends(path, ".ogg"))
        {
            std::size_t const packet = 27 + static_cast<unsigned char>(whole[26]);
            std::size_t page = packet;
            for (std::size_t i = 0; i < static_cast<unsigned char>(whole[26]); ++i)
                page += static_cast<unsigned char>(whole[27 + i]);
            whole[packet + 11] = static_cast<char>(255);
            for (int i = 0; i < 4; ++i)
                whole[packet + 12 + i] = static_cast<char>(i == 3 ? 0x7f : 0xff);
            std::uint32_t const crc = OggPageChecksum(whole.substr(0, page));
            for (int i = 0; i < 4; ++i)
                whole[22 + i] = static_cast<char>(crc >> (8 * i));
            return Write(path, whole);
        }
        if (Ends(path, ".ttf"))
        {
            whole[4] = whole[5] = static_cast<char>(0xff);
            return Write(path, whole);
        }
        return Write(path, whole.substr(0, whole.size() / 2));
    }};

// ---- the files, and which start shows them ----

std::vector<std::string> MatchTimeFiles()
{
    std::vector<std::string> files;
    for (char const* kid : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* palette : {"1", "2", "3"})
            files.push_back(std::string("resources/characters/") + kid + "/" + kid + "_texture" +
                            palette + ".png");
    for (char const* kid : {"tomboy", "greaser", "cowboy"})
        files.push_back(std::string("resources/characters/") + kid + "/" + kid + ".animesh");
    return files;
}

struct Start
{
    std::string name;
    // Paths in the game's folder; ProfileFile for the profile file.
    std::vector<std::string> startTime;
    // A start that may end with status 1 for its first file.
    bool mayEnd;
};

std::vector<Start> const Starts = {
    {"font family", {"resources/fonts/verasans.fontfamily"}, true},
    {"the other start-time files",
     {"resources/fonts/DejaVuSans.ttf", "resources/characters/schoolgirl/anims/run.anim",
      "resources/levels/suburbs/node_highway.txt", "resources/levels/suburbs/item_spots.txt",
      "resources/levels/suburbs/ai_nodes.txt", "resources/levels/suburbs/walls_houses.txt",
      "resources/levels/suburbs/ground/grass_1_1.mesh", "resources/gui/button-up.png",
      "resources/audio/music/PorchlarkTheme.ogg", "resources/audio/effects/dropoff.ogg",
      "resources/listicon.bmp", ProfileFile},
     false},
};

// The files whose headers claim counts and sizes.
Start const HeaderFiles = {
    "the files with headers",
    {"resources/levels/suburbs/ai_nodes.txt", "resources/levels/suburbs/item_spots.txt",
     "resources/audio/effects/dropoff.ogg", "resources/fonts/DejaVuSans.ttf"},
    false};

// ---- one copy of the program ----

struct Copy
{
    std::string label;
    std::string folder;
    std::string home;
    std::string errors;
    std::vector<std::string> damaged; // as stderr names them
    bool mayEnd = false;

    pid_t display = 0;
    std::string displayName;
    pid_t program = 0;
    int status = -1;
    bool signalled = false;
    Clock::time_point started;
    Clock::time_point lastClick;
    Clock::time_point terminated;
};

// A good profile file, as the game writes it.
bool WriteProfileFile(std::string const& path)
{
    cProfileManager manager(path);
    manager.SaveProfiles();
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The copy's folder (links to the shipped files) and HOME, the files damaged.
bool Prepare(Copy& copy, Damage const& damage, std::vector<std::string> const& files)
{
    std::string const source = PORCHLARK_SOURCE_DIR;
    if (std::system(("rm -rf '" + copy.folder + "' '" + copy.home + "' && mkdir -p '" +
                     copy.folder + "' '" + copy.home + "' && cp -rs '" + source + "/resources' '" +
                     copy.folder + "/'")
                        .c_str()) != 0)
        return false;
    std::string const profile = copy.home + "/.savegames.plk";
    if (!WriteProfileFile(profile))
        return false;
    for (std::string const& file : files)
    {
        bool const isProfile = file == ProfileFile;
        std::string const path = isProfile ? profile : copy.folder + "/" + file;
        std::string const whole = ReadAll(isProfile ? profile : source + "/" + file);
        if (whole.empty() || std::remove(path.c_str()) != 0 || !damage.apply(path, whole))
            return false;
        copy.damaged.push_back(isProfile ? profile : file);
    }
    return true;
}

// The shipped program in the copy's folder, on `displayName`, with the
// copy's HOME, its stderr in the copy's file.
pid_t StartProgram(Copy const& copy, std::string const& displayName)
{
    pid_t const pid = fork();
    if (pid == 0)
    {
        EndWithTheTest();
        if (chdir(copy.folder.c_str()) != 0 || !freopen(copy.errors.c_str(), "w", stderr))
            _exit(90);
        setenv("DISPLAY", displayName.c_str(), 1);
        setenv("HOME", copy.home.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("SDL_VIDEODRIVER");
        std::string const program = std::string(PORCHLARK_BINARY_DIR) + "/porchlark-linux";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
    return pid;
}

void Launch(Copy& copy)
{
    std::string const screen =
        std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    std::pair<pid_t, std::string> const display = own_display::Start(screen.c_str());
    copy.display = display.first;
    copy.displayName = display.second;
    copy.started = Clock::now();
    copy.lastClick = copy.started;
    if (!copy.display)
        return;
    pid_t const pid = StartProgram(copy, copy.displayName);
    copy.program = pid;
}

// Where "Watch a Match" sits on the main menu.
struct Point
{
    int x = 0;
    int y = 0;
};

// A key (ending the splash), then a click at `at` (on "Watch a Match" of
// the main menu), sent to every window of the copy's display.
void AskForAWatchedMatch(std::string const& displayName, Point at)
{
    Display* const display = XOpenDisplay(displayName.c_str());
    if (!display)
        return;
    SendSpace(display);
    SendClick(display, at.x, at.y);
    XCloseDisplay(display);
}

bool HasWindow(std::string const& displayName)
{
    Display* const display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    bool const found = FindWindow(display, "Porchlark") != 0;
    XCloseDisplay(display);
    return found;
}

// Waits, up to the window guard, for a window on the display.
bool AwaitAWindow(std::string const& displayName)
{
    for (int look = 0; look < WindowGuardSeconds * 10; ++look)
    {
        if (HasWindow(displayName))
            return true;
        usleep(100000);
    }
    return false;
}

bool MatchStarted(Copy const& copy)
{
    return ReadAll(copy.errors).find("character texture") != std::string::npos;
}

// The program's exit status, 128 + its signal, or -1 while it runs.
int Ended(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// One look at the copy: ended, or driven one step on.
bool Step(Copy& copy, Point watchAMatch)
{
    if (copy.status != -1 || !copy.program)
        return true;
    copy.status = Ended(copy.program);
    if (copy.status != -1)
        return true;
    Clock::time_point const now = Clock::now();
    if (copy.signalled)
    {
        if (now - copy.terminated > std::chrono::seconds(EndGuardSeconds))
        {
            kill(copy.program, SIGKILL);
            copy.status = 124;
            return true;
        }
        return false;
    }
    if (now - copy.started > std::chrono::seconds(CopyGuardSeconds) || MatchStarted(copy))
    {
        // A second more of the match, then the end a player asks for.
        if (MatchStarted(copy))
            sleep(1);
        kill(copy.program, SIGTERM);
        copy.signalled = true;
        copy.terminated = Clock::now();
        return false;
    }
    if (now - copy.lastClick > std::chrono::seconds(2) && HasWindow(copy.displayName))
    {
        AskForAWatchedMatch(copy.displayName, watchAMatch);
        copy.lastClick = Clock::now();
    }
    return false;
}

void Finish(Copy& copy)
{
    own_display::Stop(copy.display);
}

std::vector<std::string> Lines(std::string const& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int LinesNaming(std::vector<std::string> const& lines, std::string const& file)
{
    int n = 0;
    for (std::string const& line : lines)
        n += line.find(file) != std::string::npos;
    return n;
}

void Judge(Copy const& copy)
{
    SCOPED_TRACE(copy.label);
    std::string const errors = ReadAll(copy.errors);
    std::vector<std::string> const lines = Lines(errors);
    ASSERT_TRUE(copy.display) << "no X server of its own";
    ASSERT_NE(copy.status, 124) << "it did not end within " << EndGuardSeconds << " s of SIGTERM\n"
                                << errors;
    ASSERT_LT(copy.status, 128) << "it ended by signal " << copy.status - 128 << "\n" << errors;
    if (copy.status == 1 && !copy.signalled)
    {
        // Ended by itself: allowed only where the first file may end the game,
        // with one line saying so that names it.
        EXPECT_TRUE(copy.mayEnd) << errors;
        int saying = 0;
        for (std::string const& line : lines)
            saying += line.find("cannot go on") != std::string::npos &&
                      line.find(copy.damaged.front()) != std::string::npos;
        EXPECT_EQ(saying, 1) << errors;
        return;
    }
    EXPECT_TRUE(copy.signalled) << "it ended by itself with status " << copy.status << "\n"
                                << errors;
    EXPECT_EQ(copy.status, 0) << errors;
    EXPECT_TRUE(MatchStarted(copy)) << "no match started in " << CopyGuardSeconds << " s\n"
                                    << errors;
    bool someMesh = false;
    for (std::string const& file : copy.damaged)
    {
        int const n = LinesNaming(lines, file);
        if (file.find(".animesh") != std::string::npos)
        {
            // Only the characters the computer players picked are read.
            someMesh = someMesh || n > 0;
            continue;
        }
        if (file.find("_texture") != std::string::npos)
            continue; // the players' textures: MatchStarted looked for them
        EXPECT_GE(n, 1) << "nothing names " << file << "\n" << errors;
    }
    EXPECT_TRUE(someMesh) << "no line names a damaged character mesh\n" << errors;
}

// A window that goes while events are sent to it (a copy ending, SDL
// making its window again) is no fault of the test's.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

TEST(DamagedFiles, NeverAbortOrHangTheGameAndEachIsNamed)
{
    Point watchAMatch;
    ASSERT_TRUE(WidgetCentreOnTheWindow("resources/gui/frontend.xml", "main - auto_play pb",
                                        ScreenWidth, ScreenHeight, watchAMatch.x, watchAMatch.y))
        << "no \"Watch a Match\" button on the main menu";
    XSetErrorHandler(&IgnoreXErrors);
    std::vector<std::unique_ptr<Copy>> copies;
    for (Damage const& damage : Damages)
        for (Start const& start : Starts)
        {
            auto copy = std::make_unique<Copy>();
            copy->label = start.name + ", " + damage.name;
            std::string const tag = std::to_string(copies.size());
            copy->folder = TestTempPath("damaged-" + tag);
            copy->home = TestTempPath("damaged-home-" + tag);
            copy->errors = TestTempPath("damaged-errors-" + tag + ".txt");
            copy->mayEnd = start.mayEnd;
            std::vector<std::string> files = start.startTime;
            for (std::string const& file : MatchTimeFiles())
                files.push_back(file);
            ASSERT_TRUE(Prepare(*copy, damage, files)) << copy->label;
            copies.push_back(std::move(copy));
        }
    {
        auto copy = std::make_unique<Copy>();
        copy->label = HeaderFiles.name + ", " + AbsurdHeaders.name;
        copy->folder = TestTempPath("damaged-headers");
        copy->home = TestTempPath("damaged-home-headers");
        copy->errors = TestTempPath("damaged-errors-headers.txt");
        std::vector<std::string> files = HeaderFiles.startTime;
        for (std::string const& file : MatchTimeFiles())
            files.push_back(file);
        ASSERT_TRUE(Prepare(*copy, AbsurdHeaders, files)) << copy->label;
        copies.push_back(std::move(copy));
    }
    // Side by side, a few at a time; everything from this thread, which the
    // X servers' lives are bound to.
    std::size_t next = 0;
    std::vector<Copy*> running;
    while (next < copies.size() || !running.empty())
    {
        while (running.size() < SideBySide && next < copies.size())
        {
            Launch(*copies[next]);
            running.push_back(copies[next].get());
            ++next;
        }
        for (auto it = running.begin(); it != running.end();)
        {
            if (Step(**it, watchAMatch))
            {
                Finish(**it);
                it = running.erase(it);
            }
            else
                ++it;
        }
        usleep(250000);
    }
    for (auto const& copy : copies)
        Judge(*copy);
    for (auto const& copy : copies)
        std::system(("rm -rf '" + copy->folder + "' '" + copy->home + "'").c_str());
}

// With no window manager, SDL_SetVideoMode of a full-screen window waits for
// good while another window holds the pointer grab: the second copy on one
// display waits there. SIGINT still ends it, its profiles saved.
TEST(DamagedFiles, ASignalEndsTheGameWhileItsWindowWaitsForTheScreen)
{
    std::pair<pid_t, std::string> const display = own_display::Start("800x600x24");
    ASSERT_NE(display.first, 0);
    std::vector<Copy> copies(2);
    for (std::size_t i = 0; i < copies.size(); ++i)
    {
        Copy& copy = copies[i];
        copy.label = i == 0 ? "the first copy" : "the waiting copy";
        copy.folder = PORCHLARK_SOURCE_DIR;
        copy.home = TestTempPath("waiting-home-" + std::to_string(i));
        copy.errors = TestTempPath("waiting-errors-" + std::to_string(i) + ".txt");
        std::system(("rm -rf '" + copy.home + "' && mkdir -p '" + copy.home + "'").c_str());
        pid_t const pid = StartProgram(copy, display.second);
        copy.program = pid;
        if (i == 0)
        {
            // The first holds the screen before the second asks for it.
            EXPECT_TRUE(AwaitAWindow(display.second)) << "the first copy has no window";
            sleep(2);
        }
    }
    sleep(4);
    kill(copies[1].program, SIGINT);
    int const waiting = WaitFor(copies[1].program, EndGuardSeconds);
    kill(copies[0].program, SIGTERM);
    int const first = WaitFor(copies[0].program, EndGuardSeconds);
    for (Copy const& copy : copies)
        if (Ended(copy.program) == -1)
            kill(copy.program, SIGKILL);
    own_display::Stop(display.first);
    std::string const said = ReadAll(copies[1].errors);
    EXPECT_EQ(waiting, 0) << said;
    // Ended from its wait, not from a frame it got to after all.
    EXPECT_NE(said.find("asked to end while waiting for the screen"), std::string::npos) << said;
    EXPECT_EQ(first, 0) << ReadAll(copies[0].errors);
    struct stat info;
    EXPECT_EQ(stat((copies[1].home + "/.savegames.plk").c_str(), &info), 0)
        << "the waiting copy saved no profiles";
}

// The mean brightness (0 to 255) of a rectangle of the display's screen.
double MeanBrightness(std::string const& displayName, int x, int y, int w, int h)
{
    Display* const display = XOpenDisplay(displayName.c_str());
    if (!display)
        return -1;
    XImage* const image =
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(w),
                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
    double sum = 0;
    if (image)
    {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                unsigned long const p = XGetPixel(image, i, j);
                sum += static_cast<double>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image ? sum / (w * h) : -1;
}

// One ground tile cut in half: the menu behind the front end still shows
// the sky above the houses and the street below them, and one line names
// the tile.
TEST(DamagedFiles, ADamagedGroundTileLosesOnlyItselfAndTheSkyAndOtherTilesDraw)
{
    std::string const tile = "resources/levels/suburbs/ground/grass_1_1.mesh";
    std::pair<pid_t, std::string> const display = own_display::Start("800x600x24");
    ASSERT_NE(display.first, 0);
    Copy copy;
    copy.folder = TestTempPath("tile");
    copy.home = TestTempPath("tile-home");
    copy.errors = TestTempPath("tile-errors.txt");
    ASSERT_TRUE(Prepare(copy, Damages[0], {tile}));
    copy.program = StartProgram(copy, display.second);
    EXPECT_TRUE(AwaitAWindow(display.second)) << "no window";
    // Past the splash, and a few frames of the menu.
    sleep(2);
    Display* const keys = XOpenDisplay(display.second.c_str());
    if (keys)
    {
        SendSpace(keys);
        XCloseDisplay(keys);
    }
    sleep(3);
    // Left of the front end's panel: the sky at the top, the street at the
    // bottom; without the world part both are the clear colour, black.
    double const sky = MeanBrightness(display.second, 0, 0, 150, 120);
    double const street = MeanBrightness(display.second, 0, 480, 150, 120);
    kill(copy.program, SIGTERM);
    int status = WaitFor(copy.program, EndGuardSeconds);
    if (status == -1)
        kill(copy.program, SIGKILL);
    own_display::Stop(display.first);
    std::string const said = ReadAll(copy.errors);
    EXPECT_EQ(status, 0) << said;
    EXPECT_GT(sky, 12.0) << "no sky\n" << said;
    EXPECT_GT(street, 30.0) << "no ground\n" << said;
    EXPECT_EQ(LinesNaming(Lines(said), tile), 1) << said;
    std::system(("rm -rf '" + copy.folder + "' '" + copy.home + "'").c_str());
}

// A SIGTERM while the game's X server is stopped (a server slow to answer,
// a machine that holds it) finds the main thread waiting on the server for
// 40 s: the game still ends with status 0 and writes its profile file.
TEST(DamagedFiles, ASignalWhileTheXServerIsHeldEndsTheGameWithTheProfilesSaved)
{
    int const HeldSeconds = 40;
    std::pair<pid_t, std::string> const display = own_display::Start("800x600x24");
    ASSERT_NE(display.first, 0);
    Copy copy;
    copy.folder = PORCHLARK_SOURCE_DIR;
    copy.home = TestTempPath("held-home");
    copy.errors = TestTempPath("held-errors.txt");
    std::system(("rm -rf '" + copy.home + "' && mkdir -p '" + copy.home + "'").c_str());
    std::string const profile = copy.home + "/.savegames.plk";
    ASSERT_TRUE(WriteProfileFile(profile));
    struct stat before;
    ASSERT_EQ(stat(profile.c_str(), &before), 0);
    copy.program = StartProgram(copy, display.second);
    EXPECT_TRUE(AwaitAWindow(display.second)) << "no window";
    sleep(2); // a few frames of the menu

    kill(display.first, SIGSTOP);
    usleep(500000);
    kill(copy.program, SIGTERM);
    int status = WaitFor(copy.program, HeldSeconds);
    kill(display.first, SIGCONT);
    if (status == -1)
        status = WaitFor(copy.program, EndGuardSeconds);
    if (status == -1)
        kill(copy.program, SIGKILL);
    own_display::Stop(display.first);
    std::string const said = ReadAll(copy.errors);
    EXPECT_EQ(status, 0) << said;
    struct stat after;
    ASSERT_EQ(stat(profile.c_str(), &after), 0) << said;
    // The file is written anew and renamed over the old one.
    EXPECT_NE(before.st_ino, after.st_ino) << "the profile file was not written\n" << said;
    std::system(("rm -rf '" + copy.home + "'").c_str());
}

} // namespace
