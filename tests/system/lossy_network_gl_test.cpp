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
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using network_match::PlayerCopy;

// The longest the match may take, in the host's game time.
int const MatchGameSeconds = 300;
// Names of this test's namespaces: the prefix, then the run's own tag.
char const* const Prefix = "plk-lossy-";
// Runs of this test on one machine share the folder ip keeps namespaces in,
// and the mount ip makes of it with the first namespace: one run at a time
// adds or removes namespaces there, holding this lock.
char const* const SharedLock = "/run/lock/porchlark-lossy-network.lock";
// Written by the run that found the folder without its mount: the last run
// to leave takes the mount away again. It says whether the folder was there.
char const* const MountMark = "/run/lock/porchlark-lossy-network.mounted";
// Each run holds a lock of its own while it lives: a namespace of this
// test whose run's lock nobody holds was left by a run that was killed.
std::string RunLockPath(std::string const& tag)
{
    return "/run/lock/porchlark-lossy-" + tag + ".lock";
}

// An exclusive lock on a file, taken within the wait (three minutes unless
// given: another run may be making its namespaces on a busy machine) or not
// at all, and given back by the destructor.
class FileLock
{
public:
    explicit FileLock(std::string const& path, int waitMs = 180000)
    {
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        for (int waited = 0; flock(m_fd, LOCK_EX | LOCK_NB) != 0; waited += 20)
        {
            if (errno != EWOULDBLOCK || waited >= waitMs)
            {
                close(m_fd);
                m_fd = -1;
                return;
            }
            usleep(20 * 1000);
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileLock(FileLock const&) = delete;
    FileLock& operator=(FileLock const&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A tag no other run on the machine has: the pid alone is not, across pid
// namespaces that share the network's.
std::string RunTag()
{
    std::random_device random;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return text;
}

// Runs a command of iproute2 (never a shell) for at most a minute (making
// or removing a namespace takes seconds on a busy machine); its exit
// status, with what it said on stderr in `said`.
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
    // Bounded in time, not in turns: once its stderr has ended, a command
    // may still take a while to end itself.
    bool reading = true;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < end; ++i)
    {
        pollfd p{err[0], POLLIN, 0};
        if (!reading)
            usleep(20 * 1000);
        else if (poll(&p, 1, 50) > 0)
        {
            char buf[256];
            ssize_t const n = read(err[0], buf, sizeof buf);
            if (n > 0)
                said.append(buf, static_cast<std::size_t>(n));
            else
                reading = false;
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
        : m_tag(RunTag()), m_host(Prefix + m_tag + "-host"), m_clients(Prefix + m_tag + "-clients")
    {
        std::string const hostEnd = "plkh" + m_tag;
        std::string const clientEnd = "plkc" + m_tag;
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
        m_runLock = std::make_unique<FileLock>(RunLockPath(m_tag), 0);
        FileLock const shared(SharedLock);
        if (!m_runLock->Held() || !shared.Held())
        {
            m_refused = "no lock under /run/lock";
            return;
        }
        RemoveLeftovers();
        struct stat info;
        bool const runDirWas = stat(RunDir, &info) == 0;
        bool const mountedWas = MountedAt(RunDir);
        for (auto const& step : namespaces)
            if (!Step(step))
                return;
        if (!mountedWas && MountedAt(RunDir))
            std::ofstream(MountMark) << (runDirWas ? "folder was there\n" : "folder made\n");
        for (auto const& step : link)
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
        if (!m_runLock)
            return;
        {
            FileLock const shared(SharedLock);
            std::string said;
            for (std::string const& name : m_made)
                if (Run({"ip", "netns", "del", name}, said) != 0)
                    ADD_FAILURE() << "namespace " << name << " not removed: " << said;
            TakeBackTheMount();
        }
        m_runLock.reset();
        unlink(RunLockPath(m_tag).c_str());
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
        // A namespace is this run's to remove once it is there, whatever
        // the command said.
        struct stat info;
        if (words.size() == 4 && words[1] == "netns" && words[2] == "add" &&
            (status == 0 || stat((std::string(RunDir) + "/" + words[3]).c_str(), &info) == 0))
            m_made.push_back(words[3]);
        if (status == 0)
            return true;
        m_refused = "\"" + Joined(words) + "\" failed (" + std::to_string(status) + "): " + said;
        return false;
    }

    static constexpr char const* RunDir = "/run/netns";

    // The first namespace makes the folder ip keeps them in a mount point
    // of its own; the machine gets it back as it was once no namespace is
    // left in it, from whichever of this test's runs leaves last. Called
    // with the shared lock held.
    static void TakeBackTheMount()
    {
        std::ifstream mark(MountMark);
        std::string was;
        if (!std::getline(mark, was) || !MountedAt(RunDir) || !Empty(RunDir))
            return;
        umount2(RunDir, MNT_DETACH);
        if (was == "folder made")
            rmdir(RunDir);
        unlink(MountMark);
    }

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
    // ones whose run's lock nobody holds. Those of runs still going are
    // theirs to remove. Called with the shared lock held.
    void RemoveLeftovers()
    {
        DIR* const dir = opendir(RunDir);
        if (!dir)
            return;
        std::vector<std::string> stale;
        std::size_t const prefix = std::strlen(Prefix);
        while (dirent* const entry = readdir(dir))
        {
            std::string const name = entry->d_name;
            std::size_t const dash = name.find('-', prefix);
            if (name.compare(0, prefix, Prefix) != 0 || dash == std::string::npos)
                continue;
            std::string const tag = name.substr(prefix, dash - prefix);
            if (tag == m_tag)
                continue;
            FileLock const owner(RunLockPath(tag), 0);
            if (!owner.Held())
                continue;
            stale.push_back(name);
            unlink(RunLockPath(tag).c_str());
        }
        closedir(dir);
        std::string said;
        for (std::string const& name : stale)
            Run({"ip", "netns", "del", name}, said);
    }

    std::string m_tag;
    std::string m_host;
    std::string m_clients;
    std::unique_ptr<FileLock> m_runLock;
    std::vector<std::string> m_made;
    bool m_namespaces = false;
    bool m_lossy = false;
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
