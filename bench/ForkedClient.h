// A client of a benchmark in a process of its own (the networker, the menu
// and the game are one per program), commanded one line at a time over a
// pipe and answering in lines of its own.
//
// Contract:
// - ForkedClient forks at once (forked_pipes::Fork) and runs
//   `run(commands, replies)` in the child, which must end with _exit; fork
//   it before the benchmark's own game has a window or a thread. Started()
//   is false when that failed.
// - Send writes one command line; TryLine returns a whole reply line that
//   has arrived (empty when none) and never waits; Line waits at most the
//   time given.
// - The destructor says "quit", waits up to two seconds for the child's
//   end and kills it after that.
// - In the child, ReadCommands gathers what arrived without waiting (false
//   once the benchmark's end of the pipe has closed) and Say answers a line;
//   JoinHost makes the child's networker a client of the benchmark's host.
#pragma once

#include "support/ForkedPipes.h"

#include "network/NetworkBase.h"
#include "network/NetworkMessage.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <list>
#include <string>
#include <thread>

namespace forked_client
{

inline bool ReadCommands(int fd, std::string& pending)
{
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 0) > 0)
    {
        char buf[256];
        ssize_t const n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// The next whole line of `pending`, taken out of it; false when none.
inline bool NextCommand(std::string& pending, std::string& line)
{
    std::size_t const nl = pending.find('\n');
    if (nl == std::string::npos)
        return false;
    line = pending.substr(0, nl);
    pending.erase(0, nl + 1);
    return true;
}

// The child's own networker, created with the child's two lists and made a
// client of the host on 127.0.0.1 at `port`: its join request under `name`
// is queued, any free ports are its own.
inline network::Networker& JoinHost(unsigned short port, std::string const& name,
                                    std::list<GameMessage>* gameMessages,
                                    std::list<network::NetworkMessage>* networkMessages)
{
    network::Networker::Create(gameMessages, networkMessages, nullptr);
    network::Networker& net = network::Networker::Instance();
    net.ClientPort(0);
    net.HostPort(port);
    net.HostIP("127.0.0.1");
    net.UDPPort(0);
    net.AttemptConnection();
    network::NetworkMessage request;
    network::PrepareJoinRequest(&request, name, 1, net.UDPPort());
    net.SendMessage(request);
    return net;
}

inline void Say(int fd, std::string const& line)
{
    std::string const text = line + "\n";
    if (write(fd, text.data(), text.size()) < 0)
        _exit(5);
}

class ForkedClient
{
public:
    template <class Run> explicit ForkedClient(Run run)
    {
        forked_pipes::Ends const ends = forked_pipes::Fork(run);
        m_pid = ends.pid;
        m_commands = ends.commands;
        m_replies = ends.replies;
        if (m_replies >= 0)
            fcntl(m_replies, F_SETFL, O_NONBLOCK);
    }

    ~ForkedClient()
    {
        if (m_pid <= 0)
            return;
        Send("quit");
        close(m_commands);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 40 && !ended; ++i)
        {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        close(m_replies);
    }

    ForkedClient(ForkedClient const&) = delete;
    ForkedClient& operator=(ForkedClient const&) = delete;

    bool Started() const { return m_pid > 0; }

    void Send(std::string const& line)
    {
        std::string const text = line + "\n";
        if (m_commands >= 0 && write(m_commands, text.data(), text.size()) < 0)
            m_commands = -1;
    }

    std::string TryLine()
    {
        char buf[256];
        ssize_t n;
        while ((n = read(m_replies, buf, sizeof buf)) > 0)
            m_buffer.append(buf, static_cast<std::size_t>(n));
        std::string line;
        return NextCommand(m_buffer, line) ? line : std::string();
    }

    std::string Line(int ms)
    {
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (std::string line = TryLine(); std::chrono::steady_clock::now() < end; line = TryLine())
        {
            if (!line.empty())
                return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return TryLine();
    }

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_replies = -1;
    std::string m_buffer;
};

} // namespace forked_client
