// A networked match of the shipped game on a network that loses and delays
// packets: the host in a network namespace of its own, the two clients in
// another, joined by a veth pair with private addresses, each end dropping
// 5% of what it sends and holding the rest 50 ms (tc netem). The test makes
// the namespaces itself (it needs root, or CAP_NET_ADMIN, and the kernel's
// netem) and removes them when it ends, failed or not. Where the machine
// refuses any of that, the test says why, plays the same match on
// 127.0.0.1 (or across the namespaces without loss when only netem is
// missing) and reports the lossy part skipped.
#include "network_match.h"
#include "program_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using network_match::PlayerCopy;

// The longest the match may take, in the host's game time.
int const MatchGameSeconds = 300;
// Names of this test's namespaces: the prefix and the test process's pid.
char const* const Prefix = "plk-lossy-";

// Runs a command of iproute2 (never a shell) for at most ten seconds; its
// exit status, with what it said on stderr in `said`.
int Run(std::vector<std::string> const& words, std::string& said)
{
    said.clear();
    int err[2];
    if (pipe(err) != 0)
        return -1;
    pid_t const pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        EndWithTheTest();
        close(err[0]);
        dup2(err[1], 2);
        int const quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, 1);
        std::vector<char*> argv;
        for (std::string const& w : words)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(err[1]);
    int status = -1;
    for (int i = 0; i < 200; ++i)
    {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 50) > 0)
        {
            char buf[256];
            ssize_t const n = read(err[0], buf, sizeof buf);
            if (n > 0)
                said.append(buf, static_cast<std::size_t>(n));
        }
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid)
        {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
    }
    if (status == -1)
    {
        kill(pid, SIGKILL);
        WaitFor(pid, 5);
    }
    close(err[0]);
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    return status;
}

std::string Joined(std::vector<std::string> const& words)
{
    std::string out;
    for (std::string const& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// The host's namespace and the clients', the veth pair between them and
// the loss on both ends. Whatever was made is removed by the destructor.
class LossyLink
{
public:
    LossyLink()
        : m_host(Prefix + std::to_string(getpid()) + "-host"),
          m_clients(Prefix + std::to_string(getpid()) + "-clients")
    {
        RemoveLeftovers();
        struct stat info;
        m_runDirWas = stat(RunDir, &info) == 0;
        m_runDirMountedWas = MountedAt(RunDir);
        std::string const tag = std::to_string(getpid() % 100000);
        std::string const hostEnd = "plkh" + tag;
        std::string const clientEnd = "plkc" + tag;
        // Made only once the step before has worked; the first refusal
        // ends the set-up and is kept as the reason.
        std::vector<std::vector<std::string>> const namespaces = {
            {"ip", "netns", "add", m_host},
            {"ip", "netns", "add", m_clients},
        };
        std::vector<std::vector<std::string>> const link = {
            {"ip", "link", "add", hostEnd, "type", "veth", "peer", "name", clientEnd},
            {"ip", "link", "set", hostEnd, "netns", m_host},
            {"ip", "link", "set", clientEnd, "netns", m_clients},
            {"ip", "-n", m_host, "addr", "add", HostAddress + std::string("/24"), "dev", hostEnd},
            {"ip", "-n", m_clients, "addr", "add", "10.213.77.2/24", "dev", clientEnd},
            {"ip", "-n", m_host, "link", "set", "lo", "up"},
            {"ip", "-n", m_clients, "link", "set", "lo", "up"},
            {"ip", "-n", m_host, "link", "set", hostEnd, "up"},
            {"ip", "-n", m_clients, "link", "set", clientEnd, "up"},
        };
        std::vector<std::vector<std::string>> const loss = {
            {"tc", "-n", m_host, "qdisc", "add", "dev", hostEnd, "root", "netem", "loss", "5%",
             "delay", "50ms"},
            {"tc", "-n", m_clients, "qdisc", "add", "dev", clientEnd, "root", "netem", "loss", "5%",
             "delay", "50ms"},
        };
        if (geteuid() != 0)
        {
            m_refused = "not root: no network namespaces";
            return;
        }
        for (auto const* steps : {&namespaces, &link})
            for (auto const& step : *steps)
                if (!Step(step))
                    return;
        m_namespaces = true;
        for (auto const& step : loss)
            if (!Step(step))
                return;
        m_lossy = true;
    }

    ~LossyLink()
    {
        std::string said;
        for (std::string const& name : m_made)
            if (Run({"ip", "netns", "del", name}, said) != 0)
                ADD_FAILURE() << "namespace " << name << " not removed: " << said;
        // The first namespace makes the folder ip keeps them in a mount
        // point of its own; the machine gets it back as it was, once no
        // namespace is left in it.
        if (!m_made.empty() && !m_runDirMountedWas && MountedAt(RunDir) && Empty(RunDir))
        {
            umount2(RunDir, MNT_DETACH);
            if (!m_runDirWas)
                rmdir(RunDir);
        }
    }

    LossyLink(LossyLink const&) = delete;
    LossyLink& operator=(LossyLink const&) = delete;

    static constexpr char const* HostAddress = "10.213.77.1";

    bool Namespaces() const { return m_namespaces; }
    bool Lossy() const { return m_lossy; }
    std::string const& Refused() const { return m_refused; }
    std::string const& HostNamespace() const { return m_host; }
    std::string const& ClientNamespace() const { return m_clients; }

private:
    bool Step(std::vector<std::string> const& words)
    {
        std::string said;
        int const status = Run(words, said);
        if (words.size() == 4 && words[1] == "netns" && words[2] == "add" && status == 0)
            m_made.push_back(words[3]);
        if (status == 0)
            return true;
        m_refused = "\"" + Joined(words) + "\" failed (" + std::to_string(status) + "): " + said;
        return false;
    }

    static constexpr char const* RunDir = "/run/netns";

    static bool MountedAt(std::string const& path)
    {
        std::ifstream mounts("/proc/self/mountinfo");
        std::string line;
        while (std::getline(mounts, line))
        {
            std::istringstream fields(line);
            std::string id, parent, device, root, point;
            if (fields >> id >> parent >> device >> root >> point && point == path)
                return true;
        }
        return false;
    }

    static bool Empty(char const* path)
    {
        DIR* const dir = opendir(path);
        if (!dir)
            return false;
        bool empty = true;
        while (dirent* const entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                empty = false;
        closedir(dir);
        return empty;
    }

    // Namespaces of this test that a run which was killed left behind: the
    // ones whose process no longer exists.
    static void RemoveLeftovers()
    {
        DIR* const dir = opendir("/var/run/netns");
        if (!dir)
            return;
        std::vector<std::string> stale;
        std::size_t const prefix = std::strlen(Prefix);
        while (dirent* const entry = readdir(dir))
        {
            std::string const name = entry->d_name;
            if (name.compare(0, prefix, Prefix) != 0)
                continue;
            int const pid = std::atoi(name.c_str() + prefix);
            if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
                stale.push_back(name);
        }
        closedir(dir);
        std::string said;
        for (std::string const& name : stale)
            Run({"ip", "netns", "del", name}, said);
    }

    std::string m_host;
    std::string m_clients;
    std::vector<std::string> m_made;
    bool m_namespaces = false;
    bool m_lossy = false;
    bool m_runDirWas = false;
    bool m_runDirMountedWas = false;
    std::string m_refused;
};

TEST(LossyNetwork, AMatchPlaysToTheEndWithFivePercentLossAnd50msDelay)
{
    std::signal(SIGPIPE, SIG_IGN);
    LossyLink const link;
    std::string const where = link.Namespaces() ? "across the namespaces" : "on 127.0.0.1";
    if (!link.Lossy())
        std::printf("the lossy network was refused: %s; the match runs %s%s\n",
                    link.Refused().c_str(), where.c_str(),
                    link.Namespaces() ? " without loss or delay" : "");
    // Before the copies fork, or each would print it again.
    std::fflush(stdout);
    std::string const hostNs = link.Namespaces() ? link.HostNamespace() : "";
    std::string const clientNs = link.Namespaces() ? link.ClientNamespace() : "";
    std::string const address = link.Namespaces() ? LossyLink::HostAddress : "127.0.0.1";

    PlayerCopy host("Hostess", hostNs);
    PlayerCopy ann("Ann", clientNs);
    PlayerCopy bob("Bob", clientNs);
    ASSERT_TRUE(host.Started() && ann.Started() && bob.Started());
    std::string const port = network_match::HostLobby(host);
    if (port == "nowindow" || port == "nonamespace")
        GTEST_SKIP() << "the host copy could not start: " << port;
    ASSERT_FALSE(port.empty());
    ASSERT_TRUE(network_match::JoinLobby(ann, host, address, port));
    ASSERT_TRUE(network_match::JoinLobby(bob, host, address, port));
    ASSERT_TRUE(network_match::StartMatch(host, {&ann, &bob}));

    std::vector<PlayerCopy*> const all{&host, &ann, &bob};
    std::vector<std::string> const reports = network_match::AwaitTheEnd(all, MatchGameSeconds);
    network_match::ExpectAgreement(all, reports);
    for (std::size_t c = 0; c < all.size(); ++c)
        std::printf("%s: %s\n", all[c]->Name().c_str(), reports[c].c_str());
    std::fflush(stdout);
    if (!link.Lossy())
        GTEST_SKIP() << "the match ran " << where << ": the lossy network was refused ("
                     << link.Refused() << ")";
}

} // namespace
