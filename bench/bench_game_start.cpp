// The game's start-up from the program entry to the first drawn main-menu
// frame (splash page skipped), and one frame of the main menu, on the real
// window and renderer. The menu loop as the program runs it, frame and
// wait for the next, unpaced and paced, is timed in process CPU (every
// thread, the software renderer's too) against wall time: CPU over Time is
// the share of a core the main menu costs. Run under an X server with ALSOFT_DRIVERS=null and a
// HOME that may take a profile file.
#include "game/Game.h"

#include "RunInSourceTree.h"

#include <benchmark/benchmark.h>

namespace
{
void EndGame(Game& game)
{
    try
    {
        game.GameCleanup();
    }
    catch (Game::GameOverException const&)
    {
        // The clean-up always ends by asking the program to stop; the
        // benchmark goes on to its next run.
    }
}

void BM_StartToMenuFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        Game game;
        game.m_showSplash = false;
        game.GameInitialize(0, nullptr);
        game.GameUpdate();
        state.PauseTiming();
        EndGame(game);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMenuFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state)
{
    Game game;
    game.m_showSplash = false;
    game.GameInitialize(0, nullptr);
    for (auto _ : state)
        game.GameUpdate();
    EndGame(game);
}
BENCHMARK(BM_MenuFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

// Argument 0: frames back to back; 1: each followed by the program's wait.
void BM_MenuLoopProcessCPU(benchmark::State& state)
{
    Game game;
    game.m_showSplash = false;
    game.GameInitialize(0, nullptr);
    for (auto _ : state)
    {
        game.GameUpdate();
        if (state.range(0))
            game.WaitForNextFrame();
    }
    EndGame(game);
}
BENCHMARK(BM_MenuLoopProcessCPU)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
