// The three particle effects over records of a real pool: how the records
// are split into live and pending groups with their birth and death times,
// and how an update moves, kills and gives birth to particles.
#include "graphics/opengl/CornerTurn.h"
#include "graphics/particles/ParticleExplosionEffect.h"
#include "graphics/particles/ParticleFireworkEffect.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/particles/ParticleSprayEffect.h"
#include "graphics/particles/ParticleTurn.h"
#include "platform/PresentationRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{
using Render::Particle::ParticleEffect;
using Render::Particle::ParticleExplosionEffect;
using Render::Particle::ParticleFireworkEffect;
using Render::Particle::ParticleManager;
using Render::Particle::ParticleObject;
using Render::Particle::ParticleSprayEffect;
using vec3 = math::vector<double, 3>;

std::vector<ParticleObject*> Records(ParticleObject* chain)
{
    std::vector<ParticleObject*> records;
    for (; chain; chain = chain->next)
        records.push_back(chain);
    return records;
}

// Birth or death time -> how many particles of the chain have it.
std::map<int, int> Times(ParticleObject* chain)
{
    std::map<int, int> times;
    for (ParticleObject* p : Records(chain))
        ++times[p->time];
    return times;
}

class ParticleEffects : public ::testing::Test
{
protected:
    void SetUp() override { std::srand(7); }
    ~ParticleEffects() override
    {
        for (ParticleEffect* effect : m_effects)
        {
            effect->EndEffect();
            m_pool.FreeParticles(effect->RemoveDeadList());
            delete effect;
        }
    }

    // The effect initialised with `count` records at `m_start`.
    template <class Effect> Effect* Start(Effect* effect, int duration, int count, int interval)
    {
        int got = 0;
        ParticleObject* const chain = m_pool.GetParticles(count, got);
        EXPECT_EQ(got, count);
        effect->InitalizeEffect(duration, got, interval, chain, m_start);
        m_effects.push_back(effect);
        return effect;
    }

    ParticleManager m_pool{5000, 10};
    vec3 m_start{1.0, 2.0, 3.0};
    vec3 m_direction{0.0, 10.0, 0.0};
    std::vector<ParticleEffect*> m_effects;
};

TEST_F(ParticleEffects, AnExplosionReleasesItsBatchesOneIntervalApart)
{
    auto* const e = Start(new ParticleExplosionEffect(1000, 5.0, false, 1.0), 2000, 2000, 500);
    EXPECT_EQ(e->m_Lifetime, 1000);
    EXPECT_EQ(Records(e->m_Live).size(), 667u);
    EXPECT_EQ(Times(e->m_Pending), (std::map<int, int>{{500, 665}, {1000, 666}, {1500, 2}}));
    for (ParticleObject* p : Records(e->m_Live))
    {
        ASSERT_GE(p->time, 900);
        ASSERT_LE(p->time, 1100);
        // Every particle starts at the start point, at the one speed that
        // carries it 5 units in its lifetime.
        EXPECT_EQ(p->position[0], 1.0);
        EXPECT_NEAR(vec3(p->velocity[0], p->velocity[1], p->velocity[2]).length(), 5.0, 1e-9);
    }
    EXPECT_EQ(e->m_CullRadius, 5.0);

    // Born at 500 ms (elapsed strictly greater), each lives one lifetime more.
    e->UpdateParticles(10000, vec3());
    e->UpdateParticles(10501, vec3());
    EXPECT_EQ(Records(e->m_Pending).size(), 668u);
    int born = 0;
    for (ParticleObject* p : Records(e->m_Live))
        if (p->time > 1100)
        {
            ++born;
            EXPECT_GE(p->time, 1400);
            EXPECT_LE(p->time, 1600);
        }
    EXPECT_EQ(born, 665);
}

TEST_F(ParticleEffects, WithoutAReleasePeriodEveryParticleLivesAtOnce)
{
    auto* const e = Start(new ParticleExplosionEffect(-50, 1.0, false, 1.0), 2000, 300, 100);
    EXPECT_EQ(e->m_Spread, 0);
    EXPECT_EQ(e->m_Pending, nullptr);
    ASSERT_EQ(Records(e->m_Live).size(), 300u);
    for (ParticleObject* p : Records(e->m_Live))
    {
        EXPECT_GE(p->time, 1900);
        EXPECT_LE(p->time, 2100);
    }
}

TEST_F(ParticleEffects, ShortIntervalsCountAsTenMilliseconds)
{
    for (int interval : {0, 5})
    {
        auto* const e = Start(new ParticleExplosionEffect(20, 1.0, false, 1.0), 1000, 30, interval);
        // 3 batches of 10: indices 0-10 live, 11-19 born at 10 ms, 20-29 at 20.
        EXPECT_EQ(Records(e->m_Live).size(), 11u);
        EXPECT_EQ(Times(e->m_Pending), (std::map<int, int>{{10, 9}, {20, 10}})) << interval;
    }
}

TEST_F(ParticleEffects, FewerParticlesThanBatchesDoNotDivideByZero)
{
    // 11 batches, 3 particles; and a release period as long as the duration.
    auto* const e = Start(new ParticleExplosionEffect(1000, 1.0, false, 1.0), 1000, 3, 100);
    EXPECT_EQ(e->m_Lifetime, 1);
    EXPECT_EQ(Records(e->m_Live).size() + Records(e->m_Pending).size(), 3u);
    auto* const f =
        Start(new ParticleFireworkEffect(400, 1.0, 2.0, 400, m_direction, false, false, 1.0), 1000,
              3, 400);
    EXPECT_EQ(Records(f->m_Live).size() + Records(f->m_Pending).size(), 3u);
}

TEST_F(ParticleEffects, AZeroDirectionLeavesExplosionsAndSpraysStill)
{
    vec3 none;
    auto* const explosion =
        Start(new ParticleExplosionEffect(0, none.length(), false, 1.0), 1000, 20, 10);
    auto* const spray = Start(new ParticleSprayEffect(0, 0.5, 0.5, none, false, 1.0), 1000, 20, 10);
    for (ParticleEffect* e :
         {static_cast<ParticleEffect*>(explosion), static_cast<ParticleEffect*>(spray)})
        for (ParticleObject* p : Records(e->m_Live))
            EXPECT_EQ(vec3(p->velocity[0], p->velocity[1], p->velocity[2]), vec3());
}

TEST_F(ParticleEffects, ASprayAimsFromTheSourceCubeToTheTargetCube)
{
    auto* const e =
        Start(new ParticleSprayEffect(0, 0.5, 0.25, m_direction, false, 1.0), 2000, 200, 10);
    EXPECT_EQ(e->m_CullRadius, 5.0);
    EXPECT_EQ(e->m_CullCenter, vec3(1.0, 10.0, 3.0));
    for (ParticleObject* p : Records(e->m_Live))
    {
        for (int axis = 0; axis < 3; ++axis)
            ASSERT_LE(std::abs(p->position[axis] - m_start[axis]), 0.5);
        vec3 const v(p->velocity[0], p->velocity[1], p->velocity[2]);
        // 10 units in 2 s, whatever the particle's own distance.
        EXPECT_NEAR(v.length(), 5.0, 1e-9);
        EXPECT_GT(v[1], 4.0);
    }
}

TEST_F(ParticleEffects, AFireworkSplitsIntoShellTrailAndAfterBurst)
{
    auto* const e =
        Start(new ParticleFireworkEffect(400, 1.0, 3.0, 1000, m_direction, true, false, 1.0), 2500,
              1000, 400);
    EXPECT_EQ(e->m_BurstTime, 1500);
    EXPECT_EQ(e->m_Direction, vec3(0.0, 1.0, 0.0));
    EXPECT_EQ(Records(e->m_Live).size(), 201u);
    std::map<int, int> const pending = Times(e->m_Pending);
    int trail = 0;
    for (auto const& [time, n] : pending)
        if (time < 1500)
            trail += n;
    EXPECT_EQ(trail, 100);
    EXPECT_EQ(pending.at(1500), 349);
    EXPECT_EQ(pending.at(1900), 350);
    for (ParticleObject* p : Records(e->m_Live))
    {
        double const r = (vec3(p->position[0], p->position[1], p->position[2]) - m_start).length();
        EXPECT_GE(r, 0.5 - 1e-9);
        EXPECT_LE(r, 1.0 + 1e-9);
        // The shell rises along the direction: 10 units in 2100 ms.
        EXPECT_NEAR(p->velocity[1], 10.0 / 2.1, 1e-9);
    }
}

TEST_F(ParticleEffects, AFireballIsAllShell)
{
    auto* const e = Start(
        new ParticleFireworkEffect(0, 2.0, 2.0, 0, m_direction, false, false, 1.0), 1000, 50, 0);
    EXPECT_EQ(e->m_Pending, nullptr);
    EXPECT_EQ(Records(e->m_Live).size(), 50u);
    auto* const trailed = Start(
        new ParticleFireworkEffect(0, 2.0, 2.0, 0, m_direction, true, false, 1.0), 1000, 80, 0);
    // Seven eighths and the index after them shell, the rest trail.
    EXPECT_EQ(Records(trailed->m_Live).size(), 71u);
    EXPECT_EQ(Records(trailed->m_Pending).size(), 9u);
}

TEST_F(ParticleEffects, FirstUpdateFixesTheStartAndDeathNeedsAStrictlyLaterTime)
{
    auto* const e = Start(new ParticleExplosionEffect(0, 10.0, true, 1.0), 1000, 1, 10);
    ParticleObject* const p = e->m_Live;
    p->time = 100;
    vec3 const acceleration(0.0, -10.0, 0.0);
    double const vy = p->velocity[1];
    e->UpdateParticles(5000, acceleration);
    EXPECT_EQ(e->m_StartTime, 5000);
    EXPECT_EQ(p->position[1], 2.0);
    EXPECT_EQ(p->velocity[1], vy);

    e->UpdateParticles(5100, acceleration);
    ASSERT_EQ(e->m_Live, p);
    EXPECT_DOUBLE_EQ(p->position[1], 2.0 + 0.1 * vy);
    EXPECT_DOUBLE_EQ(p->velocity[1], vy - 1.0);
    e->UpdateParticles(5101, acceleration);
    EXPECT_EQ(e->m_Live, nullptr);
    EXPECT_EQ(e->m_DeadCount, 1);
    EXPECT_FALSE(e->HasParticles());
    EXPECT_EQ(m_pool.FreeParticles(e->RemoveDeadList()), 1);
    EXPECT_EQ(e->m_DeadCount, 0);
}

TEST_F(ParticleEffects, AClockAtZeroStillStartsTheEffect)
{
    auto* const e = Start(new ParticleExplosionEffect(0, 1.0, false, 1.0), 1000, 1, 10);
    e->UpdateParticles(0, vec3());
    EXPECT_EQ(e->m_StartTime, -1);
    EXPECT_EQ(e->m_LastTime, 0);
}

TEST_F(ParticleEffects, SparksBornWithoutALiveShellStartAtTheOrigin)
{
    auto* const e = Start(new ParticleFireworkEffect(0, 1.0, 1.0, 0, m_direction, true, false, 1.0),
                          1000, 16, 0);
    for (ParticleObject* p : Records(e->m_Live))
        p->time = -1;
    for (ParticleObject* p : Records(e->m_Pending))
        p->time = 5;
    e->UpdateParticles(100, vec3());
    e->UpdateParticles(110, vec3());
    ASSERT_NE(e->m_Live, nullptr);
    for (ParticleObject* p : Records(e->m_Live))
        EXPECT_EQ(vec3(p->position[0], p->position[1], p->position[2]), vec3());
}

TEST_F(ParticleEffects, TheBurstSpreadsTheShellFromItsCentre)
{
    auto* const e =
        Start(new ParticleFireworkEffect(200, 1.0, 4.0, 500, m_direction, false, false, 1.0), 1500,
              100, 100);
    EXPECT_EQ(e->m_BurstTime, 1000);
    e->UpdateParticles(1, vec3());
    e->UpdateParticles(1000, vec3());
    EXPECT_FALSE(e->m_Exploded);
    e->UpdateParticles(1002, vec3());
    ASSERT_TRUE(e->m_Exploded);
    EXPECT_NEAR(e->m_BurstCenter[1], 2.0 + 10.0 / 1.3 * 1.001, 0.5);
    // (4 - 1) over the 300 ms between burst and the shell's death.
    for (ParticleObject* p : Records(e->m_Live))
    {
        if (p->time < e->m_Lifetime - 300)
            continue;
        EXPECT_NEAR(vec3(p->velocity[0], p->velocity[1], p->velocity[2]).length(), 10.0, 1e-9);
    }
}

TEST_F(ParticleEffects, EndingAnEffectHandsEveryRecordBack)
{
    auto* const e = Start(new ParticleExplosionEffect(1000, 1.0, false, 1.0), 2000, 100, 100);
    e->EndEffect();
    EXPECT_FALSE(e->HasParticles());
    EXPECT_EQ(m_pool.FreeParticles(e->RemoveDeadList()), 100);
}

// Frame after frame of a long run, with and without gravity, every live particle's position,
// velocity, rotation and time is the one the plain step per axis gives (a position moves by
// the velocity before gravity changes it), to the last bit, and the same particles die.
TEST_F(ParticleEffects, AnUpdateMovesEveryParticleAsThePlainStepPerAxisDoes)
{
    for (bool gravity : {false, true})
    {
        auto* const e = Start(new ParticleExplosionEffect(0, 3.0, gravity, 1.0), 6000, 1000, 10);
        std::vector<ParticleObject> model;
        for (ParticleObject* p : Records(e->m_Live))
            model.push_back(*p);
        vec3 const acceleration(0.25, -9.81, 1.0 / 3);
        int now = 1, last = 1;
        e->UpdateParticles(now, acceleration);
        long compared = 0;
        for (int frame = 0; frame < 400; ++frame)
        {
            now += frame == 200 ? 333 : 16 + frame % 2;
            e->UpdateParticles(now, acceleration);
            double const dt = (static_cast<long long>(now) - last) / 1000.0;
            last = now;
            std::vector<ParticleObject> alive;
            for (ParticleObject& m : model)
            {
                if (m.time < now - e->m_StartTime)
                    continue;
                for (int axis = 0; axis < 3; ++axis)
                {
                    m.position[axis] += dt * m.velocity[axis];
                    m.rotation[axis] += dt * m.angular_velocity[axis];
                }
                if (gravity)
                    for (int axis = 0; axis < 3; ++axis)
                        m.velocity[axis] += dt * acceleration[axis];
                alive.push_back(m);
            }
            model = alive;
            std::vector<ParticleObject*> const live = Records(e->m_Live);
            ASSERT_EQ(live.size(), model.size()) << "frame " << frame;
            for (std::size_t i = 0; i < live.size(); ++i)
            {
                ASSERT_EQ(live[i]->time, model[i].time);
                for (int axis = 0; axis < 3; ++axis)
                {
                    ASSERT_EQ(live[i]->position[axis], model[i].position[axis]);
                    ASSERT_EQ(live[i]->velocity[axis], model[i].velocity[axis]);
                    ASSERT_EQ(live[i]->rotation[axis], model[i].rotation[axis]);
                    ASSERT_EQ(live[i]->angular_velocity[axis], model[i].angular_velocity[axis]);
                }
                ++compared;
            }
        }
        // Most frames had particles to compare, and by the end all have died.
        EXPECT_GT(compared, 300L * 1000) << gravity;
        EXPECT_TRUE(model.empty());
        EXPECT_FALSE(e->HasParticles());
    }
}

// The corners the renderer places for a particle, turned by the table's cosines and sines,
// land on the single-precision vertices that corners turned by the library's cosines of its
// rotation give, frame after frame of a long spin: the pairs differ by a few units of the
// last place of a double, so only a vertex that lies on the rounding edge of a float, about
// one in ten million, may round to its neighbour.
TEST_F(ParticleEffects, TheTableTurnsParticlesAsTheLibrarysCosinesDo)
{
    auto* const e = Start(new ParticleExplosionEffect(0, 1.0, false, 1.0), 600000, 2000, 10);
    double const corners[4][2] = {{-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}};
    int now = 1;
    long checked = 0;
    long differing = 0;
    double furthest = 0;
    for (int frame = 0; frame < 1200; ++frame)
    {
        now += frame == 600 ? 700 : 16 + frame % 2;
        e->UpdateParticles(now, vec3());
        for (ParticleObject const* p = e->m_Live; p; p = p->next)
        {
            double pairs[3][2];
            for (int axis = 0; axis < 3; ++axis)
            {
                Render::Particle::TurnOfDegrees(p->rotation[axis], pairs[axis][0], pairs[axis][1]);
                double const radians = p->rotation[axis] * (3.14159265358979323846 / 180.0);
                furthest = std::max(furthest, std::fabs(pairs[axis][0] - std::cos(radians)));
                furthest = std::max(furthest, std::fabs(pairs[axis][1] - std::sin(radians)));
            }
            Render::CornerTurn const table(pairs);
            Render::CornerTurn const library(p->rotation[0], p->rotation[1], p->rotation[2]);
            for (auto const& corner : corners)
            {
                double a[3], b[3];
                table.Apply(corner[0], corner[1], a[0], a[1], a[2]);
                library.Apply(corner[0], corner[1], b[0], b[1], b[2]);
                for (int k = 0; k < 3; ++k)
                {
                    float const got = static_cast<float>(p->position[k] + a[k]);
                    float const want = static_cast<float>(p->position[k] + b[k]);
                    if (got == want)
                        continue;
                    ++differing;
                    EXPECT_TRUE(got == std::nextafter(want, got)) << got << " for " << want;
                }
                checked += 3;
            }
        }
    }
    EXPECT_EQ(checked, 1200L * 2000 * 12);
    EXPECT_LT(furthest, 1e-13);
    EXPECT_LE(differing * 1000000, checked) << differing << " vertex coordinates differ";
}

// A whole number of degrees takes its pair from the table as the library gave it for that
// angle within one turn.
TEST(ParticleTurn, WholeDegreesAndZeroAreTheLibrarysOwnPairs)
{
    for (int d = -720; d <= 720; ++d)
    {
        double c = 0, s = 0;
        Render::Particle::TurnOfDegrees(d, c, s);
        double const radians = (d % 360 + 360) % 360 * (3.14159265358979323846 / 180.0);
        EXPECT_EQ(c, std::cos(radians)) << d;
        EXPECT_EQ(s, std::sin(radians)) << d;
    }
    double c = 0, s = 0;
    Render::Particle::TurnOfDegrees(0.0, c, s);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(s, 0.0);
}

} // namespace

TEST_F(ParticleEffects, KeptApartTheirDrawsLeaveTheMatchsRandAlone)
{
    std::srand(5);
    int const next = std::rand();
    std::srand(5);
    Platform::PresentationRandom::KeepApart(9);
    Start(new ParticleExplosionEffect(1000, 5.0, false, 1.0), 2000, 200, 500);
    long const draws = Platform::PresentationRandom::Draws();
    Platform::PresentationRandom::Share();
    EXPECT_GT(draws, 0);
    EXPECT_EQ(std::rand(), next);
}
