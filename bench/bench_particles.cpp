// What particles cost: one update of 15000 live particles; the update of a
// frame of a match where three gags go off at eight players twice a second
// (the explosions the gag effects start, their records churned through the
// pool, the caches emptied between frames as the drawing of a frame does);
// and a whole frame
// of the world test scene (sky box, two ground meshes) with three explosions
// of 5000 particles each at 800 x 600 (run under Xvfb; on Mesa's software
// renderer that is the figure that matters). Each effect is one draw of
// quads whose corners are turned on the CPU.
#include "BenchWindow.h"
#include "RunInSourceTree.h"
#include "platform/HeapTuning.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleManager.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
using Render::Particle::OpenGLParticleGenerator;
using vec3 = math::vector<double, 3>;

void BM_UpdateFifteenThousandParticles(benchmark::State& state)
{
    Render::Particle::ParticleManager pool(5000, 10);
    std::vector<std::unique_ptr<OpenGLParticleGenerator>> generators;
    for (int g = 0; g < 3; ++g)
    {
        generators.emplace_back(new OpenGLParticleGenerator(0, false, 5000));
        generators.back()->m_Pool = &pool;
        generators.back()->m_Direction = vec3(0.0, 30.0, 0.0);
        generators.back()->CreateExplosion(600000, 5000, 0.1, false, 0, 10);
    }
    int now = 1;
    for (auto _ : state)
    {
        now += 16;
        for (auto& generator : generators)
            generator->UpdateParticles(now);
    }
    state.SetItemsProcessed(state.iterations() * 15000);
}
BENCHMARK(BM_UpdateFifteenThousandParticles)->Unit(benchmark::kMicrosecond);

// Whipper snappers, cream pies and bags of coal at eight players every 31
// frames, with the sizes, counts and timings the gag effects give them.
void BM_UpdateParticlesOfThreeGagsGoingOff(benchmark::State& state)
{
    Render::Particle::ParticleManager pool(5000, 10);
    std::vector<std::unique_ptr<OpenGLParticleGenerator>> generators;
    for (int g = 0; g < 3; ++g)
    {
        generators.emplace_back(new OpenGLParticleGenerator(0, false, 5000));
        generators.back()->m_Pool = &pool;
    }
    generators[2]->m_Acceleration = vec3(0.0, -1.0, 0.0);
    // More than the last level cache: what a frame's drawing leaves there.
    std::vector<char> sweep(32 << 20);
    int now = 1;
    for (int frame = 0;; ++frame)
    {
        if (frame % 31 == 0)
            for (int player = 0; player < 8; ++player)
            {
                vec3 const at(player * 3.0, 1.0, player % 3 * 2.0);
                for (int burst = 0; burst < 5; ++burst)
                {
                    generators[0]->m_Position = at + vec3(0.1 * burst, 0.0, 0.0);
                    generators[0]->m_Direction = vec3(0.3 + 0.1 * burst, 0.0, 0.0);
                    int const delay = burst % 2 ? 250 : 0;
                    generators[0]->CreateExplosion(500 + 40 * burst, 150, 0.03, false, delay,
                                                   delay);
                }
                generators[1]->m_Position = at + vec3(0.0, 1.2, 0.0);
                generators[1]->m_Direction = vec3(0.75, 0.0, 0.0);
                generators[1]->CreateExplosion(1000, 750, 0.06, false, 200, 100);
                generators[2]->m_Position = at + vec3(0.0, 1.2, 0.0);
                generators[2]->m_Direction = vec3(1.2, 0.0, 0.0);
                generators[2]->CreateExplosion(2000, 500, 0.05, true, 200, 200);
            }
        now += 16;
        // Past the build-up, the frames are timed.
        if (frame < 120)
        {
            for (auto& generator : generators)
                generator->UpdateParticles(now);
            continue;
        }
        for (std::size_t i = 0; i < sweep.size(); i += 64)
            sweep[i] = static_cast<char>(sweep[i] + 1);
        benchmark::ClobberMemory();
        auto const start = std::chrono::steady_clock::now();
        for (auto& generator : generators)
            generator->UpdateParticles(now);
        auto const end = std::chrono::steady_clock::now();
        if (!state.KeepRunning())
            break;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_UpdateParticlesOfThreeGagsGoingOff)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameOfTheWorldSceneWithParticles(benchmark::State& state)
{
    bool const withParticles = state.range(0) != 0;
    Render::OpenGLGraphics* const graphics = OpenWorldScene(state);
    if (!graphics)
        return;
    if (withParticles)
        world_scene::StartExplosions(*graphics);

    int now = 1;
    graphics->UpdateParticles(now);
    for (auto _ : state)
    {
        now += 16;
        graphics->UpdateParticles(now);
        graphics->RenderScene();
        glFinish();
    }
    state.counters["particles"] = withParticles ? 15000 : 0;
    gl_window::Close();
}
BENCHMARK(BM_FrameOfTheWorldSceneWithParticles)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    Platform::KeepFreedMemoryForReuse(); // as the game does at start-up
    return RunBenchmarksInSourceTree(argc, argv);
}
