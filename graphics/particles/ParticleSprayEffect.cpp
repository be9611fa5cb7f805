/*
 * Fills a chain of particles with start positions, velocities and times. InitalizeEffect settles
 * the lifetime first, since the speed and the batch times are both derived from it, then walks the
 * chain and finally starts the batches. ParticleCreation later reads the same m_Lifetime to move a
 * particle's time on.
 */
#include "graphics/particles/ParticleSprayEffect.h"

#include <algorithm>
#include <cmath>

namespace Render
{
namespace Particle
{

// The direction is copied into the member, so later changes to the caller's vector have no effect
// here. The lifetime of 1000 holds until InitalizeEffect replaces it.
ParticleSprayEffect::ParticleSprayEffect(int spread, double sourceRadius, double targetRadius,
                                         math::vector<double, 3>& direction, bool gravity,
                                         double size)
    : ParticleEffect(size, gravity), m_Spread(std::max(0, spread)), m_SourceRadius(sourceRadius),
      m_TargetRadius(targetRadius), m_Lifetime(1000), m_Direction(direction)
{
}

void ParticleSprayEffect::ParticleCreation(ParticleObject* particle)
{
    particle->time = LaterTime(particle->time, static_cast<long long>(m_Lifetime) + DeathJitter());
}

namespace
{

// A point of the cube of half edge `radius` around `centre`, from three
// random angles drawn in the order x, y, z.
math::vector<double, 3> AroundPoint(math::vector<double, 3> const& centre, double radius,
                                    int (*random)(int))
{
    double const u = random(6283) / 100.0;
    double const v = random(6283) / 100.0;
    double const w = random(6283) / 100.0;
    return math::vector<double, 3>(std::sin(u) * radius + centre[0],
                                   std::cos(v) * radius + centre[1],
                                   std::sin(w) * radius + centre[2]);
}

} // namespace

void ParticleSprayEffect::InitalizeEffect(int duration, int count, int interval,
                                          ParticleObject* chain, math::vector<double, 3>& start)
{
    // Raised before use because PlanBatches and BatchTime must work with the same interval.
    interval = std::max(10, interval);
    double const length = m_Direction.length();
    math::vector<double, 3> centre = start + m_Direction * 0.8;
    SetFrustumCulling(centre, std::max({m_SourceRadius, m_TargetRadius, length * 0.5}));
    m_Lifetime = Lifetime(duration, m_Spread);
    // The lifetime is in milliseconds, the speed per second: a length of 5 over 2000 ms gives 2.5.
    double const speed = length / (m_Lifetime / 1000.0);
    math::vector<double, 3> const target = start + m_Direction;
    Batches const plan = PlanBatches(count, m_Spread, interval);
    int i = 0;
    // Ends at the chain's end or after count particles, whichever comes first.
    for (ParticleObject* p = chain; p && i < count; p = p->next, ++i)
    {
        math::vector<double, 3> const position = AroundPoint(start, m_SourceRadius, &Random);
        SetPosition(*p, position);
        RandomSpin(*p);
        // Aimed from the particle's own position, not from start, so both scatters count. The
        // speed is shared, so a path longer than the direction is not finished within one
        // lifetime.
        math::vector<double, 3> aim = AroundPoint(target, m_TargetRadius, &Random) - position;
        // A zero vector has no direction to normalise, so the x axis stands in for it.
        aim = aim.is_zero() ? math::vector<double, 3>(1.0, 0.0, 0.0) : aim.normal();
        SetVelocity(*p, aim * speed);
        p->time = BatchTime(i, plan, interval, m_Lifetime);
    }
    StartBatches(chain, plan);
}

} // namespace Particle
} // namespace Render
