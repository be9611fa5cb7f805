// GagCatalogue: the five gags a player can carry, one row each: the pictures
// of its station, its HUD icon and its particles, the sound of a hit, the
// computer players' number for it and how long a hit lasts.
//
// Gag numbers travel in gag events and index every per-gag table, so the
// values never change; NoGag (one past the last gag) means "carries none".
// Any code that takes a gag from outside (an event, a message) checks it
// with IsGag before using it as an index. A new gag is a new enumerator
// before GagCount and a new row here: the static_asserts below refuse a
// catalogue whose rows do not match the enum one for one.
#pragma once

#include "game/model/TrickCatalogue.h"

#include <cstddef>
#include <iterator>

// A fixed underlying type: gag numbers arrive from the network and from
// files, and an out-of-range one must still be a value that can be checked.
enum Gag : int
{
    WhipperSnapper = 0,
    CreamPie = 1,
    WhoopieCushion = 2,
    BagOCoal = 3,
    SnakeCan = 4,
    GagCount,
    NoGag = GagCount
};

// When a computer player uses a gag it holds: at once after a short random
// countdown, or once it sees a chance good enough for its liking.
enum class AIGagUse
{
    AfterCountdown,
    AtOpportunity
};

struct GagRow
{
    Gag gag;
    // The sprite over a gag station.
    char const* stationPicture;
    // The HUD's word: its icon is resources/gui/gag-<word>.png.
    char const* hudWord;
    // The particle picture of the gag's effect.
    char const* particlePicture;
    // The sound effect played on each player hit, and its file in
    // resources/audio/effects/.
    char const* hitSound;
    char const* hitSoundFile;
    // The computer players' number for the gag (aiplayer::e_GAGTYPES), and
    // how they use it.
    int aiNumber;
    AIGagUse aiUse;
    // Milliseconds of game time the hit lasts (the timer that undoes it);
    // 0 when a hit starts no timer.
    int hitTime;
};

inline constexpr GagRow GagCatalogue[] = {
    {WhipperSnapper, "resources/hotspots/whipsnap.png", "whipsnap",
     "resources/particles/whipper.png", "Whippersnapper Hit", "whippersnapperhit.ogg", 4,
     AIGagUse::AtOpportunity, TimedEffectCatalogue[EffectWhipper].duration},
    {CreamPie, "resources/hotspots/creampie.png", "creampie", "resources/particles/creampie.png",
     "Cream Pie Hit", "creampiehit.ogg", 1, AIGagUse::AtOpportunity,
     TimedEffectCatalogue[EffectCreamPie].duration},
    {WhoopieCushion, "resources/hotspots/whoopie.png", "whoopie", "resources/particles/whoopie.png",
     "Whoopie Cushion Hit", "whoopiecushionhit.ogg", 0, AIGagUse::AfterCountdown, 0},
    // The bag of coal and the snake can have no timed effect of their own;
    // their timers last as long as the whippersnapper's.
    {BagOCoal, "resources/hotspots/bagocoal.png", "bagocoal", "resources/particles/bagocoal.png",
     "Bag Of Coal Hit", "bagofcoalhit.ogg", 3, AIGagUse::AtOpportunity,
     TimedEffectCatalogue[EffectWhipper].duration},
    {SnakeCan, "resources/hotspots/snakecan.png", "snakecan", "resources/particles/snakecan.png",
     "Snake Can Hit", "snakecanhit.ogg", 2, AIGagUse::AtOpportunity,
     TimedEffectCatalogue[EffectWhipper].duration},
};

static_assert(std::size(GagCatalogue) == GagCount, "one catalogue row per gag");

constexpr bool GagRowsInOrder()
{
    for (std::size_t i = 0; i < std::size(GagCatalogue); ++i)
        if (GagCatalogue[i].gag != static_cast<Gag>(i))
            return false;
    return true;
}
static_assert(GagRowsInOrder(), "gag rows stand in the order of their numbers");

constexpr bool IsGag(int gag)
{
    return gag >= 0 && gag < GagCount;
}
