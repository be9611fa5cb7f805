// The shipped program, started as a player would, under the test's X server.
#include "support/TestTemp.h"
#include "program_support.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct Launch
{
    char const* videoDriver = nullptr;
    char const* folder = PORCHLARK_SOURCE_DIR;
    bool withoutDisplay = false;
    // Where the program's stderr goes; empty: the test's own.
    std::string errors;
};

pid_t Start(Launch const& launch = Launch())
{
    pid_t const pid = fork();
    if (pid == 0)
    {
        EndWithTheTest();
        if (chdir(launch.folder) != 0)
            _exit(90);
        if (launch.videoDriver)
            setenv("SDL_VIDEODRIVER", launch.videoDriver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        if (launch.withoutDisplay)
            unsetenv("DISPLAY");
        if (!launch.errors.empty() && !freopen(launch.errors.c_str(), "w", stderr))
            _exit(92);
        // The game writes its profile file into HOME: keep it in the test's folder.
        std::string const home = ::testing::TempDir() + "porchlark-program-home";
        mkdir(home.c_str(), 0700);
        setenv("HOME", home.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string const program = std::string(PORCHLARK_BINARY_DIR) + "/porchlark-linux";
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(91);
    }
    return pid;
}

TEST(Program, RunsUntilTerminatedAndExitsCleanly)
{
    pid_t const pid = Start();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitFor(pid, 2), -1) << "the game ended by itself";
    kill(pid, SIGTERM);
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    EXPECT_EQ(status, 0);
}

// The top-level window with that title, or 0.
::Window FindWindow(Display* display, char const* title)
{
    ::Window root = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (std::string(name) == title)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

TEST(Program, AWindowDestroyedOrCutOffFromOutsideSavesTheProfilesAndExitsCleanly)
{
    std::string const file = ::testing::TempDir() + "porchlark-program-home/.savegames.plk";
    for (bool const cutConnection : {false, true})
    {
        SCOPED_TRACE(cutConnection ? "connection cut" : "window destroyed");
        std::remove(file.c_str());
        pid_t const pid = Start();
        ASSERT_GT(pid, 0);
        Display* const display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ::Window window = 0;
        for (int i = 0; i < 200 && !window && WaitFor(pid, 0) == -1; ++i)
        {
            usleep(100000);
            window = FindWindow(display, "Porchlark");
        }
        usleep(1500000); // on into the splash page, the profiles loaded
        ASSERT_NE(window, 0u);
        if (cutConnection)
            XKillClient(display, window);
        else
            XDestroyWindow(display, window);
        XSync(display, False);
        XCloseDisplay(display);
        int const status = WaitFor(pid, 20);
        if (status == -1)
            kill(pid, SIGKILL);
        EXPECT_EQ(status, 0);
        struct stat st;
        EXPECT_EQ(stat(file.c_str(), &st), 0) << "no profile file";
    }
}

std::string ReadAll(std::string const& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs the program to its end (at most 20 s); its exit status and stderr.
std::pair<int, std::string> RunToTheEnd(Launch launch)
{
    launch.errors = TestTempPath("program-errors.txt");
    pid_t const pid = Start(launch);
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    return {status, ReadAll(launch.errors)};
}

TEST(Program, WithoutResourcesItSaysWhereItRanAndEnds)
{
    std::string const folder = TestTempPath("empty-folder");
    mkdir(folder.c_str(), 0700);
    Launch launch;
    launch.folder = folder.c_str();
    auto const [status, errors] = RunToTheEnd(launch);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors,
              "Porchlark: resources/ not found in " + folder + "; run it from the game's folder\n");
    rmdir(folder.c_str());
}

TEST(Program, WithoutAnXDisplayItSaysSoInsteadOfTakingTheTerminal)
{
    Launch launch;
    launch.withoutDisplay = true;
    auto const [status, errors] = RunToTheEnd(launch);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, "Porchlark: no X display\n");
}

TEST(Program, NoVideoGivesAClearErrorInsteadOfACrash)
{
    Launch launch;
    launch.videoDriver = "no-such-driver";
    pid_t const pid = Start(launch);
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    EXPECT_EQ(status, 1);
}
} // namespace
