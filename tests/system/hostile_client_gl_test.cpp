// A networked match of the shipped game with a lying peer in it. The host
// and an honest client are the real game object with the program's links,
// each in a process of its own, clicked from "Main" into the lobby (host)
// and through the join page (client); the host's lobby takes both and two
// scripted peers of this test process, and starts the match. While host and
// client play on, the peers send every malformed and forged message the
// network layer guards against: payloads that lie about their lengths, the
// types only the host sends, game events for other players, inputs for
// another player's figure, datagrams from strangers, a flood, a frame cut
// off by a vanishing peer and a header announcing an impossible length.
//
// Each copy of the game runs frames on its own (fixed clock, 16 ms a frame)
// and answers the test's commands between frames over a pipe; its figures
// (state, players and positions, every player's statistics, the chat lines
// its HUD showed) come back as one line. Every wait is bounded in count and
// time; the sockets are on 127.0.0.1 only.
#include "program_support.h"
#include "support/TestTemp.h"
#include "support/GameDriver.h"
#include "support/GuiDriver.h"
#include "support/PipedCopy.h"
#include "support/ScriptedPeer.h"
#include "support/WaitUntil.h"

#include "game/AIPlayer.h"
#include "game/Game.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/hud/cHUD.h"
#include "game/links/ProgramLinks.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "gui/frontend/Lobby.h"
#include "network/NetworkBase.h"
#include "network/NetworkMessage.h"
#include "platform/GameClock.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using game_driver::GameDriver;
using nettest::Bytes;
using nettest::ScriptedPeer;

int const MatchState = InGameState;
// The most frames a copy runs, and the most wall time it may take: a guard
// against a hang, well beyond what the test takes on two busy cores.
int const MaxFrames = 20000;
double const CopySeconds = 400.0;
// The most wall time one stretch of play may take (see PlayOn).
int const PlayOnGuardSeconds = 120;
// The most wall time a wait for the copies' rows, start or figures may take:
// each wait ends once what it waits for holds.
int const WaitGuardSeconds = 60;

// ---- one copy of the game, in its own process ----

// The page is shown and its turn is over.
bool OnPage(GameDriver& driver, std::string const& page, int frames)
{
    return driver.RunUntil(
        [&]
        {
            GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
            return driver.MenuPage() == page && menu && !menu->inTransition();
        },
        frames);
}

// Clicks the widget's centre and runs the frames that deliver the click;
// empty when it went well, else what went wrong.
std::string Click(GameDriver& driver, std::string const& id)
{
    int x = 0;
    int y = 0;
    if (!gui_driver::GuiDriver::Centre(id, x, y))
        return "no widget \"" + id + "\" on page \"" + driver.MenuPage() + "\"";
    driver.Click(x, y);
    driver.RunFrames(3);
    return "";
}

std::string ClickToPage(GameDriver& driver, std::string const& id, std::string const& page)
{
    std::string const failed = Click(driver, id);
    if (!failed.empty())
        return failed;
    if (!OnPage(driver, page, 120))
        return "wanted \"" + page + "\" after \"" + id + "\", the game shows \"" +
               driver.MenuPage() + "\"";
    return "";
}

// The chat lines the HUD has shown so far, each once, in order.
class ChatLog
{
public:
    void Look()
    {
        cHUD* const hud = cHUD::Existing();
        if (!hud)
            return;
        for (cHUD::ChatMessage const& m : hud->mChatMessages)
            if (m_seen.insert(std::to_string(m.mTime) + "|" + m.mText).second)
                m_lines.push_back(m.mText);
    }
    std::string Joined() const
    {
        std::string out;
        for (std::string const& line : m_lines)
            out += line + "|";
        return out;
    }

private:
    std::set<std::string> m_seen;
    std::vector<std::string> m_lines;
};

char KindOf(BasicPlayer const* p)
{
    if (dynamic_cast<LocalPlayer const*>(p))
        return 'L';
    if (dynamic_cast<AIPlayer const*>(p))
        return 'A';
    if (dynamic_cast<NetPlayer const*>(p))
        return 'N';
    return '?';
}

// One line: "key=value" words, the chat lines last (they hold blanks).
std::string Figures(GameDriver& driver, ChatLog const& chat)
{
    Game& game = driver.TheGame();
    std::ostringstream out;
    network::Networker* const net = network::Networker::m_Instance;
    out << "state=" << driver.State() << " time=" << cTimer::GetTimer()->GetTime()
        << " local=" << game.m_localPlayerId << " winner=" << game.m_winnerId
        << " won=" << game.m_roundWon << " netid=" << (net ? net->ID() : -9)
        << " host=" << (net ? net->AmHost() : 0) << " role="
        << (game.m_roleSendInfo == &Game::ClientSendInfo   ? "client"
            : game.m_roleSendInfo == &Game::ServerSendInfo ? "host"
                                                           : "other")
        << " players=";
    for (auto const& entry : game.m_players)
    {
        BasicPlayer const* const p = entry.second;
        if (!p)
            continue;
        out << entry.first << ":" << KindOf(p) << ":" << p->m_Circle.center[0] << ":"
            << p->m_Circle.center[1] << ";";
    }
    out << " stats=";
    for (auto const& entry : game.m_playerStats)
    {
        InGamePlayerStats const& s = entry.second;
        out << entry.first << ":" << s.tricks << "," << s.treats << "," << s.gagsThrown << ","
            << s.gagHits << "," << s.timesHit << "," << s.searches << "," << s.searchesDone << ","
            << s.itemsFound << "," << s.itemsDelivered << "," << s.goldFound << ","
            << s.goldDelivered << "," << s.searchTime << ";";
    }
    out << " chat=" << chat.Joined();
    return out.str();
}

std::string LobbyRows()
{
    cLobby* const lobby = cLobby::GetLobby();
    std::ostringstream out;
    int ready = 0;
    int taken = 0;
    for (int i = 0; i < cLobby::NumSlots; ++i)
    {
        cLobby::Slot const& s = lobby->slot(i);
        if (s.mNetworkId < 0)
            continue;
        out << "[" << i << " id" << s.mNetworkId << " k" << s.mKind << " r" << s.mReady << "]";
        if (s.mKind != cLobby::OpenSlot)
        {
            ++taken;
            ready += s.mReady;
        }
    }
    out << " ready " << ready << "/" << taken;
    return out.str();
}

// Before the start-up applies the settings: a window, not the full screen
// (two copies on one X screen would fight over the full-screen grab), and
// the smallest match size.
void SetUpTheProfile(std::string const& name)
{
    cProfileManager* const profiles = cProfileManager::GetProfileManager();
    profiles->SetFullscreen(false);
    profiles->SetResolution(cProfileManager::LOW);
    try
    {
        profiles->GetProfile(name);
    }
    catch (NO_PROFILE const&)
    {
        profiles->AddProfile()->SetName(name);
    }
    profiles->SetSelectedProfile(name);
}

// Ports of the system's choice, set after the start-up: its options page
// turns a stored 0 into 1024, and two copies on one machine need ports of
// their own.
void AnyPorts()
{
    cProfileManager* const profiles = cProfileManager::GetProfileManager();
    profiles->SetNetworkHostPort(0);
    profiles->SetNetworkClientPort(0);
    profiles->SetNetworkUDPPort(0);
}

std::string Host(GameDriver& driver)
{
    AnyPorts();
    for (auto const& step : std::vector<std::pair<std::string, std::string>>{
             {"main - single pb", "Profsel"}, {"profsel - host pb", "Lobby"}})
    {
        std::string const failed = ClickToPage(driver, step.first, step.second);
        if (!failed.empty())
            return "failed: " + failed;
    }
    // Rows 1 to 3 start as computer players: row 1 stays one, rows 2 to 4
    // are offered to the honest client and the two scripted peers.
    for (std::string const id :
         {"lobby - slot 3 boot pb", "lobby - slot 2 boot pb", "lobby - open slot pb",
          "lobby - open slot pb", "lobby - open slot pb"})
    {
        std::string const failed = Click(driver, id);
        if (!failed.empty())
            return "failed: " + failed;
    }
    return std::to_string(network::Networker::Instance().HostPort());
}

std::string Join(GameDriver& driver, unsigned int port)
{
    AnyPorts();
    cProfileManager::GetProfileManager()->SetNetworkHostPort(port);
    for (auto const& step : std::vector<std::pair<std::string, std::string>>{
             {"main - single pb", "Profsel"}, {"profsel - join pb", "Join"}})
    {
        std::string const failed = ClickToPage(driver, step.first, step.second);
        if (!failed.empty())
            return "failed: " + failed;
    }
    auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>("join - host le");
    if (!field)
        return "failed: no host field";
    field->setText("127.0.0.1");
    std::string const failed = ClickToPage(driver, "join - join pb", "Lobby");
    return failed.empty() ? "ok" : "failed: " + failed;
}

std::string LabelText(std::string const& id)
{
    auto* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(id);
    return label && label->text() ? label->text()->text() : std::string();
}

// Quits the match from the pause page, as a person does; the statistics
// page's rows, "name|gag success|search percentage|obtained|delivered;".
std::string EndTheMatch(GameDriver& driver)
{
    driver.TapKey(SDLK_ESCAPE);
    if (!OnPage(driver, "Pause", 120))
        return "failed: no pause page, the game shows \"" + driver.MenuPage() + "\"";
    std::string const failed = ClickToPage(driver, "pause- quit pb", "Stats");
    if (!failed.empty())
        return "failed: " + failed;
    std::string rows;
    for (int n = 0; n < 8; ++n)
    {
        std::string const prefix = "stats - player " + std::to_string(n);
        std::string const name = LabelText(prefix + " name lbl");
        if (name.empty())
            continue;
        rows += name + "|" + LabelText(prefix + " gag success lbl") + "|" +
                LabelText(prefix + " search percentage lbl") + "|" +
                LabelText(prefix + " items obtained lbl") + "|" +
                LabelText(prefix + " items collected lbl") + ";";
    }
    return rows;
}

SDLKey KeyNamed(std::string const& name)
{
    if (name == "w")
        return SDLK_w;
    if (name == "s")
        return SDLK_s;
    if (name == "a")
        return SDLK_a;
    return SDLK_d;
}

std::string Execute(std::string const& line, GameDriver& driver, ChatLog const& chat, bool& quit)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "host")
        return Host(driver);
    if (command == "join")
    {
        unsigned int port = 0;
        in >> port;
        return Join(driver, port);
    }
    if (command == "rows")
        return LobbyRows();
    if (command == "go")
    {
        std::string const failed = Click(driver, "lobby - go pb");
        return failed.empty() ? "ok" : "failed: " + failed;
    }
    if (command == "key")
    {
        std::string key, how;
        in >> key >> how;
        driver.Key(KeyNamed(key), how == "down");
        return "ok";
    }
    if (command == "figures")
        return Figures(driver, chat);
    if (command == "endmatch")
        return EndTheMatch(driver);
    if (command == "quit")
    {
        quit = true;
        return "ok";
    }
    return "unknown " + command;
}

[[noreturn]] void RunCopy(int commands, int replies, std::string const& name,
                          std::string const& errors)
{
    EndWithTheTest();
    if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr))
        _exit(5);
    int status = 3;
    {
        std::unique_ptr<Links::ProgramLinks> links;
        game_driver::Options options = game_driver::ProgramOptions(links);
        options.wallSeconds = CopySeconds;
        GameDriver driver(options);
        // The profile file is the one of the test program's HOME, shared
        // with the other whole-game tests: it is left as this copy found it.
        std::string const profileBytes = cProfileManager::GetProfileManager()->ProfilesToBytes();
        SetUpTheProfile(name);
        bool const started =
            driver.Start({"-nosplash", "-nocountdown"}) && OnPage(driver, "Main", 60);
        ChatLog chat;
        piped_copy::CopyCommands served(commands, replies);
        bool quit = false;
        for (int frame = 0; !quit && frame < MaxFrames && !driver.OutOfTime(); ++frame)
        {
            if (started)
            {
                driver.Frame();
                chat.Look();
            }
            auto const answer = [&](std::string const& line)
            {
                return started
                           ? Execute(line, driver, chat, quit)
                           : (line == "quit" ? (quit = true, std::string("ok"))
                                             : "failed: the game did not start: " + driver.Error());
            };
            if (!served.Serve(started ? 0 : 20, answer))
                break; // the test process is gone
        }
        if (started && !driver.Ended())
        {
            cProfileManager::GetProfileManager()->LoadProfilesFromBytes(profileBytes);
            driver.PushQuit();
            driver.RunFrames(5);
        }
        status = quit && (!started || driver.Ended()) ? 0 : 3;
    }
    _exit(status);
}

class GameCopy : public piped_copy::PipedCopy
{
public:
    // `errors`, when given, is the file the copy's stderr goes to.
    explicit GameCopy(std::string const& name, std::string const& errors = "")
        : PipedCopy([name, errors](int commands, int replies)
                    { RunCopy(commands, replies, name, errors); },
                    std::chrono::seconds(40))
    {
    }
};

// ---- what a copy reports ----

struct Figure
{
    char kind = '?';
    double x = 0.0;
    double y = 0.0;
};

struct Report
{
    std::string line;
    std::map<std::string, std::string> words;
    std::map<int, Figure> players;
    std::map<int, std::vector<int>> stats;
    std::string chat;

    int Int(std::string const& key) const
    {
        auto const found = words.find(key);
        return found == words.end() ? -999 : std::atoi(found->second.c_str());
    }
    std::vector<int> Stats(int id) const
    {
        auto const found = stats.find(id);
        return found == stats.end() ? std::vector<int>(12, 0) : found->second;
    }
    // The player's figure; one at the origin when the copy has no such player
    // (the list of players is checked on its own).
    Figure At(int id) const
    {
        auto const found = players.find(id);
        return found == players.end() ? Figure() : found->second;
    }
    std::set<int> Ids() const
    {
        std::set<int> ids;
        for (auto const& entry : players)
            ids.insert(entry.first);
        return ids;
    }
};

std::vector<std::string> Split(std::string const& text, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

Report Parse(std::string const& line)
{
    Report r;
    r.line = line;
    std::size_t const chat = line.find(" chat=");
    if (chat != std::string::npos)
        r.chat = line.substr(chat + 6);
    for (std::string const& word : Split(line.substr(0, chat), ' '))
    {
        std::size_t const eq = word.find('=');
        if (eq != std::string::npos)
            r.words[word.substr(0, eq)] = word.substr(eq + 1);
    }
    for (std::string const& entry : Split(r.words["players"], ';'))
    {
        std::vector<std::string> const f = Split(entry, ':');
        if (f.size() != 4)
            continue;
        Figure& p = r.players[std::atoi(f[0].c_str())];
        p.kind = f[1][0];
        p.x = std::atof(f[2].c_str());
        p.y = std::atof(f[3].c_str());
    }
    for (std::string const& entry : Split(r.words["stats"], ';'))
    {
        std::size_t const colon = entry.find(':');
        if (colon == std::string::npos)
            continue;
        std::vector<int>& values = r.stats[std::atoi(entry.substr(0, colon).c_str())];
        for (std::string const& v : Split(entry.substr(colon + 1), ','))
            values.push_back(std::atoi(v.c_str()));
    }
    return r;
}

Report FiguresOf(GameCopy& copy)
{
    return Parse(copy.Ask("figures"));
}

double Distance(Figure const& a, Figure const& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- the scripted peers ----

int const Liar = 3;
int const Leaver = 4;
int const Honest = 2;

Bytes Payload(network::NetworkMessage const& msg)
{
    return nettest::BytesOf(msg.mData);
}

Bytes EventPayload(GameMessage const& event)
{
    network::NetworkMessage msg;
    network::PrepareGameMessage(&msg, event);
    return Payload(msg);
}

// Reads what the host sent for a while, so its sends never back up.
void Drain(ScriptedPeer& peer)
{
    peer.ReadFramesFor(5);
    peer.ReadDatagramsFor(5);
}

// Waits until the host's rows hold `text`; the rows it saw last.
std::string WaitForRows(GameCopy& host, std::string const& text)
{
    std::string rows;
    wait_until::Holds([&] { return (rows = host.Ask("rows")).find(text) != std::string::npos; },
                      std::chrono::seconds(WaitGuardSeconds), std::chrono::milliseconds(50));
    return rows;
}

bool InMatch(Report const& r)
{
    return r.Int("state") == MatchState;
}

// Every message of the table, sent by the liar in slot 3 over its joined
// TCP connection and from its joined UDP port, and by a stranger's socket.
void SendTheLies(ScriptedPeer& liar, unsigned short hostUdp)
{
    // Payloads that lie about their own lengths.
    ASSERT_TRUE(liar.SendFrame(network::JoinRequestType, Liar, 0, {0, 0, 0x03, 0xE8, 'a'}));
    ASSERT_TRUE(liar.SendFrame(network::TextMessageType, Liar, -1, {0, 0, 0, 50, 'a'}));
    ASSERT_TRUE(liar.SendFrame(network::PlayerInputType, Liar, 0, {0, 0, 0}));
    ASSERT_TRUE(liar.SendFrame(network::GameMessageType, Liar, -1, {0}));
    // A join request naming no usable UDP port.
    for (int udp : {0, -1, 70000})
    {
        network::NetworkMessage request;
        network::PrepareJoinRequest(&request, "again", 1, udp);
        ASSERT_TRUE(liar.SendMessage(request));
    }

    // The types only the host sends, to everyone, by TCP and by UDP.
    for (network::NetworkMessage& msg : nettest::HostOnlyMessages())
    {
        msg.From = Liar;
        msg.To = -2;
        ASSERT_TRUE(liar.SendMessage(msg));
        ASSERT_TRUE(liar.SendDatagram(nettest::FrameOf(msg), hostUdp));
    }
    ASSERT_TRUE(liar.SendFrame(network::StationPeriodicUpdateType, Liar, -2,
                               {0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Game events: its own chat line is taken; lines for others, scores,
    // hits, deliveries and wins are the host's to make.
    GameMessage own;
    own.CreateChatText(Liar, "boo from the liar");
    GameMessage forgedLine;
    forgedLine.CreateChatText(Honest, "forged in the honest name");
    GameMessage win(RoundWon, Liar, 0);
    GameMessage hit(GagHit, Liar, 1);
    hit.mData = {static_cast<char>(Honest), 1};
    GameMessage delivered(ItemsDelivered, Liar, 5);
    delivered.mData = {5, 1};
    GameMessage collected(ItemCollected, Liar, 0x11);
    GameMessage last(LastItemCollected, Liar, -1);
    GameMessage honestWins(RoundWon, Honest, 0);
    for (GameMessage const* event :
         {&own, &forgedLine, &win, &hit, &delivered, &collected, &last, &honestWins})
        ASSERT_TRUE(liar.SendFrame(network::GameMessageType, Liar, -1, EventPayload(*event)));
    // The same events with another sender in the header: the host stamps
    // the connection's slot, and the events no longer match it.
    ASSERT_TRUE(liar.SendFrame(network::GameMessageType, Honest, -1, EventPayload(forgedLine)));
    ASSERT_TRUE(liar.SendFrame(network::GameMessageType, 0, -1, EventPayload(honestWins)));
    // Search results for a search the host never set up.
    GameMessage finished(SearchResult, Liar, 0);
    finished.mData = {1, 2, 3};
    GameMessage wrong(SearchResult, Liar, 1);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(liar.SendFrame(network::GameMessageType, Liar, 0, EventPayload(finished)));
        ASSERT_TRUE(liar.SendFrame(network::GameMessageType, Liar, 0, EventPayload(wrong)));
    }

    // Inputs: for the honest client's figure, and for its own with a
    // position of its choosing (the host keeps its own positions).
    InputPackage run;
    run.mActionBits = InputPackage::MoveForward | InputPackage::Boost;
    network::NetworkMessage steer;
    network::PreparePlayerInput(&steer, run, Honest);
    ASSERT_TRUE(liar.SendFrame(network::PlayerInputType, Liar, 0, Payload(steer)));
    ASSERT_TRUE(liar.SendFrame(network::PlayerInputType, Honest, 0, Payload(steer)));
    InputPackage teleport;
    teleport.mHasPosition = true;
    teleport.mPosX = 0.0f;
    teleport.mPosY = 0.0f;
    network::NetworkMessage jump;
    network::PreparePlayerInput(&jump, teleport, Liar);
    ASSERT_TRUE(liar.SendFrame(network::PlayerInputType, Liar, 0, Payload(jump)));
    ASSERT_TRUE(liar.SendDatagram(
        nettest::FrameBytes(network::PlayerInputType, Liar, 0, Payload(steer)), hostUdp));

    // Quits in the names of the host and of the honest client.
    for (int slot : {0, Honest})
    {
        network::NetworkMessage quit;
        network::PreparePlayerQuit(&quit, slot);
        ASSERT_TRUE(liar.SendFrame(network::PlayerQuitType, slot, -1, Payload(quit)));
        ASSERT_TRUE(liar.SendDatagram(
            nettest::FrameBytes(network::PlayerQuitType, slot, -1, Payload(quit)), hostUdp));
    }

    // Datagrams: from a port nobody joined with, shorter than a header,
    // and announcing more payload than they carry.
    ScriptedPeer stranger;
    network::NetworkMessage strangerQuit;
    network::PreparePlayerQuit(&strangerQuit, 0);
    ASSERT_TRUE(stranger.SendDatagram(
        nettest::FrameBytes(network::PlayerQuitType, 0, -2, Payload(strangerQuit)), hostUdp));
    ASSERT_TRUE(stranger.SendDatagram(
        nettest::FrameBytes(network::PlayerInputType, Honest, 0, Payload(steer)), hostUdp));
    ASSERT_TRUE(liar.SendDatagram(Bytes(7, 0x1E), hostUdp));
    Bytes longer = nettest::HeaderBytes(network::TextMessageType, Liar, -1, 400);
    longer.insert(longer.end(), 8, 'x');
    ASSERT_TRUE(liar.SendDatagram(longer, hostUdp));
}

// Ten thousand frames in one burst, in pieces as a fast peer's bytes come.
void Flood(ScriptedPeer& peer)
{
    Bytes flood;
    Bytes const frame = nettest::FrameBytes(network::PlayerReadyType, Leaver, 0);
    for (int i = 0; i < 10000; ++i)
        flood.insert(flood.end(), frame.begin(), frame.end());
    for (std::size_t at = 0; at < flood.size(); at += 8192)
    {
        std::size_t const end = std::min(flood.size(), at + 8192);
        ASSERT_TRUE(peer.SendRaw(
            Bytes(flood.begin() + static_cast<long>(at), flood.begin() + static_cast<long>(end))));
        Drain(peer);
    }
}

// Plays on until both copies' clocks have moved on by `gameMs`, with the
// scripted peers reading what the host sends them. A slow machine takes
// longer to get there; the wall's PlayOnGuardSeconds only stop a hang.
void PlayOn(GameCopy& host, GameCopy& honest, int gameMs, std::vector<ScriptedPeer*> const& peers)
{
    int const hostFrom = FiguresOf(host).Int("time");
    int const honestFrom = FiguresOf(honest).Int("time");
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(PlayOnGuardSeconds);
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i)
    {
        for (ScriptedPeer* peer : peers)
            Drain(*peer);
        Pause(20);
        if (i % 10 == 9 && FiguresOf(host).Int("time") >= hostFrom + gameMs &&
            FiguresOf(honest).Int("time") >= honestFrom + gameMs)
            return;
    }
    ADD_FAILURE() << "the copies' clocks did not move on by " << gameMs << " ms";
}

// A share as the statistics page writes it: "0%" when there is nothing to
// share, else the percentage to three digits.
std::string PageShare(int part, int whole)
{
    std::ostringstream out;
    out.precision(3);
    out << (whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole) * 100.0f)
        << "%";
    return out.str();
}

// Gag hits a throw as the statistics page writes them: 0 without a throw,
// else the ratio to three digits.
std::string PagePerThrow(int hits, int thrown)
{
    std::ostringstream out;
    out.precision(3);
    out << (thrown <= 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(thrown));
    return out.str();
}

// Statistics both copies count from the same events (all but the search
// time, which each copy measures on its own clock).
std::vector<int> Counted(std::vector<int> stats)
{
    stats.resize(11);
    return stats;
}

} // namespace

TEST(HostileClient, AMatchWithALyingPeerPlaysOnForTheHostAndAnHonestClient)
{
    GameCopy host("Hostess");
    GameCopy honest("Honest");
    ASSERT_TRUE(host.Started() && honest.Started());

    std::string const port = host.Ask("host");
    ASSERT_EQ(std::string::npos, port.find_first_not_of("0123456789")) << port;
    ASSERT_NE("0", port);
    auto const hostPort = static_cast<unsigned short>(std::stoi(port));
    ASSERT_EQ("ok", honest.Ask("join " + port));
    std::string rows = WaitForRows(host, "[2 id2 k0");
    ASSERT_NE(std::string::npos, rows.find("[2 id2 k0")) << rows;

    ScriptedPeer liar;
    ScriptedPeer leaver;
    unsigned short hostUdp = 0;
    ASSERT_EQ(Liar, nettest::JoinAsClient(liar, hostPort, "Liar", &hostUdp));
    ASSERT_EQ(Leaver, nettest::JoinAsClient(leaver, hostPort, "Leaver", &hostUdp));
    ASSERT_NE(0, hostUdp);
    ASSERT_TRUE(liar.SendFrame(network::PlayerReadyType, Liar, 0));
    ASSERT_TRUE(leaver.SendFrame(network::PlayerReadyType, Leaver, 0));
    ASSERT_EQ("ok", honest.Ask("go"));
    rows = WaitForRows(host, "ready 5/5");
    ASSERT_NE(std::string::npos, rows.find("ready 5/5")) << rows;
    ASSERT_EQ("ok", host.Ask("go"));

    Report before, seen;
    wait_until::Holds(
        [&]
        {
            Drain(liar);
            Drain(leaver);
            before = FiguresOf(host);
            seen = FiguresOf(honest);
            return InMatch(before) && InMatch(seen);
        },
        std::chrono::seconds(WaitGuardSeconds), std::chrono::milliseconds(50));
    ASSERT_TRUE(InMatch(before)) << before.line;
    ASSERT_TRUE(InMatch(seen)) << seen.line;
    std::set<int> const everyone{0, 1, Honest, Liar, Leaver};
    ASSERT_EQ(everyone, before.Ids()) << before.line;
    EXPECT_EQ(everyone, seen.Ids()) << seen.line;
    EXPECT_EQ('N', before.At(Liar).kind);
    EXPECT_EQ(Honest, seen.Int("local"));

    // A few seconds of honest play first: the host's player and the honest
    // client's run, the computer player goes about its list.
    std::vector<ScriptedPeer*> const peers{&liar, &leaver};
    EXPECT_EQ("ok", host.Ask("key w down"));
    EXPECT_EQ("ok", honest.Ask("key w down"));
    PlayOn(host, honest, 3000, peers);
    before = FiguresOf(host);
    seen = FiguresOf(honest);
    ASSERT_TRUE(InMatch(before)) << before.line;

    // The liar's turn, then the leaver's flood and its last frame cut short,
    // the honest players walking back meanwhile.
    SendTheLies(liar, hostUdp);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ("ok", host.Ask("key w up"));
    EXPECT_EQ("ok", honest.Ask("key w up"));
    EXPECT_EQ("ok", host.Ask("key s down"));
    EXPECT_EQ("ok", honest.Ask("key s down"));
    PlayOn(host, honest, 1000, peers);
    Flood(leaver);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    Bytes const cut = nettest::FrameBytes(network::TextMessageType, Leaver, -1,
                                          Bytes{0, 0, 0, 7, 'c', 'u', 't', ' ', 'o', 'f', 'f'});
    ASSERT_TRUE(leaver.SendRaw(Bytes(cut.begin(), cut.begin() + 20)));
    leaver.CloseTcp();
    PlayOn(host, honest, 2000, {&liar});
    Report during = FiguresOf(host);
    Report seenDuring = FiguresOf(honest);

    // Last, a header announcing an impossible length: the host closes that
    // connection and nothing else.
    ASSERT_TRUE(liar.SendRaw(nettest::HeaderBytes(network::TextMessageType, Liar, -1, -1)));
    ASSERT_TRUE(liar.SendRaw(Bytes(64, 'x')));
    bool closed = false;
    for (int i = 0; i < 200 && !closed; ++i)
    {
        liar.ReadFramesFor(10);
        closed = liar.SeesEof(10);
    }
    EXPECT_TRUE(closed) << "the host kept a connection whose frame announced -1 bytes";
    EXPECT_EQ("ok", host.Ask("key s up"));
    EXPECT_EQ("ok", honest.Ask("key s up"));
    EXPECT_EQ("ok", host.Ask("key w down"));
    EXPECT_EQ("ok", honest.Ask("key w down"));
    PlayOn(host, honest, 2000, {});

    Report after = FiguresOf(host);
    Report seenAfter = FiguresOf(honest);
    for (Report const* r : std::vector<Report const*>{&during, &after})
    {
        SCOPED_TRACE(r->line);
        EXPECT_TRUE(InMatch(*r));
        EXPECT_EQ(everyone, r->Ids()) << "no player came or went";
        EXPECT_EQ(0, r->Int("netid"));
        EXPECT_EQ(1, r->Int("host"));
        EXPECT_EQ(0, r->Int("won")) << "nobody won";
        EXPECT_EQ(0, r->Int("local"));
    }
    for (Report const* r : std::vector<Report const*>{&seenDuring, &seenAfter})
    {
        SCOPED_TRACE(r->line);
        EXPECT_TRUE(InMatch(*r));
        EXPECT_EQ(everyone, r->Ids()) << "the honest client sees no forged player";
        EXPECT_EQ(Honest, r->Int("netid"));
        EXPECT_EQ(Honest, r->Int("local"));
        EXPECT_EQ(0, r->Int("won")) << "no forged win reached the honest client";
    }
    // Time went on for both, and the honest players moved in each stretch.
    EXPECT_GT(during.Int("time"), before.Int("time"));
    EXPECT_GT(after.Int("time"), during.Int("time"));
    EXPECT_GT(seenDuring.Int("time"), seen.Int("time"));
    EXPECT_GT(seenAfter.Int("time"), seenDuring.Int("time"));
    for (int id : {0, 1, Honest})
    {
        SCOPED_TRACE(id);
        EXPECT_GT(Distance(before.At(id), during.At(id)), 0.5);
        EXPECT_GT(Distance(during.At(id), after.At(id)), 0.5);
    }
    // The honest client sees the others move as the host moves them.
    for (auto const& pair : std::vector<std::pair<Report const*, Report const*>>{
             {&before, &seen}, {&during, &seenDuring}, {&after, &seenAfter}})
        for (int id : {0, 1})
        {
            SCOPED_TRACE(pair.second->line);
            EXPECT_LT(Distance(pair.first->At(id), pair.second->At(id)), 4.0)
                << "player " << id << " is elsewhere on the honest client than on the host";
        }
    for (int id : {0, 1})
        EXPECT_GT(Distance(seen.At(id), seenAfter.At(id)), 0.5) << id;

    // The liar's figure stayed where the host put it: it asked for the
    // drop box's centre.
    Figure const dropBox;
    EXPECT_TRUE(Distance(after.At(Liar), dropBox) > 1.0 || Distance(before.At(Liar), dropBox) < 1.0)
        << "the liar's own position was taken";

    // The statistics: the scripted peers gained nothing, and the honest
    // client counted, from the host's events, what the host's rules
    // recorded. Events may be on their way: both are read again until they
    // agree (a few times at most).
    bool agree = false;
    wait_until::Holds(
        [&]
        {
            agree = true;
            for (int id : {0, 1, Honest, Liar, Leaver})
                agree = agree && Counted(after.Stats(id)) == Counted(seenAfter.Stats(id));
            if (!agree)
            {
                after = FiguresOf(host);
                seenAfter = FiguresOf(honest);
            }
            return agree;
        },
        std::chrono::seconds(WaitGuardSeconds), std::chrono::milliseconds(100));
    EXPECT_TRUE(agree) << "host: " << after.words["stats"]
                       << "\nhonest client: " << seenAfter.words["stats"];
    // A computer player's gag may well hit a peer's figure: being hit is
    // the one figure a peer can have without doing anything, and only as
    // often as the others' gags hit.
    int const TimesHit = 4;
    int const GagHits = 3;
    int othersHits = 0;
    for (int id : {0, 1, Honest})
        othersHits += after.Stats(id)[GagHits];
    for (int id : {Liar, Leaver})
    {
        SCOPED_TRACE(id);
        std::vector<int> mine = after.Stats(id);
        std::vector<int> seen = seenAfter.Stats(id);
        EXPECT_LE(mine[TimesHit], othersHits) << after.words["stats"];
        mine[TimesHit] = seen[TimesHit] = 0;
        EXPECT_EQ(std::vector<int>(12, 0), mine) << after.words["stats"];
        EXPECT_EQ(std::vector<int>(12, 0), seen) << seenAfter.words["stats"];
    }

    // Chat: the liar's own line reached the honest client under the liar's
    // name; the line it made up in the honest client's name never did.
    EXPECT_NE(std::string::npos, seenAfter.chat.find("Liar: boo from the liar")) << seenAfter.chat;
    EXPECT_EQ(std::string::npos, seenAfter.chat.find("forged in the honest name"))
        << seenAfter.chat;
    EXPECT_EQ(std::string::npos, after.chat.find("forged in the honest name")) << after.chat;

    // The host quits the match: its statistics page shows what its rules
    // recorded, one row per player in the order of their ids.
    std::string const page = host.Ask("endmatch");
    Report const ended = FiguresOf(host);
    std::vector<std::string> const rowsShown = Split(page, ';');
    ASSERT_EQ(everyone.size(), rowsShown.size()) << page;
    std::map<int, std::string> const names{
        {0, "Hostess"}, {1, "AI Player"}, {Honest, "Honest"}, {Liar, "Liar"}, {Leaver, "Leaver"}};
    for (int id : everyone)
    {
        SCOPED_TRACE(rowsShown[static_cast<std::size_t>(id)]);
        std::vector<int> const s = ended.Stats(id);
        std::string const expected = names.at(id) + "|" + PagePerThrow(s[3], s[2]) + "|" +
                                     PageShare(s[6], s[5]) + "|" + std::to_string(s[7]) + "|" +
                                     std::to_string(s[8]);
        EXPECT_EQ(expected, rowsShown[static_cast<std::size_t>(id)]) << ended.line;
    }
    EXPECT_EQ("Liar|0|0%|0|0", rowsShown[Liar]);
    EXPECT_EQ("Leaver|0|0%|0|0", rowsShown[Leaver]);
}

namespace
{

std::string ReadFrom(std::string const& path, std::size_t from)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return from < text.size() ? text.substr(from) : std::string();
}

long LinesIn(std::string const& text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// One round of every kind of message the game refuses from a joined
// client, as the bytes of its TCP stream.
Bytes RefusedRound()
{
    auto input = [](InputPackage const& package, int player)
    {
        network::NetworkMessage msg;
        network::PreparePlayerInput(&msg, package, player);
        return Payload(msg);
    };
    InputPackage heading;
    heading.mHeading = 65000;
    InputPackage bit;
    bit.mActionBits = 128;
    InputPackage nowhere;
    nowhere.mHasPosition = true;
    nowhere.mPosX = std::nanf("");
    InputPackage plain;
    plain.mActionBits = InputPackage::MoveForward;
    Bytes round;
    for (Bytes const& frame : {
             nettest::FrameBytes(network::PlayerInputType, Liar, 0, input(heading, Liar)),
             nettest::FrameBytes(network::PlayerInputType, Liar, 0, input(bit, Liar)),
             nettest::FrameBytes(network::PlayerInputType, Liar, 0, input(nowhere, Liar)),
             nettest::FrameBytes(network::PlayerInputType, Liar, 0, input(plain, Honest)),
             nettest::FrameBytes(network::PlayerInputType, Liar, 0, Bytes{0, 0, 0}),
             nettest::FrameBytes(network::StationPeriodicUpdateType, Liar, -1,
                                 Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             // Relayed to the clients, who take player input from the host only.
             nettest::FrameBytes(network::PlayerInputType, Liar, -1, input(plain, Liar)),
         })
        round.insert(round.end(), frame.begin(), frame.end());
    return round;
}

} // namespace

// A joined peer floods the match with 10,000 of each message the game
// refuses (bad headings and action bits, a position that is not a number,
// input for another player, a malformed payload, a host-only type, input
// addressed to everyone): the host's and the honest client's stderr hold
// no more than the cap's lines a second and a count for each source, and
// the honest players play on.
TEST(HostileClient, AFloodOfRefusedMessagesPrintsOnlyTheCapsLinesAndTheirCounts)
{
    std::string const hostErrors = TestTempPath("flood-host-errors.txt");
    std::string const honestErrors = TestTempPath("flood-honest-errors.txt");
    GameCopy host("Hostess", hostErrors);
    GameCopy honest("Honest", honestErrors);
    ASSERT_TRUE(host.Started() && honest.Started());
    std::string const port = host.Ask("host");
    ASSERT_EQ(std::string::npos, port.find_first_not_of("0123456789")) << port;
    auto const hostPort = static_cast<unsigned short>(std::stoi(port));
    ASSERT_EQ("ok", honest.Ask("join " + port));
    ASSERT_NE(std::string::npos, WaitForRows(host, "[2 id2 k0").find("[2 id2 k0"));
    // The liar floods; a quiet peer only reads.
    ScriptedPeer liar;
    ScriptedPeer quiet;
    unsigned short hostUdp = 0;
    ASSERT_EQ(Liar, nettest::JoinAsClient(liar, hostPort, "Liar", &hostUdp));
    ASSERT_EQ(Leaver, nettest::JoinAsClient(quiet, hostPort, "Quiet", &hostUdp));
    ASSERT_TRUE(liar.SendFrame(network::PlayerReadyType, Liar, 0));
    ASSERT_TRUE(quiet.SendFrame(network::PlayerReadyType, Leaver, 0));
    ASSERT_EQ("ok", honest.Ask("go"));
    ASSERT_NE(std::string::npos, WaitForRows(host, "ready 5/5").find("ready 5/5"));
    ASSERT_EQ("ok", host.Ask("go"));
    Report before, seen;
    wait_until::Holds(
        [&]
        {
            Drain(liar);
            Drain(quiet);
            before = FiguresOf(host);
            seen = FiguresOf(honest);
            return InMatch(before) && InMatch(seen);
        },
        std::chrono::seconds(WaitGuardSeconds), std::chrono::milliseconds(50));
    ASSERT_TRUE(InMatch(before) && InMatch(seen))
        << before.line << "\n"
        << seen.line << "\nhost: " << ReadFrom(hostErrors, 0)
        << "\nhonest client: " << ReadFrom(honestErrors, 0);
    EXPECT_EQ("ok", host.Ask("key w down"));
    EXPECT_EQ("ok", honest.Ask("key w down"));
    PlayOn(host, honest, 1000, {&liar, &quiet});
    before = FiguresOf(host);
    seen = FiguresOf(honest);
    std::size_t const hostFrom = ReadFrom(hostErrors, 0).size();
    std::size_t const honestFrom = ReadFrom(honestErrors, 0).size();

    Bytes const round = RefusedRound();
    Bytes flood;
    for (int i = 0; i < 10000; ++i)
        flood.insert(flood.end(), round.begin(), round.end());
    auto const started = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < flood.size(); at += 8192)
    {
        std::size_t const end = std::min(flood.size(), at + 8192);
        ASSERT_TRUE(liar.SendRaw(
            Bytes(flood.begin() + static_cast<long>(at), flood.begin() + static_cast<long>(end))));
        Drain(liar);
        Drain(quiet);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
        << "the flood took longer than 10 s to send";
    // Until the host has read it all (the liar's own input moves its
    // figure), and a second more for the last counts.
    PlayOn(host, honest, 6000, {&liar, &quiet});
    Report const after = FiguresOf(host);
    Report const seenAfter = FiguresOf(honest);

    struct Side
    {
        char const* who;
        std::string said;
        int seconds;
    } const sides[] = {
        {"host", ReadFrom(hostErrors, hostFrom), (after.Int("time") - before.Int("time")) / 1000},
        {"honest client", ReadFrom(honestErrors, honestFrom),
         (seenAfter.Int("time") - seen.Int("time")) / 1000},
    };
    for (Side const& side : sides)
    {
        SCOPED_TRACE(side.who);
        // The cap's lines in each second begun, and a count for each of the
        // two sources (the network's and the game's) in each.
        long const most =
            (network::Networker::max_report_lines_per_second + 2) * (side.seconds + 2);
        EXPECT_LE(LinesIn(side.said), most) << side.said.substr(0, 4000);
        EXPECT_NE(std::string::npos, side.said.find("game: ")) << side.said.substr(0, 4000);
        EXPECT_NE(std::string::npos, side.said.find(" more lines like these dropped\n"))
            << side.said.substr(0, 4000);
    }
    EXPECT_NE(std::string::npos, sides[0].said.find("network: ")) << sides[0].said.substr(0, 4000);
    EXPECT_NE(std::string::npos, sides[1].said.find("not the host")) << sides[1].said;

    // The honest players ran on, on both copies, and nobody won or left.
    for (Report const* r : {&after, &seenAfter})
    {
        SCOPED_TRACE(r->line);
        EXPECT_TRUE(InMatch(*r));
        EXPECT_EQ(0, r->Int("won"));
    }
    for (int id : {0, Honest})
    {
        SCOPED_TRACE(id);
        EXPECT_GT(Distance(before.At(id), after.At(id)), 0.5);
        EXPECT_GT(Distance(seen.At(id), seenAfter.At(id)), 0.5);
    }
    EXPECT_EQ("ok", host.Ask("key w up"));
    EXPECT_EQ("ok", honest.Ask("key w up"));
}
