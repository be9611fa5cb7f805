// Three copies of the game's lobby over real sockets on 127.0.0.1: a host
// and two clients, each in a process of its own (the networker, the menu
// and the lobby are one per program), each with the shipped page file on
// the null renderer and a stand-in game. The test process only sends each
// copy commands and reads back what its rows show. A wait is a command the
// copy answers once what is awaited holds, running its own frames until
// then: it ends on the event, however busy the machine, and a bound of
// AwaitSeconds only guards against a hang.
#include "LobbyFixture.h"
#include "support/GuiDriver.h"
#include "support/PipedCopy.h"
#include "support/ScriptedPeer.h"

#include "gui/ZBDialog.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"
#include "gui/frontend/ProfileSlot.h"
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
// Player quits the copy's network list has held, in the lobby or in a match.
int quitsSeen = 0;

// The longest a copy runs its frames for one awaited event, in wall time.
int const AwaitSeconds = 30;
// The longest a copy lives, whatever the test process does.
int const CopySeconds = 240;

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

// One frame of the copy: the network, then the lobby (outside a match).
void Frame(lobby_test::StandInGame& game, std::list<GameMessage>& gameMessages)
{
    network::Networker::Instance().UpdateNetwork();
    for (network::NetworkMessage const& msg : game.messages)
        quitsSeen += msg.Type == network::PlayerQuitType;
    if (!inMatch)
        cLobby::GetLobby()->Update();
    game.messages.clear();
    gameMessages.clear();
}

// Whether a query's answer is what "await <how> <query>|<text>" waits for.
bool Holds(std::string const& how, std::string const& answer, std::string const& text)
{
    if (how == "has")
        return answer.find(text) != std::string::npos;
    if (how == "lacks")
        return answer.find(text) == std::string::npos;
    if (how == "is")
        return answer == text;
    return answer != text; // "isnot"
}

std::string Execute(std::string const& line, lobby_test::StandInGame& game,
                    std::list<GameMessage>& gameMessages, bool& quit);

// Runs the copy's frames until the query's answer holds (or the bound has
// passed); the last answer.
std::string Await(std::string const& how, std::string const& query, std::string const& text,
                  lobby_test::StandInGame& game, std::list<GameMessage>& gameMessages)
{
    bool quit = false;
    std::string answer = Execute(query, game, gameMessages, quit);
    Clock::time_point const end = Clock::now() + std::chrono::seconds(AwaitSeconds);
    for (int i = 0; i < AwaitSeconds * 1000 && !Holds(how, answer, text) && Clock::now() < end; ++i)
    {
        Frame(game, gameMessages);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answer = Execute(query, game, gameMessages, quit);
    }
    return answer;
}

// Runs one command; the reply is one line.
std::string Execute(std::string const& line, lobby_test::StandInGame& game,
                    std::list<GameMessage>& gameMessages, bool& quit)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    cLobby& lobby = *cLobby::GetLobby();
    cProfileManager* const settings = &FrontEnd::ProfileSlot::Installed();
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
    else if (command == "offers")
        return std::to_string(network::Networker::Instance().OpenOffers());
    else if (command == "quits")
        return std::to_string(quitsSeen);
    else if (command == "await")
    {
        // "await <how> <query>|<text>"; the query is one of the commands
        // above that only look.
        std::string how, rest;
        in >> how;
        std::getline(in >> std::ws, rest);
        std::size_t const bar = rest.find('|');
        if (bar == std::string::npos || rest.compare(0, 5, "await") == 0)
            return "bad await " + rest;
        return Await(how, rest.substr(0, bar), rest.substr(bar + 1), game, gameMessages);
    }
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
        FrontEnd::ProfileSlot::Install(&profiles);
        lobby_test::StandInGame game;
        FrontEnd::FrontEndGamePort::Install(&game);
        FrontEnd::FrontEndNetworkPort::Install(nullptr);
        std::list<GameMessage> gameMessages;
        network::Networker::Create(&gameMessages, &game.NetworkMessages(), nullptr);
        GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");

        piped_copy::CopyCommands served(commands, replies);
        bool quit = false;
        Clock::time_point const end = Clock::now() + std::chrono::seconds(CopySeconds);
        while (!quit && Clock::now() < end)
        {
            Frame(game, gameMessages);
            if (!served.Serve(5, [&](std::string const& command)
                              { return Execute(command, game, gameMessages, quit); }))
                break; // the test process is gone
        }
        network::Networker::Instance().ShutDown();
        delete network::Networker::m_Instance;
        network::Networker::m_Instance = nullptr;
        cLobby::DestroyLobby();
        GUI::ZBMenu::DestroyMenu();
        FrontEnd::FrontEndGamePort::Install(nullptr);
        FrontEnd::ProfileSlot::Install(nullptr);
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
        : PipedCopy([](int commands, int replies) { RunCopy(commands, replies); },
                    std::chrono::seconds(AwaitSeconds + 30))
    {
        Ask("name " + name);
    }

    // The answer to `query` once it has (how "has"), lacks, is or is not
    // `text`, the copy running its frames until then; the last answer when
    // that never came.
    std::string Await(std::string const& query, std::string const& text,
                      std::string const& how = "has")
    {
        return Ask("await " + how + " " + query + "|" + text);
    }
};

// Waits until every copy shows the same rows and the host's rows contain
// `expected` (and lack `absent`); returns the host's rows. While messages
// are still under way a client may show a later state than the host did:
// the host's rows are then read again, a few rounds at most.
std::string SameRows(std::vector<Copy*> const& copies, std::string const& expected,
                     std::string const& absent = "")
{
    std::string rows;
    for (int round = 0; round < 4; ++round)
    {
        rows = copies[0]->Await("rows", expected);
        if (!absent.empty())
            rows = copies[0]->Await("rows", absent, "lacks");
        if (rows.find(expected) == std::string::npos ||
            (!absent.empty() && rows.find(absent) != std::string::npos))
            break;
        bool same = true;
        for (std::size_t c = 1; same && c < copies.size(); ++c)
            same = copies[c]->Await("rows", rows, "is") == rows;
        if (same)
            return rows;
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
    rows = SameRows(all, "Ann c1 k1");
    EXPECT_NE(rows.find("Bob c2"), std::string::npos) << rows;
    EXPECT_NE(bob.Await("chatlog", "Ann: boo to you").find("Ann: boo to you"), std::string::npos);
    EXPECT_NE(host.Await("chatlog", "Ann: boo to you").find("Ann: boo to you"), std::string::npos);

    // Bob leaves: his row goes on every copy that stays, and he is back on
    // the profile page.
    bob.Ask("leave");
    EXPECT_EQ(bob.Ask("page"), "Profsel");
    rows = SameRows({&host, &ann}, "Ann", "Bob");
    EXPECT_EQ(rows.find("Bob"), std::string::npos) << rows;
    EXPECT_NE(ann.Await("chatlog", "Bob: I'm outta here!").find("Bob: I'm outta here!"),
              std::string::npos);

    // ... and joins the row that was opened again for him.
    ASSERT_EQ(host.Await("offers", "1", "is"), "1");
    ASSERT_EQ(bob.Ask("join " + port), "ok");
    rows = SameRows(all, "Bob");
    EXPECT_NE(rows.find("[2 id2 Bob"), std::string::npos) << rows;

    host.Ask("ai");
    rows = SameRows(all, "AI Player");
    ann.Ask("go");
    bob.Ask("go");
    // Once every person is ready, the host's go starts the match on all.
    EXPECT_EQ(host.Await("ready", "4", "is"), "4");
    host.Ask("go");
    std::string const started = SameRows(all, "countdowns 1");
    EXPECT_NE(started.find("countdowns 1"), std::string::npos) << started;
}

// A copy that has ended (its own time ran out, or it crashed) answers
// nothing more; asking it never ends the test program.
TEST(LobbyLoopback, ACopyThatHasEndedNeverEndsTheTestProgram)
{
    piped_copy::PipedCopy copy(
        [](int commands, int replies)
        {
            piped_copy::CopyCommands served(commands, replies);
            bool answered = false;
            auto const answer = [&](std::string const&) -> std::string
            {
                answered = true;
                return "bye";
            };
            for (int i = 0; i < 10000 && !answered; ++i)
                if (!served.Serve(5, answer))
                    break;
            _exit(0);
        });
    ASSERT_TRUE(copy.Started());
    EXPECT_EQ(copy.Ask("anything"), "bye");
    // The first question after the end may still reach the pipe; its
    // answer is the pipe's end. Every one after it writes to nobody.
    EXPECT_EQ(copy.Ask("still there?"), "<no reply>");
    EXPECT_EQ(copy.Ask("and now?"), "<no reply>");
}

// The port setting is unbounded; the networker listens on its low 16 bits.
// A connection to 4464 must reach the host's own listener: it takes one of
// the host's two open rows' offers, which another program holding the port
// could never do.
TEST(LobbyLoopback, AHostPortOf70000ListensOn4464)
{
    Copy host("Hostess");
    ASSERT_TRUE(host.Started());
    ASSERT_EQ(host.Ask("host 70000"), "4464");
    ASSERT_EQ(host.Ask("offers"), "2");
    int const probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(4464);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(probe, reinterpret_cast<sockaddr const*>(&to), sizeof to), 0);
    EXPECT_EQ(host.Await("offers", "1", "is"), "1")
        << "the connection to 4464 never reached the host's own listener";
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

// Waits until both copies show a row of `name`.
bool AwaitRow(Copy& host, Copy& joiner, std::string const& name)
{
    return host.Await("rows", name).find(name) != std::string::npos &&
           joiner.Await("rows", name).find(name) != std::string::npos;
}

// Joins a copy and has it say it is ready; the host then counts `ready`.
void JoinReady(Copy& host, Copy& joiner, std::string const& port, std::string const& name,
               char const* ready)
{
    ASSERT_EQ(joiner.Ask("join " + port), "ok");
    ASSERT_TRUE(AwaitRow(host, joiner, name)) << host.Ask("rows");
    joiner.Ask("go");
    ASSERT_EQ(host.Await("ready", ready, "is"), ready);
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
    std::string const quitsBefore = host.Ask("quits");
    if (killed)
        ghost->Kill();
    else
        ghost->Ask("quitmatch");
    // The host, in its match, hears of the ghost's going.
    EXPECT_NE(host.Await("quits", quitsBefore, "isnot"), quitsBefore);
    ghost.reset();
    host.Ask("endmatch");
}

// Until the host has handed the connections made to the offered rows.
void AwaitAllTaken(Copy& host)
{
    ASSERT_EQ(host.Await("offers", "0", "is"), "0");
}

Visit const Visits[] = {
    {"a bare connect and close", 1,
     [](Copy& host, std::string const& port)
     {
         nettest::ScriptedPeer peer;
         ASSERT_TRUE(peer.ConnectTcp(PortOf(port)));
         AwaitAllTaken(host);
         peer.CloseTcp();
     }},
    {"seven bare connects", 7,
     [](Copy& host, std::string const& port)
     {
         std::vector<std::unique_ptr<nettest::ScriptedPeer>> peers;
         for (int i = 0; i < 7; ++i)
         {
             peers.emplace_back(new nettest::ScriptedPeer);
             ASSERT_TRUE(peers.back()->ConnectTcp(PortOf(port)));
         }
         AwaitAllTaken(host);
         for (auto& peer : peers)
             peer->CloseTcp();
     }},
    {"connected but never joined", 1,
     [](Copy& host, std::string const& port)
     {
         nettest::ScriptedPeer peer;
         ASSERT_TRUE(peer.ConnectTcp(PortOf(port)));
         AwaitAllTaken(host);
         network::NetworkMessage ready;
         network::PreparePlayerReady(&ready);
         ASSERT_TRUE(peer.SendMessage(ready));
         // The host reads the ready before it finds the link closed.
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
         Clock::time_point const end = Clock::now() + std::chrono::seconds(AwaitSeconds);
         for (int i = 0; i < 10000 && !closed && Clock::now() < end; ++i)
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
        // The visitor's row, and the connection it had, are free again.
        host.Await("rows", "Ghost", "lacks");
        std::string const before = host.Await("rows", "Liar", "lacks");
        EXPECT_EQ(before.find("Ghost"), std::string::npos) << before;
        EXPECT_EQ(before.find("Liar"), std::string::npos) << before;
        EXPECT_EQ(host.Await("offers", std::to_string(v.slots), "is"), std::to_string(v.slots));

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
    std::string const quitsBefore = ann.Ask("quits");
    host.Ask("match");
    host.Ask("pausequit");
    EXPECT_NE(ann.Await("quits", quitsBefore, "isnot"), quitsBefore);
    host.Ask("endmatch");
    ann.Ask("chat still here");
    EXPECT_NE(host.Await("chatlog", "Ann: still here").find("Ann: still here"), std::string::npos);
    // Ann's own line back from the host: whatever the host sent before it
    // has reached her lobby too.
    EXPECT_NE(ann.Await("chatlog", "Ann: still here").find("Ann: still here"), std::string::npos);
    EXPECT_EQ(ann.Ask("serverquit"), "inactive");
    EXPECT_EQ(ann.Ask("page"), "Lobby");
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
    EXPECT_EQ(ann.Await("serverquit", "active", "is"), "active");
}

} // namespace
