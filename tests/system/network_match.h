// A networked match of the shipped game for the whole-game tests: each
// player is a copy of the real game (its window on an Xvfb display of its
// own, the program's own links, a HOME of its own, a game clock that runs
// with the wall clock at twice its pace, but never more than a frame's
// worth of game time in one frame) in a forked process, which the
// test commands one line at a time over a pipe while the copy runs its
// frames without pause. The test clicks and types on each copy's front-end
// pages as a person would; the copies find each other only through the
// game's own networking.
//
// Contract:
// - PlayerCopy forks at once; the child starts its display and its game,
//   then joins the network namespace given (its X connection is made by
//   then) and runs at most ChildSeconds, whatever the test does. A child
//   whose window did not open answers every command with "nowindow", one
//   that could not enter its namespace "nonamespace".
// - Every command is answered with one line within the reply time (clicks
//   and typing run the frames they need first). Commands: see Execute in
//   network_match_support.cpp.
// - "report" gives the copy's record of the last match it played (or
//   plays): the winner and every player's delivered count as they stood
//   when the round was won, who has left the match, and what the
//   statistics page showed afterwards. A new match starts a new record.
// - The steps below run on the test's side and report through GoogleTest.
#pragma once

#include "support/PipedCopy.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace network_match
{

// Guards against a hang, in wall time: a test's waits for an end are
// bound by game time, and a busy machine lengthens them. The longest a
// copy runs, a little under the 900 s the test program is given, so that
// an evening of matches on a slow machine ends by its own bounds, not by
// its copies ending; and the longest one AwaitTheEnd waits, which never
// waits past its copies' life.
int const ChildSeconds = 840;
int const HangGuardSeconds = 480;

// Moves the calling thread into the network namespace of that name (ip
// netns); empty: stays. False when it could not.
bool EnterNamespace(std::string const& netns);

// Runs one copy's game; never returns.
[[noreturn]] void RunPlayer(int commands, int replies, std::string const& name,
                            std::string const& netns);

class PlayerCopy : public piped_copy::PipedCopy
{
public:
    // `netns`: the name of a network namespace (ip netns) the copy plays
    // in; empty: the test's own.
    explicit PlayerCopy(std::string const& name, std::string const& netns = "")
        : PipedCopy([name, netns](int commands, int replies)
                    { RunPlayer(commands, replies, name, netns); },
                    std::chrono::seconds(30)),
          m_name(name), m_end(std::chrono::steady_clock::now() + std::chrono::seconds(ChildSeconds))
    {
    }

    std::string const& Name() const { return m_name; }
    // When the copy ends by itself, at the latest.
    std::chrono::steady_clock::time_point End() const { return m_end; }

private:
    std::string m_name;
    std::chrono::steady_clock::time_point m_end;
};

// ---- the test's steps (they report through GoogleTest) ----

// Asks `command` until the reply holds `wanted` (or, with `absent`, no
// longer holds it), for at most `seconds`; the last reply.
std::string Await(PlayerCopy& copy, std::string const& command, std::string const& wanted,
                  int seconds, bool absent = false);

// From "Main" through the profile page to a hosted lobby with two rows
// opened for people beside the computer players and the shortest
// item list, every other row a computer player; the port it listens on,
// empty when that failed. A copy without a window makes it "nowindow", one
// outside its namespace "nonamespace".
std::string HostLobby(PlayerCopy& host);

// From "Main" through the profile and join pages, the host's address
// typed, to the lobby; true once the host's rows show the client.
bool JoinLobby(PlayerCopy& client, PlayerCopy& host, std::string const& address,
               std::string const& port);

// Every client clicks ready, the host go; true once every copy plays.
bool StartMatch(PlayerCopy& host, std::vector<PlayerCopy*> const& clients);

// Lets the copy play on until its game clock has moved on by `gameMs` (a
// busy machine takes longer in wall time; HangGuardSeconds stop a hang);
// whether it did.
bool PlayFor(PlayerCopy& copy, int gameMs);

// Waits until every copy has seen the round won and, then, its statistics
// page, while the first copy's game clock moves on by at most
// `gameSeconds` (and the wall's HangGuardSeconds, or less where a copy's
// life ends sooner); the copies' reports. A copy that does not answer ends
// the wait at once; a wait that ran out says so.
std::vector<std::string> AwaitTheEnd(std::vector<PlayerCopy*> const& copies, int gameSeconds);

// Every copy names the same winner and the same delivered count for every
// player, the winner's reaching the list's length on the statistics page.
void ExpectAgreement(std::vector<PlayerCopy*> const& copies,
                     std::vector<std::string> const& reports);

// The items on every list: the lobby's least.
int const ListSize = 5;
// Computer players beside the host and two clients: every row taken.
int const ComputerPlayers = 5;
// The longest a match of these lists may take, in the host's game time.
// Most end in about three minutes, but their length has a long tail (one
// took six), and the bound leaves room for it. The wall's HangGuardSeconds
// still stop a hang.
int const MatchGameSeconds = 600;

// One token of a "key=value" report; empty when absent.
std::string Field(std::string const& report, std::string const& key);

// "id:count,id:count," as a map.
std::map<int, int> Counts(std::string const& field);

} // namespace network_match
