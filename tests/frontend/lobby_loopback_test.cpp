// Three copies of the game's lobby over real sockets on 127.0.0.1: a host
// and two clients, each in a process of its own (the networker, the menu
// and the lobby are one per program), each with the shipped page file on
// the null renderer and a stand-in game. The test process only sends each
// copy commands and reads back what its rows show; every wait is bounded.
#include "LobbyFixture.h"
#include "support/GuiDriver.h"
#include "support/PipedCopy.h"

#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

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

} // namespace
