// What the whole world test scene costs: one frame at 800 x 600 of the sky
// box and the two ground meshes, the crate, eight swinging posts and three
// explosions of 5000 particles each, with the animation and particle updates
// the game makes every frame (run under Xvfb; on Mesa's software renderer
// that is the figure that matters).
#include "support/FrameReadBack.h"
#include "support/ParticleChain.h"
#include "BenchWindow.h"
#include "RunInSourceTree.h"
#include "platform/HeapTuning.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/particles/ParticleManager.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
using world_scene::vec3;

// Everything but the world; false when something did not load.
bool FillTheScene(Render::OpenGLGraphics& graphics)
{
    if (!world_scene::PlaceCrate(graphics, vec3(-4.0, 0.0, 0.0)))
        return false;
    int const post = world_scene::LoadPost(graphics);
    if (post == Render::Graphics::NullResourceID)
        return false;
    int const paint = world_scene::LoadPostTexture(graphics);
    // A row of eight behind the middle of the scene, all swinging.
    for (int i = 0; i < 8; ++i)
        world_scene::PlacePost(graphics, post, paint, vec3(-7.0 + 2.0 * i, 0.0, -3.0),
                               world_scene::Swing);
    world_scene::StartExplosions(graphics);
    return true;
}

void BM_FrameOfTheWholeWorldScene(benchmark::State& state)
{
    Render::OpenGLGraphics* const graphics = OpenWorldScene(state);
    if (!graphics)
        return;
    if (!FillTheScene(*graphics))
    {
        state.SkipWithError("the world scene did not load");
        gl_window::Close();
        return;
    }

    int now = 1000;
    graphics->UpdateParticles(now);
    graphics->UpdateAllAnimation(now);
    for (auto _ : state)
    {
        now += 16;
        graphics->UpdateParticles(now);
        graphics->UpdateAllAnimation(now);
        graphics->RenderScene();
        glFinish();
    }
    // The records the explosions hold, to show they all ran to the end.
    Render::Particle::ParticleManager const& pool = *graphics->ParticlePool();
    state.counters["particles"] = pool.m_PageCount * pool.m_PageSize - ChainLength(pool.m_FreeList);
    // How much of the window shows the posts' paint, to show they were drawn.
    frame_read_back::Frame frame;
    frame.Read();
    state.counters["post_%"] = frame.Percent(frame.CountClose({40, 220, 210}));
    gl_window::Close();
}
BENCHMARK(BM_FrameOfTheWholeWorldScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    Platform::KeepFreedMemoryForReuse(); // as the game does at start-up
    return RunBenchmarksInSourceTree(argc, argv);
}
