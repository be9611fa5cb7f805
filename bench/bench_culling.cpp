// What the frame's culling and the particle pool cost: frustum tests run for
// every ground node and object each frame, and effects take and return
// chains of particle records all the time.
#include "graphics/particles/ParticleManager.h"
#include "graphics/scene/ViewFrustum.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using vec3 = math::vector<double, 3>;

Render::ViewFrustum PerspectiveFrustum()
{
    double const f = 1.0 / std::tan(30.0 * 3.14159265358979323846 / 180.0);
    math::matrix<double, 4> clip;
    clip[0] = math::vector<double, 4>(f / (4.0 / 3.0), 0.0, 0.0, 0.0);
    clip[1] = math::vector<double, 4>(0.0, f, 0.0, 0.0);
    clip[2] = math::vector<double, 4>(0.0, 0.0, -128.3 / 127.7, -2 * 128 * 0.3 / 127.7);
    clip[3] = math::vector<double, 4>(0.0, 0.0, -1.0, 0.0);
    Render::ViewFrustum frustum(1);
    frustum.CreateFrustum(clip);
    return frustum;
}

void Corners(vec3 const& hi, vec3 const& lo, vec3* c)
{
    c[0] = vec3(hi[0], hi[1], hi[2]);
    c[1] = vec3(hi[0], lo[1], hi[2]);
    c[2] = vec3(lo[0], lo[1], hi[2]);
    c[3] = vec3(lo[0], hi[1], hi[2]);
    c[4] = vec3(hi[0], hi[1], lo[2]);
    c[5] = vec3(hi[0], lo[1], lo[2]);
    c[6] = vec3(lo[0], lo[1], lo[2]);
    c[7] = vec3(lo[0], hi[1], lo[2]);
}

void BM_CheckSphere(benchmark::State& state)
{
    Render::ViewFrustum const frustum = PerspectiveFrustum();
    double x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(frustum.CheckSphere(x, 0.0, -10.0, 1.0));
        x = x > 50 ? -50 : x + 0.37;
    }
}
BENCHMARK(BM_CheckSphere);

// Range 0: a box with a corner in view (decided at once); 1: a box beside
// the view (decided by the counters); 2: a box around the whole view (the
// edge test runs to the end).
void BM_CheckWorldBox(benchmark::State& state)
{
    Render::ViewFrustum const frustum = PerspectiveFrustum();
    vec3 corners[8];
    switch (state.range(0))
    {
    case 0:
        Corners(vec3(1.0, 1.0, -5.0), vec3(-1.0, -1.0, -7.0), corners);
        break;
    case 1:
        Corners(vec3(200.0, 1.0, -5.0), vec3(150.0, -1.0, -7.0), corners);
        break;
    default:
        Corners(vec3(500.0, 500.0, 500.0), vec3(-500.0, -500.0, -500.0), corners);
        break;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(frustum.CheckWorldBox(corners));
}
BENCHMARK(BM_CheckWorldBox)->DenseRange(0, 2);

// Taking and returning one effect's chain of particles.
void BM_ParticleChain(benchmark::State& state)
{
    Render::Particle::ParticleManager pool(5000, 10);
    int const count = static_cast<int>(state.range(0));
    int got = 0;
    pool.FreeParticles(pool.GetParticles(count, got)); // pages allocated before timing
    for (auto _ : state)
    {
        Render::Particle::ParticleObject* const chain = pool.GetParticles(count, got);
        benchmark::DoNotOptimize(pool.FreeParticles(chain));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ParticleChain)->Arg(50)->Arg(2000)->Arg(12000);

} // namespace

BENCHMARK_MAIN();
