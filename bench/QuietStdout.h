// Sends stdout to /dev/null for as long as it lives: the game says what it
// does on stdout ("allow 3"), and while a benchmark sets the game up, those
// lines would mix with the figures.
//
// Contract: stdout is flushed and pointed at /dev/null on construction, and
// flushed and given back on destruction. If /dev/null cannot be opened,
// stdout is left as it was.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

class QuietStdout
{
public:
    QuietStdout()
    {
        std::fflush(stdout);
        m_saved = dup(1);
        int const null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        if (m_saved >= 0)
        {
            dup2(m_saved, 1);
            close(m_saved);
        }
    }
    QuietStdout(QuietStdout const&) = delete;
    QuietStdout& operator=(QuietStdout const&) = delete;

private:
    int m_saved = -1;
};
