/*
 * Fills the records of a burst up front with position, spin, velocity and time, so that a later
 * birth only has to turn the time from birth into death.
 */
#include "graphics/particles/ParticleExplosionEffect.h"

#include <algorithm>

namespace Render
{
namespace Particle
{

ParticleExplosionEffect::ParticleExplosionEffect(int spread, double distance, bool gravity,
                                                 double size)
    : ParticleEffect(size, gravity), m_Spread(std::max(0, spread)), m_Distance(distance),
      m_Lifetime(1000)
{
}

void ParticleExplosionEffect::ParticleCreation(ParticleObject* particle)
{
    // The old time is the birth: born at 400 with a lifetime of 2000, a particle dies near 2400.
    particle->time = LaterTime(particle->time, static_cast<long long>(m_Lifetime) + DeathJitter());
}

void ParticleExplosionEffect::InitalizeEffect(int duration, int count, int interval,
                                              ParticleObject* chain, math::vector<double, 3>& start)
{
    interval = std::max(10, interval);
    SetFrustumCulling(start, m_Distance);
    m_Lifetime = Lifetime(duration, m_Spread);
    // The lifetime is at least 1 ms, so the divisor is never zero; a distance of 5 over 2000 ms
    // gives 2.5 units per second.
    double const speed = m_Distance / (m_Lifetime / 1000.0);
    Batches const plan = PlanBatches(count, m_Spread, interval);
    int i = 0;
    for (ParticleObject* p = chain; p && i < count; p = p->next, ++i)
    {
        SetPosition(*p, start);
        RandomSpin(*p);
        SetVelocity(*p, RandomDirection() * speed);
        p->time = BatchTime(i, plan, interval, m_Lifetime);
    }
    StartBatches(chain, plan);
}

} // namespace Particle
} // namespace Render
