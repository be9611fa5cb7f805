// The frame budget of the copy that hosts a full match: the real game object
// with the program's own links (HUD, front end, network, sound on the null
// device) and its OpenGL renderer at 800x600 under Xvfb, hosting a lobby of
// seven remote clients on 127.0.0.1 that join, declare themselves ready and
// then play. Each client is a process of its own with the game's networker
// (one per program), speaking the game's protocol as a joined copy does: the
// join request, the ready message and, once the host's start arrives, its
// player's input package every frame (running and turning, so a real
// client's package changes every frame too). The host runs the rules for
// eight players, relays every client's input to the six others, sends every
// player's state to everyone and draws the suburb with the HUD and minimap.
//
// Reported: the host's frame (median, slowest, frames per second), the
// bytes the host sent per frame, counted as frames (16-byte header and
// payload) at the clients that received them, and the input packages the
// clients sent per host frame (each client sends one every 16 ms of real
// time, so a quicker host frame sees fewer).
#include "ForkedClient.h"
#include "FrameTimes.h"
#include "HostedLobby.h"
#include "QuietStdout.h"
#include "RunInSourceTree.h"

#include "support/GameDriver.h"
#include "support/TemporaryFolder.h"

#include "game/Game.h"
#include "game/model/InputPackage.h"
#include "game/NetPlayer.h"
#include "game/links/ProgramLinks.h"
#include "gui/frontend/Lobby.h"
#include "network/NetworkBase.h"
#include "network/NetworkMessage.h"
#include "platform/GameWindow.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <cstdio>
#include <algorithm>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

int const Clients = 7;
int const MatchFrames = 600;
int const MatchState = InGameState;
// No client outlives this, whatever its host does.
int const ClientSeconds = 55;

// ---- a client, in its own process ----

// Commands, one a line: "port N" (join the host there), "measure" (count
// what arrives from now on), "report" (answer "bytes B frames F inputs I"
// and stop counting), "quit". Says "ready ID" once its join was accepted
// and its ready message sent.
[[noreturn]] void RunClient(int commands, int replies, int index)
{
    std::list<GameMessage> gameMessages;
    std::list<network::NetworkMessage> networkMessages;
    std::string pending;
    bool joined = false;
    bool playing = false;
    bool measuring = false;
    long bytes = 0;
    long frames = 0;
    long inputs = 0;
    unsigned short heading = static_cast<unsigned short>(index * 8000);
    network::Networker* net = nullptr;
    Clock::time_point const end = Clock::now() + std::chrono::seconds(ClientSeconds);
    while (Clock::now() < end)
    {
        if (!forked_client::ReadCommands(commands, pending))
            _exit(0);
        std::size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos)
        {
            std::istringstream line(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            std::string command;
            line >> command;
            if (command == "port" && !net)
            {
                unsigned int port = 0;
                line >> port;
                net = &forked_client::JoinHost(static_cast<unsigned short>(port),
                                               "Client " + std::to_string(index), &gameMessages,
                                               &networkMessages);
            }
            else if (command == "measure")
            {
                measuring = true;
                bytes = frames = inputs = 0;
            }
            else if (command == "report")
            {
                measuring = false;
                forked_client::Say(replies, "bytes " + std::to_string(bytes) + " frames " +
                                                std::to_string(frames) + " inputs " +
                                                std::to_string(inputs));
            }
            else if (command == "quit")
                _exit(0);
        }
        if (net)
        {
            net->UpdateNetwork();
            for (network::NetworkMessage const& m : networkMessages)
            {
                if (m.Type == network::JoinAcceptType && !joined)
                {
                    joined = true;
                    network::NetworkMessage ready;
                    network::PreparePlayerReady(&ready);
                    ready.To = 0;
                    net->SendMessage(ready);
                    forked_client::Say(replies, "ready " + std::to_string(net->ID()));
                }
                if (m.Type == network::StartGameType)
                    playing = true;
                if (measuring)
                {
                    bytes += 16 + static_cast<long>(m.mData.size());
                    ++frames;
                }
            }
            for (GameMessage const& g : gameMessages)
                if (measuring)
                {
                    // The event's frame as the host wrote it.
                    network::NetworkMessage framed;
                    network::PrepareGameMessage(&framed, g);
                    bytes += 16 + static_cast<long>(framed.mData.size());
                    ++frames;
                }
            networkMessages.clear();
            gameMessages.clear();
            if (playing)
            {
                InputPackage package;
                package.mActionBits = InputPackage::MoveForward;
                heading = static_cast<unsigned short>((heading + 150) % 62832);
                package.mHeading = heading;
                network::NetworkMessage input;
                network::PreparePlayerInput(&input, package, net->ID());
                net->SendMessage(input);
                if (measuring)
                    ++inputs;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    _exit(3);
}

// Host frames with a little real time between them, so the clients' sockets
// move, until `done` holds; whether it held.
bool HostFramesUntil(game_driver::GameDriver& driver, std::function<bool()> const& done,
                     int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        if (!driver.Frame())
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return done();
}

// Runs the benchmark's one timed match. Anything that stops it is said in
// the returned text; empty when the figures are in.
std::string HostMatch(benchmark::State& state,
                      std::vector<std::unique_ptr<forked_client::ForkedClient>>& clients)
{
    QuietStdout quiet;
    // A home of its own: a profile file left by an earlier run would bring
    // its own window size and ports.
    temporary_folder::TemporaryFolder const home("porchlark-bench");
    if (home.Path().empty())
        return "no temporary home";
    std::unique_ptr<Links::ProgramLinks> links;
    game_driver::Options options = game_driver::ProgramOptions(links);
    options.home = home.Path();
    options.wallSeconds = 50.0;
    game_driver::GameDriver driver(options);
    if (!driver.Start({"-nosplash", "-nocountdown"}))
        return "no game: " + driver.Error() + " (run under xvfb-run)";
    std::string const lobbyFailure = hosted_lobby::HostLobby(driver);
    if (!lobbyFailure.empty())
        return lobbyFailure;
    // The lobby opens with three computer players: their rows become open
    // rows for the clients instead.
    hosted_lobby::OpenRowsForPeople(Clients);
    cLobby* const lobby = cLobby::GetLobby();
    unsigned short const port = network::Networker::Instance().HostPort();
    if (port == 0)
        return "the host does not listen";
    for (auto& client : clients)
        client->Send("port " + std::to_string(port));

    int ready = 0;
    auto const allReady = [&]
    {
        for (auto& client : clients)
            if (client->TryLine().rfind("ready ", 0) == 0)
                ++ready;
        int rows = 0;
        for (int row = 1; row < cLobby::NumSlots; ++row)
            if (lobby->slot(row).mKind == cLobby::NetworkSlot && lobby->slot(row).mReady)
                ++rows;
        return ready == Clients && rows == Clients;
    };
    if (!HostFramesUntil(driver, allReady, 1500))
        return std::to_string(ready) + " of " + std::to_string(Clients) + " clients got ready";

    lobby->HandleGoPB();
    if (!HostFramesUntil(
            driver, [&] { return driver.State() == MatchState; }, 600))
        return "no match: state " + std::to_string(driver.State());
    Game& game = driver.TheGame();
    if (game.m_players.size() != static_cast<std::size_t>(Clients + 1))
        return std::to_string(game.m_players.size()) + " players in the match, not 8";

    // Where each player started and the farthest it has been from there: a
    // client's player runs in circles and may well pass its start again.
    struct Track
    {
        BasicPlayer const* player;
        double x, y, farthest;
    };
    std::vector<Track> tracks;
    int remote = 0;
    for (auto const& entry : game.m_players)
    {
        if (dynamic_cast<NetPlayer*>(entry.second))
            ++remote;
        tracks.push_back({entry.second, entry.second->m_Circle.center[0],
                          entry.second->m_Circle.center[1], 0.0});
    }
    auto const follow = [&]
    {
        for (Track& t : tracks)
            t.farthest = std::max(t.farthest, std::hypot(t.player->m_Circle.center[0] - t.x,
                                                         t.player->m_Circle.center[1] - t.y));
    };
    if (remote != Clients)
        return std::to_string(remote) + " remote players in the match, not 7";
    Window::GameWindow const* const window = Window::GameWindow::Instance();
    if (!window || window->m_width != 800 || window->m_height != 600)
        return "the match's window is not 800x600";

    // The host's own player runs too; a second of the match settles the
    // clients into sending.
    driver.Key(SDLK_w, true);
    driver.RunFrames(60);
    for (auto& client : clients)
        client->Send("measure");

    FrameTimes times(MatchFrames);
    for (auto _ : state)
    {
        times.Time([&] { driver.Frame(); });
        follow();
    }
    if (driver.State() != MatchState || driver.OutOfTime())
        return "the match ended before its frames were run";
    times.Report(state);
    // Every client's inputs reached its player: each has run from its start.
    for (Track const& t : tracks)
        if (t.farthest < 1.0)
            return "a player never left its start place";

    long bytes = 0;
    long inputs = 0;
    for (auto& client : clients)
    {
        client->Send("report");
        std::istringstream line(client->Line(2000));
        std::string word;
        long b = 0, f = 0, in = 0;
        line >> word >> b >> word >> f >> word >> in;
        bytes += b;
        inputs += in;
    }
    state.counters["sent_bytes_per_frame"] =
        static_cast<double>(bytes) / static_cast<double>(times.Frames());
    state.counters["client_inputs_per_frame"] =
        static_cast<double>(inputs) / static_cast<double>(times.Frames());
    driver.Key(SDLK_w, false);
    state.SetLabel("host, 7 remote clients, 800x600");
    return std::string();
}

void BM_HostFrameWithSevenClients(benchmark::State& state)
{
    // The clients first: forked before the host has a window or a thread.
    std::vector<std::unique_ptr<forked_client::ForkedClient>> clients;
    for (int i = 0; i < Clients; ++i)
    {
        clients.push_back(std::make_unique<forked_client::ForkedClient>(
            [i](int commands, int replies) { RunClient(commands, replies, i + 1); }));
        if (!clients.back()->Started())
        {
            state.SkipWithError("a client process did not start");
            return;
        }
    }
    std::string const failure = HostMatch(state, clients);
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}
// One run only: the game object is one per process and starts once.
BENCHMARK(BM_HostFrameWithSevenClients)
    ->Iterations(MatchFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
