/*
 * Turns a profile's statistics into pairs of label id and text and hands them to the installed
 * page. ProfileStatsTexts reads the counters through small lambdas, leaves the ratios to Percent
 * and PerThrow, and builds the list in one pass; ShowProfileStats passes that list on.
 * Per-character figures are reached by adding an offset to the first character's enum value, so
 * they depend on the order of cProfile::Stat.
 */
#include "profiles/ProfileStatsDisplay.h"

#include "platform/Pack.h"
#include "profiles/Profile.h"

#include <sstream>

namespace Profiles
{

namespace
{
// The order must match that of the per-character values in cProfile::Stat, since one index picks
// both the label and the counter.
std::string const CharacterLabel[4] = {"raravevo", "dive", "vivod", "diruzi"};

// part x 100 / whole in floating point, narrowed to a float; the product
// is taken in unsigned 32-bit arithmetic.
std::string Percent(unsigned int part, unsigned int whole)
{
    // 3 of 4 gives 300 / 4 = 75. A zero whole would give infinity or NaN here, so both callers
    // test for it first.
    float const ratio = static_cast<float>(static_cast<double>(part * 100u) / whole);
    return ToString(ratio);
}

// Hits per gag thrown, to three significant digits: one throw may hit
// several players, so a share of the throws could pass 100 %.
std::string PerThrow(unsigned int hits, unsigned int thrown)
{
    // 9 hits from 2 throws give "4.5", 2 from 3 give "0.667"; no throws give "0" without dividing.
    std::ostringstream out;
    out.precision(3);
    out << (thrown == 0 ? 0.0 : static_cast<double>(hits) / thrown);
    return out.str();
}

} // namespace

LabelTexts ProfileStatsTexts(cProfile const& p)
{
    auto s = [&p](cProfile::Stat stat) { return p.GetStat(stat); };
    auto n = [&s](cProfile::Stat stat) { return ToString(s(stat)); };
    auto time = [&s](cProfile::Stat stat)
    { return cProfile::SecondsToString(static_cast<int>(s(stat))); };

    LabelTexts texts;
    // Completes the short id to the page's label name: "rank" becomes "profsel - rank lbl".
    auto put = [&texts](std::string id, std::string text)
    { texts.emplace_back("profsel - " + id + " lbl", std::move(text)); };

    put("rank", ToString(p.GetRank()));
    put("total rounds played", n(cProfile::RoundsPlayed));
    // 3 won, 1 lost and 4 played read "3/1/75%"; with no rounds played the share is "0%".
    put("total rounds won", n(cProfile::RoundsWon) + "/" + n(cProfile::RoundsLost) + "/" +
                                (s(cProfile::RoundsPlayed) == 0
                                     ? "0"
                                     : Percent(s(cProfile::RoundsWon), s(cProfile::RoundsPlayed))) +
                                "%");
    for (int c = 0; c < 4; ++c)
        put("rounds wonlost " + CharacterLabel[c],
            n(static_cast<cProfile::Stat>(cProfile::RoundsWonRaravevo + c)) + "/" +
                n(static_cast<cProfile::Stat>(cProfile::RoundsPlayedRaravevo + c)));
    put("total items obtained", n(cProfile::ItemsObtained));
    put("total items collected", n(cProfile::ItemsCollected));
    put("total gags pulled", n(cProfile::GagsPulled) + "/" + n(cProfile::GagHits) + "/" +
                                 PerThrow(s(cProfile::GagHits), s(cProfile::GagsPulled)));
    put("total gagged", n(cProfile::TimesGagged));
    put("total play time", time(cProfile::PlayTime));
    for (int c = 0; c < 4; ++c)
        put("total play time " + CharacterLabel[c],
            time(static_cast<cProfile::Stat>(cProfile::PlayTimeRaravevo + c)));
    put("total gold items obtained", n(cProfile::GoldItemsObtained));
    put("total gold items collected", n(cProfile::GoldItemsCollected));

    unsigned int successful = 0;
    // One character's search counters lie three enum values from the next one's, hence 3 * c where
    // the loops above add only c.
    for (int c = 0; c < 4; ++c)
        successful += s(static_cast<cProfile::Stat>(cProfile::SuccessfulSearchesRaravevo + 3 * c));
    put("searches",
        n(cProfile::Searches) + "/" + n(cProfile::SuccessfulSearches) + "/" +
            (s(cProfile::Searches) == 0 ? std::string("N/A")
                                        : Percent(successful, s(cProfile::Searches)) + "%"));
    for (int c = 0; c < 4; ++c)
    {
        unsigned int const time =
            s(static_cast<cProfile::Stat>(cProfile::SearchTimeRaravevo + 3 * c));
        unsigned int const count =
            s(static_cast<cProfile::Stat>(cProfile::SuccessfulSearchesRaravevo + 3 * c));
        // The summed time is divided by 1000 as well as by the count: 9000 over 2 searches gives
        // 4.5 sec.
        float const average =
            count == 0 ? 0.0f : static_cast<float>(static_cast<double>(time) / (count * 1000u));
        put("search percentage " + CharacterLabel[c],
            count == 0 ? std::string("N/A") : ToString(average) + " sec");
    }
    put("tricks activated", n(cProfile::Tricks) + "/" + n(cProfile::Treats));
    return texts;
}

void ShowProfileStats(cProfile const& profile)
{
    StatsPagePort::Installed().Show(ProfileStatsTexts(profile));
}

} // namespace Profiles
