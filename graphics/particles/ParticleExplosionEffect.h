// Render::Particle::ParticleExplosionEffect: particles burst from the start
// point in random directions at the one speed that carries them m_Distance
// in their lifetime, released in batches over the release period.
#pragma once

#include "graphics/particles/ParticleEffect.h"

namespace Render
{
namespace Particle
{

class ParticleExplosionEffect : public ParticleEffect
{
public:
    // spread: the release period (ms, negative taken as 0).
    ParticleExplosionEffect(int spread, double distance, bool gravity, double size);

    void ParticleCreation(ParticleObject* particle) override;
    void InternalUpdate(int) override {}
    void InitalizeEffect(int duration, int count, int interval, ParticleObject* chain,
                         math::vector<double, 3>& start) override;

    int m_Spread;
    double m_Distance;
    int m_Lifetime;
};

} // namespace Particle
} // namespace Render
