// PlayerRandom: the random numbers of the players and the gag effects.
//
// The rules draw them one at a time exactly where std::rand() would be
// called, so the order of draws is part of their behaviour. By default each
// draw is std::rand(); tests install a script of their own and can count
// the draws. Main thread only.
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

private:
    static std::function<int()> s_source;
    static long s_draws;
};
