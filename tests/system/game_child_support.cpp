/*
 * Forks the test program to run a body in the child, whose gtest failure flag becomes the exit
 * status the parent waits for.
 */
#include "game_child.h"
#include "program_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

void SkipInChild(std::string const& why)
{
    std::fprintf(stderr, "skipped: %s\n", why.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    // An expectation that failed before the skip still counts: the child then exits with 1, not
    // 77.
    _exit(::testing::Test::HasFailure() ? 1 : ChildSkipped);
}

int RunGameInChild(std::function<void()> const& body, int seconds)
{
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t const pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        EndWithTheTest();
        body();
        bool const failed = ::testing::Test::HasFailure();
        std::fflush(stdout);
        std::fflush(stderr);
        // No static destructors of the test program: they belong to the parent.
        _exit(failed ? 1 : 0);
    }
    int const status = WaitFor(pid, seconds);
    if (status != -1)
        return status;
    kill(pid, SIGKILL);
    WaitFor(pid, 5);
    return 124;
}
