// Three copies of the game's lobby over real sockets on 127.0.0.1: a host
// and two clients, each in a process of its own (the networker, the menu
// and the lobby are one per program), each with the shipped page file on
// the null renderer and a stand-in game. The test process only sends each
// copy commands and reads back what its rows show; every wait is bounded.
#include "LobbyFixture.h"
#include "support/GuiDriver.h"
#include "support/PipedCopy.h"
#include "support/ScriptedPeer.h"

#include "gui/ZBDialog.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"
#include "gui/frontend/ProfileLink.h"
#include "network/NetworkBase.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"
#include "profiles/Profile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// The copy plays a match: its lobby is put away and reads nothing, as the
// game's lobby reads nothing until the match is over.
bool inMatch = false;

std::string DialogState(char const* id)
{
    GUI::ZBDialog* const dialog = GUI::ZBMenu::GetMenu()->widget<GUI::ZBDialog>(id);
    return !dialog ? "missing" : dialog->isActive() ? "active" : "inactive";
}

// ---- one copy of the game, in its own process ----

// What a row shows: name, character, colour and rank. Who is ready is the
// host's own record (the go button checks it), so it is kept apart.
std::string RowsOf(cLobby const& lobby, lobby_test::StandInGame const& game)
{
    std::ostringstream out;
    for (int i = 0; i < cLobby::NumSlots; ++i)
    {
        cLobby::Slot const& s = lobby.slot(i);
        // An open row is the host's invitation; the clients drop it.
        if (s.mNetworkId < 0 || s.mKind == cLobby::OpenSlot)
            continue;
        out << "[" << i << " id" << s.mNetworkId << " " << s.mName << " c" << s.mCharacter << " k"
            << s.mColor << " r" << s.mRank << "]";
    }
    out << " countdowns " << game.countdowns;
    return out.str();
}

std::string ChatOf()
{
    return gui_driver::GuiDriver::Choices("lobby - chat messages lb");
}

// Runs one command; the reply is one line.
std::string Execute(std::string const& line, lobby_test::StandInGame& game, bool& quit)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    cLobby& lobby = *cLobby::GetLobby();
    cProfileManager* const settings = &FrontEnd::ProfileLink::Installed();
    if (command == "name")
    {
        std::string name;
        in >> name;
        settings->GetSelectedProfile()->SetName(name);
    }
    else if (command == "host")
    {
        // The port setting, 0 (any free port) unless given.
        unsigned int port = 0;
        in >> port;
        settings->SetNetworkHostPort(port);
        settings->SetNetworkUDPPort(0);
        GUI::HandleProfselHostClicked();
        // Rows 1 to 3 start as computer players: make room for two people.
        for (int row = 3; row >= 1; --row)
            lobby.Boot(row);
        lobby.HandleOpenSlot();
        lobby.HandleOpenSlot();
        return std::to_string(network::Networker::Instance().HostPort());
    }
    else if (command == "hostslots")
    {
        // Hosts on any free port with n rows opened for people.
        int n = 1;
        in >> n;
        settings->SetNetworkHostPort(0);
        settings->SetNetworkUDPPort(0);
        GUI::HandleProfselHostClicked();
        for (int row = 3; row >= 1; --row)
            lobby.Boot(row);
        for (int i = 0; i < n; ++i)
            lobby.HandleOpenSlot();
        return std::to_string(network::Networker::Instance().HostPort());
    }
    else if (command == "match")
    {
        lobby.FreePage();
        inMatch = true;
    }
    else if (command == "endmatch")
    {
        GUI::ZBMenu::DestroyMenu();
        GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
        lobby.RestoreLastState();
        inMatch = false;
    }
    else if (command == "pausequit")
        GUI::HandlePauseQuitClicked();
    else if (command == "quitmatch")
    {
        // A client's quit from its pause page.
        network::NetworkMessage quit;
        network::PreparePlayerQuit(&quit, lobby.LocalPlayerId());
        quit.To = -2;
        network::Networker::Instance().SendMessage(quit);
    }
    else if (command == "serverquit")
        return DialogState("lobby - server quit dlg");
    else if (command == "notready")
        return DialogState("lobby - players not ready dlg");
    else if (command == "join")
    {
        unsigned int port = 0;
        in >> port;
        settings->SetNetworkHostPort(port);
        settings->SetNetworkClientPort(0);
        settings->SetNetworkUDPPort(0);
        GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>("join - host le")->setText("127.0.0.1");
        GUI::HandleJoinJoinClicked();
    }
    else if (command == "chat")
    {
        std::string text;
        std::getline(in >> std::ws, text);
        lobby.HandleChatActivated(text);
    }
    else if (command == "character")
    {
        int c = 0;
        in >> c;
        void (cLobby::*const pick[4])() = {&cLobby::HandleRaravevoClicked,
                                           &cLobby::HandleDiveClicked, &cLobby::HandleVivodClicked,
                                           &cLobby::HandleDiruziClicked};
        (lobby.*pick[c & 3])();
    }
    else if (command == "colour")
        lobby.HandleLocalPlayerColorRight();
    else if (command == "leave")
    {
        lobby.HandleBackClicked();
    }
    else if (command == "ai")
        lobby.HandleAddAI();
    else if (command == "go")
        lobby.HandleGoPB();
    else if (command == "rows")
        return RowsOf(lobby, game);
    else if (command == "ready")
    {
        int ready = 0;
        for (int i = 0; i < cLobby::NumSlots; ++i)
            ready += lobby.slot(i).mNetworkId >= 0 && lobby.slot(i).mReady;
        return std::to_string(ready);
    }
    else if (command == "chatlog")
        return ChatOf();
    else if (command == "page")
        return GUI::ZBMenu::GetMenu()->current()->name();
    else if (command == "quit")
        quit = true;
    else
        return "unknown " + command;
    return "ok";
}

[[noreturn]] void RunCopy(int commands, int replies)
{
    int status = 0;
    {
        lobby_test::SizingWindow window;
        Render::NullGraphics::Create(800, 600);
        cProfileManager profiles("");
        FrontEnd::ProfileLink::Install(&profiles);
        lobby_test::StandInGame game;
        FrontEnd::GameLink::Install(&game);
        FrontEnd::NetLink::Install(nullptr);
        std::list<GameMessage> gameMessages;
        network::Networker::Create(&gameMessages, &game.NetworkMessages(), nullptr);
        GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");

        piped_copy::CopyCommands served(commands, replies);
        bool quit = false;
        // Sixty seconds at most, whatever the test process does.
        Clock::time_point const end = Clock::now() + std::chrono::seconds(60);
        while (!quit && Clock::now() < end)
        {
            network::Networker::Instance().UpdateNetwork();
            if (!inMatch)
                cLobby::GetLobby()->Update();
            game.messages.clear();
            gameMessages.clear();

            if (!served.Serve(5, [&](std::string const& command)
                              { return Execute(command, game, quit); }))
                break; // the test process is gone
        }
        network::Networker::Instance().ShutDown();
        delete network::Networker::m_Instance;
        network::Networker::m_Instance = nullptr;
        cLobby::DestroyLobby();
        GUI::ZBMenu::DestroyMenu();
        FrontEnd::GameLink::Install(nullptr);
        FrontEnd::ProfileLink::Install(nullptr);
        status = quit ? 0 : 3;
    }
    _exit(status);
}

// ---- the test process's side ----

// A copy of the lobby in its own process, introduced by its player's name.
class Copy : public piped_copy::PipedCopy
{
public:
    explicit Copy(std::string const& name)
        : PipedCopy([](int commands, int replies) { RunCopy(commands, replies); })
    {
        Ask("name " + name);
    }
};

// Waits (at most five seconds) until every copy shows the same rows and
// the host's rows contain `expected`; returns the host's rows.
std::string SameRows(std::vector<Copy*> const& copies, std::string const& expected,
                     std::string const& absent = "")
{
    std::string rows;
    for (int i = 0; i < 100; ++i)
    {
        rows = copies[0]->Ask("rows");
        bool same = rows.find(expected) != std::string::npos &&
                    (absent.empty() || rows.find(absent) == std::string::npos);
        for (std::size_t c = 1; same && c < copies.size(); ++c)
            same = copies[c]->Ask("rows") == rows;
        if (same)
            return rows;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (Copy* c : copies)
        ADD_FAILURE() << "rows differ or lack \"" << expected << "\": " << c->Ask("rows");
    return rows;
}

TEST(LobbyLoopback, AHostAndTwoClientsJoinChatPickLeaveRejoinAndStart)
{
    Copy host("Hostess");
    Copy ann("Ann");
    Copy bob("Bob");
    ASSERT_TRUE(host.Started() && ann.Started() && bob.Started());

    std::string const port = host.Ask("host");
    ASSERT_NE(port, "0");
    ASSERT_NE(port, "<no reply>");
    ASSERT_EQ(ann.Ask("join " + port), "ok");
    SameRows({&host, &ann}, "Ann");
    ASSERT_EQ(bob.Ask("join " + port), "ok");
    std::vector<Copy*> const all{&host, &ann, &bob};
    std::string rows = SameRows(all, "Bob");
    EXPECT_NE(rows.find("Hostess"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Ann"), std::string::npos) << rows;

    ann.Ask("chat boo to you");
    bob.Ask("character 2");
    ann.Ask("character 1");
    ann.Ask("colour");
    rows = SameRows(all, "Bob c2");
    EXPECT_NE(rows.find("Ann c1"), std::string::npos) << rows;
    for (int i = 0; i < 100 && bob.Ask("chatlog").find("Ann: boo to you") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(host.Ask("chatlog").find("Ann: boo to you"), std::string::npos);
    EXPECT_NE(bob.Ask("chatlog").find("Ann: boo to you"), std::string::npos);

    // Bob leaves: his row goes on every copy that stays, and he is back on
    // the profile page.
    bob.Ask("leave");
    EXPECT_EQ(bob.Ask("page"), "Profsel");
    rows = SameRows({&host, &ann}, "Ann", "Bob");
    EXPECT_EQ(rows.find("Bob"), std::string::npos) << rows;
    EXPECT_NE(ann.Ask("chatlog").find("Bob: I'm outta here!"), std::string::npos);

    // ... and joins the row that was opened again for him.
    ASSERT_EQ(bob.Ask("join " + port), "ok");
    rows = SameRows(all, "Bob");
    EXPECT_NE(rows.find("[2 id2 Bob"), std::string::npos) << rows;

    host.Ask("ai");
    rows = SameRows(all, "AI Player");
    ann.Ask("go");
    bob.Ask("go");
    for (int i = 0; i < 100; ++i)
    {
        if (host.Ask("ready") == "4")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Once every person is ready, the host's go starts the match on all.
    EXPECT_EQ(host.Ask("ready"), "4");
    host.Ask("go");
    std::string const started = SameRows(all, "countdowns 1");
    EXPECT_NE(started.find("countdowns 1"), std::string::npos) << started;
}

// The port setting is unbounded; the networker listens on its low 16 bits.
TEST(LobbyLoopback, AHostPortOf70000ListensOn4464)
{
    Copy host("Hostess");
    ASSERT_TRUE(host.Started());
    ASSERT_EQ(host.Ask("host 70000"), "4464");
    int const probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(4464);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(probe, reinterpret_cast<sockaddr const*>(&to), sizeof to), 0);
    close(probe);
}

// A host with one open row (or seven), visited by a peer that leaves in one
// of the ways a peer leaves; then an honest player joins the row that was
// freed, says she is ready, and the host's go starts the match.
struct Visit
{
    char const* name;
    int slots;
    // Runs against the host, whose lobby listens on `port`; may take the
    // host through a match.
    void (*visit)(Copy& host, std::string const& port);
};

unsigned short PortOf(std::string const& port)
{
    return static_cast<unsigned short>(std::stoi(port));
}

// Waits (at most five seconds) until both copies show a row of `name`.
bool AwaitRow(Copy& host, Copy& joiner, std::string const& name)
{
    for (int i = 0; i < 100; ++i)
    {
        if (host.Ask("rows").find(name) != std::string::npos &&
            joiner.Ask("rows").find(name) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Joins a copy and has it say it is ready; the host then counts `ready`.
void JoinReady(Copy& host, Copy& joiner, std::string const& port, std::string const& name,
               char const* ready)
{
    ASSERT_EQ(joiner.Ask("join " + port), "ok");
    ASSERT_TRUE(AwaitRow(host, joiner, name)) << host.Ask("rows");
    joiner.Ask("go");
    for (int i = 0; i < 100 && host.Ask("ready") != ready; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(host.Ask("ready"), ready);
}

// The host starts a match with the ghost-to-be, which leaves while the
// host plays; the host's lobby is back once the match is over.
void LeaveMidMatch(Copy& host, std::string const& port, bool killed)
{
    auto ghost = std::make_unique<Copy>("Ghost");
    JoinReady(host, *ghost, port, "Ghost", "2");
    host.Ask("go");
    SameRows({&host}, "countdowns 1");
    host.Ask("match");
    if (killed)
        ghost->Kill();
    else
        ghost->Ask("quitmatch");
    ghost.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    host.Ask("endmatch");
}

Visit const Visits[] = {
    {"a bare connect and close", 1,
     [](Copy&, std::string const& port)
     {
         nettest::ScriptedPeer peer;
         ASSERT_TRUE(peer.ConnectTcp(PortOf(port)));
         std::this_thread::sleep_for(std::chrono::milliseconds(100));
         peer.CloseTcp();
     }},
    {"seven bare connects", 7,
     [](Copy&, std::string const& port)
     {
         std::vector<std::unique_ptr<nettest::ScriptedPeer>> peers;
         for (int i = 0; i < 7; ++i)
         {
             peers.emplace_back(new nettest::ScriptedPeer);
             ASSERT_TRUE(peers.back()->ConnectTcp(PortOf(port)));
         }
         std::this_thread::sleep_for(std::chrono::milliseconds(200));
         for (auto& peer : peers)
             peer->CloseTcp();
     }},
    {"connected but never joined", 1,
     [](Copy&, std::string const& port)
     {
         nettest::ScriptedPeer peer;
         ASSERT_TRUE(peer.ConnectTcp(PortOf(port)));
         network::NetworkMessage ready;
         network::PreparePlayerReady(&ready);
         ASSERT_TRUE(peer.SendMessage(ready));
         std::this_thread::sleep_for(std::chrono::milliseconds(200));
         peer.CloseTcp();
     }},
    {"dropped for a bad length", 1,
     [](Copy& host, std::string const& port)
     {
         nettest::ScriptedPeer peer;
         ASSERT_TRUE(peer.OpenUdp() && peer.ConnectTcp(PortOf(port)));
         network::NetworkMessage request;
         network::PrepareJoinRequest(&request, "Liar", 1, peer.UdpPort());
         ASSERT_TRUE(peer.SendMessage(request));
         SameRows({&host}, "Liar");
         ASSERT_TRUE(peer.SendRaw(nettest::HeaderBytes(network::TextMessageType, 1, -1, -1)));
         bool closed = false;
         for (int i = 0; i < 100 && !closed; ++i)
         {
             peer.ReadFramesFor(10); // what the host sent the joiner
             closed = peer.SeesEof(20);
         }
         EXPECT_TRUE(closed);
     }},
    {"quit mid-match", 1,
     [](Copy& host, std::string const& port) { LeaveMidMatch(host, port, false); }},
    {"killed mid-match", 1,
     [](Copy& host, std::string const& port) { LeaveMidMatch(host, port, true); }},
};

TEST(LobbyLoopback, ARowThatAVisitorLeftTakesTheNextJoinerAndTheGoStartsTheMatch)
{
    for (Visit const& v : Visits)
    {
        SCOPED_TRACE(v.name);
        Copy host("Hostess");
        ASSERT_TRUE(host.Started());
        std::string const port = host.Ask("hostslots " + std::to_string(v.slots));
        ASSERT_NE(port, "0");
        v.visit(host, port);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string const before = host.Ask("rows");
        EXPECT_EQ(before.find("Ghost"), std::string::npos) << before;
        EXPECT_EQ(before.find("Liar"), std::string::npos) << before;

        Copy ann("Ann");
        ASSERT_TRUE(ann.Started());
        JoinReady(host, ann, port, "Ann", "2");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        if (v.slots > 1)
            continue; // the other open rows rightly hold the start back
        bool const matched = before.find("countdowns 1") != std::string::npos;
        host.Ask("go");
        EXPECT_EQ(host.Ask("notready"), "inactive");
        std::string const started = SameRows({&host}, matched ? "countdowns 2" : "countdowns 1");
        EXPECT_NE(started.find(matched ? "countdowns 2" : "countdowns 1"), std::string::npos);
    }
}

// The host quits its match from the pause page: a client already back in
// the lobby stays there, joined.
TEST(LobbyLoopback, AClientInTheLobbyStaysJoinedWhenTheHostQuitsItsMatch)
{
    Copy host("Hostess");
    Copy ann("Ann");
    ASSERT_TRUE(host.Started() && ann.Started());
    std::string const port = host.Ask("hostslots 1");
    JoinReady(host, ann, port, "Ann", "2");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    host.Ask("match");
    host.Ask("pausequit");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    host.Ask("endmatch");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ann.Ask("serverquit"), "inactive");
    EXPECT_EQ(ann.Ask("page"), "Lobby");
    ann.Ask("chat still here");
    for (int i = 0; i < 100 && host.Ask("chatlog").find("Ann: still here") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(host.Ask("chatlog").find("Ann: still here"), std::string::npos);
}

// A host that vanishes: its clients say the host has gone.
TEST(LobbyLoopback, AClientWhoseHostHasGoneSaysSo)
{
    Copy host("Hostess");
    Copy ann("Ann");
    ASSERT_TRUE(host.Started() && ann.Started());
    std::string const port = host.Ask("hostslots 1");
    ASSERT_EQ(ann.Ask("join " + port), "ok");
    ASSERT_TRUE(AwaitRow(host, ann, "Ann"));
    host.Kill();
    std::string shown;
    for (int i = 0; i < 100 && (shown = ann.Ask("serverquit")) != "active"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(shown, "active");
}

} // namespace
