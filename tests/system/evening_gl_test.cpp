// An evening of the shipped game on 127.0.0.1: a host and two clients, each
// a copy of the real game in a process of its own with its window on a
// display of its own, play three matches in a row, joined and started
// through the lobby's pages as people click them. In the second match one
// client quits from its pause page and later joins again, and the other is
// killed; the third starts on the host's first Go with the players there.
// The computer players in the host's other rows play every match to its
// end.
//
// And a peer written to the client rules alone (a scripted peer that ends
// its match only on its own quit or the host's) stays in its match when
// another player's link closes.
#include "network_match.h"

#include "support/ScriptedPeer.h"

#include "network/NetworkMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{

using network_match::Await;
using network_match::Field;
using network_match::PlayerCopy;

using Clock = std::chrono::steady_clock;

class Evening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A killed copy's pipe must not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
    }
};

// Every copy leaves the statistics page for the lobby.
void BackToTheLobby(std::vector<PlayerCopy*> const& copies)
{
    for (PlayerCopy* copy : copies)
    {
        EXPECT_EQ("ok", copy->Ask("click stats - ok pb")) << copy->Name();
        EXPECT_EQ("Lobby", Await(*copy, "page", "Lobby", 10)) << copy->Name();
    }
}

// Waits (game time on `clock`'s copy, at most `gameSeconds`) until `copy`
// reports `key` holding `wanted`; the last report.
std::string AwaitReport(PlayerCopy& copy, std::string const& key, std::string const& wanted,
                        int gameSeconds, PlayerCopy& clock)
{
    std::string report;
    long long const from = std::atoll(Field(clock.Ask("report"), "ticks").c_str());
    Clock::time_point const guard = Clock::now() + std::chrono::seconds(120);
    for (int i = 0; i < 2400 && Clock::now() < guard; ++i)
    {
        report = copy.Ask("report");
        if (Field(report, key).find(wanted) != std::string::npos)
            break;
        long long const now = std::atoll(Field(clock.Ask("report"), "ticks").c_str());
        if (now > from + 1000LL * gameSeconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return report;
}

TEST_F(Evening, ThreeMatchesInARowWithAQuitARejoinAndAKillAgreeOnEveryEnd)
{
    PlayerCopy host("Hostess");
    PlayerCopy ann("Ann");
    PlayerCopy bob("Bob");
    ASSERT_TRUE(host.Started() && ann.Started() && bob.Started());
    std::string const port = network_match::HostLobby(host);
    if (port == "nowindow")
        GTEST_SKIP() << "the game's window did not open";
    ASSERT_FALSE(port.empty());
    ASSERT_TRUE(network_match::JoinLobby(ann, host, "127.0.0.1", port));
    ASSERT_TRUE(network_match::JoinLobby(bob, host, "127.0.0.1", port));

    // Match 1, to its end.
    std::vector<PlayerCopy*> const all{&host, &ann, &bob};
    ASSERT_TRUE(network_match::StartMatch(host, {&ann, &bob}));
    network_match::ExpectAgreement(
        all, network_match::AwaitTheEnd(all, network_match::MatchGameSeconds));
    ASSERT_FALSE(HasFatalFailure());
    BackToTheLobby(all);

    // Match 2: Bob's copy is killed, and Ann, who stays in the match when
    // his link closes, quits it from her pause page a little later.
    ASSERT_TRUE(network_match::StartMatch(host, {&ann, &bob}));
    std::string const bobId = Field(bob.Ask("report"), "local");
    std::string const annId = Field(ann.Ask("report"), "local");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    bob.Kill();
    std::string const annSaw = AwaitReport(ann, "left", bobId + ",", 30, host);
    EXPECT_NE(std::string::npos, Field(annSaw, "left").find(bobId + ","))
        << "Ann never saw Bob leave: " << annSaw;
    EXPECT_EQ("3", Field(annSaw, "state")) << "Ann's match ended when Bob's link closed";
    EXPECT_EQ("ok", ann.Ask("key escape"));
    ASSERT_EQ("Pause", Await(ann, "page", "Pause", 10));
    EXPECT_EQ("ok", ann.Ask("click pause- quit pb"));
    EXPECT_EQ("Stats", Await(ann, "page", "Stats", 10));
    EXPECT_EQ("ok", ann.Ask("click stats - ok pb"));
    EXPECT_EQ("Lobby", Await(ann, "page", "Lobby", 10));
    std::string const hostSaw = AwaitReport(host, "left", annId + ",", 30, host);
    EXPECT_NE(std::string::npos, Field(hostSaw, "left").find(bobId + ",")) << hostSaw;
    EXPECT_NE(std::string::npos, Field(hostSaw, "left").find(annId + ",")) << hostSaw;
    EXPECT_EQ("3", Field(hostSaw, "state")) << "the host's match ended with its departures";

    // The host's computer players finish match 2 while Ann waits in her
    // lobby, hearing the host's match; then she goes and joins again.
    std::vector<std::string> const second =
        network_match::AwaitTheEnd({&host}, network_match::MatchGameSeconds);
    EXPECT_EQ("1", Field(second[0], "won")) << second[0];
    EXPECT_EQ("ok", ann.Ask("click lobby - back pb"));
    ASSERT_EQ("Profsel", Await(ann, "page", "Profsel", 10));
    EXPECT_EQ("ok", ann.Ask("click profsel - join pb"));
    ASSERT_EQ("Join", Await(ann, "page", "Join", 10));
    EXPECT_EQ("ok", ann.Ask("clearfield join - host le"));
    EXPECT_EQ("ok", ann.Ask("click join - host le"));
    EXPECT_EQ("ok", ann.Ask("type 127.0.0.1"));
    EXPECT_EQ("ok", ann.Ask("click join - join pb"));
    ASSERT_EQ("Lobby", Await(ann, "page", "Lobby", 10));
    std::string const rows = Await(host, "rows", "Ann", 20);
    ASSERT_NE(std::string::npos, rows.find("Ann")) << rows;
    EXPECT_EQ(std::string::npos, rows.find("Bob")) << "Bob's row is still taken: " << rows;
    BackToTheLobby({&host});

    // Match 3 starts on the host's first Go (StartMatch clicks it once)
    // with the players there, and plays to its end on both copies alike.
    ASSERT_TRUE(network_match::StartMatch(host, {&ann}));
    std::string const third = host.Ask("report");
    EXPECT_EQ(Field(third, "players"), Field(ann.Ask("report"), "players"));
    EXPECT_EQ("", Field(third, "left")) << third;
    std::vector<PlayerCopy*> const stayed{&host, &ann};
    std::vector<std::string> const reports =
        network_match::AwaitTheEnd(stayed, network_match::MatchGameSeconds);
    network_match::ExpectAgreement(stayed, reports);
    for (std::size_t c = 0; c < stayed.size(); ++c)
        std::printf("%s: %s\n", stayed[c]->Name().c_str(), reports[c].c_str());
}

// ---- a peer that follows the client rules to the letter ----

// Joins as a client and says it is ready; the slot the host gave, or -1.
int JoinAndReady(nettest::ScriptedPeer& peer, unsigned short port, std::string const& name)
{
    int const slot = nettest::JoinAsClient(peer, port, name);
    if (slot < 0)
        return -1;
    network::NetworkMessage ready;
    network::PreparePlayerReady(&ready);
    ready.From = slot;
    ready.To = 0;
    network::NetworkMessage line;
    network::PrepareTextMessage(&line, "Ready!");
    line.From = slot;
    line.To = -2;
    return peer.SendMessage(ready) && peer.SendMessage(line) ? slot : -1;
}

// What a peer following the client rules makes of the host's traffic.
struct Follower
{
    int slot = -1;
    bool ended = false;        // its own quit or the host's came
    std::vector<int> quitters; // the senders of the quits that came
    int matchFrames = 0;       // station updates, events and positions
    bool started = false;

    void Take(nettest::Frame const& f)
    {
        if (f.type == network::StartGameType)
            started = true;
        if (f.type == network::PlayerQuitType)
        {
            quitters.push_back(f.from);
            // A match ends on the player's own quit or the host's.
            if (f.from == slot || f.from == 0)
                ended = true;
        }
        if (f.type == network::GameMessageType || f.type == network::StationPeriodicUpdateType ||
            f.type == network::PlayerInputType)
            ++matchFrames;
    }

    void Listen(nettest::ScriptedPeer& peer, int ms)
    {
        for (nettest::Frame const& f : peer.ReadFramesFor(ms))
            Take(f);
        for (nettest::Frame const& f : peer.ReadDatagramsFor(5))
            Take(f);
    }
};

TEST_F(Evening, APeerFollowingTheClientRulesStaysInItsMatchWhenAnotherPlayersLinkCloses)
{
    PlayerCopy host("Hostess");
    ASSERT_TRUE(host.Started());
    std::string const port = network_match::HostLobby(host);
    if (port == "nowindow")
        GTEST_SKIP() << "the game's window did not open";
    ASSERT_FALSE(port.empty());
    unsigned short const tcp = static_cast<unsigned short>(std::stoi(port));
    nettest::ScriptedPeer ada;
    nettest::ScriptedPeer ben;
    Follower follower;
    follower.slot = JoinAndReady(ada, tcp, "Ada");
    ASSERT_GT(follower.slot, 0);
    int const benSlot = JoinAndReady(ben, tcp, "Ben");
    ASSERT_GT(benSlot, 0);
    Follower benSide;
    benSide.slot = benSlot;
    for (char const* line : {"Ada: Ready!", "Ben: Ready!"})
    {
        std::string log;
        for (int i = 0; i < 200 && log.find(line) == std::string::npos; ++i)
        {
            follower.Listen(ada, 20);
            benSide.Listen(ben, 20);
            log = host.Ask("chatlog");
        }
        ASSERT_NE(std::string::npos, log.find(line)) << log;
    }
    EXPECT_EQ("ok", host.Ask("click lobby - go pb"));
    Clock::time_point const guard = Clock::now() + std::chrono::seconds(60);
    while (!(follower.started && benSide.started) && Clock::now() < guard)
    {
        follower.Listen(ada, 20);
        benSide.Listen(ben, 20);
    }
    ASSERT_TRUE(follower.started && benSide.started) << host.Ask("report");
    for (int i = 0; i < 50; ++i)
    {
        follower.Listen(ada, 20);
        benSide.Listen(ben, 20);
    }

    // Ben's link closes; Ada hears of it and stays, and the host goes on
    // sending her match.
    ben.CloseTcp();
    int matchFramesBefore = 0;
    Clock::time_point const end = Clock::now() + std::chrono::seconds(15);
    bool told = false;
    while (Clock::now() < end)
    {
        follower.Listen(ada, 50);
        for (int from : follower.quitters)
            told = told || from == benSlot;
        if (told && matchFramesBefore == 0)
            matchFramesBefore = follower.matchFrames;
        if (told && follower.matchFrames > matchFramesBefore + 20)
            break;
    }
    EXPECT_TRUE(told) << "no quit came in Ben's name";
    EXPECT_FALSE(follower.ended) << "a quit from the host or in Ada's name came";
    EXPECT_GT(follower.matchFrames, matchFramesBefore + 20) << "the host stopped sending the match";
    std::string const report = host.Ask("report");
    EXPECT_EQ("3", Field(report, "state")) << report;
    EXPECT_NE(std::string::npos, Field(report, "left").find(std::to_string(benSlot) + ","))
        << report;
}

} // namespace
