// PresentationRandom: the random numbers of what is only shown (the HUD's
// pie splashes and wrong-key tumbles, particle effects, the menu's
// fireworks), as opposed to those of the match's rules.
//
// Contract: Next() is a value from 0 to RAND_MAX. By default it is
// std::rand(), the generator the match's rules draw from as well; once the
// game calls KeepApart(seed), every later draw comes from a stream of its
// own, so that what is drawn on screen, or whether anything is, never moves
// the match's sequence. Share() returns to std::rand. Tests may install a
// source of their own with Use and count the draws. Main thread only.
#pragma once

#include <functional>

namespace Platform
{

class PresentationRandom
{
public:
    static int Next();
    // Every later draw calls `source`; an empty function returns to the
    // stream in force before (std::rand, or the separate one).
    static void Use(std::function<int()> source);
    // How many draws were made since the last Use, KeepApart or Share.
    static long Draws();

    // Draws come from a stream of their own, started from `seed`.
    static void KeepApart(unsigned seed);
    // Draws come from std::rand again.
    static void Share();
    static bool Apart();
};

} // namespace Platform
