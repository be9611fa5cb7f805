#include "graphics/particles/ParticleEffect.h"

#include "graphics/scene/ViewFrustum.h"
#include "platform/PresentationRandom.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Render
{
namespace Particle
{

ParticleEffect::ParticleEffect(double size, bool gravity)
    : m_StartTime(0), m_LastTime(0), m_DeadList(nullptr), m_DeadCount(0), m_Size(size),
      m_CullRadius(-1), m_Live(nullptr), m_Pending(nullptr), m_Gravity(gravity)
{
}

void ParticleEffect::AddToDeadList(ParticleObject* particle)
{
    if (!particle)
        return;
    particle->next = m_DeadList;
    m_DeadList = particle;
    ++m_DeadCount;
}

void ParticleEffect::SetFrustumCulling(math::vector<double, 3>& center, double radius)
{
    m_CullCenter = center;
    m_CullRadius = radius;
}

bool ParticleEffect::IsCulled(ViewFrustum const* frustum, bool screen) const
{
    return !screen && frustum && m_CullRadius > 0 &&
           !frustum->CheckSphere(m_CullCenter[0], m_CullCenter[1], m_CullCenter[2], m_CullRadius);
}

namespace
{

// The records of an effect lie mostly in rising memory order (their generator gives them back to
// the pool so), so the one a few records on is fetched while this one moves: a prefetch never
// faults, wherever the address falls.
inline void FetchAhead(ParticleObject const& p)
{
    __builtin_prefetch(
        reinterpret_cast<void const*>(reinterpret_cast<std::uintptr_t>(&p) + 6 * sizeof(p)), 1);
}

inline void Move(ParticleObject& p, double dt)
{
    FetchAhead(p);
    p.position[0] += dt * p.velocity[0];
    p.position[1] += dt * p.velocity[1];
    p.position[2] += dt * p.velocity[2];
    p.rotation[0] += dt * p.angular_velocity[0];
    p.rotation[1] += dt * p.angular_velocity[1];
    p.rotation[2] += dt * p.angular_velocity[2];
}

} // namespace

void ParticleEffect::UpdateParticles(int now, math::vector<double, 3> const& acceleration)
{
    if (m_StartTime == 0 && m_LastTime == 0)
        m_StartTime = m_LastTime = now == 0 ? -1 : now;
    // Wide arithmetic: the game clock may sit anywhere in the int range.
    long long const elapsed = static_cast<long long>(now) - m_StartTime;
    double const dt = (static_cast<long long>(now) - m_LastTime) / 1000.0;

    // The step and the acceleration in locals, and one loop with gravity and one without: the
    // records cannot alias them, so each particle is a few loads and stores; the sums are the
    // same ones in the same order (a position moves by the velocity before gravity changes it).
    ParticleObject** link = &m_Live;
    if (m_Gravity)
    {
        double const ax = dt * acceleration[0];
        double const ay = dt * acceleration[1];
        double const az = dt * acceleration[2];
        while (ParticleObject* const p = *link)
        {
            if (p->time < elapsed)
            {
                *link = p->next;
                AddToDeadList(p);
                continue;
            }
            Move(*p, dt);
            p->velocity[0] += ax;
            p->velocity[1] += ay;
            p->velocity[2] += az;
            link = &p->next;
        }
    }
    else
        while (ParticleObject* const p = *link)
        {
            if (p->time < elapsed)
            {
                *link = p->next;
                AddToDeadList(p);
                continue;
            }
            Move(*p, dt);
            link = &p->next;
        }

    link = &m_Pending;
    while (ParticleObject* const p = *link)
    {
        if (p->time < elapsed)
        {
            *link = p->next;
            ParticleCreation(p);
            p->next = m_Live;
            m_Live = p;
            continue;
        }
        link = &p->next;
    }

    InternalUpdate(now);
    m_LastTime = now;
}

namespace
{

// Puts a whole chain in front of another; the chain's own order is kept.
void PrependChain(ParticleObject* chain, ParticleObject*& list)
{
    if (!chain)
        return;
    ParticleObject* last = chain;
    while (last->next)
        last = last->next;
    last->next = list;
    list = chain;
}

} // namespace

void ParticleEffect::EndEffect()
{
    PrependChain(m_Live, m_DeadList);
    m_Live = nullptr;
    PrependChain(m_Pending, m_DeadList);
    m_Pending = nullptr;
}

ParticleObject* ParticleEffect::RemoveDeadList()
{
    ParticleObject* const dead = m_DeadList;
    m_DeadList = nullptr;
    m_DeadCount = 0;
    return dead;
}

ParticleEffect::Batches ParticleEffect::PlanBatches(int count, int spread, int interval)
{
    Batches plan;
    plan.batches = spread / interval + 1;
    // Fewer particles than batches: one to a batch rather than none.
    plan.perBatch = std::max(1, count / plan.batches);
    return plan;
}

int ParticleEffect::BatchTime(int i, Batches const& plan, int interval, int lifetime)
{
    if (i <= plan.perBatch)
        return LaterTime(lifetime, DeathJitter());
    return LaterTime(0, static_cast<long long>(interval) * (i / plan.perBatch));
}

void ParticleEffect::StartBatches(ParticleObject* chain, Batches const& plan)
{
    if (plan.batches > 1 && plan.perBatch > 1)
        SplitAfter(chain, plan.perBatch);
    else
        m_Live = chain;
}

void ParticleEffect::SplitAfter(ParticleObject* chain, int index)
{
    m_Live = chain;
    m_Pending = nullptr;
    ParticleObject* p = chain;
    for (int i = 0; p && i < index; ++i)
        p = p->next;
    if (p)
    {
        m_Pending = p->next;
        p->next = nullptr;
    }
}

math::vector<double, 3> ParticleEffect::MeanLivePosition() const
{
    math::vector<double, 3> sum;
    int count = 0;
    for (ParticleObject const* p = m_Live; p; p = p->next, ++count)
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += p->position[axis];
    if (count > 0)
        sum *= 1.0 / count;
    return sum;
}

int ParticleEffect::Random(int n)
{
    return Platform::PresentationRandom::Next() % n;
}

void ParticleEffect::RandomSpin(ParticleObject& particle)
{
    for (int axis = 0; axis < 3; ++axis)
        particle.rotation[axis] = Random(360);
    for (int axis = 0; axis < 3; ++axis)
        particle.angular_velocity[axis] = Random(10000) / 50.0 + 20;
}

math::vector<double, 3> ParticleEffect::RandomDirection()
{
    double const x = Random(1000) - 500;
    double const y = Random(1000) - 500;
    double const z = Random(1000) - 500;
    math::vector<double, 3> const d(x, y, z);
    if (d.is_zero())
        return math::vector<double, 3>(1.0, 0.0, 0.0);
    return d.normal();
}

int ParticleEffect::DeathJitter()
{
    return Random(201) - 100;
}

void ParticleEffect::SetPosition(ParticleObject& particle, math::vector<double, 3> const& position)
{
    for (int axis = 0; axis < 3; ++axis)
        particle.position[axis] = position[axis];
}

void ParticleEffect::SetVelocity(ParticleObject& particle, math::vector<double, 3> const& velocity)
{
    for (int axis = 0; axis < 3; ++axis)
        particle.velocity[axis] = velocity[axis];
}

int ParticleEffect::Lifetime(int duration, int spread)
{
    long long const lifetime = static_cast<long long>(duration) - spread;
    return static_cast<int>(std::clamp<long long>(lifetime, 1, INT_MAX));
}

int ParticleEffect::LaterTime(long long time, long long delta)
{
    return static_cast<int>(std::clamp<long long>(time + delta, INT_MIN, INT_MAX));
}

} // namespace Particle
} // namespace Render
