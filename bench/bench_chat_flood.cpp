// Another peer's chat echo in the lobby, without and with one joined client
// flooding it with 400 chat lines a second of 250 bytes each.
//
// The host is the real game object in this process (the program's own
// links, its OpenGL renderer under Xvfb, menu frames paced as the program
// paces them) hosting a lobby with two rows open. The measuring peer is a
// second copy of the real game in a process of its own, on an Xvfb display
// of its own, joined through its join page: it says a short line now and
// then and times how long until its own lobby shows the line come back
// from the host. The flooder is a joined client with the game's networker
// alone, in a third process, reading what it is sent and sending its lines
// at an even 400 a second.
//
// Reported, each in milliseconds: the echo's median and slowest before the
// flood ("idle_"), during it ("flood_", from two seconds in) and after it
// ("after_"), and flood_median_ms / idle_median_ms ("flood_over_idle").
// "flood_lines" is how many lines the flooder sent.
#include "ForkedClient.h"
#include "HostedLobby.h"
#include "QuietStdout.h"
#include "RunInSourceTree.h"

#include "support/GameDriver.h"
#include "support/MenuClick.h"
#include "support/OwnDisplay.h"
#include "support/TemporaryFolder.h"

#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/ProfileSlot.h"
#include "network/NetworkBase.h"
#include "network/NetworkMessage.h"
#include "profiles/ProfileManager.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using forked_client::ForkedClient;

int const FloodLinesPerSecond = 400;
int const FloodLineBytes = 250;
int const IdleSeconds = 8;
int const FloodSeconds = 14;
// The flood's first seconds fill the pipes; the echo is timed after them.
int const FloodSettleSeconds = 2;
int const FloodMeasureSeconds = 10;
int const AfterSeconds = 6;
// A line of the measuring peer every so often, when its last one is back.
int const EchoGapMs = 150;
// No child outlives this, whatever the benchmark does.
int const ChildSeconds = 150;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The median and slowest of a list of times in milliseconds, as "M S N".
std::string Summary(std::vector<double> times)
{
    if (times.empty())
        return "0 0 0";
    std::sort(times.begin(), times.end());
    std::ostringstream out;
    out << times[times.size() / 2] << " " << times.back() << " " << times.size();
    return out.str();
}

// The work of each frame this process ran since the phase began (the
// frame without the wait that paces it), in milliseconds.
std::vector<double> frameWork;

// One frame of a whole game as the program runs it: the frame, then the
// wait that paces menu frames.
bool ProgramFrame(game_driver::GameDriver& driver)
{
    Clock::time_point const begin = Clock::now();
    if (!driver.Frame())
        return false;
    frameWork.push_back(1000.0 * Seconds(Clock::now() - begin));
    driver.TheGame().WaitForNextFrame();
    return true;
}

game_driver::Options RealClockOptions(std::unique_ptr<Links::ProgramLinks>& links,
                                      std::string const& home)
{
    game_driver::Options options = game_driver::ProgramOptions(links);
    options.home = home;
    options.fixedClock = false;
    options.wallSeconds = ChildSeconds;
    return options;
}

// ---- the measuring peer: a whole game of its own ----

// Commands: "port N" (join the host there; answers "joined" once its own
// row is there), "echo S" (says lines for S seconds and answers "M S N":
// the median and slowest echo and how many were timed), "quit".
[[noreturn]] void RunMeasurer(int commands, int replies)
{
    std::pair<pid_t, std::string> const display = own_display::Start();
    if (display.first <= 0)
    {
        forked_client::Say(replies, "no display");
        _exit(3);
    }
    setenv("DISPLAY", display.second.c_str(), 1);
    int status = 3;
    {
        QuietStdout quiet;
        temporary_folder::TemporaryFolder const home("porchlark-bench-peer");
        std::unique_ptr<Links::ProgramLinks> links;
        game_driver::GameDriver driver(RealClockOptions(links, home.Path()));
        bool const started = driver.Start({"-nosplash"}) &&
                             driver.RunUntil([&] { return driver.MenuPage() == "Main"; }, 300);
        std::string pending;
        bool joining = false;
        bool joined = false;
        // The echo being timed: its text and when it was said.
        bool measuring = false;
        Clock::time_point measureEnd;
        std::string said;
        bool arrived = false;
        Clock::time_point saidAt;
        Clock::time_point nextLine;
        int lines = 0;
        std::vector<double> echoes;
        Clock::time_point const end = Clock::now() + std::chrono::seconds(ChildSeconds);
        while (Clock::now() < end)
        {
            if (!forked_client::ReadCommands(commands, pending))
                break;
            std::string line;
            bool quit = false;
            while (forked_client::NextCommand(pending, line))
            {
                std::istringstream words(line);
                std::string command;
                words >> command;
                if (command == "quit")
                    quit = true;
                else if (!started)
                    forked_client::Say(replies, "no game");
                else if (command == "port" && !joining)
                {
                    unsigned int port = 0;
                    words >> port;
                    FrontEnd::ProfileSlot::Installed().SetResolution(cProfileManager::MEDIUM);
                    FrontEnd::ProfileSlot::Installed().SetNetworkHostPort(port);
                    FrontEnd::ProfileSlot::Installed().SetNetworkClientPort(0);
                    FrontEnd::ProfileSlot::Installed().SetNetworkUDPPort(0);
                    menu_click::ClickWidget(driver, "main - single pb");
                    menu_click::ClickWidget(driver, "profsel - join pb");
                    if (auto* const host =
                            GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>("join - host le"))
                        host->setText("127.0.0.1");
                    menu_click::ClickWidget(driver, "join - join pb");
                    joining = true;
                }
                else if (command == "echo")
                {
                    int seconds = 0;
                    words >> seconds;
                    measuring = true;
                    measureEnd = Clock::now() + std::chrono::seconds(seconds);
                    echoes.clear();
                    frameWork.clear();
                    said.clear();
                    arrived = false;
                    nextLine = Clock::now();
                }
            }
            if (quit)
            {
                status = 0;
                break;
            }
            if (!ProgramFrame(driver))
                break;
            cLobby* const lobby = cLobby::mInstance;
            if (joining && !joined && lobby && lobby->LocalPlayerId() > 0 &&
                lobby->slot(lobby->LocalPlayerId()).mKind == cLobby::NetworkSlot)
            {
                joined = true;
                forked_client::Say(replies, "joined");
            }
            if (!measuring || !lobby)
                continue;
            Clock::time_point const now = Clock::now();
            // A line that arrived in the last frame was put on the chat list
            // by this one; one that arrives now is put there by the next.
            if (arrived)
            {
                echoes.push_back(1000.0 * Seconds(now - saidAt));
                arrived = false;
                said.clear();
                nextLine = now + std::chrono::milliseconds(EchoGapMs);
            }
            if (!said.empty())
                for (network::NetworkMessage const& m : driver.TheGame().NetworkMessages())
                {
                    std::string text;
                    if (m.Type == network::TextMessageType && m.From == lobby->LocalPlayerId() &&
                        network::UnpackTextMessage(m, &text) && text == said)
                        arrived = true;
                }
            if (now > measureEnd)
            {
                measuring = false;
                forked_client::Say(replies, Summary(echoes) + " " + Summary(frameWork));
            }
            else if (said.empty() && now >= nextLine)
            {
                said = "echo " + std::to_string(++lines) + ";";
                saidAt = Clock::now();
                lobby->HandleChatActivated(said);
            }
        }
    }
    own_display::Stop(display.first);
    _exit(status);
}

// ---- the flooder: a joined client's networker alone ----

// Commands: "port N" (joins; answers "joined" once accepted), "flood S"
// (400 lines a second for S seconds; answers "flooded N" at the end),
// "quit".
[[noreturn]] void RunFlooder(int commands, int replies)
{
    std::list<GameMessage> gameMessages;
    std::list<network::NetworkMessage> networkMessages;
    std::string pending;
    network::Networker* net = nullptr;
    bool joined = false;
    bool flooding = false;
    Clock::time_point floodStart;
    Clock::time_point floodEnd;
    long sent = 0;
    std::string padding(FloodLineBytes, 'x');
    Clock::time_point const end = Clock::now() + std::chrono::seconds(ChildSeconds);
    while (Clock::now() < end)
    {
        if (!forked_client::ReadCommands(commands, pending))
            _exit(0);
        std::string line;
        while (forked_client::NextCommand(pending, line))
        {
            std::istringstream words(line);
            std::string command;
            words >> command;
            if (command == "quit")
                _exit(0);
            if (command == "port" && !net)
            {
                unsigned int port = 0;
                words >> port;
                net = &forked_client::JoinHost(static_cast<unsigned short>(port), "Flooder",
                                               &gameMessages, &networkMessages);
            }
            else if (command == "flood")
            {
                int seconds = 0;
                words >> seconds;
                flooding = true;
                sent = 0;
                floodStart = Clock::now();
                floodEnd = floodStart + std::chrono::seconds(seconds);
            }
        }
        if (!net)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (flooding)
        {
            Clock::time_point const now = Clock::now();
            long const due = static_cast<long>(Seconds(std::min(now, floodEnd) - floodStart) *
                                               FloodLinesPerSecond);
            for (; sent < due; ++sent)
            {
                std::string text = "flood " + std::to_string(sent) + " " + padding;
                text.resize(static_cast<std::size_t>(FloodLineBytes));
                network::NetworkMessage chat;
                network::PrepareTextMessage(&chat, text);
                net->SendMessage(chat);
            }
            if (now >= floodEnd)
            {
                flooding = false;
                forked_client::Say(replies, "flooded " + std::to_string(sent));
            }
        }
        net->UpdateNetwork();
        for (network::NetworkMessage const& m : networkMessages)
            if (m.Type == network::JoinAcceptType && !joined)
            {
                joined = true;
                forked_client::Say(replies, "joined");
            }
        networkMessages.clear();
        gameMessages.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    _exit(3);
}

// ---- the host, in this process ----

// Host frames until `client` answers; its answer, or empty after `seconds`.
std::string HostUntilAnswer(game_driver::GameDriver& driver, ForkedClient& client, int seconds)
{
    Clock::time_point const end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end && ProgramFrame(driver))
    {
        std::string const line = client.TryLine();
        if (!line.empty())
            return line;
    }
    return client.TryLine();
}

void HostFor(game_driver::GameDriver& driver, int seconds)
{
    Clock::time_point const end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end && ProgramFrame(driver))
    {
    }
}

// Sets the counters of one phase from the measurer's "M S N FM FS FN"
// (its echoes, then its frames' work) and the host's frames of the phase.
bool Keep(benchmark::State& state, std::string const& phase, std::string const& answer,
          double* median)
{
    std::istringstream words(answer);
    double slowest = 0, frameMedian = 0, frameSlowest = 0;
    int count = 0;
    if (!(words >> *median >> slowest >> count >> frameMedian >> frameSlowest) || count == 0)
        return false;
    state.counters[phase + "_median_ms"] = *median;
    state.counters[phase + "_slowest_ms"] = slowest;
    state.counters[phase + "_echoes"] = count;
    state.counters[phase + "_peer_frame_ms"] = frameMedian;
    state.counters[phase + "_peer_slowest_frame_ms"] = frameSlowest;
    std::istringstream host(Summary(frameWork));
    host >> frameMedian >> frameSlowest;
    state.counters[phase + "_host_frame_ms"] = frameMedian;
    state.counters[phase + "_host_slowest_frame_ms"] = frameSlowest;
    return true;
}

// The benchmark's one run; anything that stops it is said in the result.
std::string Evening(benchmark::State& state, ForkedClient& measurer, ForkedClient& flooder)
{
    QuietStdout quiet;
    temporary_folder::TemporaryFolder const home("porchlark-bench-host");
    if (home.Path().empty())
        return "no temporary home";
    std::unique_ptr<Links::ProgramLinks> links;
    game_driver::GameDriver driver(RealClockOptions(links, home.Path()));
    if (!driver.Start({"-nosplash"}))
        return "no game: " + driver.Error() + " (run under xvfb-run)";
    std::string const lobbyFailure = hosted_lobby::HostLobby(driver);
    if (!lobbyFailure.empty())
        return lobbyFailure;
    hosted_lobby::OpenRowsForPeople(2);
    unsigned short const port = network::Networker::Instance().HostPort();
    if (port == 0)
        return "the host does not listen";

    for (ForkedClient* client : {&measurer, &flooder})
    {
        client->Send("port " + std::to_string(port));
        std::string const answer = HostUntilAnswer(driver, *client, 30);
        if (answer != "joined")
            return "a client did not join: \"" + answer + "\"";
    }
    HostFor(driver, 1);

    double idle = 0, flood = 0, after = 0;
    frameWork.clear();
    measurer.Send("echo " + std::to_string(IdleSeconds));
    if (!Keep(state, "idle", HostUntilAnswer(driver, measurer, IdleSeconds + 20), &idle))
        return "no echo came back without the flood";

    flooder.Send("flood " + std::to_string(FloodSeconds));
    HostFor(driver, FloodSettleSeconds);
    frameWork.clear();
    measurer.Send("echo " + std::to_string(FloodMeasureSeconds));
    if (!Keep(state, "flood", HostUntilAnswer(driver, measurer, FloodMeasureSeconds + 30), &flood))
        return "no echo came back during the flood";
    std::string const flooded = HostUntilAnswer(driver, flooder, FloodSeconds + 30);
    std::istringstream words(flooded);
    std::string word;
    long lines = 0;
    words >> word >> lines;
    state.counters["flood_lines"] = static_cast<double>(lines);

    frameWork.clear();
    measurer.Send("echo " + std::to_string(AfterSeconds));
    if (!Keep(state, "after", HostUntilAnswer(driver, measurer, AfterSeconds + 30), &after))
        return "no echo came back after the flood";
    state.counters["flood_over_idle"] = idle > 0 ? flood / idle : 0;
    state.SetLabel("host and peer at menu pace, 400 lines/s of 250 bytes");
    return std::string();
}

void BM_ChatEchoWithAndWithoutAFlood(benchmark::State& state)
{
    // The children first: forked before this process has a window or a
    // thread.
    ForkedClient measurer(RunMeasurer);
    ForkedClient flooder(RunFlooder);
    if (!measurer.Started() || !flooder.Started())
    {
        state.SkipWithError("a client process did not start");
        return;
    }
    for (auto _ : state)
    {
        std::string const failure = Evening(state, measurer, flooder);
        if (!failure.empty())
            state.SkipWithError(failure.c_str());
    }
}
// One run only: the game object is one per process and starts once.
BENCHMARK(BM_ChatEchoWithAndWithoutAFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
