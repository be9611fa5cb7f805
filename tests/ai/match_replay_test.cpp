// Whole solo matches of computer players on the suburb (null renderer, fixed
// clock): the same seed replays the same match, the computer players win at
// short and long frames alike without being relocated, and traps on the gag
// stations do not stop them; a whipper-snapper's scramble ends on time; neither the HUD's drawing
// nor where the match lands in the heap changes a match.
#include "support/AIMatch.h"

#include "game/model/GagCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

int const FifteenMinutesMs = 15 * 60 * 1000;

ai_match::Options Match(unsigned seed, int frameMs)
{
    ai_match::Options o;
    o.seed = seed;
    o.frameMs = frameMs;
    o.computers = 3;
    o.listSize = 10;
    o.limitMs = FifteenMinutesMs;
    return o;
}

// The figures that make two matches the same match.
void ExpectSameMatch(ai_match::Figures const& a, ai_match::Figures const& b)
{
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.winMs, b.winMs);
    EXPECT_EQ(a.delivered, b.delivered);
    EXPECT_EQ(a.endX, b.endX);
    EXPECT_EQ(a.endY, b.endY);
}

TEST(MatchReplay, TheSameSeedGivesTheSameWinnerDeliveriesAndEndPositions)
{
    ai_match::Options const o = Match(42, 33);
    ai_match::Figures const a = ai_match::PlayAIMatch(o);
    ai_match::Figures const b = ai_match::PlayAIMatch(o);
    ASSERT_GE(a.winner, 1) << "nobody won";
    ExpectSameMatch(a, b);
}

TEST(MatchReplay, WhatTheHudDrawsDoesNotChangeTheMatch)
{
    // Seven computer players; the followed one is hit by cream pies.
    ai_match::Options o = Match(7, 33);
    o.computers = 7;
    ai_match::Figures const plain = ai_match::PlayAIMatch(o);
    o.hud = true;
    ai_match::Figures const shown = ai_match::PlayAIMatch(o);
    ASSERT_GT(shown.presentationDraws, 0) << "the HUD drew nothing: no test";
    ExpectSameMatch(plain, shown);
}

TEST(MatchReplay, WhereTheMatchLandsInTheHeapDoesNotChangeIt)
{
    ai_match::Options o = Match(42, 33);
    ai_match::Figures const plain = ai_match::PlayAIMatch(o);
    o.heapNoise = true;
    ai_match::Figures const moved = ai_match::PlayAIMatch(o);
    ExpectSameMatch(plain, moved);
}

TEST(MatchReplay, TheSameSrandSeedGivesTheSameStartOrder)
{
    ai_match::Options o = Match(1234, 33);
    o.limitMs = 0;
    o.throughSrandOption = true;
    ai_match::Figures const a = ai_match::PlayAIMatch(o);
    ai_match::Figures const b = ai_match::PlayAIMatch(o);
    ASSERT_FALSE(a.startOrder.empty());
    EXPECT_EQ(a.startOrder, b.startOrder);
    // The order is a shuffle of the start locations.
    std::vector<int> sorted = a.startOrder;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i], static_cast<int>(i));
}

class MatchAtFrameLength : public ::testing::TestWithParam<int>
{
};

TEST_P(MatchAtFrameLength, AComputerPlayerWinsWithinFifteenMinutesAndNobodyIsRelocated)
{
    ai_match::Figures const f = ai_match::PlayAIMatch(Match(7, GetParam()));
    EXPECT_GE(f.winner, 1) << "nobody won within 15 minutes of game time";
    for (std::size_t id = 0; id < f.relocations.size(); ++id)
        EXPECT_EQ(f.relocations[id], 0) << "player " << id;
}

INSTANTIATE_TEST_SUITE_P(ShortAndLongFrames, MatchAtFrameLength, ::testing::Values(16, 50, 100));

TEST(MatchReplay, WithATrapOnEveryGagStationEveryComputerPlayerStillFindsItems)
{
    ai_match::Options o = Match(42, 33);
    o.trapGagStations = true;
    o.limitMs = 4 * 60 * 1000;
    ai_match::Figures const f = ai_match::PlayAIMatch(o);
    for (std::size_t id = 1; id < f.collected.size(); ++id)
        EXPECT_GT(f.collected[id], 0) << "computer player " << id << " found nothing";
}

// A scrambled computer player walks sideways when it means to walk on:
// the scramble must end when the whipper-snapper's time is up, or that
// player never reaches a station again.
TEST(MatchReplay, AWhipperSnappersScrambleEndsWhenItsTimeIsUp)
{
    int const frameMs = 33;
    ai_match::Figures const f = ai_match::PlayAIMatch(Match(1, frameMs));
    ASSERT_NE(std::find(f.scrambled.begin(), f.scrambled.end(), true), f.scrambled.end())
        << "nobody was scrambled: no test";
    ASSERT_GE(f.winner, 1) << "nobody won";
    EXPECT_LE(f.longestScrambleMs, GagCatalogue[WhipperSnapper].hitTime + frameMs);
}

} // namespace
