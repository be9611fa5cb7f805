// The shipped program's front door under the test's X server, with the
// null audio driver and a HOME of the test's own: the splash page, then the
// main menu with the level behind it, full screen from the first picture; a
// key cuts the splash short; SIGTERM during the splash still ends cleanly and
// writes the profile file, and so does the menu's quit button.
#include "support/TestTemp.h"
#include "program_support.h"
#include "program_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// The longest the menu may take to show, in wall time: a guard against a
// hang only.
int const MenuGuardSeconds = 60;

std::string Home()
{
    std::string const home = TestTempPath("front-door-home");
    mkdir(home.c_str(), 0700);
    return home;
}

pid_t Start(std::string const& home)
{
    pid_t const pid = fork();
    if (pid == 0)
    {
        EndWithTheTest();
        if (chdir(PORCHLARK_SOURCE_DIR) != 0)
            _exit(90);
        setenv("HOME", home.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string const program = std::string(PORCHLARK_BINARY_DIR) + "/porchlark-linux";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
    return pid;
}

int Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    return status;
}

// Xvfb now and then drops a new connection while it sets it up (a few in a
// hundred quick connects): a connection gets a few tries.
Display* OpenDisplay()
{
    for (int i = 0; i < 20; ++i)
    {
        if (Display* const display = XOpenDisplay(nullptr))
            return display;
        usleep(50000);
    }
    return nullptr;
}

// The screen's top-left 800 x 600 pixels as 0xRRGGBB.
std::vector<unsigned long> Screen()
{
    std::vector<unsigned long> pixels;
    Display* const display = OpenDisplay();
    if (!display)
        return pixels;
    XImage* const image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, 800, 600, AllPlanes, ZPixmap);
    if (image)
    {
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 800; x += 2)
                pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

double ChangedShare(std::vector<unsigned long> const& a, std::vector<unsigned long> const& b)
{
    if (a.empty() || a.size() != b.size())
        return 0.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    return double(changed) / a.size();
}

// The splash as the screen shows it once the program's window is up and
// drawn: the screen differs from `before` (taken before the start) and
// holds still for a fifth of a second. The program runs on the real clock
// and says nothing of its own, so its start, slow on a busy machine, is
// awaited on the screen, at most for the window's guard.
std::vector<unsigned long> AwaitSplash(pid_t pid, std::vector<unsigned long> const& before)
{
    std::vector<unsigned long> last;
    if (!AwaitWindow(pid))
        return last;
    for (int i = 0; i < WindowGuardSeconds * 5 && WaitFor(pid, 0) == -1; ++i)
    {
        std::vector<unsigned long> const shot = Screen();
        if (!shot.empty() && shot == last && ChangedShare(before, shot) > 0.1)
            return shot;
        last = shot;
        usleep(200000);
    }
    return last;
}

// Sends a key press and release to every window of the screen.
void PressKey()
{
    Display* const display = OpenDisplay();
    ASSERT_NE(nullptr, display);
    SendSpace(display);
    XCloseDisplay(display);
}

// Moves the pointer to (x, y) of the program's window and clicks the left
// button there.
void Click(int x, int y)
{
    Display* const display = OpenDisplay();
    ASSERT_NE(nullptr, display);
    SendClick(display, x, y);
    XCloseDisplay(display);
}

TEST(FrontDoor, TheSplashGivesWayToTheMenuWithTheLevelBehindIt)
{
    std::string const home = Home();
    std::vector<unsigned long> const before = Screen();
    pid_t const pid = Start(home);
    ASSERT_GT(pid, 0);
    std::vector<unsigned long> const splash = AwaitSplash(pid, before);
    // Past the splash's four seconds the menu is awaited on the screen
    // (the level's loading takes longer on a busy machine), at most for
    // the guard's minute.
    sleep(5);
    std::vector<unsigned long> menu;
    std::set<unsigned long> colours;
    for (int i = 0; i < MenuGuardSeconds * 4; ++i)
    {
        if (i > 0)
            usleep(250000);
        menu = Screen();
        colours = std::set<unsigned long>(menu.begin(), menu.end());
        if (!splash.empty() && ChangedShare(splash, menu) > 0.1 && colours.size() > 50u)
            break;
    }
    EXPECT_EQ(Stop(pid), 0);
    ASSERT_FALSE(splash.empty());
    EXPECT_GT(ChangedShare(splash, menu), 0.1) << "the menu looks like the splash";
    EXPECT_GT(colours.size(), 50u) << "the menu has no level behind it";
}

TEST(FrontDoor, AKeyEndsTheSplash)
{
    std::string const home = Home();
    std::vector<unsigned long> const before = Screen();
    pid_t const pid = Start(home);
    ASSERT_GT(pid, 0);
    std::vector<unsigned long> const splash = AwaitSplash(pid, before);
    PressKey();
    // Within a second and a half: well before the splash would end by
    // itself, four seconds after the start.
    double changed = 0.0;
    for (int i = 0; i < 6 && changed <= 0.1; ++i)
    {
        usleep(250000);
        changed = ChangedShare(splash, Screen());
    }
    EXPECT_EQ(Stop(pid), 0);
    EXPECT_GT(changed, 0.1) << "the splash is still up after the key";
}

TEST(FrontDoor, SigtermDuringTheSplashEndsCleanlyWithTheProfilesWritten)
{
    std::string const home = Home();
    std::string const file = home + "/.savegames.plk";
    std::remove(file.c_str());
    std::vector<unsigned long> const before = Screen();
    pid_t const pid = Start(home);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(AwaitSplash(pid, before).empty()) << "no splash";
    EXPECT_EQ(Stop(pid), 0);
    struct stat st;
    EXPECT_EQ(0, stat(file.c_str(), &st)) << file;
}
// One pixel of the screen as 0xRRGGBB, or -1 when it cannot be read.
long PixelAt(Display* display, int x, int y)
{
    XImage* const image =
        XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    long const pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

// A new profile plays full screen. On a screen larger than the game's
// 800 x 600 the full-screen picture sits in the middle and the border around
// it stays black; a window would show its picture from the top-left corner.
// From the first drawn picture on, the corner stays black: the splash does
// not show in a window first and then jump.
TEST(FrontDoor, TheSplashShowsFullScreenFromItsFirstPicture)
{
    Display* const display = OpenDisplay();
    ASSERT_NE(nullptr, display);
    int const width = DisplayWidth(display, DefaultScreen(display));
    int const height = DisplayHeight(display, DefaultScreen(display));
    if (width < 900 || height < 700)
    {
        XCloseDisplay(display);
        GTEST_SKIP() << "the screen is no larger than the game's picture";
    }
    int const middleX = width / 2, middleY = height / 2;
    long const blank = PixelAt(display, middleX, middleY);
    pid_t const pid = Start(Home());
    ASSERT_GT(pid, 0);
    bool drawn = false;
    int cornerLit = 0;
    // A twentieth of a second between looks, from the start until two
    // seconds after the first picture (the splash lasts four).
    int after = 0;
    for (int i = 0; i < WindowGuardSeconds * 20 && after < 40 && WaitFor(pid, 0) == -1; ++i)
    {
        long const middle = PixelAt(display, middleX, middleY);
        drawn = drawn || (middle >= 0 && middle != blank);
        if (drawn)
        {
            ++after;
            cornerLit += PixelAt(display, 20, 20) > 0;
        }
        usleep(50000);
    }
    XCloseDisplay(display);
    EXPECT_EQ(Stop(pid), 0);
    ASSERT_TRUE(drawn) << "no picture in the middle of the screen";
    EXPECT_EQ(0, cornerLit) << "the splash showed in a window at the top-left first";
}

// "main - quit pb" sits at (400, 472) of the 800 x 600 main menu. The
// program ends by itself, from inside the click, with status 0. A slow
// start (a loaded machine, the sanitizer build) may not show the menu yet
// when the first click lands: the click comes again until the program ends.
TEST(FrontDoor, TheQuitButtonEndsTheProgramWithTheProfilesWritten)
{
    std::string const home = Home();
    std::string const file = home + "/.savegames.plk";
    std::remove(file.c_str());
    std::vector<unsigned long> const before = Screen();
    pid_t const pid = Start(home);
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(AwaitSplash(pid, before).empty()) << "no splash";
    PressKey();
    sleep(2);
    int status = -1;
    for (int i = 0; i < 20 && status == -1; ++i)
    {
        Click(400, 472);
        status = WaitFor(pid, 2);
    }
    if (status == -1)
        Stop(pid);
    EXPECT_EQ(0, status) << "the program did not end by itself after the quit button";
    struct stat st;
    EXPECT_EQ(0, stat(file.c_str(), &st)) << file;
}
} // namespace
