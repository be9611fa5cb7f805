// What particles cost: one update of 15000 live particles, and a whole frame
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
