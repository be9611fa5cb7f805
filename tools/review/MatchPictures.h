// MatchPictures: pictures of a running match for the review, taken from the
// real game object with the program's own links, started the way a person
// starts a match alone: "Main", the profile page, a hosted lobby with its
// three computer players, "Go". The game's clock is held and moved on 16 ms
// a frame, so the pictures show the same moments on any machine.
//
// It writes, each at the window's size (800 x 600),
//   match/countdown.png   late in the countdown, the item list shown;
//   match/start.png       the first half second of the match: the suburb,
//                         the players at their start places, HUD, minimap;
//   match/running.png     seven seconds on, this machine's player running
//                         through the suburb, the others about their lists.
//
// Contract: the game object is one per process and its clean-up cannot be
// undone, so Shoot runs the match in a child process of its own (forked
// before this process opens any window) and waits for it, two minutes at
// most. The game's profile file goes into a temporary HOME that is removed
// afterwards. Shoot gives the reason of a failure, empty on success.
#pragma once

#include <string>

namespace Review
{

class MatchPictures
{
public:
    explicit MatchPictures(std::string outDir) : m_out(std::move(outDir)) {}

    std::string Shoot();
    int Written() const { return m_written; }

    static int const Count = 3;

private:
    // In the child: the match and its pictures; throws the reason.
    void ShootHere(std::string const& home);

    std::string m_out;
    int m_written = 0;
};

} // namespace Review
