#include "network_match.h"
#include "program_support.h"
#include "support/GameDriver.h"
#include "support/GuiDriver.h"
#include "support/OwnDisplay.h"
#include "support/TestTemp.h"
#include "support/WaitUntil.h"

#include "game/BasicPlayer.h"
#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "gui/ZBDialog.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "gui/frontend/Lobby.h"
#include "network/NetworkBase.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

namespace network_match
{

namespace
{

using Clock = std::chrono::steady_clock;
using game_driver::GameDriver;

// The shortest time between two frames, at first: three copies share the
// machine's cores. The host, which runs the rules and the computer
// players, is given the shorter one (the "pace" command): the computer
// players steer a frame at a time, and the longer the frame, the slower
// they get round the suburb.
int const FirstFramePeriodMs = 30;
// The game's clock runs this many times as fast as the wall clock, the same
// in every copy, so a match that takes two minutes of play takes one here;
// the copies' clocks stay in step as the machines' of a real match do.
int const ClockSpeed = 2;

// The most game time one frame moves the clock on: the frame the solo
// win is played at, or the copy's own frame period at the clock's pace if
// that is longer. On a busy machine a frame takes longer than its period;
// the clock then falls behind the wall clock rather than take longer
// steps, so the match lasts longer in wall time but plays as it would on
// an idle machine.
int const LongestStepMs = 50;

// One frame at the game time the wall clock has reached since `begin`, at
// most `longestMs` on from the last.
bool Step(GameDriver& driver, Clock::time_point begin, int periodMs)
{
    auto const wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    unsigned int const target = 1000 + static_cast<unsigned int>(wall) * ClockSpeed;
    unsigned int const longest =
        static_cast<unsigned int>(std::max(LongestStepMs, periodMs * ClockSpeed));
    if (target > driver.Ticks())
        driver.AdvanceClock(std::min(target - driver.Ticks(), longest));
    return driver.Frame();
}
int const MatchState = InGameState;

std::string LabelText(std::string const& id)
{
    auto* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(id);
    return label && label->text() ? label->text()->text() : std::string();
}

// What a copy keeps of its matches.
struct Record
{
    int matches = 0;    // matches entered (state 3 seen after another state)
    bool won = false;   // a round won was seen
    std::string winner; // at that moment
    std::string delivered;
    std::string stats; // the statistics page's names and delivered counts
    int lastState = -1;
    Clock::time_point begin = Clock::now(); // the game clock's start
    int periodMs = FirstFramePeriodMs;
    int players = 0;    // players in the match at the last match frame
    std::string places; // "id:x,y;" of every player at the last match frame
    std::string left;   // "id," of every player who has left the match
};

void Observe(GameDriver& driver, Record& record)
{
    Game& game = driver.TheGame();
    int const state = driver.State();
    if (state == MatchState && record.lastState != MatchState)
    {
        // A new match: what the record held was the last one's.
        ++record.matches;
        record.won = false;
        record.winner.clear();
        record.delivered.clear();
        record.stats.clear();
        record.left.clear();
    }
    if (state == MatchState)
    {
        record.players = static_cast<int>(game.m_players.size());
        std::ostringstream places;
        for (auto const& entry : game.m_players)
            if (entry.second)
                places << entry.first << ":" << static_cast<int>(entry.second->m_Circle.center[0])
                       << "," << static_cast<int>(entry.second->m_Circle.center[1]) << ";";
        record.places = places.str();
        std::ostringstream left;
        for (int id : game.m_leftPlayers)
            left << id << ",";
        record.left = left.str();
        if (game.m_roundWon && !record.won)
        {
            record.won = true;
            record.winner = std::to_string(game.m_winnerId);
        }
    }
    // The figures at the statistics page: a client may hear the round won
    // a frame before the winner's last delivery, which the host sent next.
    if (record.won && (state == MatchState || record.stats.empty()))
    {
        std::ostringstream delivered;
        for (auto const& entry : game.m_playerStats)
            delivered << entry.first << ":" << entry.second.itemsDelivered << ",";
        record.delivered = delivered.str();
    }
    if (record.won && record.stats.empty() && driver.MenuPage() == "Stats")
    {
        std::ostringstream stats;
        for (int n = 0; n < 8; ++n)
        {
            std::string const prefix = "stats - player " + std::to_string(n);
            std::string name = LabelText(prefix + " name lbl");
            // Reports are words apart.
            for (char& c : name)
                if (c == ' ')
                    c = '_';
            if (!name.empty())
                stats << name << ":" << LabelText(prefix + " items collected lbl") << ",";
        }
        record.stats = stats.str();
    }
    record.lastState = state;
}

std::string Rows()
{
    cLobby const* const lobby = cLobby::mInstance;
    if (!lobby)
        return "";
    std::ostringstream out;
    for (int i = 0; i < cLobby::NumSlots; ++i)
    {
        cLobby::Slot const& s = lobby->slot(i);
        if (s.mNetworkId < 0 || s.mKind == cLobby::OpenSlot)
            continue;
        out << "[" << i << " " << s.mName << "]";
    }
    return out.str();
}

// The local ports of the TCP and UDP sockets this process holds, "tcp:N"
// or "udp:N" words apart; "none" when it holds none.
std::string InetSockets()
{
    std::map<std::string, std::string> ports; // inode -> "tcp:N"
    for (char const* table : {"tcp", "tcp6", "udp", "udp6"})
    {
        std::ifstream in(std::string("/proc/net/") + table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            words >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            std::size_t const colon = local.rfind(':');
            if (inode.empty() || inode == "0" || colon == std::string::npos)
                continue;
            unsigned long const port = std::strtoul(local.c_str() + colon + 1, nullptr, 16);
            ports[inode] = std::string(table[0] == 't' ? "tcp:" : "udp:") + std::to_string(port);
        }
    }
    std::string held;
    DIR* const fds = opendir("/proc/self/fd");
    if (!fds)
        return "unknown";
    while (dirent const* entry = readdir(fds))
    {
        char target[64] = {0};
        std::string const link = std::string("/proc/self/fd/") + entry->d_name;
        ssize_t const n = readlink(link.c_str(), target, sizeof target - 1);
        std::string const what = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "";
        if (what.rfind("socket:[", 0) != 0)
            continue;
        auto const found = ports.find(what.substr(8, what.size() - 9));
        if (found != ports.end())
            held += (held.empty() ? "" : " ") + found->second;
    }
    closedir(fds);
    return held.empty() ? "none" : held;
}

std::string ChatLog()
{
    return gui_driver::GuiDriver::Choices("lobby - chat messages lb");
}

// Lets the game run `ms` of wall time (page turns take half a second).
void RunFor(GameDriver& driver, Record& record, int ms)
{
    Clock::time_point const end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end && Step(driver, record.begin, record.periodMs))
    {
        Observe(driver, record);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SDLKey KeyNamed(std::string const& name)
{
    if (name == "escape")
        return SDLK_ESCAPE;
    if (name == "return")
        return SDLK_RETURN;
    if (name.size() == 1)
        return static_cast<SDLKey>(name[0]);
    return SDLK_UNKNOWN;
}

// One command; the reply is one line.
std::string Execute(std::string const& line, GameDriver& driver, Record& record, bool& quit)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in >> std::ws, rest);
    cProfileManager* const settings = cProfileManager::GetProfileManager();
    if (command == "quit")
    {
        quit = true;
        return "ok";
    }
    if (driver.Ended())
        return "ended";
    if (command == "page")
        return driver.MenuPage();
    if (command == "state")
        return std::to_string(driver.State());
    if (command == "click")
    {
        int x = 0;
        int y = 0;
        if (!gui_driver::GuiDriver::Centre(rest, x, y))
            return "no widget \"" + rest + "\" on \"" + driver.MenuPage() + "\"";
        driver.Click(x, y);
        // A page turn the click starts is awaited by the test.
        RunFor(driver, record, 150);
        return "ok";
    }
    if (command == "type")
    {
        // A character a frame, as a person types.
        for (char const c : rest)
        {
            driver.Type(std::string(1, c));
            driver.RunFrames(1);
        }
        return "ok";
    }
    if (command == "enter")
    {
        driver.Type("\r"); // Return, with its character
        RunFor(driver, record, 100);
        return "ok";
    }
    if (command == "key")
    {
        driver.TapKey(KeyNamed(rest));
        RunFor(driver, record, 200);
        return "ok";
    }
    if (command == "hold" || command == "release")
    {
        driver.Key(KeyNamed(rest), command == "hold");
        return "ok";
    }
    if (command == "ports")
    {
        // The options page's network fields: the host's TCP port, and any
        // free port for this copy's own sockets.
        std::istringstream words(rest);
        unsigned int port = 0;
        words >> port;
        settings->SetNetworkHostPort(port);
        settings->SetNetworkClientPort(0);
        settings->SetNetworkUDPPort(0);
        return "ok";
    }
    if (command == "name")
    {
        try
        {
            settings->GetSelectedProfile()->SetName(rest);
        }
        catch (...)
        {
            return "no profile";
        }
        return "ok";
    }
    if (command == "pace")
    {
        std::istringstream words(rest);
        int ms = 0;
        words >> ms;
        record.periodMs = ms < 1 ? 1 : (ms > 100 ? 100 : ms);
        return "ok";
    }
    if (command == "hostport")
        return network::Networker::m_Instance
                   ? std::to_string(network::Networker::m_Instance->HostPort())
                   : "0";
    if (command == "rows")
        return Rows();
    if (command == "chatlog")
        return ChatLog();
    if (command == "sockets")
        return InetSockets();
    if (command == "label")
        return LabelText(rest);
    if (command == "clearfield")
    {
        // As a person selects a line edit's text and deletes it.
        auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(rest);
        if (!field)
            return "no field \"" + rest + "\"";
        field->setText("");
        return "ok";
    }
    if (command == "dialog")
    {
        auto* const dialog = GUI::ZBMenu::GetMenu()->widget<GUI::ZBDialog>(rest);
        return dialog ? (dialog->isActive() ? "active" : "inactive") : "none";
    }
    if (command == "report")
    {
        std::ostringstream out;
        out << "state=" << driver.State() << " page=" << driver.MenuPage()
            << " matches=" << record.matches << " won=" << record.won << " winner=" << record.winner
            << " delivered=" << record.delivered << " players=" << record.players
            << " local=" << driver.TheGame().m_localPlayerId << " frames=" << driver.FramesRun()
            << " ticks=" << driver.Ticks() << " places=" << record.places << " left=" << record.left
            << " stats=" << record.stats;
        return out.str();
    }
    return "unknown " + command;
}

} // namespace

bool EnterNamespace(std::string const& netns)
{
    if (netns.empty())
        return true;
    int const fd = open(("/var/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool const entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    return entered;
}

void RunPlayer(int commands, int replies, std::string const& name, std::string const& netns)
{
    EndWithTheTest();
    int status = 3;
    std::pair<pid_t, std::string> const display = own_display::Start();
    if (display.first > 0)
        setenv("DISPLAY", display.second.c_str(), 1);
    else
        std::fprintf(stderr, "%s: no display of its own, the test's is used\n", name.c_str());
    {
        std::unique_ptr<Links::ProgramLinks> links;
        game_driver::Options options = game_driver::ProgramOptions(links);
        // The clock moves with the wall clock (Step), not by the frame.
        options.frameMs = 0;
        options.wallSeconds = ChildSeconds;
        // A HOME of this copy's own in the test program's folder, which the
        // test program removes: a copy may be killed, and then removes
        // nothing itself.
        options.home = TestTempPath("home-" + name + "-" + std::to_string(getpid()));
        Record record;
        GameDriver driver(options);
        bool const started = driver.Start({"-nosplash", "-noplayerlimit"});
        if (!started)
            std::fprintf(stderr, "%s: %s\n", name.c_str(), driver.Error().c_str());
        // The window's X connection is made; the sockets to come are the
        // namespace's.
        std::string failure = started ? "" : "nowindow";
        if (started && !EnterNamespace(netns))
            failure = "nonamespace";
        piped_copy::CopyCommands commandsIn(commands, replies);
        bool quit = false;
        Clock::time_point const end = Clock::now() + std::chrono::seconds(ChildSeconds);
        while (!quit && Clock::now() < end)
        {
            Clock::time_point const frameStart = Clock::now();
            if (failure.empty() && Step(driver, record.begin, record.periodMs))
                Observe(driver, record);
            bool const served =
                commandsIn.Serve(0,
                                 [&](std::string const& command)
                                 {
                                     return failure.empty() || command == "quit"
                                                ? Execute(command, driver, record, quit)
                                                : failure;
                                 });
            if (!served)
                break; // the test process is gone
            std::this_thread::sleep_until(frameStart + std::chrono::milliseconds(record.periodMs));
        }
        if (!quit && Clock::now() >= end)
            std::fprintf(stderr, "%s: the copy's %d s are up; it ends\n", name.c_str(),
                         ChildSeconds);
        status = quit ? 0 : 3;
    }
    own_display::Stop(display.first);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

namespace
{
// The least wall time between two frames of the host and of a client.
int const HostFrameMs = 10;
int const ClientFrameMs = 50;
} // namespace

std::string Await(PlayerCopy& copy, std::string const& command, std::string const& wanted,
                  int seconds, bool absent)
{
    std::string reply;
    Clock::time_point const end = Clock::now() + std::chrono::seconds(seconds);
    for (int i = 0; i < seconds * 20; ++i)
    {
        reply = copy.Ask(command);
        bool const holds = reply.find(wanted) != std::string::npos;
        if (holds != absent || reply == "nowindow" || reply == "<no reply>" || Clock::now() > end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return reply;
}

namespace
{

// Clicks and waits for the page the click leads to.
bool ClickTo(PlayerCopy& copy, std::string const& id, std::string const& page)
{
    std::string const clicked = copy.Ask("click " + id);
    EXPECT_EQ("ok", clicked) << copy.Name();
    if (clicked != "ok")
        return false;
    std::string const shown = Await(copy, "page", page, 10);
    EXPECT_EQ(page, shown) << copy.Name() << " after clicking \"" << id << "\"";
    return shown == page;
}

} // namespace

std::string HostLobby(PlayerCopy& host)
{
    std::string const named = host.Ask("name " + host.Name());
    if (named == "nowindow" || named == "nonamespace")
        return named;
    EXPECT_EQ("ok", named);
    // Port 0: any free port, which the clients are then told.
    EXPECT_EQ("ok", host.Ask("ports 0"));
    EXPECT_EQ("ok", host.Ask("pace " + std::to_string(HostFrameMs)));
    EXPECT_EQ("Main", Await(host, "page", "Main", 10));
    if (!ClickTo(host, "main - single pb", "Profsel") ||
        !ClickTo(host, "profsel - host pb", "Lobby"))
        return "";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ("ok", host.Ask("click lobby - open slot pb"));
    // The rows left to computer players: the more play, the sooner one wins.
    for (int i = 0; i < ComputerPlayers - 3; ++i)
        EXPECT_EQ("ok", host.Ask("click lobby - add ai pb"));
    // The list starts at ten items; each click takes one off, down to the
    // least. A click the page had no time for is clicked again.
    std::string const least = std::to_string(ListSize);
    for (int i = 0; i < 20 && host.Ask("label lobby - item count lbl") != least; ++i)
        EXPECT_EQ("ok", host.Ask("click lobby - item less pb"));
    EXPECT_EQ(least, host.Ask("label lobby - item count lbl"));
    std::string const port = host.Ask("hostport");
    EXPECT_NE("0", port);
    return port == "0" ? "" : port;
}

bool JoinLobby(PlayerCopy& client, PlayerCopy& host, std::string const& address,
               std::string const& port)
{
    EXPECT_EQ("ok", client.Ask("name " + client.Name()));
    EXPECT_EQ("ok", client.Ask("ports " + port));
    EXPECT_EQ("ok", client.Ask("pace " + std::to_string(ClientFrameMs)));
    EXPECT_EQ("Main", Await(client, "page", "Main", 10));
    if (!ClickTo(client, "main - single pb", "Profsel") ||
        !ClickTo(client, "profsel - join pb", "Join"))
        return false;
    EXPECT_EQ("ok", client.Ask("click join - host le"));
    EXPECT_EQ("ok", client.Ask("type " + address));
    if (!ClickTo(client, "join - join pb", "Lobby"))
        return false;
    std::string const rows = Await(host, "rows", client.Name(), 20);
    EXPECT_NE(std::string::npos, rows.find(client.Name())) << "the host's rows: " << rows;
    return rows.find(client.Name()) != std::string::npos;
}

bool StartMatch(PlayerCopy& host, std::vector<PlayerCopy*> const& clients)
{
    for (PlayerCopy* client : clients)
        EXPECT_EQ("ok", client->Ask("click lobby - go pb"));
    // A client's ready is a chat line on every copy.
    for (PlayerCopy* client : clients)
    {
        std::string const line = client->Name() + ": Ready!";
        std::string const log = Await(host, "chatlog", line, 20);
        EXPECT_NE(std::string::npos, log.find(line)) << log;
    }
    EXPECT_EQ("ok", host.Ask("click lobby - go pb"));
    bool playing = Await(host, "state", "3", 40) == "3";
    EXPECT_TRUE(playing) << host.Ask("report");
    for (PlayerCopy* client : clients)
    {
        bool const on = Await(*client, "state", "3", 20) == "3";
        EXPECT_TRUE(on) << client->Name() << ": " << client->Ask("report");
        playing = playing && on;
    }
    return playing;
}

bool PlayFor(PlayerCopy& copy, int gameMs)
{
    long long const from = std::atoll(Field(copy.Ask("report"), "ticks").c_str());
    return wait_until::Holds(
        [&] { return std::atoll(Field(copy.Ask("report"), "ticks").c_str()) >= from + gameMs; },
        std::chrono::seconds(HangGuardSeconds), std::chrono::milliseconds(100));
}

std::vector<std::string> AwaitTheEnd(std::vector<PlayerCopy*> const& copies, int gameSeconds)
{
    std::vector<std::string> reports(copies.size());
    long long const from = std::atoll(Field(copies[0]->Ask("report"), "ticks").c_str());
    long long const until = from + 1000LL * gameSeconds;
    // A margin for the copies to answer and end before their life is over.
    Clock::time_point guard = Clock::now() + std::chrono::seconds(HangGuardSeconds);
    for (PlayerCopy const* copy : copies)
        guard = std::min(guard, copy->End() - std::chrono::seconds(30));
    for (int i = 0; i < HangGuardSeconds * 2; ++i)
    {
        bool all = true;
        bool answered = true;
        for (std::size_t c = 0; c < copies.size(); ++c)
        {
            reports[c] = copies[c]->Ask("report");
            answered = answered && reports[c] != "<no reply>";
            all = all && Field(reports[c], "won") == "1" && !Field(reports[c], "stats").empty();
        }
        if (all)
            break;
        EXPECT_TRUE(answered) << "a copy stopped answering while the match was played";
        if (!answered)
            break;
        // The first copy's clock bounds the wait; a clock that stands meets
        // the wall's guard.
        std::string const ticks = Field(reports[0], "ticks");
        bool const gameTimeOut = !ticks.empty() && std::atoll(ticks.c_str()) > until;
        EXPECT_FALSE(gameTimeOut) << "the match went on past " << gameSeconds
                                  << " s of the host's game time";
        bool const wallTimeOut = Clock::now() > guard;
        EXPECT_FALSE(wallTimeOut) << "the wait for the match's end ran out of wall time (the "
                                     "copies' clocks moved on by "
                                  << (std::atoll(ticks.c_str()) - from) / 1000
                                  << " s of game time)";
        if (gameTimeOut || wallTimeOut)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return reports;
}

void ExpectAgreement(std::vector<PlayerCopy*> const& copies,
                     std::vector<std::string> const& reports)
{
    ASSERT_EQ(copies.size(), reports.size());
    for (std::size_t c = 0; c < copies.size(); ++c)
    {
        EXPECT_EQ("1", Field(reports[c], "won")) << copies[c]->Name() << ": " << reports[c];
        EXPECT_FALSE(Field(reports[c], "stats").empty())
            << copies[c]->Name() << " showed no statistics: " << reports[c];
    }
    std::string const winner = Field(reports[0], "winner");
    std::map<int, int> const delivered = Counts(Field(reports[0], "delivered"));
    ASSERT_FALSE(winner.empty()) << reports[0];
    auto const won = delivered.find(std::atoi(winner.c_str()));
    ASSERT_NE(won, delivered.end()) << reports[0];
    // Items handed in count whether the list needs them or not (an exchange
    // of inventories can bring a player items of another's list): the
    // winner handed in at least its whole list.
    EXPECT_LE(ListSize, won->second) << "the winner delivered its whole list: " << reports[0];
    for (std::size_t c = 1; c < copies.size(); ++c)
    {
        EXPECT_EQ(winner, Field(reports[c], "winner")) << copies[c]->Name() << ": " << reports[c];
        EXPECT_EQ(delivered, Counts(Field(reports[c], "delivered")))
            << copies[c]->Name() << ": " << reports[c] << "\nhost: " << reports[0];
        EXPECT_EQ(Field(reports[0], "stats"), Field(reports[c], "stats"))
            << copies[c]->Name() << "'s statistics page";
    }
}

std::string Field(std::string const& report, std::string const& key)
{
    std::string const tag = key + "=";
    std::size_t at = report.find(tag);
    if (at == std::string::npos || (at > 0 && report[at - 1] != ' '))
        return "";
    at += tag.size();
    return report.substr(at, report.find(' ', at) - at);
}

std::map<int, int> Counts(std::string const& field)
{
    std::map<int, int> counts;
    std::istringstream in(field);
    std::string pair;
    while (std::getline(in, pair, ','))
    {
        std::size_t const colon = pair.find(':');
        if (colon == std::string::npos)
            continue;
        counts[std::atoi(pair.substr(0, colon).c_str())] = std::atoi(pair.c_str() + colon + 1);
    }
    return counts;
}

} // namespace network_match
