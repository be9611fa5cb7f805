// Render::Particle::OpenGLParticleGenerator: the OpenGL renderer's particle
// generator. It runs any number of effects at once, each started at the
// generator's position by a create operation and kept until all its
// particles have died.
//
// Records come from the renderer's shared pool (m_Pool), attached while
// particles are on; without a pool the create operations do nothing. The
// generator never holds more than m_MaxParticles records: a create
// operation that would pass the limit first takes back the dead records of
// every effect, then gets only what still fits. Every record goes back to
// the pool when its effect ends (in memory order, whatever order the
// particles died in), so the pool must outlive the generator.
// The generator owns its effects; the renderer owns the generator.
//
// It calls no OpenGL itself (Render::Particle::DrawParticles draws it); the
// name stays because the OpenGL renderer's slots, the tests and the
// benchmarks know the class by it.
#pragma once

#include "graphics/GraphicObject.h"

#include <vector>

namespace Render
{
namespace Particle
{

class ParticleEffect;
class ParticleManager;
struct ParticleObject;

class OpenGLParticleGenerator : public ParticleGenerator
{
public:
    OpenGLParticleGenerator(int texture, bool screen, int maxParticles);
    ~OpenGLParticleGenerator() override;
    OpenGLParticleGenerator(OpenGLParticleGenerator const&) = delete;
    OpenGLParticleGenerator& operator=(OpenGLParticleGenerator const&) = delete;

    void SetScale(math::vector<double, 3> const& scale) override { m_Scale = scale; }
    // Particles fly out over m_Direction's length; a negative size is the
    // default size.
    void CreateExplosion(int duration, int count, double size, bool gravity, int spread,
                         int interval) override;
    // From around the position toward around position + m_Direction.
    void CreateSpray(int duration, int count, double sourceRadius, double targetRadius, double size,
                     bool gravity, int spread, int interval) override;
    void CreateFireball(int duration, int count, double radius, bool trail, double size,
                        bool gravity) override;
    void CreateFirework(int duration, int count, double startRadius, double endRadius, bool trail,
                        double size, bool gravity, int burstLead, int spread,
                        int interval) override;
    // A negative or unchanged limit does nothing; a lower one ends the
    // oldest effects until the particles in use fit.
    void SetMaxParticels(int max) override;

    // Brings every effect up to `now` (game clock, ms); effects left without
    // particles are ended and their records returned.
    void UpdateParticles(int now);
    // Gives every effect's dead records back to the pool.
    void FreeDeadLists();
    // Ends and deletes every effect, returning all their records.
    void EndAllEffects();

    std::vector<ParticleEffect*> m_Effects;
    ParticleManager* m_Pool;
    int m_ParticlesInUse;

private:
    // The common start of every effect: the number of records it may have
    // (after taking back dead ones when the limit is near), then the
    // records themselves handed to the effect, which is kept.
    void StartEffect(ParticleEffect* effect, int duration, int count, int interval);
    // The effect's dead records back to the pool, in memory order, so that the effects they
    // go to next walk them forward through memory.
    void ReturnDead(ParticleEffect& effect);

    // ReturnDead's list, kept so that returning records allocates only while it grows.
    std::vector<ParticleObject*> m_Sorting;
};

} // namespace Particle
} // namespace Render
