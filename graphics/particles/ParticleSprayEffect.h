// Render::Particle::ParticleSprayEffect: particles appear in a small cube
// around the start point and fly toward a cube around the start point plus
// m_Direction, all at the speed that covers the direction's length in one
// lifetime, released in batches over the release period.
#pragma once

#include "graphics/particles/ParticleEffect.h"

namespace Render
{
namespace Particle
{

class ParticleSprayEffect : public ParticleEffect
{
public:
    // spread: the release period (ms, negative taken as 0); the radii are
    // half the edges of the source and target cubes.
    ParticleSprayEffect(int spread, double sourceRadius, double targetRadius,
                        math::vector<double, 3>& direction, bool gravity, double size);

    void ParticleCreation(ParticleObject* particle) override;
    void InternalUpdate(int) override {}
    void InitalizeEffect(int duration, int count, int interval, ParticleObject* chain,
                         math::vector<double, 3>& start) override;

    int m_Spread;
    double m_SourceRadius;
    double m_TargetRadius;
    int m_Lifetime;
    math::vector<double, 3> m_Direction;
};

} // namespace Particle
} // namespace Render
