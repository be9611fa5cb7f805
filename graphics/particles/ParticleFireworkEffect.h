// Render::Particle::ParticleFireworkEffect: a shell of particles rises along
// the direction vector, optionally leaving a trail of sparks, bursts
// m_BurstTime ms after the start into a ball growing toward m_EndRadius, and
// is followed by batches of after-burst sparks appearing at the burst
// centre. A fireball is a firework without burst lead, release period or
// after-burst: the burst falls at the very end, at a crawl.
#pragma once

#include "graphics/particles/ParticleEffect.h"

namespace Render
{
namespace Particle
{

class ParticleFireworkEffect : public ParticleEffect
{
public:
    // spread: release period of the after-burst sparks (ms, negative taken
    // as 0); burstLead: how long before the end the shell bursts.
    ParticleFireworkEffect(int spread, double startRadius, double endRadius, int burstLead,
                           math::vector<double, 3>& direction, bool trail, bool gravity,
                           double size);

    // A trail or after-burst spark, placed where the shell is (or burst).
    void ParticleCreation(ParticleObject* particle) override;
    // The burst, once its time has passed.
    void InternalUpdate(int now) override;
    void InitalizeEffect(int duration, int count, int interval, ParticleObject* chain,
                         math::vector<double, 3>& start) override;

    int m_Spread;
    // The burst lead until InitalizeEffect, then the burst time.
    int m_BurstTime;
    double m_StartRadius;
    double m_EndRadius;
    int m_Lifetime;
    bool m_Trail;
    bool m_Exploded;
    // A unit vector once initialised.
    math::vector<double, 3> m_Direction;
    math::vector<double, 3> m_BurstCenter;
};

} // namespace Particle
} // namespace Render
