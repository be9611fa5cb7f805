/*
 * Splits one chain into a shell that lives from the start and sparks that wait for their birth,
 * then carries them through a burst. InitalizeEffect must come first: it sets speeds and times and
 * turns m_BurstTime from a lead into a time after the start, which InternalUpdate compares with
 * the clock. Once the burst has set m_Exploded and m_BurstCenter, new sparks appear at that fixed
 * point instead of at the mean of the live particles.
 */
#include "graphics/particles/ParticleFireworkEffect.h"

#include <algorithm>

namespace Render
{
namespace Particle
{

ParticleFireworkEffect::ParticleFireworkEffect(int spread, double startRadius, double endRadius,
                                               int burstLead, math::vector<double, 3>& direction,
                                               bool trail, bool gravity, double size)
    : ParticleEffect(size, gravity), m_Spread(std::max(0, spread)), m_BurstTime(burstLead),
      m_StartRadius(startRadius), m_EndRadius(endRadius), m_Lifetime(1000), m_Trail(trail),
      m_Exploded(false), m_Direction(direction)
{
}

void ParticleFireworkEffect::ParticleCreation(ParticleObject* particle)
{
    // InitalizeEffect leaves a spark's position unset, so it has to be written here.
    SetPosition(*particle, m_Exploded ? m_BurstCenter : MeanLivePosition());
    particle->time =
        LaterTime(particle->time, static_cast<long long>(m_Lifetime / 3) + DeathJitter());
}

void ParticleFireworkEffect::InternalUpdate(int now)
{
    if (m_Exploded ||
        static_cast<long long>(now) <= static_cast<long long>(m_StartTime) + m_BurstTime)
        return;
    m_Exploded = true;
    m_BurstCenter = MeanLivePosition();
    long long const rest = static_cast<long long>(m_Lifetime) - m_BurstTime;
    // Without burst lead and release period, the lifetime of a positive duration equals the burst
    // time; the fixed speed then avoids a division by zero.
    double const speed = rest == 0 ? 0.01 : (m_EndRadius - m_StartRadius) / (rest / 1000.0);
    // Shell particles die at most 100 ms before the lifetime, so they pass this test; a spark
    // passes only if its death is that late too.
    for (ParticleObject* p = m_Live; p; p = p->next)
        if (p->time >= static_cast<long long>(m_Lifetime) - 300)
            SetVelocity(*p, RandomDirection() * speed);
}

void ParticleFireworkEffect::InitalizeEffect(int duration, int count, int interval,
                                             ParticleObject* chain, math::vector<double, 3>& start)
{
    interval = std::max(10, interval);
    int const burstLead = m_BurstTime;
    double const length = m_Direction.length();
    math::vector<double, 3> centre = start + m_Direction * 0.6;
    SetFrustumCulling(centre, 0.5 * length + m_EndRadius);

    // Shell up to index A, trail sparks up to A + C, the after-burst share B
    // after them.
    int const s = std::max(0, count);
    // With 100 records, a trail and an after-burst, the shell gets 20 and the other 80 split into
    // 10 for the trail and 70 for the after-burst. The trail must be taken before afterBurst
    // shrinks.
    int shell = 0, afterBurst = 0, trail = 0;
    if (duration <= burstLead)
        afterBurst = s;
    else if (burstLead <= 0 || m_Spread <= 0)
    {
        shell = m_Trail ? static_cast<int>(7LL * s / 8) : s;
        trail = s - shell;
    }
    else
    {
        shell = s / 5;
        afterBurst = s - shell;
        if (m_Trail)
        {
            trail = afterBurst - static_cast<int>(7LL * afterBurst / 8);
            afterBurst = static_cast<int>(7LL * afterBurst / 8);
        }
    }

    m_Lifetime = Lifetime(duration, m_Spread);
    // Uses the length read before m_Direction becomes a unit vector below.
    double const shellSpeed = length / (m_Lifetime / 1000.0);
    m_Direction =
        m_Direction.is_zero() ? math::vector<double, 3>(1.0, 0.0, 0.0) : m_Direction.normal();
    long long const burstTime = static_cast<long long>(duration) - burstLead;

    int const batches = m_Spread / interval + 1;
    // Kept at 1 or more because the batch number is divided by it; 70 sparks in 6 batches make 11
    // each.
    int const perBatch = std::max(1, afterBurst / batches);
    // A burst lead as long as the interval would leave the ring no time.
    long long const ringTime = std::max(1LL, static_cast<long long>(burstLead) - interval);
    double const ringSpeed = (m_EndRadius - m_StartRadius) / (ringTime / 1000.0);

    int i = 0;
    for (ParticleObject* p = chain; p && i < s; p = p->next, ++i)
    {
        // Index shell itself still belongs to the shell, matching the cut SplitAfter makes after
        // that index.
        if (i <= shell)
        {
            math::vector<double, 3> const d = RandomDirection();
            double const factor = Random(1000) / 2000.0 + 0.5;
            SetPosition(*p, start + d * (factor * m_StartRadius));
            RandomSpin(*p);
            SetVelocity(*p, m_Direction * shellSpeed);
            p->time = LaterTime(m_Lifetime, DeathJitter());
        }
        else if (i <= shell + trail)
        {
            RandomSpin(*p);
            SetVelocity(*p, RandomDirection() * (shellSpeed * 0.5));
            p->time = LaterTime(0, static_cast<long long>(burstTime * (Random(1000) / 1000.0)));
        }
        else
        {
            RandomSpin(*p);
            SetVelocity(*p, RandomDirection() * ringSpeed);
            long long const batch = (i - (shell + trail)) / perBatch;
            p->time = LaterTime(burstTime, interval * batch);
        }
    }
    // When the shell takes all the records, there is no record at index shell to cut after.
    if (shell < s)
        SplitAfter(chain, shell);
    else
        m_Live = chain;
    m_BurstTime = LaterTime(0, burstTime);
}

} // namespace Particle
} // namespace Render
