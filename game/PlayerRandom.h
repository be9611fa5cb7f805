// PlayerRandom: the random numbers of the players and the gag effects.
//
// The rules draw them one at a time exactly where std::rand() would be
// called, so the order of draws is part of their behaviour. By default each
// draw is std::rand(); tests install a script of their own and can count
// the draws. Main thread only.
//
// Seed: one seed decides a match. It seeds both of the game's generators,
// std::rand (the players, the gags, the computer players) and lrand48 (the
// shuffles of start order, stations, bundles and places), as the "-srand"
// option does with the seed clock (time(nullptr) unless a test installs its
// own), and, while the game keeps them apart, the presentation's draws
// (platform/PresentationRandom), which never touch std::rand then.
#pragma once

#include <functional>

class PlayerRandom
{
public:
    // One draw: a value from 0 to RAND_MAX (or what the script answers).
    static int Next();
    // Every later draw calls `source`; an empty function restores std::rand.
    static void Use(std::function<int()> source);
    // How many draws were made since the last Use.
    static long Draws();

    // Seeds std::rand and lrand48 with `seed`.
    static void Seed(unsigned seed);
    // The seed "-srand" takes: the clock's seconds, or what `clock` answers
    // (an empty function restores the clock).
    static unsigned SeedClock();
    static void UseSeedClock(std::function<unsigned()> clock);

private:
    static std::function<int()> s_source;
    static long s_draws;
    static std::function<unsigned()> s_seedClock;
};
