// A networked match of the shipped game on a network that loses and delays
// packets: the host in a network namespace of its own, the two clients in
// another. Each namespace has a tap device; a VDE hub holds the host's, a
// wirefilter joins the hub to the clients' tap and holds every frame 50 ms
// each way, and an nftables rule in each namespace drops a random 5% of
// the datagrams it sends (numgen random mod 100). The test makes the
// namespaces, the taps and the rules itself (it needs root, or
// CAP_NET_ADMIN, and /dev/net/tun) and removes them when it ends, failed or
// not; its output tells the round trip it measured across the link and how
// many datagrams each side dropped. Where the machine cannot make the
// namespaces or their taps, the test says why, plays the same match on
// 127.0.0.1 and reports itself skipped; once they are made, every other
// part of the lossy link must work.
#include "network_match.h"
#include "program_support.h"
#include "support/TestTemp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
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
#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using network_match::PlayerCopy;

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

// Each way across the link, in ms, and the share of the datagrams each
// side drops, in percent.
int const DelayMs = 50;
int const LossPercent = 5;

// In a child just forked: runs the command (never a shell) in the network
// namespace given (empty: the test's); says on stderr why it could not.
[[noreturn]] void ExecIn(std::vector<std::string> const& words, std::string const& netns)
{
    if (!network_match::EnterNamespace(netns))
    {
        std::fprintf(stderr, "no network namespace %s\n", netns.c_str());
        _exit(126);
    }
    std::vector<char*> argv;
    for (std::string const& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

// Runs a command of iproute2 or nftables (never a shell) for at most a
// minute (making or removing a namespace takes seconds on a busy
// machine), in the network namespace given (empty: the test's); its exit
// status, with what it said on stderr in `said` and, when asked, what it
// printed in `printed`.
int Run(std::vector<std::string> const& words, std::string& said, std::string const& netns = "",
        std::string* printed = nullptr)
{
    said.clear();
    int err[2];
    if (pipe(err) != 0)
        return -1;
    std::string const output = TestTempPath("lossy-run-output");
    pid_t const pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        EndWithTheTest();
        close(err[0]);
        dup2(err[1], 2);
        int const out = printed ? open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                : open("/dev/null", O_WRONLY);
        if (out >= 0)
            dup2(out, 1);
        ExecIn(words, netns);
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
    if (printed)
    {
        std::ifstream in(output);
        std::ostringstream all;
        all << in.rdbuf();
        *printed = all.str();
        unlink(output.c_str());
    }
    return status;
}

// A program of the link that runs until the test ends it (the VDE hub, the
// wirefilter), started in a network namespace with its output in a log
// file. Its standard input stays open (both read commands there and end
// when it closes); the destructor ends it.
class LinkProgram
{
public:
    LinkProgram(std::vector<std::string> const& words, std::string const& netns,
                std::string const& log)
    {
        int in[2];
        if (pipe(in) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            EndWithTheTest();
            close(in[1]);
            dup2(in[0], 0);
            int const out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0)
            {
                dup2(out, 1);
                dup2(out, 2);
            }
            ExecIn(words, netns);
        }
        close(in[0]);
        if (m_pid < 0)
            close(in[1]);
        else
            m_input = in[1];
    }
    ~LinkProgram()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            if (WaitFor(m_pid, 5) == -1)
            {
                kill(m_pid, SIGKILL);
                WaitFor(m_pid, 5);
            }
        }
        if (m_input >= 0)
            close(m_input);
    }
    LinkProgram(LinkProgram const&) = delete;
    LinkProgram& operator=(LinkProgram const&) = delete;

    // Still running (false once it has ended, or never started).
    bool Running()
    {
        int status = 0;
        return m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
};

// The round trip in ms across the link from the clients' namespace to
// `address`, the least of a few: a TCP connection to a port nobody listens
// on, refused by the host's kernel, takes one round trip (TCP passes the
// rules that drop datagrams). -1 while the link carries nothing (each try
// ends after two seconds; at most 30 tries).
int RoundTripMs(std::string const& netns, char const* address)
{
    int report[2];
    if (pipe(report) != 0)
        return -1;
    pid_t const pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        EndWithTheTest();
        close(report[0]);
        int best = -1;
        int measured = 0;
        if (network_match::EnterNamespace(netns))
            for (int attempt = 0; attempt < 30 && measured < 5; ++attempt)
            {
                int const probe = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (probe < 0)
                    break;
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(9);
                inet_pton(AF_INET, address, &to.sin_addr);
                auto const start = std::chrono::steady_clock::now();
                connect(probe, reinterpret_cast<sockaddr const*>(&to), sizeof to);
                pollfd p{probe, POLLOUT, 0};
                int error = 0;
                socklen_t size = sizeof error;
                if (poll(&p, 1, 2000) == 1 &&
                    getsockopt(probe, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                    error == ECONNREFUSED)
                {
                    int const ms =
                        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
                    best = best < 0 ? ms : std::min(best, ms);
                    ++measured;
                }
                else
                    usleep(100 * 1000);
                close(probe);
            }
        ssize_t const written = write(report[1], &best, sizeof best);
        _exit(written == sizeof best ? 0 : 1);
    }
    close(report[1]);
    int best = -1;
    pollfd p{report[0], POLLIN, 0};
    if (poll(&p, 1, 90 * 1000) == 1 && read(report[0], &best, sizeof best) != sizeof best)
        best = -1;
    close(report[0]);
    kill(pid, SIGKILL);
    WaitFor(pid, 5);
    return best;
}

// The datagrams a namespace's rules counted, sent and dropped: the two
// counters of its output chain, in order.
struct Datagrams
{
    long sent = -1;
    long dropped = -1;
};

Datagrams CountedIn(std::string const& netns)
{
    std::string said, printed;
    Datagrams counted;
    if (Run({"nft", "list", "chain", "inet", "porchlark_lossy", "output"}, said, netns, &printed) !=
        0)
        return counted;
    std::vector<long> packets;
    for (std::size_t at = printed.find("counter packets "); at != std::string::npos;
         at = printed.find("counter packets ", at + 1))
        packets.push_back(std::atol(printed.c_str() + at + std::strlen("counter packets ")));
    if (packets.size() == 2)
    {
        counted.sent = packets[0];
        counted.dropped = packets[1];
    }
    return counted;
}

std::string Joined(std::vector<std::string> const& words)
{
    std::string out;
    for (std::string const& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// The host's namespace and the clients', a tap device in each, the hub and
// the wirefilter that join the taps, and the rules that drop datagrams.
// Whatever was made is removed by the destructor.
class LossyLink
{
public:
    LossyLink()
        : m_tag(RunTag()), m_host(Prefix + m_tag + "-host"), m_clients(Prefix + m_tag + "-clients"),
          m_hostTap("plkh" + m_tag), m_clientTap("plkc" + m_tag),
          m_hub(TestTempPath("lossy-hub-" + m_tag))
    {
        // Made only once the step before has worked; the first refusal
        // ends the set-up and is kept as the reason.
        std::vector<std::vector<std::string>> const namespaces = {
            {"ip", "netns", "add", m_host},
            {"ip", "netns", "add", m_clients},
        };
        std::vector<std::vector<std::string>> const taps = {
            {"ip", "-n", m_host, "tuntap", "add", "dev", m_hostTap, "mode", "tap"},
            {"ip", "-n", m_clients, "tuntap", "add", "dev", m_clientTap, "mode", "tap"},
            {"ip", "-n", m_host, "addr", "add", HostAddress + std::string("/24"), "dev", m_hostTap},
            {"ip", "-n", m_clients, "addr", "add", "10.213.77.2/24", "dev", m_clientTap},
            {"ip", "-n", m_host, "link", "set", "lo", "up"},
            {"ip", "-n", m_clients, "link", "set", "lo", "up"},
            {"ip", "-n", m_host, "link", "set", m_hostTap, "up"},
            {"ip", "-n", m_clients, "link", "set", m_clientTap, "up"},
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
        for (auto const& step : taps)
            if (!Step(step))
                return;
        m_namespaces = true;
        MakeLossy();
    }

    ~LossyLink()
    {
        if (!m_runLock)
            return;
        // The hub and the wirefilter hold the taps: they go first.
        m_wire.reset();
        m_switch.reset();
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
        std::system(
            ("rm -rf '" + m_hub + "' '" + m_hub + ".hub.log' '" + m_hub + ".wire.log'").c_str());
    }

    LossyLink(LossyLink const&) = delete;
    LossyLink& operator=(LossyLink const&) = delete;

    static constexpr char const* HostAddress = "10.213.77.1";

    bool Namespaces() const { return m_namespaces; }
    bool Lossy() const { return m_lossy; }
    std::string const& Refused() const { return m_refused; }
    std::string const& HostNamespace() const { return m_host; }
    std::string const& ClientNamespace() const { return m_clients; }
    // The least round trip measured once the link was made, in ms.
    int RoundTrip() const { return m_roundTrip; }
    // Both programs of the link still running.
    bool Running() { return m_switch && m_wire && m_switch->Running() && m_wire->Running(); }

private:
    // The hub on the host's tap, the wirefilter between the hub and the
    // clients' tap, the rules that drop datagrams; then the round trip.
    void MakeLossy()
    {
        std::string const hubLog = m_hub + ".hub.log";
        std::string const wireLog = m_hub + ".wire.log";
        m_switch = std::make_unique<LinkProgram>(
            std::vector<std::string>{"vde_switch", "--hub", "--tap", m_hostTap, "--sock", m_hub},
            m_host, hubLog);
        // The hub's control socket is there once it listens.
        struct stat info;
        for (int i = 0; i < 300 && stat((m_hub + "/ctl").c_str(), &info) != 0; ++i)
        {
            if (!m_switch->Running())
                break;
            usleep(50 * 1000);
        }
        if (stat((m_hub + "/ctl").c_str(), &info) != 0)
        {
            m_refused = "the VDE hub did not start: " + ReadFile(hubLog);
            return;
        }
        m_wire = std::make_unique<LinkProgram>(
            std::vector<std::string>{"wirefilter", "-v", m_hub + ":tap://" + m_clientTap, "-d",
                                     std::to_string(DelayMs)},
            m_clients, wireLog);
        for (std::string const& netns : {m_host, m_clients})
        {
            std::vector<std::vector<std::string>> const rules = {
                {"nft", "add", "table", "inet", "porchlark_lossy"},
                {"nft", "add", "chain", "inet", "porchlark_lossy", "output", "{", "type", "filter",
                 "hook", "output", "priority", "0", ";", "policy", "accept", ";", "}"},
                {"nft", "add", "rule", "inet", "porchlark_lossy", "output", "meta", "l4proto",
                 "udp", "counter"},
                {"nft", "add", "rule", "inet", "porchlark_lossy", "output", "meta", "l4proto",
                 "udp", "numgen", "random", "mod", "100", "lt", std::to_string(LossPercent),
                 "counter", "drop"},
            };
            for (auto const& rule : rules)
                if (!Step(rule, netns))
                    return;
        }
        m_roundTrip = RoundTripMs(m_clients, HostAddress);
        if (m_roundTrip < 0)
        {
            m_refused = "the link carried nothing: " + ReadFile(wireLog);
            return;
        }
        m_lossy = true;
    }

    static std::string ReadFile(std::string const& path)
    {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    bool Step(std::vector<std::string> const& words, std::string const& netns = "")
    {
        std::string said;
        int const status = Run(words, said, netns);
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
    std::string m_hostTap;
    std::string m_clientTap;
    // The hub's socket folder; its logs beside it.
    std::string m_hub;
    std::unique_ptr<FileLock> m_runLock;
    std::vector<std::string> m_made;
    std::unique_ptr<LinkProgram> m_switch;
    std::unique_ptr<LinkProgram> m_wire;
    bool m_namespaces = false;
    bool m_lossy = false;
    int m_roundTrip = -1;
    std::string m_refused;
};

TEST(LossyNetwork, AMatchPlaysToTheEndWithFivePercentLossAnd50msDelay)
{
    std::signal(SIGPIPE, SIG_IGN);
    LossyLink link;
    // Once the namespaces and their taps are there, the rest of the lossy
    // link is this machine's to make: it fails the test, not skips it.
    if (link.Namespaces())
        ASSERT_TRUE(link.Lossy()) << "the lossy link was not made: " << link.Refused();
    else
        std::printf("no network namespaces: %s; the match runs on 127.0.0.1\n",
                    link.Refused().c_str());
    if (link.Lossy())
    {
        std::printf("round trip across the link: %d ms (%d ms each way)\n", link.RoundTrip(),
                    DelayMs);
        EXPECT_GE(link.RoundTrip(), 2 * DelayMs - 5) << "the wirefilter holds nothing";
    }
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
    std::vector<std::string> const reports =
        network_match::AwaitTheEnd(all, network_match::MatchGameSeconds);
    network_match::ExpectAgreement(all, reports);
    for (std::size_t c = 0; c < all.size(); ++c)
        std::printf("%s: %s\n", all[c]->Name().c_str(), reports[c].c_str());
    if (link.Lossy())
    {
        EXPECT_TRUE(link.Running()) << "the hub or the wirefilter ended during the match";
        Datagrams const hostSide = CountedIn(link.HostNamespace());
        Datagrams const clientSide = CountedIn(link.ClientNamespace());
        std::printf("the host's side dropped %ld of the %ld datagrams it sent, the clients' side "
                    "%ld of %ld\n",
                    hostSide.dropped, hostSide.sent, clientSide.dropped, clientSide.sent);
        // The host sends its players and stations many times a second: at 5%
        // a drop of none would mean the rule never took. The clients' idle
        // players send input only when it changes, none in this match.
        EXPECT_GT(hostSide.sent, 1000);
        EXPECT_GT(hostSide.dropped, 0);
        EXPECT_LT(hostSide.dropped * 100, hostSide.sent * 2 * LossPercent);
        EXPECT_LE(clientSide.dropped, clientSide.sent);
    }
    std::fflush(stdout);
    if (!link.Namespaces())
        GTEST_SKIP() << "the match ran on 127.0.0.1: no network namespaces (" << link.Refused()
                     << ")";
}

} // namespace
