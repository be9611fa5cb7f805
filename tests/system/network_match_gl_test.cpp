// Networked matches of the shipped game on 127.0.0.1: a host and two
// clients, each a copy of the real game in a process of its own with its
// window on the test's display, joined through the lobby's pages as people
// click and type them. The computer players in the host's other rows play
// the match to its end; the people stand at their start places.
#include "network_match.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using network_match::Await;
using network_match::Field;
using network_match::PlayerCopy;

// The longest a match may take here, in the host's game time (its clock
// runs at twice the wall clock's pace on an idle machine).
int const MatchGameSeconds = 300;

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
    std::vector<std::string> const reports = network_match::AwaitTheEnd(all, MatchGameSeconds);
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

TEST_F(NetworkMatch, TheHostQuittingTheMatchReturnsTheClientsToTheMenuWithTheServerQuitDialog)
{
    PlayerCopy host("Hostess");
    PlayerCopy ann("Ann");
    PlayerCopy bob("Bob");
    StartTheMatch(host, ann, bob);
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(network_match::PlayFor(host, 6000));

    // Escape brings up the pause page, whose quit button ends the match.
    EXPECT_EQ("ok", host.Ask("key escape"));
    ASSERT_EQ("Pause", Await(host, "page", "Pause", 10));
    EXPECT_EQ("ok", host.Ask("click pause- quit pb"));
    EXPECT_EQ("Stats", Await(host, "page", "Stats", 10));

    for (PlayerCopy* client : {&ann, &bob})
    {
        std::string const page = Await(*client, "page", "In-Game", 15, true);
        EXPECT_NE("In-Game", page) << client->Name() << " still plays";
        if (page == "Stats")
        {
            EXPECT_EQ("ok", client->Ask("click stats - ok pb"));
        }
        EXPECT_EQ("Lobby", Await(*client, "page", "Lobby", 10)) << client->Name();
        EXPECT_EQ("active", Await(*client, "dialog lobby - server quit dlg", "active", 10))
            << client->Name();
        EXPECT_EQ("ok", client->Ask("click lobby - server quit dlg ok pb"));
        EXPECT_EQ("Main", Await(*client, "page", "Main", 10)) << client->Name();
    }
}

} // namespace
