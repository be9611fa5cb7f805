// One player's profile: its defaults, its bindings as private copies, the
// rank and the statistics a finished match adds, and durations as text.
#include "profile_test_support.h"

#include "platform/InputEvent.h"
#include "profiles/Profile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace profile_test;
using namespace Input;
using Profiles::ProfileGamePort;

TEST(Profile, ANewProfileIsAPlayerOfRankOneWithTheDefaultBindings)
{
    cProfile const p;
    EXPECT_EQ("Player", p.GetName());
    EXPECT_EQ(1u, p.GetRank());
    for (int s = 0; s < cProfile::StatCount; ++s)
        EXPECT_EQ(0u, p.GetStat(static_cast<cProfile::Stat>(s)));

    cKeyButtonEvent w(SDLK_w, true), a(SDLK_a, true), d(SDLK_d, true), s(SDLK_s, true);
    cMouseButtonEvent left(1, true), right(3, true);
    cKeyButtonEvent space(SDLK_SPACE, true), tab(SDLK_TAB, true);
    cMouseMotionEvent mouseLeft(cMouseMotionEvent::Left, false);
    cMouseMotionEvent mouseRight(cMouseMotionEvent::Right, false);
    // The position in this array is the binding's index: 0 is the W key, 4 the left mouse button
    // and 9 the mouse moving right. The order has to follow that of the profile's bindings.
    cInputEvent* const expected[] = {&w,     &a,     &d,   &s,         &left,
                                     &right, &space, &tab, &mouseLeft, &mouseRight};
    for (int i = 0; i < cProfile::BindingCount; ++i)
    {
        ASSERT_NE(nullptr, p.GetBinding(i));
        EXPECT_TRUE(*p.GetBinding(i) == *expected[i]) << "binding " << i;
    }
    EXPECT_EQ(p.GetRotateRight(), p.GetBinding(8));
    // Two profiles hold equal default events but not the same objects. Sharing them would let a
    // change in one profile reach the other.
    EXPECT_NE(cProfile().GetMoveForward(), p.GetMoveForward());
}

TEST(Profile, ABindingIsACopyOfTheEventItWasSetFrom)
{
    cProfile p;
    cJoyAxisMotionEvent source(1, 4, true);
    p.SetGag(&source);
    // Changes the source after it was set. A profile that had kept the pointer would now report
    // axis 9; its own copy still says 4.
    source.mAxis = 9;
    source.mPositive = false;
    // The cast also shows that the copy kept its concrete type and was not cut down to the base
    // event.
    auto const* gag = dynamic_cast<cJoyAxisMotionEvent const*>(p.GetGag());
    ASSERT_NE(nullptr, gag);
    EXPECT_NE(static_cast<cInputEvent const*>(&source), p.GetGag());
    EXPECT_EQ(1, gag->mJoystick);
    EXPECT_EQ(4, gag->mAxis);
    EXPECT_TRUE(gag->mPositive);

    // Setting a binding from itself, from nothing or from an event no
    // binding can hold keeps a live binding.
    p.SetGag(p.GetGag());
    // Here the argument is the very event being replaced, so the setter must not destroy the old
    // one before it has copied it.
    ASSERT_NE(nullptr, dynamic_cast<cJoyAxisMotionEvent const*>(p.GetGag()));
    p.SetGag(nullptr);
    cQuitEvent const quit;
    p.SetGag(&quit);
    // Fetched again because the calls above may have replaced the stored event, which would leave
    // the earlier pointer dangling. Axis 4 shows that null and the quit event were both ignored.
    gag = dynamic_cast<cJoyAxisMotionEvent const*>(p.GetGag());
    ASSERT_NE(nullptr, gag);
    EXPECT_EQ(4, gag->mAxis);
}

TEST(Profile, RankFollowsTheRankPoints)
{
    struct Case
    {
        unsigned int points;
        unsigned int rank;
    };
    // A rank takes 30 points and the division drops the remainder: 29 / 30 + 1 = 1, while 30 / 30
    // + 1 = 2. The last case is the highest total a profile can earn from matches.
    for (Case const c : {Case{0, 1}, Case{29, 1}, Case{30, 2}, Case{29940, 999}})
    {
        cProfile p;
        p.SetStat(cProfile::RankPoints, c.points);
        EXPECT_EQ(c.rank, p.GetRank()) << c.points << " points";
    }
}

TEST(Profile, SecondsAreWrittenAsHoursMinutesAndSecondsWithTwoDigitMinutesAndSeconds)
{
    struct Case
    {
        int seconds;
        char const* text;
    };
    // Hours have no upper limit and do not turn into days, so 90000 seconds is 25:00:00. 473 is 7
    // minutes and 53 seconds, which checks the leading zero of the minutes.
    for (Case const c : {Case{3725, "1:02:05"}, Case{59, "0:00:59"}, Case{90000, "25:00:00"},
                         Case{0, "0:00:00"}, Case{473, "0:07:53"}, Case{4210, "1:10:10"}})
        EXPECT_EQ(c.text, cProfile::SecondsToString(c.seconds));
}

// A match watched from the seat of player 2. The clock stands at the start time, so no play time
// is added unless a test moves it forward.
class MatchStats : public ::testing::Test
{
protected:
    MatchStats()
    {
        game.local = 2;
        game.start = 10000;
        game.now = 10000;
    }
    // Creates the local player's entry on first use, through the map's operator[]. It follows
    // game.local, so the player has to be chosen before the figures are filled in.
    InGamePlayerStats& Figures() { return game.figures[game.local]; }
    FakeGame game;
    cProfile profile;
};
// The winner gets 3 * 10 + 12 = 42 points. The loser has the same figures but gets 30: gold items
// count either way, delivered items earn points just for a win. They are still added to the
// loser's ItemsCollected.
TEST_F(MatchStats, AWonMatchAddsTenPerGoldItemAndOnePerDeliveredItem)
{
    Figures().goldDelivered = 3;
    Figures().itemsDelivered = 12;
    game.winner = 2;
    profile.UpdateStats();
    EXPECT_EQ(42u, profile.GetStat(cProfile::RankPoints));
    EXPECT_EQ(1u, profile.GetStat(cProfile::RoundsWon));
    EXPECT_EQ(0u, profile.GetStat(cProfile::RoundsLost));

    cProfile loser;
    game.winner = 5;
    loser.UpdateStats();
    EXPECT_EQ(30u, loser.GetStat(cProfile::RankPoints));
    EXPECT_EQ(0u, loser.GetStat(cProfile::RoundsWon));
    EXPECT_EQ(1u, loser.GetStat(cProfile::RoundsLost));
    EXPECT_EQ(1u, loser.GetStat(cProfile::RoundsPlayed));
    EXPECT_EQ(12u, loser.GetStat(cProfile::ItemsCollected));
}

TEST_F(MatchStats, RankPointsStopAtTheCap)
{
    // The match is worth 42 points, which would make 29972. The total stops at 29940, the first
    // value that gives rank 999.
    profile.SetStat(cProfile::RankPoints, 29930);
    Figures().goldDelivered = 3;
    Figures().itemsDelivered = 12;
    game.winner = 2;
    profile.UpdateStats();
    EXPECT_EQ(29940u, profile.GetStat(cProfile::RankPoints));
}

TEST_F(MatchStats, PlayTimeCountsWholeSeconds)
{
    // The game clock is in milliseconds and the part of a second is dropped, not rounded: 1999
    // counts as 1.
    game.now = game.start + 1999;
    profile.UpdateStats();
    EXPECT_EQ(1u, profile.GetStat(cProfile::PlayTime));
}

TEST_F(MatchStats, OnlyTheCharacterPlayedGetsItsOwnFigures)
{
    // Nearly all the values differ, so a figure added to the wrong word shows up. The final 2 is
    // the character, which selects the Vivod words. The 13 gold and 11 delivered items of this won
    // match make 130 + 11 = 141 rank points, and 61000 milliseconds make 61 seconds.
    Figures() = InGamePlayerStats{1, 2, 3, 4, 5, 6, 7, 8000, 9, 10, 11, 12, 13, 2};
    game.winner = 2;
    game.now = game.start + 61000;
    profile.UpdateStats();
    struct Expect
    {
        cProfile::Stat stat;
        unsigned int value;
    };
    Expect const expected[] = {
        {cProfile::RoundsPlayed, 1},
        {cProfile::RoundsWon, 1},
        {cProfile::RoundsPlayedVivod, 1},
        {cProfile::RoundsWonVivod, 1},
        {cProfile::PlayTime, 61},
        {cProfile::PlayTimeVivod, 61},
        {cProfile::Tricks, 1},
        {cProfile::Treats, 2},
        {cProfile::GagsPulled, 3},
        {cProfile::GagHits, 4},
        {cProfile::TimesGagged, 5},
        {cProfile::Searches, 7},
        {cProfile::SearchTimeVivod, 8000},
        {cProfile::SuccessfulSearches, 9},
        {cProfile::SuccessfulSearchesVivod, 9},
        {cProfile::SearchesVivod, 7},
        {cProfile::ItemsObtained, 10},
        {cProfile::ItemsCollected, 11},
        {cProfile::GoldItemsObtained, 12},
        {cProfile::GoldItemsCollected, 13},
        {cProfile::RankPoints, 130 + 11},
    };
    for (Expect const& e : expected)
        EXPECT_EQ(e.value, profile.GetStat(e.stat)) << "word " << e.stat;
    // A sample of words belonging to the other characters, and the lost rounds of a match that was
    // won, must stay at zero.
    for (cProfile::Stat s :
         {cProfile::RoundsPlayedRaravevo, cProfile::RoundsPlayedDive, cProfile::RoundsPlayedDiruzi,
          cProfile::PlayTimeDive, cProfile::SearchesRaravevo, cProfile::RoundsLost})
        EXPECT_EQ(0u, profile.GetStat(s)) << "word " << s;

    cProfile other;
    // 7 is outside the four characters. The overall totals still grow, but no per-character word
    // may be touched; using 7 as an offset would land on an unrelated word.
    Figures().character = 7;
    other.UpdateStats();
    EXPECT_EQ(1u, other.GetStat(cProfile::RoundsPlayed));
    EXPECT_EQ(61u, other.GetStat(cProfile::PlayTime));
    for (int c = 0; c < 4; ++c)
    {
        // The casts rely on the four per-character words of a statistic standing next to each
        // other, starting with Raravevo.
        EXPECT_EQ(0u,
                  other.GetStat(static_cast<cProfile::Stat>(cProfile::RoundsPlayedRaravevo + c)));
        EXPECT_EQ(0u, other.GetStat(static_cast<cProfile::Stat>(cProfile::PlayTimeRaravevo + c)));
        EXPECT_EQ(0u, other.GetStat(static_cast<cProfile::Stat>(cProfile::RoundsWonRaravevo + c)));
    }
}

TEST_F(MatchStats, APlayerWithoutFiguresCountsAsZerosAndAWatchedMatchCountsForNobody)
{
    // With no entry the lookup returns false and the figures stay at their defaults. The round
    // still counts, and it goes to Raravevo, the character of blank figures.
    game.figures.clear();
    profile.UpdateStats();
    EXPECT_EQ(1u, profile.GetStat(cProfile::RoundsPlayed));
    EXPECT_EQ(1u, profile.GetStat(cProfile::RoundsPlayedRaravevo));
    EXPECT_TRUE(game.figures.empty());

    // Automatic play: no local player and no winner yet.
    cProfile watcher;
    // Both ids are -1 and so equal. Comparing winner and player alone would count this as a win,
    // so the missing local player has to be noticed first.
    game.local = -1;
    game.winner = -1;
    watcher.UpdateStats();
    EXPECT_EQ(0u, watcher.GetStat(cProfile::RoundsPlayed));
    EXPECT_EQ(0u, watcher.GetStat(cProfile::RoundsWon));
}

} // namespace
