/*
 * Checks that a particle pool lends chains of records linked through next, grows by whole pages up
 * to its page limit, and takes chains back. A request writes the number really lent into its
 * second argument and returns null when that is zero, so a caller must read the count. Each test
 * builds its own pool, and none depends on another.
 */
#include "graphics/particles/ParticleManager.h"
#include "support/ParticleChain.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Render::Particle::ParticleManager;
using Render::Particle::ParticleObject;

TEST(ParticlePool, NothingAskedNothingGiven)
{
    ParticleManager pool(5000, 10);
    // Starts at -1 so that the zero below proves the call wrote it.
    int got = -1;
    EXPECT_EQ(pool.GetParticles(0, got), nullptr);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(pool.GetParticles(-3, got), nullptr);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(pool.FreeParticles(nullptr), 0);
    EXPECT_EQ(pool.m_PageCount, 1);
}

TEST(ParticlePool, GrowsByWholePagesUpToItsLimit)
{
    ParticleManager pool(5000, 10);
    int got = 0;
    ParticleObject* const first = pool.GetParticles(12000, got);
    EXPECT_EQ(got, 12000);
    EXPECT_EQ(ChainLength(first), 12000);
    // 12000 records need three pages of 5000, which leaves 3000 free.
    EXPECT_EQ(pool.m_PageCount, 3);

    ParticleObject* const second = pool.GetParticles(40000, got);
    // Ten pages hold 50000 records; with 12000 lent, the request for 40000 is cut to 38000.
    EXPECT_EQ(got, 38000);
    EXPECT_EQ(ChainLength(second), 38000);
    EXPECT_EQ(pool.m_PageCount, 10);

    EXPECT_EQ(pool.GetParticles(1, got), nullptr);
    EXPECT_EQ(got, 0);
}

TEST(ParticlePool, ReturnedRecordsAreReusedFirst)
{
    ParticleManager pool(100, 2);
    int got = 0;
    ParticleObject* const chain = pool.GetParticles(30, got);
    ASSERT_EQ(got, 30);
    EXPECT_EQ(pool.FreeParticles(chain), 30);
    ParticleObject* const again = pool.GetParticles(5, got);
    EXPECT_EQ(again, chain);
    EXPECT_EQ(got, 5);
}

TEST(ParticlePool, NoRecordIsLentTwice)
{
    ParticleManager pool(4, 2);
    std::set<ParticleObject*> seen;
    int total = 0;
    // Nine records are asked of two pages of four, so the last request gets only two.
    for (int ask : {3, 3, 3})
    {
        int got = 0;
        for (ParticleObject* p = pool.GetParticles(ask, got); p; p = p->next)
            EXPECT_TRUE(seen.insert(p).second);
        total += got;
    }
    EXPECT_EQ(total, 8);
    EXPECT_EQ(seen.size(), 8u);
}

TEST(ParticlePool, BadSizesGiveAnEmptyPool)
{
    for (auto const& size :
         {std::make_pair(0, 10), std::make_pair(5000, 0), std::make_pair(-1, -1)})
    {
        ParticleManager pool(size.first, size.second);
        int got = -1;
        EXPECT_EQ(pool.GetParticles(10, got), nullptr);
        EXPECT_EQ(got, 0);
        EXPECT_EQ(pool.AllocatePage(), nullptr);
    }
}

} // namespace
