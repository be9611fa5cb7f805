// Render::Particle::ParticleEffect: one running particle effect of a
// generator, over records lent by the renderer's particle pool.
//
// A record is pending (not yet born, `time` its birth), live (`time` its
// death) or dead (waiting to go back to the pool); times are milliseconds
// after the effect's first update, which only fixes the start. A particle
// dies or is born only once the elapsed time strictly exceeds its `time`.
// The effect never frees records itself: the generator takes the dead list
// (RemoveDeadList) back to the pool, after EndEffect when it stops an effect
// early. Derived effects fill the records (InitalizeEffect), set up a
// particle at its birth (ParticleCreation) and may act once per update
// (InternalUpdate). Nothing here needs an OpenGL context.
#pragma once

#include "graphics/particles/ParticleManager.h"
#include "platform/Vector.h"

#include <cstddef>

namespace Render
{

class ViewFrustum;

namespace Particle
{

class ParticleEffect
{
public:
    ParticleEffect(double size, bool gravity);
    ParticleEffect(ParticleEffect const&) = delete;
    ParticleEffect& operator=(ParticleEffect const&) = delete;

    virtual void ParticleCreation(ParticleObject* particle) = 0;
    virtual void InternalUpdate(int now) = 0;
    // Releases nothing: the records are the pool's.
    virtual ~ParticleEffect() {}
    // Fills the `count` records of `chain` (count may be 0, chain null) for
    // an effect starting at `start`. An interval below 10 ms counts as 10.
    virtual void InitalizeEffect(int duration, int count, int interval, ParticleObject* chain,
                                 math::vector<double, 3>& start) = 0;

    void AddToDeadList(ParticleObject* particle);
    // A radius of 0 or less switches culling off.
    void SetFrustumCulling(math::vector<double, 3>& center, double radius);
    // True when the culling sphere lies outside the frustum, so none of the
    // live particles shows (never for the screen). The OpenGL renderer draws
    // the others as squares of m_Size, each turned by its rotation
    // (Render::Particle::DrawParticles).
    bool IsCulled(ViewFrustum const* frustum, bool screen) const;
    // Brings the effect up to `now` (game clock, ms): deaths, moves (with
    // the acceleration when made with gravity), births, then InternalUpdate.
    // The same as MoveLive of the effect alone, then FinishUpdate.
    void UpdateParticles(int now, math::vector<double, 3> const& acceleration);
    // The first half of UpdateParticles for `count` effects at once: the
    // start fixed at a first update, then the deaths and moves of the live
    // particles. Each effect ends as its own first half would leave it; no
    // random number is drawn.
    static void MoveLive(ParticleEffect* const* effects, std::size_t count, int now,
                         math::vector<double, 3> const& acceleration);
    // The second half, after MoveLive: births, InternalUpdate and the time
    // of this update kept.
    void FinishUpdate(int now);
    // Moves every live and pending particle to the dead list.
    void EndEffect();
    // The dead chain, leaving the list empty.
    ParticleObject* RemoveDeadList();

    bool HasParticles() const { return m_Live || m_Pending; }

    int m_StartTime;
    int m_LastTime;
    ParticleObject* m_DeadList;
    int m_DeadCount;
    double m_Size;
    math::vector<double, 3> m_CullCenter;
    double m_CullRadius;
    ParticleObject* m_Live;
    ParticleObject* m_Pending;
    bool m_Gravity;

protected:
    // How the explosion and the spray release their particles: `batches`
    // batches of `perBatch` (at least 1), one interval apart.
    struct Batches
    {
        int batches;
        int perBatch;
    };
    static Batches PlanBatches(int count, int spread, int interval);
    // The `time` of the particle at chain index i: particles up to index
    // perBatch are live from the start and die one lifetime (+ jitter)
    // later; a later one is born with its batch.
    static int BatchTime(int i, Batches const& plan, int interval, int lifetime);
    // Live chain and pending chain: the first batch (indices 0 to perBatch)
    // lives at once when there are several batches of more than one;
    // otherwise the whole chain does.
    void StartBatches(ParticleObject* chain, Batches const& plan);
    // Cuts the chain after the record at `index`: the front part becomes
    // the live chain, the rest the pending chain.
    void SplitAfter(ParticleObject* chain, int index);
    // The mean position of the live particles; the origin when none lives.
    math::vector<double, 3> MeanLivePosition() const;

    // Shared pieces of the effects; every random value comes from the
    // presentation's draws (platform/PresentationRandom: rand() unless the
    // game keeps them apart from the match's), in the order the effects
    // draw them.
    static int Random(int n);
    // Rotation and angular velocity of a new particle.
    static void RandomSpin(ParticleObject& particle);
    // A unit vector; (1, 0, 0) when the draw came out as zero.
    static math::vector<double, 3> RandomDirection();
    // How far from its nominal death a particle dies: -100 to 100 ms.
    static int DeathJitter();
    static void SetPosition(ParticleObject& particle, math::vector<double, 3> const& position);
    static void SetVelocity(ParticleObject& particle, math::vector<double, 3> const& velocity);
    // A duration less a release period, as a lifetime (at least 1 ms, since
    // speeds are divided by it).
    static int Lifetime(int duration, int spread);
    // time + delta, kept inside the int range.
    static int LaterTime(long long time, long long delta);
};

} // namespace Particle
} // namespace Render
