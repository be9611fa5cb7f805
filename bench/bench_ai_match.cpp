// Whole solo matches of computer players at fixed frame lengths: how long
// they take to win, whether any player had to be relocated, whether traps on
// every gag station stop anyone finding items, and the 30-item list.
//
// Not a timing benchmark: it prints game-time figures, one line per match,
// and a summary per frame length. Run from anywhere (it moves to the source
// tree). Arguments: the number of seeds per frame length (default 5).
#include "support/AIMatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace
{

int Sum(std::vector<int> const& v)
{
    return std::accumulate(v.begin(), v.end(), 0);
}

int Median(std::vector<int> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(char const* what, unsigned seed, ai_match::Figures const& f)
{
    std::printf("%s seed %u: won at %d ms by %d, %d frames, delivered", what, seed, f.winMs,
                f.winner, f.frames);
    for (std::size_t i = 1; i < f.delivered.size(); ++i)
        std::printf(" %d", f.delivered[i]);
    std::printf(", relocations %d\n", Sum(f.relocations));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int const seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<unsigned> const seedList = {1u, 7u, 42u, 1234u, 99991u, 5u, 11u, 23u, 77u, 313u};
    int failures = 0;

    std::vector<int> medians;
    for (int frame : {16, 33, 66, 100})
    {
        std::vector<int> wins;
        int relocations = 0;
        for (int s = 0; s < seeds; ++s)
        {
            ai_match::Options o;
            o.seed = seedList[static_cast<std::size_t>(s) % seedList.size()];
            o.frameMs = frame;
            o.computers = 7;
            o.listSize = 10;
            ai_match::Figures const f = ai_match::PlayAIMatch(o);
            char what[32];
            std::snprintf(what, sizeof what, "10 items, %3d ms", frame);
            Report(what, o.seed, f);
            if (f.winner >= 1)
                wins.push_back(f.winMs);
            relocations += Sum(f.relocations);
        }
        int const median = Median(wins);
        medians.push_back(median);
        std::printf("== %d ms frames: %zu of %d won, median win %d ms, relocations %d\n", frame,
                    wins.size(), seeds, median, relocations);
        failures += wins.empty() || relocations > 0;
    }
    if (medians.front() > 0 && medians.back() > 0)
    {
        double const ratio = double(medians.back()) / medians.front();
        std::printf("== median win at 100 ms over 16 ms: %.2f\n", ratio);
        failures += ratio > 1.5;
    }

    for (int s = 0; s < seeds; ++s)
    {
        ai_match::Options o;
        o.seed = seedList[static_cast<std::size_t>(s) % seedList.size()];
        o.frameMs = 33;
        o.computers = 3;
        o.trapGagStations = true;
        o.limitMs = 4 * 60 * 1000;
        ai_match::Figures const f = ai_match::PlayAIMatch(o);
        Report("traps, 33 ms", o.seed, f);
        int without = 0;
        for (std::size_t i = 1; i < f.collected.size(); ++i)
            without += f.collected[i] == 0;
        std::printf("== traps on every gag station: %d computer players found nothing\n", without);
        failures += without > 0;
    }

    for (int s = 0; s < seeds; ++s)
    {
        ai_match::Options o;
        o.seed = seedList[static_cast<std::size_t>(s) % seedList.size()];
        o.frameMs = 33;
        o.computers = 7;
        o.listSize = 30;
        o.limitMs = 20 * 60 * 1000;
        ai_match::Figures const f = ai_match::PlayAIMatch(o);
        Report("30 items, 33 ms", o.seed, f);
        failures += f.winner < 1;
    }
    std::printf("== %d figures out of bounds\n", failures);
    return failures == 0 ? 0 : 1;
}
