/*
 * Checks which particle effects each gag starts, where they stand and with what numbers. The
 * fixture places three players at known spots, and Start initialises the effects and then puts a
 * recording generator in place of each real one, so that a gag's calls end up as Shot entries in
 * the recorder for that gag. The real generators have to be back in place before the effects shut
 * down, which is why Restore comes before Shutdown throughout.
 */
#include "player_support.h"

#include "game/GagEffects.h"
#include "game/Station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;
typedef math::vector<double, 3> vec3;

// One effect as the generator was asked for it, with where it stood.
struct Shot
{
    std::string call;
    vec3 position;
    vec3 direction;
    vec3 acceleration;
};

// Stands in for a gag's generator and keeps every effect started on it.
class RecordingGenerator : public Render::ParticleGenerator
{
public:
    RecordingGenerator() : ParticleGenerator(Render::Graphics::NullResourceID, false, 5000) {}
    void SetScale(vec3 const&) override {}
    void CreateExplosion(int lifetime, int count, double size, bool gravity, int emission,
                         int wave) override
    {
        // Doubles print in the stream's default format, so a size of 0.06 reads 0.06 and a whole
        // number such as 1.0 reads just 1 in the expected texts.
        std::ostringstream out;
        out << "CreateExplosion(" << lifetime << ", " << count << ", " << size << ", "
            << (gravity ? "true" : "false") << ", " << emission << ", " << wave << ")";
        Keep(out.str());
    }
    void CreateSpray(int lifetime, int count, double start, double end, double size, bool gravity,
                     int emission, int wave) override
    {
        std::ostringstream out;
        out << "CreateSpray(" << lifetime << ", " << count << ", " << start << ", " << end << ", "
            << size << ", " << (gravity ? "true" : "false") << ", " << emission << ", " << wave
            << ")";
        Keep(out.str());
    }
    void CreateFireball(int, int, double, bool, double, bool) override { Keep("CreateFireball"); }
    void CreateFirework(int, int, double, double, bool, double, bool, int, int, int) override
    {
        // Only the name is kept, which is enough for an unexpected call to show up in the shot
        // counts.
        Keep("CreateFirework");
    }
    void SetMaxParticels(int) override {}

    void Keep(std::string call)
    {
        // The placement is copied at the moment of the call, because one generator serves several
        // players in turn. An effect therefore has to set position, direction and acceleration
        // before it creates the particles.
        shots.push_back({call, m_Position, m_Direction, m_Acceleration});
    }

    std::vector<Shot> shots;
};

void ExpectAt(vec3 const& v, double x, double y, double z)
{
    EXPECT_NEAR(x, v[0], 1e-12);
    EXPECT_NEAR(y, v[1], 1e-12);
    EXPECT_NEAR(z, v[2], 1e-12);
}

class GagEffectsTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        for (int id = 0; id < 3; ++id)
        {
            TestPlayer& player = MakePlayer();
            // The circle's second coordinate is the world's z, and the height is set apart from
            // it: player 2 stands at x 4, height 1, z -2, and player 0 at the origin.
            player.m_Circle.center = math::vector<double, 2>(2.0 * id, -1.0 * id);
            player.UpdatePosition(0.5 * id);
            players[id] = &player;
        }
    }

    void TearDown() override
    {
        // Shutdown clears the generator slots, so it must find the real generators there and not
        // the recorders, which are members of this fixture.
        Restore();
        effects.Shutdown();
        PlayerTest::TearDown();
    }

    // Initialises the effects and swaps recording stand-ins for the
    // generators until the test ends.
    void Start()
    {
        effects.Initialize();
        for (int i = 0; i < GagEffects::GagCount; ++i)
        {
            real[i] = effects.mGenerators[i];
            effects.mGenerators[i] = &recorders[i];
        }
        swapped = true;
    }

    void Restore()
    {
        // Some tests restore and shut down themselves before TearDown does so again. Without this
        // check the second call would put pointers from before the shutdown back into the cleared
        // slots.
        if (!swapped)
            return;
        for (int i = 0; i < GagEffects::GagCount; ++i)
            effects.mGenerators[i] = real[i];
        swapped = false;
    }

    std::size_t AllShots() const
    {
        std::size_t n = 0;
        for (RecordingGenerator const& r : recorders)
            n += r.shots.size();
        return n;
    }

    GagEffects effects;
    std::map<int, BasicPlayer*> players;
    RecordingGenerator recorders[GagEffects::GagCount];
    Render::ParticleGenerator* real[GagEffects::GagCount] = {};
    bool swapped = false;
};

TEST_F(GagEffectsTest, InitializeLoadsEachPictureOnceAndMakesBlendedGenerators)
{
    effects.Initialize();
    ASSERT_TRUE(effects.mInitialized);
    // A copy, so that the count can be compared after the second Initialize, which must load
    // nothing more.
    std::vector<std::string> const loads = m_graphics->m_TextureLoads;
    effects.Initialize();
    EXPECT_EQ(loads.size(), m_graphics->m_TextureLoads.size());
    std::vector<std::string> const pictures = {"whipper", "creampie", "whoopie", "bagocoal",
                                               "snakecan"};
    ASSERT_GE(loads.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        // Counted from the end of the log, since making the players may have loaded textures
        // before these five.
        EXPECT_EQ("resources/particles/" + pictures[i] + ".png 0 1 0 1",
                  loads[loads.size() - 5 + i]);
        ASSERT_NE(nullptr, effects.mGenerators[i]);
        EXPECT_TRUE(effects.mGenerators[i]->m_Blend);
        EXPECT_EQ(5000, effects.mGenerators[i]->m_MaxParticles);
        EXPECT_EQ(effects.mTextures[i], effects.mGenerators[i]->m_ResourceID);
    }
    int const texture = effects.mTextures[1];
    effects.Shutdown();
    EXPECT_FALSE(effects.mInitialized);
    EXPECT_EQ(nullptr, m_graphics->GetImageFromTexture(texture));
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(nullptr, effects.mGenerators[i]);
        EXPECT_EQ(Render::Graphics::NullResourceID, effects.mTextures[i]);
    }
    effects.Shutdown();
}

TEST_F(GagEffectsTest, ACreamPieBurstsOverEachPlayerHit)
{
    Start();
    // Player 2 is named first to show that the bursts follow the order of this list and not the
    // order of the ids in the map.
    std::vector<char> hit = {2, 1};
    effects.CreamPieEffect(players, hit);
    std::vector<Shot> const& shots = recorders[CreamPie].shots;
    ASSERT_EQ(2u, shots.size());
    for (Shot const& shot : shots)
    {
        EXPECT_EQ("CreateExplosion(1000, 750, 0.06, false, 200, 100)", shot.call);
        ExpectAt(shot.direction, 0.75, 0, 0);
    }
    // Player 2 has a height of 1.0 and the burst sits 1.2 above that, at 2.2.
    ExpectAt(shots[0].position, 4.0, 1.0 + 1.2, -2.0);
    ExpectAt(shots[1].position, 2.0, 0.5 + 1.2, -1.0);
    // The total over all recorders equals the two shots above, so no other gag's generator was
    // used.
    EXPECT_EQ(2u, AllShots());
}

TEST_F(GagEffectsTest, ABagOfCoalFallsOnEachPlayerHit)
{
    Start();
    std::vector<char> hit = {1};
    effects.BagOCoalEffect(players, hit);
    std::vector<Shot> const& shots = recorders[BagOCoal].shots;
    ASSERT_EQ(1u, shots.size());
    EXPECT_EQ("CreateExplosion(2000, 500, 0.05, true, 200, 200)", shots[0].call);
    ExpectAt(shots[0].position, 2.0, 0.5 + 1.2, -1.0);
    ExpectAt(shots[0].direction, 1.2, 0, 0);
    ExpectAt(shots[0].acceleration, 0, -1, 0);
}

TEST_F(GagEffectsTest, ASnakeCanSpraysOnceHalfwayToTheFirstPlayerHit)
{
    Start();
    // Only the first id counts: with player 1 the halfway point would be (1, -0.5) instead of (2,
    // -1).
    std::vector<char> hit = {2, 1};
    effects.SnakeCanEffect(players, 0, hit);
    std::vector<Shot> const& shots = recorders[SnakeCan].shots;
    ASSERT_EQ(1u, shots.size());
    EXPECT_EQ("CreateSpray(2000, 500, 0, 1, 0.1, true, 250, 50)", shots[0].call);
    // Halfway from (0, 0) to (4, -2), at the thrower's height + 0.8.
    ExpectAt(shots[0].position, 2.0, 0.8, -1.0);
    ExpectAt(shots[0].direction, 0, 4.5, 0);
    ExpectAt(shots[0].acceleration, 0, -2.2, 0);

    // An unknown thrower fires nothing, and neither does an unknown first target, even though the
    // known player 1 follows it in the list. The shots are held by reference, so the count below
    // covers these calls as well.
    effects.SnakeCanEffect(players, 7, hit);
    std::vector<char> stranger = {9, 1};
    effects.SnakeCanEffect(players, 0, stranger);
    EXPECT_EQ(1u, shots.size());
}

TEST_F(GagEffectsTest, AWhoopieCushionSpraysAFountainFromItsStation)
{
    Start();
    {
        Station cushion;
        cushion.m_Circle.center = math::vector<double, 2>(-3.0, 6.0);
        cushion.m_BaseHeight = 0.25;
        effects.WhoopieCushionEffect(&cushion);
        effects.WhoopieCushionEffect(nullptr);
        std::vector<Shot> const& shots = recorders[WhoopieCushion].shots;
        ASSERT_EQ(1u, shots.size());
        EXPECT_EQ("CreateSpray(1500, 2000, 0, 1, 0.1, false, 1000, 50)", shots[0].call);
        // The fountain starts at the station's own base height, with nothing added as there is for
        // the bursts over players.
        ExpectAt(shots[0].position, -3.0, 0.25, 6.0);
        ExpectAt(shots[0].direction, 0, 5, 0);
        Restore();
        effects.Shutdown();
    }
    // Called after the inner block so that the station is already destroyed when its class's
    // texture is unloaded.
    Station::UnloadTexture();
}

TEST_F(GagEffectsTest, AWhippersnapperFiresFiveRandomBurstsRoundEachPlayerHit)
{
    Start();
    // Per burst: two angles, the emission, the even/odd draw, the delay
    // when even, the lifetime.
    ScriptRandom({314, 0,   200, 2, 50,  100, //
                  0,   157, 499, 1, 199,      //
                  0,   0,   0,   1, 0,        //
                  0,   0,   0,   1, 0,        //
                  0,   0,   0,   1, 0});
    std::vector<char> hit = {1};
    effects.WhipperSnappersEffect(players, hit);
    std::vector<Shot> const& shots = recorders[WhipperSnapper].shots;
    ASSERT_EQ(5u, shots.size());
    // The first burst draws six numbers and the other four draw five each, as an odd draw skips
    // the delay: 6 + 4 * 5 = 26.
    EXPECT_EQ(26, PlayerRandom::Draws());
    // The lifetime is 500 plus its draw, here 500 + 100 = 600 and in the second burst 500 + 199 =
    // 699.
    EXPECT_EQ("CreateExplosion(600, 150, 0.03, false, 250, 250)", shots[0].call);
    // Angles are drawn in hundredths, so 314 means 3.14. The first angle sets x through its cosine
    // and the second sets z through its sine.
    ExpectAt(shots[0].position, 2.0 + 0.45 * std::cos(3.14), 0.5, -1.0 + 0.45 * std::sin(0.0));
    ExpectAt(shots[0].direction, 0.5, 0, 0);
    // The second burst's odd draw leaves both last arguments at 0, although its emission draw was
    // 499.
    EXPECT_EQ("CreateExplosion(699, 150, 0.03, false, 0, 0)", shots[1].call);
    ExpectAt(shots[1].position, 2.0 + 0.45, 0.5, -1.0 + 0.45 * std::sin(1.57));
    for (Shot const& shot : shots)
    {
        // Each axis is checked by itself because the two angles are independent: the second burst
        // lies about 0.45 away on both axes, some 0.64 from the player in all.
        EXPECT_LE(std::fabs(shot.position[0] - 2.0), 0.45 + 1e-12);
        EXPECT_LE(std::fabs(shot.position[2] + 1.0), 0.45 + 1e-12);
    }
}

TEST_F(GagEffectsTest, NothingIsFiredUninitialisedForNobodyOrForUnknownIds)
{
    // Both ids are known players, so before Initialize and after Shutdown it is only the lack of
    // generators that keeps the effect from firing.
    std::vector<char> hit = {0, 1};
    std::vector<char> none;
    std::vector<char> strangers = {5, -3, 100};
    std::map<int, BasicPlayer*> const empty;
    // Before Initialize the generators do not exist yet.
    effects.CreamPieEffect(players, hit);
    effects.WhoopieCushionEffect(nullptr);
    Start();
    effects.CreamPieEffect(players, none);
    effects.BagOCoalEffect(empty, hit);
    effects.WhipperSnappersEffect(players, strangers);
    // With nobody hit there is no first target to aim at, so the list must be found empty before
    // its first entry is read.
    effects.SnakeCanEffect(players, 0, none);
    EXPECT_EQ(0u, AllShots());
    Restore();
    effects.Shutdown();
    effects.CreamPieEffect(players, hit);
}

TEST_F(GagEffectsTest, ShuttingDownWithoutARendererStillEndsUninitialised)
{
    effects.Initialize();
    // What may still hold renderer resources is let go first, then the renderer itself, so that
    // Shutdown has to clear its own state with no renderer to hand textures back to.
    m_players.clear();
    Hotspot::UnloadTexture();
    Render::Graphics::Destroy();
    m_graphics = nullptr;
    effects.Shutdown();
    EXPECT_FALSE(effects.mInitialized);
    EXPECT_EQ(nullptr, effects.mGenerators[0]);
}

} // namespace
