// TrickCatalogue: what a knock at a trick-or-treat door yields, and the
// timed effects that treats, gag hits and the eclipse start.
//
// TrickAndTreats 0 to 4 are tricks played on the other players at once, 5
// to 9 treats for the player who knocked; EffectEvent numbers the effects
// that run on a timer until they wear off. Both kinds travel as numbers in
// the door events and index the HUD's titles, pictures and timer icons, so
// the values never change. A new kind is a new enumerator before its count
// and a new row in its catalogue: the static_asserts below refuse a
// catalogue whose rows do not match its enum one for one.
#pragma once

#include <cstddef>
#include <iterator>

enum EffectEvent : int
{
    EffectBottleOPop = 0,
    EffectPeppermint = 1,
    EffectSmores = 2,
    EffectLollipop = 3,
    EffectCreamPie = 4,
    EffectEclipse = 5,
    EffectWhipper = 6,
    EffectEventCount,
    // A trick or treat that starts no timed effect.
    NoTimedEffect = EffectEventCount
};

struct TimedEffectRow
{
    EffectEvent effect;
    // How long the effect lasts, in milliseconds of game time.
    int duration;
    // The HUD's timer icon (a page image name); null for none.
    char const* timerPicture;
};

inline constexpr TimedEffectRow TimedEffectCatalogue[] = {
    {EffectBottleOPop, 60000, "bottleo'pop small"},
    {EffectPeppermint, 90000, "peppermint small"},
    {EffectSmores, 120000, "s'mores small"},
    {EffectLollipop, 90000, "lollipop small"},
    {EffectCreamPie, 20000, nullptr},
    {EffectEclipse, 30000, "eclipse"},
    {EffectWhipper, 30000, "whipper"},
};

static_assert(std::size(TimedEffectCatalogue) == EffectEventCount, "one row per timed effect");

// The durations by EffectEvent, read from the catalogue.
struct EffectEventTimesTable
{
    constexpr int operator[](int effect) const { return TimedEffectCatalogue[effect].duration; }
};
inline constexpr EffectEventTimesTable EffectEventTimes{};

enum TrickAndTreats : int
{
    TrickShuffleStations = 0,
    TrickExchange = 1,
    TrickEclipse = 2,
    TrickChangePlaces = 3,
    TrickJunk = 4,
    TreatBottleOPop = 5,
    TreatPeppermint = 6,
    TreatSmores = 7,
    TreatLollipop = 8,
    TreatJellyBeans = 9,
    TrickAndTreatCount,
    FirstTrick = TrickShuffleStations,
    LastTrick = TrickJunk,
    FirstTreat = TreatBottleOPop,
    LastTreat = TreatJellyBeans,
    TrickCount = LastTrick - FirstTrick + 1,
    TreatCount = LastTreat - FirstTreat + 1
};

struct TrickAndTreatRow
{
    TrickAndTreats kind;
    // A trick's title on the HUD, in a font of titleSize pixels drawn
    // titleScale times its size; null for treats.
    char const* title;
    int titleSize;
    double titleScale;
    // A treat's picture on the HUD; null for tricks.
    char const* picture;
    // The computer players' trick number; -1 for treats.
    int aiNumber;
    // The timed effect it starts, or NoTimedEffect.
    EffectEvent effect;
};

inline constexpr TrickAndTreatRow TrickAndTreatCatalogue[] = {
    {TrickShuffleStations, "Shuffle the Deck", 150, 2.0, nullptr, 1, NoTimedEffect},
    {TrickExchange, "The ol' Switcheroo", 150, 2.0, nullptr, 3, NoTimedEffect},
    {TrickEclipse, "Total Eclipse of the Sun", 100, 2.5, nullptr, 0, EffectEclipse},
    {TrickChangePlaces, "Change Places!", 150, 2.0, nullptr, 2, NoTimedEffect},
    {TrickJunk, "Take Out the Trash", 120, 2.0, nullptr, 4, NoTimedEffect},
    {TreatBottleOPop, nullptr, 0, 0.0, "resources/gui/bottleo'pop.png", -1, EffectBottleOPop},
    {TreatPeppermint, nullptr, 0, 0.0, "resources/gui/peppermint.png", -1, EffectPeppermint},
    {TreatSmores, nullptr, 0, 0.0, "resources/gui/s'mores.png", -1, EffectSmores},
    {TreatLollipop, nullptr, 0, 0.0, "resources/gui/lollipop.png", -1, EffectLollipop},
    {TreatJellyBeans, nullptr, 0, 0.0, "resources/gui/jellybeans.png", -1, NoTimedEffect},
};

static_assert(std::size(TrickAndTreatCatalogue) == TrickAndTreatCount,
              "one row per trick and treat");

constexpr bool TrickCatalogueInOrder()
{
    for (std::size_t i = 0; i < std::size(TimedEffectCatalogue); ++i)
        if (TimedEffectCatalogue[i].effect != static_cast<EffectEvent>(i))
            return false;
    for (std::size_t i = 0; i < std::size(TrickAndTreatCatalogue); ++i)
    {
        TrickAndTreatRow const& row = TrickAndTreatCatalogue[i];
        bool const trick = i <= LastTrick;
        if (row.kind != static_cast<TrickAndTreats>(i) || (row.title != nullptr) != trick ||
            (row.picture != nullptr) != !trick || (row.aiNumber >= 0) != trick)
            return false;
    }
    return true;
}
static_assert(TrickCatalogueInOrder(), "rows stand in the order of their numbers");

constexpr bool IsTrick(int value)
{
    return value >= FirstTrick && value <= LastTrick;
}
constexpr bool IsTreat(int value)
{
    return value >= FirstTreat && value <= LastTreat;
}
