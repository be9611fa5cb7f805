// How many particle records a chain (a free list, an effect's live or
// pending records) links, for the tests and benchmarks that check that no
// record is lost or handed out twice.
#pragma once

namespace Render
{
namespace Particle
{
struct ParticleObject;
}
} // namespace Render

int ChainLength(Render::Particle::ParticleObject const* chain);
