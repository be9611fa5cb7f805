// The shipped program, started as a player would, under the test's X server.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
pid_t Start(char const* videoDriver = nullptr)
{
    pid_t const pid = fork();
    if (pid == 0)
    {
        if (chdir(PORCHLARK_SOURCE_DIR) != 0)
            _exit(90);
        if (videoDriver)
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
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

// Waits up to `seconds` for the child; -1 when it is still running.
int WaitFor(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(50 * 1000);
    }
    return -1;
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

TEST(Program, NoVideoGivesAClearErrorInsteadOfACrash)
{
    pid_t const pid = Start("no-such-driver");
    int const status = WaitFor(pid, 20);
    if (status == -1)
        kill(pid, SIGKILL);
    EXPECT_EQ(status, 1);
}
} // namespace
