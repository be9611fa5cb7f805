// MatchPictures: pictures of running matches for the review, taken from the
// real game object with the program's own links, started the way a person
// starts them: a match alone ("Main", the profile page, a hosted lobby with
// its three computer players, "Go") and Watch a Match ("Main", "Watch a
// Match": computer players only, the view following one after another).
// The game's clock is held and moved on 16 ms a frame, so the pictures show
// the same moments on any machine.
//
// It writes, each at the window's size (800 x 600),
//   match/countdown.png   late in the countdown, the item list shown;
//   match/start.png       the first half second of the match: the suburb,
//                         the players at their start places, HUD, minimap;
//   match/running.png     seven seconds on, this machine's player running
//                         through the suburb, the others about their lists;
//   match/watch-first.png a second into a watched match: the view behind
//                         the first computer player, with its HUD;
//   match/watch-second.png, match/watch-third.png
//                         a second after each of the view's first two
//                         turns, behind the next player, with that HUD.
//
// Contract: the game object is one per process and its clean-up cannot be
// undone, so Shoot runs each match in a child process of its own (forked
// before this process opens any window), one after the other, and waits
// for each two minutes at most. The game's profile file goes into a
// temporary HOME that is removed afterwards. Shoot gives the reason of a
// failure, empty on success.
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

    static int const Count = 6;

private:
    // Runs `play` in a child process; the reason it stopped, empty when it
    // ended well.
    std::string InChild(void (MatchPictures::*play)(std::string const& home));
    // In the child: a match and its pictures; each throws the reason.
    void ShootSolo(std::string const& home);
    void ShootWatch(std::string const& home);

    std::string m_out;
    int m_written = 0;
};

} // namespace Review
