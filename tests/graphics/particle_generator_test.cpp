// The particle generator over a real pool, without drawing: the particle
// limit, ending effects, what happens without a pool, and the records that
// go back to the pool.
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleFireworkEffect.h"
#include "graphics/particles/ParticleManager.h"
#include "support/ParticleChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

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

// What a frame leaves of a generator: each effect's particles, live ones in chain order with
// every field, the birth times of the pending ones and the count of dead ones.
struct Particle
{
    int time;
    double fields[12];

    bool operator==(Particle const& other) const
    {
        if (time != other.time)
            return false;
        for (int i = 0; i < 12; ++i)
            if (fields[i] != other.fields[i])
                return false;
        return true;
    }
};

struct EffectState
{
    std::vector<Particle> live;
    std::vector<int> pending;
    int dead;
    int start;
    int last;

    bool operator==(EffectState const& other) const
    {
        return live == other.live && pending == other.pending && dead == other.dead &&
               start == other.start && last == other.last;
    }
};

std::vector<EffectState> StateOf(OpenGLParticleGenerator const& generator)
{
    std::vector<EffectState> state;
    for (ParticleEffect const* effect : generator.m_Effects)
    {
        EffectState e{{}, {}, effect->m_DeadCount, effect->m_StartTime, effect->m_LastTime};
        for (ParticleObject const* p = effect->m_Live; p; p = p->next)
        {
            Particle q{p->time, {}};
            for (int axis = 0; axis < 3; ++axis)
            {
                q.fields[axis] = p->position[axis];
                q.fields[3 + axis] = p->velocity[axis];
                q.fields[6 + axis] = p->rotation[axis];
                q.fields[9 + axis] = p->angular_velocity[axis];
            }
            e.live.push_back(q);
        }
        for (ParticleObject const* p = effect->m_Pending; p; p = p->next)
            e.pending.push_back(p->time);
        state.push_back(e);
    }
    return state;
}

struct Frame
{
    std::vector<EffectState> effects;
    int inUse;
};

// The generator's update, effect after effect: each brought up on its own and, when it has run
// out, its records back to the pool in memory order, then deleted.
void UpdateOneByOne(OpenGLParticleGenerator& generator, int now)
{
    for (auto it = generator.m_Effects.begin(); it != generator.m_Effects.end();)
    {
        ParticleEffect* const effect = *it;
        effect->UpdateParticles(now, generator.m_Acceleration);
        if (effect->HasParticles())
        {
            ++it;
            continue;
        }
        it = generator.m_Effects.erase(it);
        std::vector<ParticleObject*> dead;
        for (ParticleObject* p = effect->RemoveDeadList(); p; p = p->next)
            dead.push_back(p);
        std::sort(dead.begin(), dead.end(), std::less<ParticleObject*>());
        for (std::size_t i = 0; i + 1 < dead.size(); ++i)
            dead[i]->next = dead[i + 1];
        if (!dead.empty())
        {
            dead.back()->next = nullptr;
            generator.m_ParticlesInUse -= generator.m_Pool->FreeParticles(dead.front());
        }
        delete effect;
    }
}

// A run of explosions released in batches, fireworks that burst and sprays under gravity,
// started over and over, every frame updated by the generator as a whole or by one effect after
// the other; what each frame left and the next random number after the run.
std::vector<Frame> RunOfEffects(bool whole, int& nextRandom)
{
    std::srand(11);
    ParticleManager pool(5000, 10);
    OpenGLParticleGenerator generator(3, false, 5000);
    generator.m_Pool = &pool;
    generator.m_Acceleration = math::vector<double, 3>(0.5, -9.81, 0.25);
    std::vector<Frame> frames;
    int now = 1;
    for (int frame = 0; frame < 160; ++frame)
    {
        if (frame % 25 == 0 && frame < 100)
        {
            generator.m_Direction = math::vector<double, 3>(1.0, 2.0 + frame, 0.5);
            generator.CreateExplosion(700, 400, 0.1, frame % 50 == 0, 300, 60);
            generator.CreateFirework(900, 300, 0.2, 1.5, true, 0.1, false, 400, 200, 50);
            generator.CreateSpray(800, 300, 0.3, 1.0, 0.1, true, 250, 50);
            generator.CreateExplosion(300 + frame, 200, 0.05, false, 0, 10);
        }
        now += frame == 80 ? 250 : 16 + frame % 2;
        if (whole)
            generator.UpdateParticles(now);
        else
            UpdateOneByOne(generator, now);
        frames.push_back({StateOf(generator), generator.m_ParticlesInUse});
    }
    nextRandom = std::rand();
    return frames;
}

// The generator brings all its effects up to the time together: every particle of every effect
// moves, dies and is born as when each effect is brought up on its own, one after the other, to
// the last bit, the effects that run out go at the same frame, and the random numbers are drawn
// in the same order.
TEST(GeneratorUpdate, AllEffectsTogetherEndAsEachEffectInTurn)
{
    int wholeNext = 0, eachNext = 0;
    std::vector<Frame> const whole = RunOfEffects(true, wholeNext);
    std::vector<Frame> const each = RunOfEffects(false, eachNext);
    ASSERT_EQ(whole.size(), each.size());
    std::size_t most = 0, births = 0;
    for (std::size_t f = 0; f < whole.size(); ++f)
    {
        ASSERT_EQ(whole[f].inUse, each[f].inUse) << "frame " << f;
        ASSERT_EQ(whole[f].effects.size(), each[f].effects.size()) << "frame " << f;
        for (std::size_t e = 0; e < whole[f].effects.size(); ++e)
            ASSERT_TRUE(whole[f].effects[e] == each[f].effects[e])
                << "frame " << f << ", effect " << e;
        most = std::max(most, whole[f].effects.size());
        if (f > 0 && whole[f].inUse == whole[f - 1].inUse)
            for (std::size_t e = 0; e < whole[f].effects.size(); ++e)
                births +=
                    whole[f].effects[e].pending.size() < whole[f - 1].effects[e].pending.size();
    }
    EXPECT_EQ(wholeNext, eachNext);
    // Many effects at once, particles born while others moved, and by the end every effect
    // has run out.
    EXPECT_GE(most, 8u);
    EXPECT_GT(births, 10u);
    EXPECT_TRUE(whole.back().effects.empty());
    EXPECT_EQ(whole.back().inUse, 0);
}

} // namespace
