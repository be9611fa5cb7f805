// Networked matches of the shipped game on 127.0.0.1: a host and two
// clients, each a copy of the real game in a process of its own with its
// window on the test's display, joined through the lobby's pages as people
// click and type them. The computer players in the host's other rows play
// the match to its end; the people stand at their start places.
#include "network_match.h"

#include "network/NetworkMessage.h"
#include "support/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using network_match::Await;
using network_match::Field;
using network_match::PlayerCopy;

class NetworkMatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A killed copy's pipe must not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // Host and both clients in the lobby; false (with the reason) otherwise.
    bool Gather(PlayerCopy& host, PlayerCopy& ann, PlayerCopy& bob)
    {
        if (!host.Started() || !ann.Started() || !bob.Started())
        {
            ADD_FAILURE() << "a copy did not start";
            return false;
        }
        m_port = network_match::HostLobby(host);
        if (m_port == "nowindow")
        {
            m_skip = "the game's window did not open";
            return false;
        }
        return !m_port.empty() && network_match::JoinLobby(ann, host, "127.0.0.1", m_port) &&
               network_match::JoinLobby(bob, host, "127.0.0.1", m_port);
    }

    // Gathers the three and starts the match. A test returns at once when
    // this skipped (no window) or failed fatally.
    void StartTheMatch(PlayerCopy& host, PlayerCopy& ann, PlayerCopy& bob)
    {
        bool const gathered = Gather(host, ann, bob);
        if (!m_skip.empty())
            GTEST_SKIP() << m_skip;
        ASSERT_TRUE(gathered);
        ASSERT_TRUE(network_match::StartMatch(host, {&ann, &bob}));
    }

    std::string m_port;
    std::string m_skip;
};

TEST_F(NetworkMatch, AHostAndTwoClientsJoinChatPlayToTheEndAndAgreeOnTheResult)
{
    PlayerCopy host("Hostess");
    PlayerCopy ann("Ann");
    PlayerCopy bob("Bob");
    bool const gathered = Gather(host, ann, bob);
    if (!m_skip.empty())
        GTEST_SKIP() << m_skip;
    ASSERT_TRUE(gathered);
    std::string const rows = Await(bob, "rows", "Ann", 10);
    EXPECT_NE(std::string::npos, rows.find("Hostess")) << rows;
    EXPECT_NE(std::string::npos, rows.find("Ann")) << rows;

    // A line Ann types into the chat field reaches the others.
    EXPECT_EQ("ok", ann.Ask("click lobby - chat input le"));
    EXPECT_EQ("ok", ann.Ask("type boo to you"));
    EXPECT_EQ("ok", ann.Ask("enter"));
    for (PlayerCopy* other : {&host, &bob})
    {
        std::string const log = Await(*other, "chatlog", "Ann: boo to you", 10);
        EXPECT_NE(std::string::npos, log.find("Ann: boo to you")) << other->Name() << ": " << log;
    }

    auto const begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(network_match::StartMatch(host, {&ann, &bob}));
    std::vector<PlayerCopy*> const all{&host, &ann, &bob};
    for (PlayerCopy* copy : all)
        EXPECT_EQ("8", Field(copy->Ask("report"), "players")) << copy->Name();
    std::vector<std::string> const reports =
        network_match::AwaitTheEnd(all, network_match::MatchGameSeconds);
    std::chrono::duration<double> const took = std::chrono::steady_clock::now() - begin;
    std::printf("the match took %.1f s from the host's go to every statistics page\n",
                took.count());
    network_match::ExpectAgreement(all, reports);
    for (std::size_t c = 0; c < all.size(); ++c)
        std::printf("%s: %s\n", all[c]->Name().c_str(), reports[c].c_str());
}

// Whether two reports' places differ for a computer player (ids 1 to 3).
bool ComputersMoved(std::string const& before, std::string const& after)
{
    std::string const a = Field(before, "places");
    std::string const b = Field(after, "places");
    for (int id = 1; id <= 3; ++id)
    {
        std::string const tag = ";" + std::to_string(id) + ":";
        std::size_t const i = (";" + a).find(tag);
        std::size_t const j = (";" + b).find(tag);
        if (i == std::string::npos || j == std::string::npos)
            continue;
        std::string const pa = (";" + a).substr(i, (";" + a).find(';', i + 1) - i);
        std::string const pb = (";" + b).substr(j, (";" + b).find(';', j + 1) - j);
        if (pa != pb)
            return true;
    }
    return false;
}

TEST_F(NetworkMatch, AClientKilledMidMatchLeavesTheHostAndTheOtherClientPlaying)
{
    PlayerCopy host("Hostess");
    PlayerCopy ann("Ann");
    PlayerCopy bob("Bob");
    StartTheMatch(host, ann, bob);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(network_match::PlayFor(host, 10000));
    bob.Kill();

    // Twenty seconds of play on: both still play, and what Ann sees of the
    // computer players still moves with the host's updates.
    std::string const before = ann.Ask("report");
    ASSERT_TRUE(network_match::PlayFor(host, 20000));
    ASSERT_TRUE(network_match::PlayFor(ann, 1000));
    std::string const hostNow = host.Ask("report");
    std::string const annNow = ann.Ask("report");
    EXPECT_EQ("3", Field(hostNow, "state")) << hostNow;
    EXPECT_EQ("3", Field(annNow, "state")) << annNow;
    EXPECT_EQ("In-Game", Field(annNow, "page")) << annNow;
    EXPECT_TRUE(ComputersMoved(before, annNow)) << before << "\n" << annNow;
    // The vanished player stays in both worlds' player lists, standing
    // where it was: its figure goes, the match goes on.
    EXPECT_EQ(Field(hostNow, "players"), Field(annNow, "players"));
}

// From the pause page: Escape, then Quit Match; the statistics page's OK
// leads back to the lobby (or, after a Quick Match, to `back`).
void QuitMatch(PlayerCopy& copy, std::string const& back = "Lobby")
{
    EXPECT_EQ("ok", copy.Ask("key escape")) << copy.Name();
    EXPECT_EQ("Pause", Await(copy, "page", "Pause", 10)) << copy.Name();
    EXPECT_EQ("ok", copy.Ask("click pause- quit pb")) << copy.Name();
    EXPECT_EQ("Stats", Await(copy, "page", "Stats", 10)) << copy.Name();
    EXPECT_EQ("ok", copy.Ask("click stats - ok pb")) << copy.Name();
    EXPECT_EQ(back, Await(copy, "page", back, 10)) << copy.Name();
}

// A copy whose match the host ended: back in the lobby (through the
// statistics page, should it show one), joined, with no dialog.
void BackInTheLobby(PlayerCopy& client)
{
    std::string const page = Await(client, "page", "In-Game", 15, true);
    EXPECT_NE("In-Game", page) << client.Name() << " still plays";
    if (page == "Stats")
    {
        EXPECT_EQ("ok", client.Ask("click stats - ok pb"));
    }
    EXPECT_EQ("Lobby", Await(client, "page", "Lobby", 10)) << client.Name();
    EXPECT_EQ("inactive", client.Ask("dialog lobby - server quit dlg")) << client.Name();
}

// Every row of the host's lobby: the host, both clients, the computers.
void ExpectEveryRow(PlayerCopy& copy)
{
    std::string const rows = Await(copy, "rows", "Bob", 15);
    for (char const* name : {"Hostess", "Ann", "Bob"})
        EXPECT_NE(std::string::npos, rows.find(name)) << copy.Name() << ": " << rows;
    std::size_t computers = 0;
    for (std::size_t at = rows.find("AI Player"); at != std::string::npos;
         at = rows.find("AI Player", at + 1))
        ++computers;
    EXPECT_EQ(static_cast<std::size_t>(network_match::ComputerPlayers), computers)
        << copy.Name() << ": " << rows;
}

// From the lobby through the profile page to the main menu, holding no
// TCP or UDP port once there.
void LeaveToTheMenu(PlayerCopy& copy)
{
    EXPECT_EQ("ok", copy.Ask("click lobby - back pb")) << copy.Name();
    EXPECT_EQ("Profsel", Await(copy, "page", "Profsel", 10)) << copy.Name();
    EXPECT_EQ("ok", copy.Ask("click profsel - back pb")) << copy.Name();
    EXPECT_EQ("Main", Await(copy, "page", "Main", 10)) << copy.Name();
    EXPECT_EQ("none", Await(copy, "sockets", "none", 10)) << copy.Name() << " keeps its ports";
}

// An evening of quits. Match 1 ends by the host's Quit Match: both clients
// are back in its lobby, still joined, and the host's first Go starts match
// 2. In match 2 Ann quits: her lobby shows the host's rows while the host
// plays on, she says she is ready, and a newcomer is told the game is in
// progress. Match 2 ends with its win; the host's first Go starts match 3
// with Ann. At the end every copy leaves for its main menu, holding no port,
// and so does the host after a Quick Match.
TEST_F(NetworkMatch, QuittersStayInTheHostsLobbyAndPlayTheNextMatch)
{
    PlayerCopy host("Hostess");
    PlayerCopy ann("Ann");
    PlayerCopy bob("Bob");
    StartTheMatch(host, ann, bob);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(network_match::PlayFor(host, 6000));

    QuitMatch(host);
    for (PlayerCopy* client : {&ann, &bob})
    {
        BackInTheLobby(*client);
        ExpectEveryRow(*client);
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(network_match::StartMatch(host, {&ann, &bob})) << "match 2";
    EXPECT_EQ("2", Field(host.Ask("report"), "matches"));

    ASSERT_TRUE(network_match::PlayFor(host, 6000));
    QuitMatch(ann);
    EXPECT_EQ("3", Field(host.Ask("report"), "state")) << "the host plays on";
    ExpectEveryRow(ann);
    EXPECT_EQ("inactive", ann.Ask("dialog lobby - server quit dlg"));
    EXPECT_EQ("ok", ann.Ask("click lobby - go pb"));
    std::string const said = Await(ann, "chatlog", "Ann: Ready!", 10);
    EXPECT_NE(std::string::npos, said.find("Ann: Ready!")) << said;

    // A newcomer while the host plays: JoinDeny, reason 2.
    {
        nettest::ScriptedPeer late;
        ASSERT_TRUE(late.ConnectTcp(static_cast<unsigned short>(std::atoi(m_port.c_str()))));
        nettest::Frame deny;
        ASSERT_TRUE(late.ReadFrame(&deny, 10000));
        EXPECT_EQ(network::JoinDenyType, deny.type);
        EXPECT_EQ((nettest::Bytes{0, 0, 0, 2}), deny.payload);
        EXPECT_TRUE(late.SeesEof());
    }

    std::vector<PlayerCopy*> const players{&host, &bob};
    std::vector<std::string> const reports =
        network_match::AwaitTheEnd(players, network_match::MatchGameSeconds);
    network_match::ExpectAgreement(players, reports);
    EXPECT_EQ("Lobby", ann.Ask("page"));
    for (PlayerCopy* copy : players)
    {
        EXPECT_EQ("ok", copy->Ask("click stats - ok pb")) << copy->Name();
        EXPECT_EQ("Lobby", Await(*copy, "page", "Lobby", 10)) << copy->Name();
    }
    ExpectEveryRow(ann);
    // Ann said she is ready during match 2; Bob says so now. One Go.
    EXPECT_EQ("ok", bob.Ask("click lobby - go pb"));
    std::string const log = Await(host, "chatlog", "Bob: Ready!", 20);
    EXPECT_NE(std::string::npos, log.find("Bob: Ready!")) << log;
    EXPECT_EQ("ok", host.Ask("click lobby - go pb"));
    for (PlayerCopy* copy : {&host, &ann, &bob})
        EXPECT_EQ("3", Await(*copy, "state", "3", 40)) << copy->Name() << " in match 3";
    EXPECT_EQ("3", Field(ann.Ask("report"), "matches")) << "Ann plays match 3";
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(network_match::PlayFor(host, 3000));
    QuitMatch(host);
    for (PlayerCopy* client : {&ann, &bob})
        BackInTheLobby(*client);
    for (PlayerCopy* copy : {&ann, &bob, &host})
        LeaveToTheMenu(*copy);

    // A Quick Match hosts too; quit, its statistics page leads to the main
    // menu, where the copy again holds no port.
    EXPECT_EQ("ok", host.Ask("click main - demo pb"));
    EXPECT_EQ("Demo", Await(host, "page", "Demo", 10));
    EXPECT_EQ("ok", host.Ask("click demo - tomboy pb"));
    ASSERT_EQ("3", Await(host, "state", "3", 40)) << host.Ask("report");
    EXPECT_NE("none", host.Ask("sockets")) << "the Quick Match hosts";
    ASSERT_TRUE(network_match::PlayFor(host, 3000));
    QuitMatch(host, "Main");
    EXPECT_EQ("none", Await(host, "sockets", "none", 10)) << "after the Quick Match";
}

} // namespace
