// forked_pipes::Fork: a child process that its parent commands over one pipe
// and that answers over another, for the tests and benchmarks that need a
// copy of a piece that is one per program (the networker, the menu, the
// game) in a process of its own.
//
// Contract: the child runs `run(commands, replies)` with its two ends and
// ends with status 4 should `run` return; the parent gets its own two ends
// and the child's pid (-1 when the pipes or the fork failed, every end then
// closed). SIGPIPE is ignored from the first fork on, in the parent and in
// its children: a side that has gone never ends the other through a pipe.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <csignal>

namespace forked_pipes
{

struct Ends
{
    pid_t pid = -1;
    int commands = -1; // the parent writes commands here
    int replies = -1;  // and reads the child's answers here
};

template <class Run> Ends Fork(Run run)
{
    std::signal(SIGPIPE, SIG_IGN);
    Ends ends;
    int down[2];
    int up[2];
    if (pipe(down) != 0)
        return ends;
    if (pipe(up) != 0)
    {
        close(down[0]);
        close(down[1]);
        return ends;
    }
    ends.pid = fork();
    if (ends.pid == 0)
    {
        close(down[1]);
        close(up[0]);
        run(down[0], up[1]);
        _exit(4);
    }
    close(down[0]);
    close(up[1]);
    if (ends.pid < 0)
    {
        close(down[1]);
        close(up[0]);
        return ends;
    }
    ends.commands = down[1];
    ends.replies = up[0];
    return ends;
}

} // namespace forked_pipes
