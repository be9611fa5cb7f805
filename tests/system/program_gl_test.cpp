// The shipped program, started as a player would, under the test's X server.
#include "support/TestTemp.h"
#include "program_support.h"
#include "program_window.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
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
    // PORCHLARK_FRAME_TIMES; empty: unset.
    std::string frameLog;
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
        if (launch.frameLog.empty())
            unsetenv("PORCHLARK_FRAME_TIMES");
        else
            setenv("PORCHLARK_FRAME_TIMES", launch.frameLog.c_str(), 1);
        if (!launch.errors.empty() && !freopen(launch.errors.c_str(), "w", stderr))
            _exit(92);
        // The game writes its profile file into HOME: keep it in the test's folder.
        std::string const home = TestTempPath("program-home");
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
    // Up, with its window (and so its signal handling) in place.
    EXPECT_TRUE(AwaitWindow(pid)) << "no window";
    EXPECT_EQ(WaitFor(pid, 2), -1) << "the game ended by itself";
    kill(pid, SIGTERM);
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    EXPECT_EQ(status, 0);
}

TEST(Program, AWindowDestroyedOrCutOffFromOutsideSavesTheProfilesAndExitsCleanly)
{
    std::string const file = TestTempPath("program-home/.savegames.plk");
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

// The frame log: one line a frame, "start length state", the starts in order a frame's
// length or more apart, the splash and menu states only before any match; a log that cannot
// be written is one line on stderr and the game runs on without it.
TEST(Program, TheFrameLogHasALineForEveryFrameAndAnUnwritableOneIsOneLine)
{
    std::string const log = TestTempPath("program-frames.txt");
    std::remove(log.c_str());
    Launch launch;
    launch.frameLog = log;
    pid_t const pid = Start(launch);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(AwaitWindow(pid)) << "no window";
    int lines = 0;
    for (int i = 0; i < 300 && lines < 30 && WaitFor(pid, 0) == -1; ++i)
    {
        usleep(100000);
        std::string const text = ReadAll(log);
        lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    kill(pid, SIGTERM);
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    EXPECT_EQ(status, 0);
    std::istringstream in(ReadAll(log));
    std::string line;
    double previousEnd = -1.0;
    int read = 0;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        double start = 0, length = 0;
        int state = -1;
        std::string rest;
        ASSERT_TRUE(fields >> start >> length >> state) << "line " << read << ": " << line;
        ASSERT_FALSE(fields >> rest) << "line " << read << ": " << line;
        EXPECT_GE(length, 0.0) << line;
        EXPECT_GE(start, previousEnd - 0.01) << line;
        EXPECT_TRUE(state == 0 || state == 1) << line;
        previousEnd = start + length;
        ++read;
    }
    EXPECT_GE(read, 30);

    Launch unwritable;
    unwritable.frameLog = TestTempPath("no-such-folder/frames.txt");
    unwritable.errors = TestTempPath("program-errors.txt");
    pid_t const second = Start(unwritable);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(AwaitWindow(second)) << "no window";
    EXPECT_EQ(WaitFor(second, 2), -1) << "the game ended by itself";
    kill(second, SIGTERM);
    int const secondStatus = WaitFor(second, 20);
    if (secondStatus == -1)
        kill(second, SIGKILL);
    EXPECT_EQ(secondStatus, 0);
    EXPECT_NE(ReadAll(unwritable.errors)
                  .find("Porchlark: cannot write the frame log " + unwritable.frameLog + "\n"),
              std::string::npos);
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

// A copy of the game's folder (links to the shipped files) in which `file`
// holds only the first half of its bytes.
std::string FolderWithHalfOf(std::string const& file)
{
    std::string const folder =
        TestTempPath("cut-" + std::to_string(std::hash<std::string>()(file)));
    std::string const source = PORCHLARK_SOURCE_DIR;
    std::string const copy = "rm -rf '" + folder + "' && mkdir -p '" + folder + "' && cp -rs '" +
                             source + "/resources' '" + folder + "/' && rm '" + folder + "/" +
                             file + "'";
    if (std::system(copy.c_str()) != 0)
        return "";
    std::string const whole = ReadAll(source + "/" + file);
    std::ofstream(folder + "/" + file, std::ios::binary) << whole.substr(0, whole.size() / 2);
    return folder;
}

int Count(std::string const& text, std::string const& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each file the start-up reads, cut short, is one stderr line naming it; the
// game goes on where it can and ends with status 1 where it cannot, with one
// more line saying so.
TEST(Program, AFileCutShortAtStartUpIsOneLineNamingIt)
{
    struct
    {
        char const* file;
        bool goesOn;
    } const cases[] = {
        {"resources/gui/button-up.png", true},
        {"resources/levels/suburbs/atlas.png", true},
        {"resources/gui/frontend.xml", false},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string const folder = FolderWithHalfOf(c.file);
        ASSERT_FALSE(folder.empty());
        Launch launch;
        launch.folder = folder.c_str();
        launch.errors = TestTempPath("cut-errors.txt");
        pid_t const pid = Start(launch);
        int status = WaitFor(pid, c.goesOn ? 6 : 20);
        if (c.goesOn)
        {
            EXPECT_EQ(status, -1) << "the game ended by itself";
            kill(pid, SIGTERM);
            status = WaitFor(pid, 20);
        }
        if (status == -1)
            kill(pid, SIGKILL);
        EXPECT_EQ(status, c.goesOn ? 0 : 1);
        std::string const errors = ReadAll(launch.errors);
        // A page file's reader names it, and so does the line that ends the
        // game for want of its main menu.
        EXPECT_EQ(c.goesOn ? 1 : 2, Count(errors, c.file)) << errors;
        if (!c.goesOn)
        {
            EXPECT_EQ(1, Count(errors, "cannot go on")) << errors;
        }
        std::system(("rm -rf '" + folder + "'").c_str());
    }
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
