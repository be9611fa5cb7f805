// The computer players' costs: one AI tick on the authored suburb for 1, 4
// and 7 computer players (the whole frame the AI sees: input queries, the
// stand-in movement, the tick), the waypoint file's load, the route builder's
// run, and one pass of the local path search round a wall.
#include "support/ai/Suburb.h"

#include "RunInSourceTree.h"
#include "ai/GameToAI.h"
#include "ai/RouteBuilder.h"
#include "platform/Ticks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace
{

// A suburb match with computer players 0 to players - 1. Player 7 is added to the game but is left
// out of ids, so no AI is created for it and Frame does not pass it on.
struct BenchMatch
{
    FakeGame game;
    Level level;
    // Bound to game, which must therefore be declared first.
    SuburbRules rules{game};
    std::vector<int> ids;

    explicit BenchMatch(int players)
    {
        LoadSuburb(".", game, level);
        // A fixed seed, so the items drawn below repeat from run to run.
        std::srand(1);
        game.AddPlayer(7, level.m_StartLocations.back()[0], level.m_StartLocations.back()[1]);
        for (int i = 0; i < players; ++i)
        {
            // Wraps round when there are more players than start locations.
            math::vector<double, 2> const s =
                level.m_StartLocations[i % level.m_StartLocations.size()];
            FakePlayer& p = game.AddPlayer(i, s[0], s[1]);
            for (int k = 0; k < 6; ++k)
            {
                Item item;
                item.element.kind = std::rand() % 6;
                p.plark.push_back(item);
            }
            ids.push_back(i);
        }
        GameToAI::InitAI_SetGamePointer(&game);
        GameToAI::ConstructTheNodeHighway(&game.module, &level.m_AINodes);
        for (int id : ids)
            GameToAI::CreateANewAIPlayer(&game.module, static_cast<unsigned>(id), 0, 0);
        GameToAI::InitAI_SetupForGameStart(&game.module);
    }

    void Frame() { rules.FrameAll(&game.module, ids); }
};

void BM_AITick(benchmark::State& state)
{
    // Set before the match is built and undone at the end, so that later benchmarks get real ticks
    // again.
    Platform::SetFixedTicks(1000);
    int const players = static_cast<int>(state.range(0));
    BenchMatch match(players);
    // Past the first plans, into the walking and searching of a match.
    for (int i = 0; i < 600; ++i)
        match.Frame();
    for (auto _ : state)
        match.Frame();
    // The rate inverted is the time per player and tick: 1000 frames of 4 players in 0.2 s are
    // 20000 a second, shown as 50u.
    state.counters["us_per_AI_player"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * players,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
    Platform::UseRealTicks();
}
// 7 is the most that fits, since id 7 is already taken in BenchMatch.
BENCHMARK(BM_AITick)->Arg(1)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_WaypointFileLoad(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new list each time, so that entries do not pile up over the iterations; its
        // construction and release are timed too.
        std::vector<s_AIMAPWAYPOINTS> highway;
        benchmark::DoNotOptimize(LoadAIMapWayPoints(AI_NODE_HIGHWAY_FILE, &highway));
    }
}
BENCHMARK(BM_WaypointFileLoad)->Unit(benchmark::kMillisecond);

// The nodes and links are read once, outside the timing; each iteration builds into a fresh
// module.
void BM_RouteBuilder(benchmark::State& state)
{
    Level level;
    level.CreateAIWaypoints("resources/levels/suburbs/ai_nodes.txt");
    std::ifstream in("resources/levels/suburbs/waypoint_links.txt");
    RouteBuilder::Links links;
    RouteBuilder::ReadLinks(in, &links, nullptr);
    for (auto _ : state)
    {
        c_AIMODULE module;
        benchmark::DoNotOptimize(RouteBuilder::Build(module, level.m_AINodes, links, nullptr));
    }
}
BENCHMARK(BM_RouteBuilder)->Unit(benchmark::kMillisecond);

// Times a search to its end, not a single pass. The straight line from (-6, 0.3) to (6, -0.2)
// crosses x = 0 at y = 0.05, so the box at the origin is in the way.
void BM_LocalPathSearchAroundABox(benchmark::State& state)
{
    FakeGame game;
    game.walls.push_back(WallBox(0.0, 0.0, 2.0, 2.0));
    game.AddPlayer(0);
    s_AIKNOWLEDGEBASE kb;
    kb.game = &game;
    AITalkToGame::PopulatePlayerPointerList(&game, kb.gamePlayers);
    c_PLAYER::c_MEMORY memory;
    memory.ResetLastSpotsSeen();
    for (auto _ : state)
    {
        // A fresh plan makes each iteration search from the start, while memory is shared by them
        // all.
        c_PLAYER::c_PLAN plan;
        int passes = 0;
        // Each call advances the search. It ends with a path, a stuck plan or after 100 passes, so
        // a search that never settles cannot hang the run.
        while (!plan.LP_LocalPathFind(&kb, 0, &memory, -6.0, 0.3, 6.0, -0.2) && !plan.m_Stuck &&
               passes < 100)
            ++passes;
        benchmark::DoNotOptimize(plan.m_LocalPath.size());
    }
}
BENCHMARK(BM_LocalPathSearchAroundABox)->Unit(benchmark::kMicrosecond);

} // namespace

// The level paths above are relative, hence the start from the source tree.
int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
