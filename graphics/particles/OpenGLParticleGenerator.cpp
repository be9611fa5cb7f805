#include "graphics/particles/OpenGLParticleGenerator.h"

#include "graphics/particles/ParticleExplosionEffect.h"
#include "graphics/particles/ParticleFireworkEffect.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/particles/ParticleSprayEffect.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

namespace Render
{
namespace Particle
{

OpenGLParticleGenerator::OpenGLParticleGenerator(int texture, bool screen, int maxParticles)
    : ParticleGenerator(texture, screen, maxParticles), m_Pool(nullptr), m_ParticlesInUse(0)
{
}

OpenGLParticleGenerator::~OpenGLParticleGenerator()
{
    EndAllEffects();
}

void OpenGLParticleGenerator::CreateExplosion(int duration, int count, double size, bool gravity,
                                              int spread, int interval)
{
    if (!m_Pool)
        return;
    if (size < 0)
        size = m_DefaultSize;
    StartEffect(new ParticleExplosionEffect(spread, m_Direction.length(), gravity, size), duration,
                count, interval);
}

void OpenGLParticleGenerator::CreateSpray(int duration, int count, double sourceRadius,
                                          double targetRadius, double size, bool gravity,
                                          int spread, int interval)
{
    if (!m_Pool)
        return;
    if (size < 0)
        size = m_DefaultSize;
    StartEffect(
        new ParticleSprayEffect(spread, sourceRadius, targetRadius, m_Direction, gravity, size),
        duration, count, interval);
}

void OpenGLParticleGenerator::CreateFireball(int duration, int count, double radius, bool trail,
                                             double size, bool gravity)
{
    CreateFirework(duration, count, radius, radius, trail, size, gravity, 0, 0, 0);
}

void OpenGLParticleGenerator::CreateFirework(int duration, int count, double startRadius,
                                             double endRadius, bool trail, double size,
                                             bool gravity, int burstLead, int spread, int interval)
{
    if (!m_Pool)
        return;
    if (size < 0)
        size = m_DefaultSize;
    StartEffect(new ParticleFireworkEffect(spread, startRadius, endRadius, burstLead, m_Direction,
                                           trail, gravity, size),
                duration, count, interval);
}

void OpenGLParticleGenerator::StartEffect(ParticleEffect* made, int duration, int count,
                                          int interval)
{
    std::unique_ptr<ParticleEffect> effect(made);
    // Wide sums: a count near the int range must not wrap past the limit.
    if (static_cast<long long>(m_ParticlesInUse) + count > m_MaxParticles)
    {
        FreeDeadLists();
        if (static_cast<long long>(m_ParticlesInUse) + count > m_MaxParticles)
            count = m_MaxParticles - m_ParticlesInUse;
    }
    int got = 0;
    ParticleObject* const chain = m_Pool->GetParticles(count, got);
    m_ParticlesInUse += got;
    effect->InitalizeEffect(duration, got, interval, chain, m_Position);
    m_Effects.push_back(effect.release());
}

void OpenGLParticleGenerator::SetMaxParticels(int max)
{
    if (max == m_MaxParticles || max < 0)
        return;
    if (max < m_MaxParticles && max < m_ParticlesInUse)
    {
        FreeDeadLists();
        while (m_ParticlesInUse > max && !m_Effects.empty())
        {
            ParticleEffect* const oldest = m_Effects.front();
            if (m_Pool)
            {
                oldest->EndEffect();
                ReturnDead(*oldest);
            }
            m_Effects.erase(m_Effects.begin());
            delete oldest;
        }
    }
    m_MaxParticles = max;
}

void OpenGLParticleGenerator::ReturnDead(ParticleEffect& effect)
{
    if (!m_Pool)
        return;
    ParticleObject* dead = effect.RemoveDeadList();
    if (!dead)
        return;
    // In memory order: the particles die a few at a time over many frames, so the dead chain
    // hops back and forth through the pool's pages, and the effect that gets these records
    // next would walk them so, a cache miss at every record, every frame.
    m_Sorting.clear();
    for (ParticleObject* p = dead; p; p = p->next)
        m_Sorting.push_back(p);
    std::sort(m_Sorting.begin(), m_Sorting.end(), std::less<ParticleObject*>());
    for (std::size_t i = 0; i + 1 < m_Sorting.size(); ++i)
        m_Sorting[i]->next = m_Sorting[i + 1];
    m_Sorting.back()->next = nullptr;
    m_ParticlesInUse -= m_Pool->FreeParticles(m_Sorting.front());
}

void OpenGLParticleGenerator::FreeDeadLists()
{
    if (!m_Pool)
        return;
    for (ParticleEffect* effect : m_Effects)
        ReturnDead(*effect);
}

void OpenGLParticleGenerator::EndAllEffects()
{
    for (ParticleEffect* effect : m_Effects)
    {
        if (m_Pool)
        {
            effect->EndEffect();
            ReturnDead(*effect);
        }
        delete effect;
    }
    m_Effects.clear();
}

void OpenGLParticleGenerator::UpdateParticles(int now)
{
    // Every effect's deaths and moves first, their chains walked side by side, then each
    // effect's births and own step in order: the moves draw no random number and touch no other
    // effect, so every effect, and the order of the draws, ends as one effect after the other
    // would leave them.
    ParticleEffect::MoveLive(m_Effects.data(), m_Effects.size(), now, m_Acceleration);
    for (auto it = m_Effects.begin(); it != m_Effects.end();)
    {
        ParticleEffect* const effect = *it;
        effect->FinishUpdate(now);
        if (effect->HasParticles())
        {
            ++it;
            continue;
        }
        it = m_Effects.erase(it);
        ReturnDead(*effect);
        delete effect;
    }
}

} // namespace Particle
} // namespace Render
