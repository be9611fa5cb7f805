// A host and a client of one match, each in a process of its own (the
// networker is one per program), talking over real sockets on 127.0.0.1.
// Each copy is a fork of the test's game on the null renderer with the
// authored suburb and a clock the test process sets; the test process
// drives both a frame at a time over pipes and, at checkpoints, compares
// what each copy holds of the stations, the doors, the gag stations and
// every player's inventory, gag and effects. Every wait is bounded.
#include "game_support.h"
#include "support/ScriptedControls.h"
#include "support/PipedCopy.h"

#include "game/ControlSource.h"
#include "game/NetPlayer.h"
#include "game/PlayerRandom.h"
#include "network/NetworkBase.h"
#include "network/NetworkMessage.h"
#include "platform/TimerManager.h"
#include "game/links/GameNetworkAdapter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

using scripted_controls::ScriptedControls;

// One copy of the game in a forked process: reads one command a line and
// answers one line, within ten seconds.
class Copy : public piped_copy::PipedCopy
{
public:
    template <class Run> explicit Copy(Run run) : PipedCopy(run, std::chrono::seconds(10)) {}
};

std::string Field(std::string const& report, std::string const& player, std::string const& name)
{
    std::size_t at = report.find("| " + player + " ");
    if (at == std::string::npos)
        return "<no " + player + ">";
    at = report.find(" " + name + " ", at);
    if (at == std::string::npos)
        return "<no " + name + ">";
    at += name.size() + 2;
    return report.substr(at, report.find(' ', at) - at);
}

class MatchSyncTest : public game_test::GameTest
{
protected:
    // ---- inside a copy ----

    void Option(int control, int id)
    {
        m_game->m_playerOptions.push_back(Game::PlayerOption{Tomboy, 0, control, "p", id, 0});
    }

    static std::string Join(std::vector<int> const& values)
    {
        std::string out;
        for (int v : values)
            out += std::to_string(v) + ",";
        return out;
    }

    // What both copies must agree on.
    std::string Report() const
    {
        std::ostringstream out;
        out << "stations " << Join(m_game->m_stationSpots) << " doors " << Join(m_game->m_doorSpots)
            << " gags " << Join(m_game->m_gagStationSpots);
        for (auto const& entry : m_game->m_players)
        {
            BasicPlayer const* const p = entry.second;
            if (!p)
                continue;
            out << " | p" << entry.first << " inv " << p->mInventory.size() << " [";
            for (Item const& item : p->mInventory)
                out << static_cast<int>(item.element.GetNumberOfElement()) << ",";
            out << "] gag " << static_cast<int>(p->mCurGag) << " fx " << p->mEffectFlags;
        }
        return out.str();
    }

    void Frame(int ms)
    {
        SetTime(ms);
        m_game->GameUpdate();
        if (LocalPlayer* const local = m_game->GetLocalPlayer())
            local->mControlSource = &m_script;
        // A press lasts one frame.
        m_script.amounts[BasicPlayer::Search] = 0.0f;
        if (m_host)
        {
            // The lobby's part of a join: a requesting slot is accepted.
            for (network::NetworkMessage const& m : m_game->m_networkMessages)
                if (m.Type == network::JoinRequestType)
                {
                    network::NetworkMessage accept;
                    network::PrepareJoinAccept(&accept, network::Networker::Instance().UDPPort());
                    accept.To = m.From;
                    network::Networker::Instance().SendMessage(accept);
                    ++m_accepted;
                }
        }
    }

    void Teleport(std::string const& what, std::size_t k)
    {
        Place(m_game->m_localPlayerId, what, k);
    }

    void Place(int id, std::string const& what, std::size_t k)
    {
        auto const found = m_game->m_players.find(id);
        BasicPlayer* const p = found == m_game->m_players.end() ? nullptr : found->second;
        if (!p)
            return;
        if (what == "station" && k < m_game->m_stations.size())
            p->m_Circle.center = m_game->m_stations[k]->m_Circle.center;
        else if (what == "door" && k < m_game->m_doors.size())
            p->m_Circle.center = m_game->m_doors[k]->m_Circle.center;
        else if (what == "gag" && k < m_game->m_gagStations.size())
            p->m_Circle.center = m_game->m_gagStations[k]->m_Circle.center;
    }

    std::string Execute(std::string const& line, bool& quit)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        network::Networker* const net = network::Networker::m_Instance;
        if (command == "host" || command == "join")
        {
            // The program's start-up makes the timers the effects and the
            // periodic station updates run on.
            Util::TimerManager::Create();
            Util::TimerManager::Instance()->RegisterTimerObject(&m_game->m_effectTimer);
            Util::TimerManager::Instance()->RegisterTimerObject(&m_game->m_periodicTimer);
        }
        if (command == "host")
        {
            m_host = true;
            m_game->SetupServerGame();
            Option(0, 0);
            Option(2, 1);
            network::Networker::Create(&m_game->m_gameMessages, &m_game->m_networkMessages,
                                       nullptr);
            GameNetworkPort::Install(&m_netLink);
            network::Networker::Instance().HostPort(0);
            network::Networker::Instance().UDPPort(0);
            network::Networker::Instance().AllowConnection(1);
            return std::to_string(network::Networker::Instance().HostPort());
        }
        if (command == "join")
        {
            unsigned int port = 0;
            in >> port;
            m_game->SetupClientGame();
            Option(2, 0);
            Option(0, 1);
            network::Networker::Create(&m_game->m_gameMessages, &m_game->m_networkMessages,
                                       nullptr);
            GameNetworkPort::Install(&m_netLink);
            network::Networker& n = network::Networker::Instance();
            n.ClientPort(0);
            n.HostPort(static_cast<unsigned short>(port));
            n.HostIP("127.0.0.1");
            n.UDPPort(0);
            n.AttemptConnection();
            network::NetworkMessage request;
            network::PrepareJoinRequest(&request, "guest", 1, n.UDPPort());
            n.SendMessage(request);
            return "ok";
        }
        if (command == "id")
            return std::to_string(m_host ? m_accepted : (net ? net->ID() : -9));
        if (command == "start")
        {
            m_game->SetPorchlarkListSize(5);
            m_game->m_state = CountdownState;
            m_game->m_countdownSetup = true;
            return "ok";
        }
        if (command == "frame")
        {
            int ms = 0;
            in >> ms;
            Frame(ms);
            return std::to_string(m_game->m_state);
        }
        if (command == "collect")
        {
            // Standing at station k with its search answered: the next
            // frame's rules collect there.
            std::size_t k = 0;
            in >> k;
            LocalPlayer* const p = m_game->GetLocalPlayer();
            if (!p || k >= m_game->m_stations.size())
                return "none";
            Teleport("station", k);
            Game::SearchSequenceData& entry = m_game->m_searchSequences[m_game->m_localPlayerId];
            entry.station = m_game->m_stations[k];
            entry.type = Game::NormalStation;
            entry.completed = true;
            return "ok";
        }
        if (command == "at")
        {
            std::string what;
            std::size_t k = 0;
            in >> what >> k;
            Teleport(what, k);
            return "ok";
        }
        if (command == "place")
        {
            int id = -1;
            std::string what;
            std::size_t k = 0;
            in >> id >> what >> k;
            Place(id, what, k);
            return "ok";
        }
        if (command == "blocked")
        {
            LocalPlayer const* const p = m_game->GetLocalPlayer();
            return p && !p->IsBlocked() ? "no" : "yes";
        }
        if (command == "press")
        {
            m_script.amounts[BasicPlayer::Search] = 1.0f;
            return "ok";
        }
        if (command == "draw")
        {
            int r = -1;
            in >> r;
            if (r < 0)
                PlayerRandom::Use({});
            else
                PlayerRandom::Use([r] { return r; });
            return "ok";
        }
        if (command == "inputs")
        {
            // What has arrived for the next frame, without running one: the
            // input packages the client's slot sent.
            if (net)
                net->UpdateNetwork();
            int count = 0;
            for (network::NetworkMessage const& m : m_game->m_networkMessages)
                count += m.Type == network::PlayerInputType && m.From == 1;
            return std::to_string(count);
        }
        if (command == "report")
            return Report();
        if (command == "quit")
        {
            quit = true;
            return "ok";
        }
        return "unknown " + command;
    }

    [[noreturn]] void RunCopy(int commands, int replies)
    {
        piped_copy::CopyCommands served(commands, replies);
        bool quit = false;
        Clock::time_point const end = Clock::now() + std::chrono::seconds(90);
        while (!quit && Clock::now() < end)
        {
            if (!served.Serve(50,
                              [&](std::string const& command) { return Execute(command, quit); }))
                break;
        }
        // Sockets and threads end with the process.
        _exit(quit ? 0 : 3);
    }

    // ---- in the test process ----

    // Both copies one frame further, the host first.
    void Frames(Copy& host, Copy& client, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_now += 20;
            host.Ask("frame " + std::to_string(m_now));
            client.Ask("frame " + std::to_string(m_now));
        }
    }

    // Runs frames (at most 200) until the host's player is free to act
    // again, the knock's animation over.
    void Unblock(Copy& host, Copy& client)
    {
        for (int i = 0; i < 200 && host.Ask("blocked") != "no"; ++i)
            Frames(host, client, 1);
        ASSERT_EQ("no", host.Ask("blocked"));
    }

    // Runs frames until both copies report the same and the host's report
    // passes `done`; returns the host's report. A reliable message can wait
    // for the peer's acknowledgement of the one before it, real milliseconds
    // that these quick frames do not give, so each try also waits 10 ms (at
    // most 100 tries).
    std::string Agreed(Copy& host, Copy& client, char const* checkpoint,
                       std::function<bool(std::string const&)> const& done = nullptr)
    {
        std::string h, c;
        for (int i = 0; i < 100; ++i)
        {
            Frames(host, client, 1);
            h = host.Ask("report");
            c = client.Ask("report");
            if (h == c && (!done || done(h)))
                return h;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << checkpoint << ": the copies differ or the change never came\nhost:   " << h
                      << "\nclient: " << c;
        return h;
    }

    bool m_host = false;
    int m_accepted = 0;
    int m_now = 0;
    ScriptedControls m_script;
    Links::GameNetworkAdapter m_netLink;
};

TEST_F(MatchSyncTest, AHostAndAClientAgreeOnStationsInventoriesGagsAndEffectsThroughAMatch)
{
    Copy host([this](int in, int out) { RunCopy(in, out); });
    Copy client([this](int in, int out) { RunCopy(in, out); });
    ASSERT_TRUE(host.Started() && client.Started());

    std::string const port = host.Ask("host");
    ASSERT_NE("0", port);
    ASSERT_NE("<no reply>", port);
    ASSERT_EQ("ok", client.Ask("join " + port));
    for (int i = 0; i < 100 && client.Ask("id") != "1"; ++i)
    {
        Frames(host, client, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ("1", client.Ask("id")) << "the client joined in slot 1";
    ASSERT_EQ("1", host.Ask("id"));

    // The countdown, its role initialisations and the start (at most 400
    // frames of 20 ms).
    host.Ask("start");
    client.Ask("start");
    std::string hostState, clientState;
    for (int i = 0; i < 400 && (hostState != "3" || clientState != "3"); ++i)
    {
        m_now += 20;
        hostState = host.Ask("frame " + std::to_string(m_now));
        clientState = client.Ask("frame " + std::to_string(m_now));
    }
    ASSERT_EQ("3", hostState);
    ASSERT_EQ("3", clientState);

    std::string report = Agreed(host, client, "after the start");
    EXPECT_NE(std::string::npos, report.find("| p0 inv 0 [] gag ")) << report;
    EXPECT_NE(std::string::npos, report.find("| p1 inv 0 [] gag ")) << report;
    EXPECT_EQ(std::string::npos, report.find("stations  ")) << "stations were placed: " << report;
    std::string const before = report;

    // The host's player collects at station 0: the station moves and the
    // item is in its inventory on both copies.
    ASSERT_EQ("ok", host.Ask("collect 0"));
    Frames(host, client, 2);
    report = Agreed(host, client, "after a collect",
                    [](std::string const& r) { return Field(r, "p0", "inv") == "1"; });
    EXPECT_EQ("1", Field(report, "p0", "inv")) << report;
    EXPECT_NE(before.substr(0, before.find(" doors")), report.substr(0, report.find(" doors")))
        << "station 0 moved";

    // ... picks up the gag of gag station 0.
    ASSERT_EQ("ok", host.Ask("at gag 0"));
    ASSERT_EQ("ok", host.Ask("press"));
    Frames(host, client, 2);
    report = Agreed(host, client, "after a gag pick-up",
                    [](std::string const& r) { return Field(r, "p0", "gag") == "0"; });
    EXPECT_NE(std::to_string(static_cast<int>(NoGag)), Field(report, "p0", "gag")) << report;

    // ... and knocks on door 0 with a draw of 0x58C: treat 5, boost without drain.
    std::string const doorsBefore = report.substr(report.find(" doors"));
    ASSERT_EQ("ok", host.Ask("draw 1420"));
    ASSERT_EQ("ok", host.Ask("at door 0"));
    ASSERT_EQ("ok", host.Ask("press"));
    Frames(host, client, 1);
    ASSERT_EQ("ok", host.Ask("draw -1"));
    Frames(host, client, 1);
    report = Agreed(host, client, "after a door knock",
                    [](std::string const& r) { return Field(r, "p0", "fx") == "1"; });
    EXPECT_NE(doorsBefore.substr(0, doorsBefore.find(" gags")),
              report.substr(report.find(" doors"), doorsBefore.find(" gags")))
        << "the door moved: " << report;
    EXPECT_EQ("1", Field(report, "p0", "fx")) << report;

    // Door 1 with 0x11E plays trick 1: the players' gags and inventories
    // change hands (in an order of the host's own), the same on both.
    Unblock(host, client);
    std::string const beforeExchange = host.Ask("report");
    ASSERT_EQ("ok", host.Ask("draw 286"));
    ASSERT_EQ("ok", host.Ask("at door 1"));
    ASSERT_EQ("ok", host.Ask("press"));
    Frames(host, client, 1);
    ASSERT_EQ("ok", host.Ask("draw -1"));
    // The knock moves door 1, so the reports change whatever the order.
    report = Agreed(host, client, "after an exchange",
                    [&](std::string const& r) { return r != beforeExchange; });
    EXPECT_EQ(1, std::stoi(Field(report, "p0", "inv")) + std::stoi(Field(report, "p1", "inv")))
        << report;
    std::string const gags = Field(report, "p0", "gag") + Field(report, "p1", "gag");
    EXPECT_TRUE(gags == "05" || gags == "50") << report;

    // Door 0 with 0x40A plays trick 4: five pieces of junk (kind 6, variant 1)
    // for everybody.
    Unblock(host, client);
    ASSERT_EQ("ok", host.Ask("draw 1034"));
    ASSERT_EQ("ok", host.Ask("at door 0"));
    ASSERT_EQ("ok", host.Ask("press"));
    Frames(host, client, 1);
    ASSERT_EQ("ok", host.Ask("draw -1"));
    report =
        Agreed(host, client, "after the junk",
               [](std::string const& r) { return r.find("97,97,97,97,97,") != std::string::npos; });
    EXPECT_NE(std::string::npos, report.find("97,97,97,97,97,")) << report;

    // The client's own player picks up the gag of gag station 1 (gag 1):
    // its press travels to the host, whose rules hand the gag out to both.
    // The press and its release, a frame later, both reach the host before
    // its next frame (the client's frames were quicker, or the datagrams
    // came bunched): the press still counts.
    ASSERT_EQ("ok", host.Ask("place 1 gag 1"));
    ASSERT_EQ("ok", client.Ask("place 1 gag 1"));
    ASSERT_EQ("ok", client.Ask("press"));
    client.Ask("frame " + std::to_string(m_now + 20));
    client.Ask("frame " + std::to_string(m_now + 40));
    std::string inputs;
    for (int i = 0; i < 100 && (inputs = host.Ask("inputs")) != "2"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ("2", inputs) << "the press and the release both reached the host";
    m_now += 20;
    host.Ask("frame " + std::to_string(m_now));
    m_now += 20;
    host.Ask("frame " + std::to_string(m_now));
    report = Agreed(host, client, "after the client's gag pick-up",
                    [](std::string const& r) { return Field(r, "p1", "gag") == "1"; });
    EXPECT_EQ("1", Field(report, "p1", "gag")) << report;

    // The treat's boost ends 60000 ms after the knock, on both copies.
    for (int i = 0; i < 62; ++i)
    {
        m_now += 1000;
        host.Ask("frame " + std::to_string(m_now));
        client.Ask("frame " + std::to_string(m_now));
    }
    report = Agreed(host, client, "after the treat ended",
                    [](std::string const& r) { return Field(r, "p0", "fx") == "0"; });
    EXPECT_EQ("0", Field(report, "p0", "fx")) << report;
}

} // namespace
