// What the wall test of player movement costs: every moving player is tested
// against the wall boxes of the level each frame (no spatial index; each box
// out of reach is passed over at the cost of a distance), so the cost still
// grows with the number of walls; and, for comparison, the same frame with
// every box tested exactly.
#include "game/model/Collision.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using collision::vec2;

// Walls scattered over a 200 x 200 level, listed the way the level builds
// them (U along the wall, V across it, corners anticlockwise).
std::vector<collision::Box> Walls(int count)
{
    std::mt19937 random(20061031);
    std::uniform_real_distribution<double> place(-100.0, 100.0);
    std::uniform_real_distribution<double> length(0.5, 4.0);
    std::uniform_real_distribution<double> width(0.2, 1.0);
    std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
    std::vector<collision::Box> walls;
    for (int i = 0; i < count; ++i)
    {
        double const a = turn(random);
        double const c = std::cos(a), s = std::sin(a);
        double const l = length(random), w = width(random);
        vec2 const centre(place(random), place(random));
        walls.emplace_back(centre, vec2(-s * l, c * l), vec2(c * w, s * w));
    }
    return walls;
}

// Eight players, each with one frame's step (5 units a second at 60 frames).
struct Player
{
    collision::Circle body;
    vec2 step;
};

std::vector<Player> Players()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-100.0, 100.0);
    std::uniform_real_distribution<double> turn(0.0, 6.283185307179586);
    std::vector<Player> players(8);
    for (Player& p : players)
    {
        p.body.center = vec2(place(random), place(random));
        p.body.radius = 0.4;
        double const a = turn(random);
        p.step = vec2(std::cos(a), std::sin(a)) * (5.0 / 60.0);
    }
    return players;
}

void BM_ListTestPerCall(benchmark::State& state)
{
    std::vector<collision::Box> const walls = Walls(static_cast<int>(state.range(0)));
    std::vector<Player> const players = Players();
    std::size_t next = 0;
    for (auto _ : state)
    {
        Player const& p = players[next++ & 7u];
        double t;
        vec2 n;
        unsigned index;
        bool const hit = collision::intersects(p.body, p.step, walls, &t, &n, &index);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(std::to_string(walls.size()) + " boxes");
}
BENCHMARK(BM_ListTestPerCall)->Arg(50)->Arg(200)->Arg(1000);

// One host frame: the test for each of eight moving players.
void BM_ListTestEightPlayersPerFrame(benchmark::State& state)
{
    std::vector<collision::Box> const walls = Walls(static_cast<int>(state.range(0)));
    std::vector<Player> const players = Players();
    for (auto _ : state)
    {
        for (Player const& p : players)
        {
            double t;
            vec2 n;
            unsigned index;
            bool const hit = collision::intersects(p.body, p.step, walls, &t, &n, &index);
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetLabel(std::to_string(walls.size()) + " boxes, 8 players");
}
BENCHMARK(BM_ListTestEightPlayersPerFrame)->Arg(50)->Arg(200)->Arg(1000);

// The same frame testing every box exactly, one after the other, with nothing passed over:
// what the list test cost before it first looked for boxes out of reach.
void BM_EveryBoxEightPlayersPerFrame(benchmark::State& state)
{
    std::vector<collision::Box> const walls = Walls(static_cast<int>(state.range(0)));
    std::vector<Player> const players = Players();
    for (auto _ : state)
    {
        for (Player const& p : players)
        {
            double best = 1.1;
            for (collision::Box const& wall : walls)
            {
                double t;
                vec2 n;
                if (collision::intersects(p.body, p.step, wall, &t, &n) && t < best)
                    best = t;
            }
            benchmark::DoNotOptimize(best);
        }
    }
    state.SetLabel(std::to_string(walls.size()) + " boxes, 8 players");
}
BENCHMARK(BM_EveryBoxEightPlayersPerFrame)->Arg(50)->Arg(200)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
