// PlayerRandom: the random numbers of the players and the gag effects.
//
// The rules draw them one at a time exactly where std::rand() would be
// called, so the order of draws is part of their behaviour. By default each
// draw is std::rand(); tests install a script of their own and can count
// the draws. Main thread only.
//
// Seeds: "-srand" reseeds std::rand (the players, the gags, the computer
// players) from the seed clock (time(nullptr) unless a test installs its
// own), and, while the game keeps them apart, the presentation's draws
// (platform/PresentationRandom), which never touch std::rand then. The
// shuffles of start order, stations, bundles and places draw from lrand48,
// which the program never seeds: every start of the program shuffles the
// same way. Tests that replay a match seed both through Seed.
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

    // What "-srand" does with `seed`: std::rand (and the presentation's
    // draws while they are kept apart) start from it; lrand48 goes on.
    static void SeedRand(unsigned seed);
    // For tests: std::rand as SeedRand does and lrand48 too, so that one
    // seed decides a whole match.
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
