// The host's network work for a match of 8 over loopback: a real host
// networker and seven clients on the game's own streams.
//
// - HostToSevenClients: messages per second from the host to all seven
//   clients, over TCP (reliable) and as datagrams.
// - MatchSecond: one simulated second of a match at an update rate of 25,
//   50 or 100 position sends per second (60 game frames; each send is one
//   PlayerInput with position per player to everyone, as datagrams; each
//   client sends its controls over TCP ten times a second). Reports the
//   host's CPU time for that second (its UpdateNetwork, sends and routing),
//   per client, and the bytes each player receives and sends per second.
#include "network/NetworkBase.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using network::Networker;
using network::NetworkMessage;
using network::stream::netstream;

constexpr int clients = 7;

// User and system time of the calling thread.
void ThreadTimes(double* user, double* system)
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    *user = static_cast<double>(usage.ru_utime.tv_sec) + 1e-6 * usage.ru_utime.tv_usec;
    *system = static_cast<double>(usage.ru_stime.tv_sec) + 1e-6 * usage.ru_stime.tv_usec;
}

double ThreadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct BenchClient
{
    netstream tcp;
    netstream udp;
    Networker::connection::NMpart part;
    unsigned short udpPort = 0;
    long messages = 0;
    long bytes = 0;

    bool Join(unsigned short hostPort)
    {
        if (!udp.open(0, SOCK_DGRAM) || !udp.get_name(nullptr, &udpPort))
            return false;
        if (!tcp.open(0, SOCK_STREAM) || !tcp.set_peer("127.0.0.1", hostPort) || !tcp.connect())
            return false;
        NetworkMessage request;
        network::PrepareJoinRequest(&request, "bench", 1, udpPort);
        return Send(request);
    }
    bool Send(NetworkMessage const& msg)
    {
        if (!network::WriteMessage(msg, &tcp))
            return false;
        tcp.flush();
        return tcp.good();
    }
    void Drain()
    {
        NetworkMessage msg;
        for (int i = 0; i < 100000 && part.read(&tcp, &msg); ++i)
            Count(msg);
        for (int i = 0; i < 100000 && network::ReadMessage(&udp, &msg); ++i)
            Count(msg);
    }
    void Count(NetworkMessage const& msg)
    {
        ++messages;
        bytes += 16 + static_cast<long>(msg.mData.size());
    }
};

// A hosting networker with seven joined clients.
class Match
{
public:
    bool Start()
    {
        Networker::Create(&m_game, &m_net, nullptr);
        Networker& net = Networker::Instance();
        net.HostPort(0);
        net.UDPPort(0);
        for (int slot = 1; slot <= clients; ++slot)
            net.AllowConnection(slot);
        for (int i = 0; i < clients; ++i)
        {
            m_clients.emplace_back(new BenchClient);
            if (!m_clients.back()->Join(net.HostPort()))
                return false;
            if (!PumpUntil([&] { return static_cast<int>(m_net.size()) == i + 1; }))
                return false;
        }
        m_net.clear();
        return true;
    }
    ~Match()
    {
        delete Networker::m_Instance;
        Networker::m_Instance = nullptr;
    }
    template <typename Pred> bool PumpUntil(Pred done)
    {
        auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < end; ++i)
        {
            Networker::Instance().UpdateNetwork();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Lets every client read until each has `expected` more messages, or
    // half a second has passed.
    void DrainUntil(long expected)
    {
        std::vector<long> goal;
        for (auto& c : m_clients)
            goal.push_back(c->messages + expected);
        auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        for (int i = 0; i < 100000 && std::chrono::steady_clock::now() < end; ++i)
        {
            bool all = true;
            for (std::size_t k = 0; k < m_clients.size(); ++k)
            {
                m_clients[k]->Drain();
                all = all && m_clients[k]->messages >= goal[k];
            }
            if (all)
                return;
        }
    }

    std::list<GameMessage> m_game;
    std::list<NetworkMessage> m_net;
    std::vector<std::unique_ptr<BenchClient>> m_clients;
};

void HostToSevenClients(benchmark::State& state)
{
    bool const reliable = state.range(0) != 0;
    Match match;
    if (!match.Start())
    {
        state.SkipWithError("the match could not be set up on loopback");
        return;
    }
    Networker& net = Networker::Instance();
    InputPackage input;
    input.mHasPosition = true;
    NetworkMessage msg;
    network::PreparePlayerInput(&msg, input, 0);
    msg.To = -1;
    msg.Reliable = reliable;
    int const batch = 100;
    long received = 0;
    for (auto _ : state)
    {
        long before = 0;
        for (auto& c : match.m_clients)
            before += c->messages;
        for (int i = 0; i < batch; ++i)
            net.SendMessage(msg);
        net.FlushMessages();
        match.DrainUntil(batch);
        long after = 0;
        for (auto& c : match.m_clients)
            after += c->messages;
        received += after - before;
    }
    state.SetItemsProcessed(received);
    state.counters["lost"] =
        benchmark::Counter(static_cast<double>(state.iterations() * batch * clients - received));
}
BENCHMARK(HostToSevenClients)->Arg(1)->Arg(0)->ArgName("tcp")->Unit(benchmark::kMillisecond);

void MatchSecond(benchmark::State& state)
{
    int const rate = static_cast<int>(state.range(0));
    Match match;
    if (!match.Start())
    {
        state.SkipWithError("the match could not be set up on loopback");
        return;
    }
    Networker& net = Networker::Instance();
    int const frames = 60;
    int const clientInputsPerSecond = 10;
    double hostCpu = 0, hostUser = 0, hostSystem = 0;
    long down = 0, up = 0;
    for (auto _ : state)
    {
        long const downBefore = [&]
        {
            long b = 0;
            for (auto& c : match.m_clients)
                b += c->bytes;
            return b;
        }();
        for (int f = 0; f < frames; ++f)
        {
            // The clients' controls, spread over the second.
            for (int k = 0; k < clients; ++k)
                if ((f * clientInputsPerSecond) / frames !=
                    ((f + 1) * clientInputsPerSecond) / frames)
                {
                    NetworkMessage mine;
                    InputPackage pressed;
                    pressed.mActionBits = InputPackage::MoveForward;
                    network::PreparePlayerInput(&mine, pressed, k + 1);
                    mine.From = k + 1;
                    match.m_clients[static_cast<std::size_t>(k)]->Send(mine);
                    up += 16 + static_cast<long>(mine.mData.size());
                }
            double const start = ThreadCpuSeconds();
            double user0, system0;
            ThreadTimes(&user0, &system0);
            int const sends = ((f + 1) * rate) / frames - (f * rate) / frames;
            for (int s = 0; s < sends; ++s)
                for (int player = 0; player < clients + 1; ++player)
                {
                    InputPackage input;
                    input.mHasPosition = true;
                    input.mPosX = static_cast<float>(f);
                    NetworkMessage msg;
                    network::PreparePlayerInput(&msg, input, player);
                    msg.To = -1;
                    msg.Reliable = false;
                    net.SendMessage(msg);
                }
            net.UpdateNetwork();
            hostCpu += ThreadCpuSeconds() - start;
            double user1, system1;
            ThreadTimes(&user1, &system1);
            hostUser += user1 - user0;
            hostSystem += system1 - system0;
            match.m_net.clear();
            for (auto& c : match.m_clients)
                c->Drain();
        }
        match.DrainUntil(0);
        for (auto& c : match.m_clients)
            down += c->bytes;
        down -= downBefore;
    }
    double const seconds = static_cast<double>(state.iterations());
    state.counters["host_cpu_percent_of_core"] = 100.0 * hostCpu / seconds;
    // Of the host's time, the share spent in the system (the sends).
    state.counters["host_system_share"] = hostSystem / std::max(1e-9, hostUser + hostSystem);
    state.counters["host_cpu_us_per_client_s"] = 1e6 * hostCpu / seconds / clients;
    state.counters["bytes_down_per_player_s"] = static_cast<double>(down) / seconds / clients;
    state.counters["bytes_up_per_player_s"] = static_cast<double>(up) / seconds / clients;
}
BENCHMARK(MatchSecond)->Arg(25)->Arg(50)->Arg(100)->ArgName("rate")->Unit(benchmark::kMillisecond);

// The yardstick: one bare sendto of a 31-byte datagram over loopback, the
// system's share of every datagram the host sends.
void BareLoopbackSendto(benchmark::State& state)
{
    netstream receiver;
    unsigned short port = 0;
    if (!receiver.open(0, SOCK_DGRAM) || !receiver.get_name(nullptr, &port))
    {
        state.SkipWithError("no UDP socket");
        return;
    }
    int const fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char datagram[31] = {0};
    long n = 0;
    for (auto _ : state)
    {
        ::sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        if (++n % 64 == 0)
        {
            // The receiver's work is not the sender's: emptied off the clock.
            state.PauseTiming();
            char sink[64];
            for (int i = 0; i < 64 && receiver.rdbuf()->in_avail() > 0; ++i)
                receiver.readsome(sink, sizeof sink);
            state.ResumeTiming();
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareLoopbackSendto);

} // namespace

BENCHMARK_MAIN();
