// A whole solo match on the authored suburb played by computer players,
// frame by frame on the fixed clock with the null renderer, through
// Game::GameUpdate, for the AI's tests and benchmark.
//
// Contract: PlayAIMatch runs from the source tree (it changes the working
// directory there), seeds both random generators with `seed` (std::rand,
// with throughSrandOption through the "-srand" option, which leaves lrand48
// to the replay), plays frames of `frameMs` until a player has won or
// `limitMs` of game time have passed, with the program's timers running (an
// effect ends when its time is up), and cleans up everything the match
// made, the profile file in a temporary HOME included. Player 0 is a local
// player nobody steers (it stands at its start); players 1 .. computers are
// computer players. With `trapGagStations` a whoopie-cushion trap lies on
// every gag station from the first frame. With `hud` the game's own HUD
// (on the in-game page, over the null renderer) follows computer player 1,
// as the attract mode's demo match follows its computer players; with `heapNoise` freed blocks of
// garbage and blocks held for the match's length lie in the heap before the match starts, so that
// nothing the match makes lands where it would otherwise. The clock is the real one again
// afterwards. Main thread only; one match at a time.
#pragma once

#include <vector>

namespace ai_match
{

struct Options
{
    unsigned seed = 1;
    int frameMs = 20;
    int computers = 3;
    int listSize = 10;
    int limitMs = 15 * 60 * 1000;
    bool trapGagStations = false;
    // Seed through the "-srand" option with a seed clock answering `seed`.
    bool throughSrandOption = false;
    bool hud = false;
    bool heapNoise = false;
};

struct Figures
{
    int winMs = -1;  // game time from the match start to the win; -1 none
    int winner = -1; // the winner's id; -1 none
    int frames = 0;
    // By player id (0 .. computers): items delivered, items ever carried,
    // where the player stood at the end, and how often it was relocated
    // (a jump further than a step can go, onto the first start location).
    std::vector<int> delivered;
    std::vector<int> collected;
    std::vector<double> endX;
    std::vector<double> endY;
    std::vector<int> relocations;
    std::vector<int> startOrder;
    // Whose controls a whipper-snapper scrambled at some time, by player
    // id, and the longest a scramble lasted (game time, whole frames).
    std::vector<bool> scrambled;
    int longestScrambleMs = 0;
    // Draws made for what is only shown (pie splashes, tumbling keys,
    // particles) during the match.
    long presentationDraws = 0;
};

Figures PlayAIMatch(Options const& options);

} // namespace ai_match
