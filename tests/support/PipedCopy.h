// PipedCopy: a copy of the game in a forked process that a test commands
// one line at a time over a pipe and that answers one line per command.
// Tests use it where a piece is one per process (the networker, the menu,
// the lobby), so a host and its clients need processes of their own.
//
// Contract:
// - The constructor forks; the child runs `run(commands, replies)` with the
//   two pipe ends it reads and writes, and ends with status 4 should `run`
//   return. Started() is false when the pipes or the fork failed.
// - Ask writes the command and waits at most the reply time for a line.
// - Kill ends the copy with SIGKILL (a test of a peer that vanishes).
// - A copy that has gone never ends the test program: writing to its pipe
//   fails instead of raising SIGPIPE (ignored from the first copy on, in the
//   test program and, through the fork, in its copies).
// - The destructor says "quit", waits up to five seconds for a clean end
//   (status 0 expected) and kills the copy after that.
// Header only: it reports through GoogleTest.
//
// CopyCommands is the copy's side of the same pipes: Serve answers every
// whole command line that arrived within the wait and tells the copy when
// the test process is gone (its pipe closed, or a reply could not be
// written). It needs nothing of GoogleTest.
#pragma once

#include "support/ForkedPipes.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace piped_copy
{

class PipedCopy
{
public:
    template <class Run>
    explicit PipedCopy(Run run, std::chrono::seconds replyTime = std::chrono::seconds(5))
        : m_replyTime(replyTime)
    {
        forked_pipes::Ends const ends = forked_pipes::Fork(run);
        m_pid = ends.pid;
        m_commands = ends.commands;
        m_replies = ends.replies;
    }

    ~PipedCopy()
    {
        if (m_pid <= 0)
            return;
        Ask("quit");
        close(m_commands);
        int status = 0;
        // Bounded: a copy that does not end within five seconds is killed.
        for (int i = 0; i < 100; ++i)
        {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                close(m_replies);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        close(m_replies);
        ADD_FAILURE() << "a copy did not end";
    }

    PipedCopy(PipedCopy const&) = delete;
    PipedCopy& operator=(PipedCopy const&) = delete;

    bool Started() const { return m_pid > 0; }

    // Ends the copy at once with SIGKILL, as a crash or a pulled plug
    // would, and reaps it: the destructor then has nothing left to do.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        close(m_commands);
        close(m_replies);
        m_pid = -1;
    }

    // The copy's one-line reply, or "<no reply>" after the reply time.
    std::string Ask(std::string const& command)
    {
        std::string const line = command + "\n";
        if (write(m_commands, line.data(), line.size()) < 0)
            return "<no reply>";
        auto const end = std::chrono::steady_clock::now() + m_replyTime;
        while (std::chrono::steady_clock::now() < end)
        {
            std::size_t const nl = m_buffer.find('\n');
            if (nl != std::string::npos)
            {
                std::string reply = m_buffer.substr(0, nl);
                m_buffer.erase(0, nl + 1);
                return reply;
            }
            pollfd p{m_replies, POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
            {
                char buf[4096];
                ssize_t const n = read(m_replies, buf, sizeof buf);
                if (n <= 0)
                    break;
                m_buffer.append(buf, static_cast<std::size_t>(n));
            }
        }
        return "<no reply>";
    }

private:
    std::chrono::seconds m_replyTime;
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_replies = -1;
    std::string m_buffer;
};

class CopyCommands
{
public:
    CopyCommands(int commands, int replies) : m_commands(commands), m_replies(replies) {}

    // Waits at most waitMs for commands and writes answer(command) for each
    // complete line read. A line split over two reads waits for its end.
    // False once the test process is gone: the copy then ends.
    template <class Answer> bool Serve(int waitMs, Answer answer)
    {
        pollfd p{m_commands, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0)
            return true;
        char buf[512];
        ssize_t const n = read(m_commands, buf, sizeof buf);
        if (n <= 0)
            return false;
        m_pending.append(buf, static_cast<std::size_t>(n));
        for (std::size_t nl = m_pending.find('\n'); nl != std::string::npos;
             nl = m_pending.find('\n'))
        {
            std::string const command = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            std::string const reply = answer(command) + "\n";
            if (write(m_replies, reply.data(), reply.size()) < 0)
                return false;
        }
        return true;
    }

private:
    int m_commands;
    int m_replies;
    std::string m_pending;
};

} // namespace piped_copy
