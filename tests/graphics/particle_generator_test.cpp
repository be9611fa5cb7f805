// The particle generator over a real pool, without drawing: the particle
// limit, ending effects, what happens without a pool, and the records that
// go back to the pool.
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleFireworkEffect.h"
#include "graphics/particles/ParticleManager.h"
#include "support/ParticleChain.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace
{
using Render::Particle::OpenGLParticleGenerator;
using Render::Particle::ParticleEffect;
using Render::Particle::ParticleFireworkEffect;
using Render::Particle::ParticleManager;
using Render::Particle::ParticleObject;

int Held(ParticleEffect const& effect)
{
    return ChainLength(effect.m_Live) + ChainLength(effect.m_Pending) + effect.m_DeadCount;
}

class Generator : public ::testing::Test
{
protected:
    Generator() : m_generator(new OpenGLParticleGenerator(3, false, 100))
    {
        m_generator->m_Pool = &m_pool;
        m_generator->m_Direction = math::vector<double, 3>(1.0, 0.0, 0.0);
    }

    // The pool's free records: everything it has made, less what is lent.
    int FreeRecords() { return ChainLength(m_pool.m_FreeList); }

    // An effect whose particles all die at the next update but one.
    void Explode(int count) { m_generator->CreateExplosion(1000, count, -1, false, 0, 10); }
    void KillAll(int now)
    {
        for (ParticleEffect* effect : m_generator->m_Effects)
            for (ParticleObject* p = effect->m_Live; p; p = p->next)
                p->time = -1000;
        m_generator->UpdateParticles(now);
    }

    ParticleManager m_pool{5000, 10};
    std::unique_ptr<OpenGLParticleGenerator> m_generator;
};

TEST_F(Generator, StartsEmptyAndTakesRecordsForAnEffect)
{
    OpenGLParticleGenerator const fresh(5, true, 40);
    EXPECT_EQ(fresh.m_ResourceID, 5);
    EXPECT_TRUE(fresh.m_Screen);
    EXPECT_EQ(fresh.m_MaxParticles, 40);
    EXPECT_EQ(fresh.m_DefaultSize, 1.0);
    EXPECT_FALSE(fresh.m_Blend);
    EXPECT_EQ(fresh.m_Pool, nullptr);

    m_generator->m_DefaultSize = 0.25;
    Explode(30);
    ASSERT_EQ(m_generator->m_Effects.size(), 1u);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 30);
    EXPECT_EQ(m_generator->m_Effects[0]->m_Size, 0.25);
    EXPECT_EQ(FreeRecords(), 5000 - 30);
}

TEST_F(Generator, AtTheLimitDeadRecordsGoBackFirstThenTheRestIsCut)
{
    Explode(80);
    // 80 in use, none dead: an effect of 50 gets 20.
    Explode(50);
    ASSERT_EQ(m_generator->m_Effects.size(), 2u);
    EXPECT_EQ(Held(*m_generator->m_Effects[1]), 20);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 100);

    // Once those have died, the whole request fits again.
    m_generator->UpdateParticles(1);
    KillAll(2);
    EXPECT_TRUE(m_generator->m_Effects.empty());
    EXPECT_EQ(m_generator->m_ParticlesInUse, 0);
    Explode(50);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 50);
    EXPECT_EQ(FreeRecords(), 5000 - 50);
}

TEST_F(Generator, DeadRecordsAreTakenBackBeforeCutting)
{
    Explode(80);
    m_generator->UpdateParticles(1);
    // Half of the first effect dies; its records wait in its dead list.
    int n = 0;
    for (ParticleObject* p = m_generator->m_Effects[0]->m_Live; p; p = p->next)
        if (n++ % 2 == 0)
            p->time = -1000;
    m_generator->UpdateParticles(2);
    EXPECT_EQ(m_generator->m_Effects[0]->m_DeadCount, 40);
    Explode(50);
    EXPECT_EQ(Held(*m_generator->m_Effects[1]), 50);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 90);
}

TEST_F(Generator, HugeCountsDoNotWrapPastTheLimit)
{
    Explode(10);
    Explode(INT_MAX);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 100);
}

TEST_F(Generator, SetMaxParticelsEndsTheOldestEffectsFirst)
{
    Explode(30);
    Explode(30);
    Explode(30);
    ParticleEffect* const newest = m_generator->m_Effects[2];
    m_generator->SetMaxParticels(-1);
    m_generator->SetMaxParticels(100);
    EXPECT_EQ(m_generator->m_MaxParticles, 100);
    EXPECT_EQ(m_generator->m_Effects.size(), 3u);

    m_generator->SetMaxParticels(40);
    EXPECT_EQ(m_generator->m_MaxParticles, 40);
    ASSERT_EQ(m_generator->m_Effects.size(), 1u);
    EXPECT_EQ(m_generator->m_Effects[0], newest);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 30);
    EXPECT_EQ(FreeRecords(), 5000 - 30);
    // Raising the limit ends nothing.
    m_generator->SetMaxParticels(500);
    EXPECT_EQ(m_generator->m_Effects.size(), 1u);
}

TEST_F(Generator, WithoutAPoolNothingStarts)
{
    m_generator->m_Pool = nullptr;
    Explode(10);
    m_generator->CreateSpray(1000, 10, 0.1, 0.1, 1.0, false, 0, 10);
    m_generator->CreateFireball(1000, 10, 1.0, true, 1.0, false);
    m_generator->CreateFirework(1000, 10, 1.0, 2.0, true, 1.0, false, 500, 100, 50);
    EXPECT_TRUE(m_generator->m_Effects.empty());
    EXPECT_EQ(m_generator->m_ParticlesInUse, 0);
}

TEST_F(Generator, AFireballIsAFireworkWithoutBurstLead)
{
    m_generator->CreateFireball(1000, 10, 1.5, false, 2.0, false);
    ASSERT_EQ(m_generator->m_Effects.size(), 1u);
    auto const* const firework =
        dynamic_cast<ParticleFireworkEffect const*>(m_generator->m_Effects[0]);
    ASSERT_NE(firework, nullptr);
    EXPECT_EQ(firework->m_StartRadius, 1.5);
    EXPECT_EQ(firework->m_EndRadius, 1.5);
    EXPECT_EQ(firework->m_BurstTime, 1000);
    EXPECT_EQ(firework->m_Size, 2.0);
}

TEST_F(Generator, AnEffectWithoutParticlesGoesAtTheNextUpdate)
{
    ParticleManager empty(0, 0);
    m_generator->m_Pool = &empty;
    Explode(10);
    ASSERT_EQ(m_generator->m_Effects.size(), 1u);
    m_generator->UpdateParticles(5);
    EXPECT_TRUE(m_generator->m_Effects.empty());
}

// Particles that die in a shuffled order, a few at each update, go back to the pool in
// memory order: the next effect gets them as a forward walk through memory.
TEST_F(Generator, RecordsGoBackInMemoryOrderHoweverTheParticlesDied)
{
    Explode(60);
    ParticleEffect* const effect = m_generator->m_Effects.front();
    int i = 0;
    for (ParticleObject* p = effect->m_Live; p; p = p->next, ++i)
        p->time = (i * 37) % 60 * 10;
    for (int now = 1; !m_generator->m_Effects.empty() && now < 1000; now += 20)
        m_generator->UpdateParticles(now);
    ASSERT_TRUE(m_generator->m_Effects.empty());
    EXPECT_EQ(m_generator->m_ParticlesInUse, 0);
    int got = 0;
    ParticleObject* const chain = m_pool.GetParticles(60, got);
    ASSERT_EQ(got, 60);
    for (ParticleObject* p = chain; p->next; p = p->next)
        EXPECT_LT(p, p->next);
    m_pool.FreeParticles(chain);
}

TEST_F(Generator, AnExhaustedPoolGivesWhatItHas)
{
    ParticleManager small(10, 2);
    m_generator->m_Pool = &small;
    Explode(50);
    EXPECT_EQ(m_generator->m_ParticlesInUse, 20);
    m_generator->EndAllEffects();
    EXPECT_EQ(m_generator->m_ParticlesInUse, 0);
    EXPECT_EQ(ChainLength(small.m_FreeList), 20);
}

TEST_F(Generator, EndingAllEffectsAndDestructionReturnEveryRecord)
{
    Explode(40);
    m_generator->CreateFirework(2500, 50, 1.0, 3.0, true, 1.0, false, 1000, 400, 400);
    m_generator->EndAllEffects();
    EXPECT_TRUE(m_generator->m_Effects.empty());
    EXPECT_EQ(m_generator->m_ParticlesInUse, 0);
    EXPECT_EQ(FreeRecords(), 5000);

    Explode(40);
    m_generator.reset();
    EXPECT_EQ(FreeRecords(), 5000);
}

} // namespace
