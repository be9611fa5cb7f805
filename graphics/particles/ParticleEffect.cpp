#include "graphics/particles/ParticleEffect.h"

#include "graphics/particles/SideBySide.h"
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

// Where one effect's walk over its live chain has got to, with the step and the acceleration
// in the cursor: the records cannot alias them, so each particle is a few loads and stores.
struct LiveWalk
{
    ParticleEffect* effect;
    ParticleObject** link;
    long long elapsed;
    double dt;
    double ax, ay, az;
    bool gravity;
};

// One particle of the walk: it dies (unlinked, to the dead list) or moves; the sums are the
// same ones in the same order as the plain step (a position moves by the velocity before
// gravity changes it). False once the walk has reached the end of the chain.
inline bool Step(LiveWalk& walk)
{
    ParticleObject* const p = *walk.link;
    if (p->time < walk.elapsed)
    {
        *walk.link = p->next;
        walk.effect->AddToDeadList(p);
    }
    else
    {
        Move(*p, walk.dt);
        if (walk.gravity)
        {
            p->velocity[0] += walk.ax;
            p->velocity[1] += walk.ay;
            p->velocity[2] += walk.az;
        }
        walk.link = &p->next;
    }
    return *walk.link != nullptr;
}

// The rest of a walk that goes on alone, with gravity or without in a loop of its own, the
// cursor in locals that the records' stores cannot touch.
void Finish(LiveWalk const& walk)
{
    ParticleEffect& effect = *walk.effect;
    ParticleObject** link = walk.link;
    long long const elapsed = walk.elapsed;
    double const dt = walk.dt;
    if (walk.gravity)
    {
        double const ax = walk.ax;
        double const ay = walk.ay;
        double const az = walk.az;
        while (ParticleObject* const p = *link)
        {
            if (p->time < elapsed)
            {
                *link = p->next;
                effect.AddToDeadList(p);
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
                effect.AddToDeadList(p);
                continue;
            }
            Move(*p, dt);
            link = &p->next;
        }
}

std::vector<LiveWalk>& Walks()
{
    static std::vector<LiveWalk> walks;
    return walks;
}

} // namespace

void ParticleEffect::UpdateParticles(int now, math::vector<double, 3> const& acceleration)
{
    ParticleEffect* const self = this;
    MoveLive(&self, 1, now, acceleration);
    FinishUpdate(now);
}

void ParticleEffect::MoveLive(ParticleEffect* const* effects, std::size_t count, int now,
                              math::vector<double, 3> const& acceleration)
{
    // The chains are walked side by side, a particle of each in turn: a walk waits on memory for
    // every record it comes to, and the waits of the different chains overlap. Each chain is
    // still walked in its own order, and nothing here draws a random number, so the effects end
    // as the walks one after the other leave them.
    std::vector<LiveWalk>& walks = Walks();
    walks.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        ParticleEffect& e = *effects[i];
        if (e.m_StartTime == 0 && e.m_LastTime == 0)
            e.m_StartTime = e.m_LastTime = now == 0 ? -1 : now;
        if (!e.m_Live)
            continue;
        LiveWalk walk;
        walk.effect = &e;
        walk.link = &e.m_Live;
        // Wide arithmetic: the game clock may sit anywhere in the int range.
        walk.elapsed = static_cast<long long>(now) - e.m_StartTime;
        walk.dt = (static_cast<long long>(now) - e.m_LastTime) / 1000.0;
        walk.ax = walk.dt * acceleration[0];
        walk.ay = walk.dt * acceleration[1];
        walk.az = walk.dt * acceleration[2];
        walk.gravity = e.m_Gravity;
        walks.push_back(walk);
    }
    WalkSideBySide(
        walks, [](LiveWalk& walk) { return Step(walk); },
        [](LiveWalk const& walk) { Finish(walk); });
}

void ParticleEffect::FinishUpdate(int now)
{
    long long const elapsed = static_cast<long long>(now) - m_StartTime;
    ParticleObject** link = &m_Pending;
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
