// The world scene of tests/graphics/fixtures/world/ on the real window
// (under Xvfb): the sky box, the two ground halves, the crate, the post and a
// particle explosion show where they should, the post swings and the
// explosion spreads; the terrain pass's culling and frustum; particles
// switched off and on, and overlay particles; the particles drawn together
// give the frame of each effect drawn on its own, and particles drawn as the
// outline of their texture show what their whole squares show.
#include "support/TestTemp.h"
#include "support/FrameReadBack.h"
#include "support/GlWindowTest.h"
#include "support/ParticleChain.h"
#include "support/WorldScene.h"
#include "graphics/opengl/CornerTurn.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/opengl/ParticleDrawing.h"
#include "graphics/opengl/Texture.h"
#include "graphics/opengl/TexturedArrays.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleEffect.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/particles/ParticleOutline.h"
#include "graphics/particles/ParticleTurn.h"
#include "graphics/scene/OpenGLWorldObject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Render::OpenGLWorldObject;
using Render::Particle::OpenGLParticleGenerator;
using vec3 = math::vector<double, 3>;
using world_scene::Fixtures;

using frame_read_back::Close;
using frame_read_back::Colour;
using frame_read_back::Frame;

Colour const sky{40, 80, 230}, grass{30, 200, 40}, stone{210, 40, 30}, spark{250, 240, 20},
    crate{200, 50, 210}, post{40, 220, 210}, black{0, 0, 0};

::testing::AssertionResult Near(Colour got, Colour want)
{
    if (Close(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

// Every live particle of every effect the sphere test keeps, each effect in a draw of its own
// and each particle its whole square, in the renderer's state for a world generator: the frame
// the renderer's one draw must give.
void DrawEachEffectOnItsOwn(OpenGLParticleGenerator const& generator,
                            Render::ViewFrustum const& frustum)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(generator.m_ResourceID));
    glEnable(GL_DEPTH_TEST);
    if (generator.m_Blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.01f);
        glEnable(GL_ALPHA_TEST);
    }
    for (Render::Particle::ParticleEffect const* effect : generator.m_Effects)
    {
        if (effect->IsCulled(&frustum, false))
            continue;
        std::vector<float> vertices, texCoords;
        double const h = effect->m_Size * 0.5;
        double const cornerX[4] = {-h, -h, h, h}, cornerY[4] = {h, -h, -h, h};
        float const cornerS[4] = {0, 0, 1, 1}, cornerT[4] = {1, 0, 0, 1};
        for (Render::Particle::ParticleObject const* p = effect->m_Live; p; p = p->next)
        {
            double pairs[3][2];
            for (int axis = 0; axis < 3; ++axis)
                Render::Particle::TurnOfDegrees(p->rotation[axis], pairs[axis][0], pairs[axis][1]);
            Render::CornerTurn const turn(pairs);
            for (int k = 0; k < 4; ++k)
            {
                double x = 0, y = 0, z = 0;
                turn.Apply(cornerX[k], cornerY[k], x, y, z);
                vertices.insert(vertices.end(), {static_cast<float>(p->position[0] + x),
                                                 static_cast<float>(p->position[1] + y),
                                                 static_cast<float>(p->position[2] + z)});
                texCoords.insert(texCoords.end(), {cornerS[k], cornerT[k]});
            }
        }
        if (!vertices.empty())
            Render::DrawTexturedArrays(GL_QUADS, vertices.data(), texCoords.data(),
                                       static_cast<GLsizei>(vertices.size() / 3));
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

long LiveParticles(OpenGLParticleGenerator const& generator)
{
    long live = 0;
    for (Render::Particle::ParticleEffect const* effect : generator.m_Effects)
        live += ChainLength(effect->m_Live);
    return live;
}

class WorldScene : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        Look(vec3(0.0, 6.0, 12.0), vec3(0.0, 2.0, 0.0));
    }

    void Look(vec3 eye, vec3 centre)
    {
        Render::camera view;
        view.eye = eye;
        view.center = centre;
        view.up = vec3(0.0, 1.0, 0.0);
        m_graphics->SetCamera(view);
    }

    // The fixture's world, placed as the level places its own: ground x/y
    // turned onto the floor, the sky box lowered and widened.
    OpenGLWorldObject* LoadWorld(std::istream& scene)
    {
        return world_scene::PlaceWorld(*m_graphics, scene);
    }
    OpenGLWorldObject* LoadFixtureWorld() { return world_scene::PlaceFixtureWorld(*m_graphics); }

    OpenGLParticleGenerator* Sparks(bool screen = false)
    {
        int const texture =
            m_graphics->LoadTexture(Fixtures + "spark.bmp", false, true, false, true);
        auto* const generator = dynamic_cast<OpenGLParticleGenerator*>(
            m_graphics->CreateParticleGenerator(texture, 5000, screen));
        generator->m_Position = screen ? vec3() : vec3(0.0, 2.0, 0.0);
        generator->m_Direction = vec3(0.0, 3.0, 0.0);
        return generator;
    }

    int FreeRecords() const { return ChainLength(m_graphics->ParticlePool()->m_FreeList); }

    // The frame of the scene drawn without the generator's particles, then every effect of it
    // drawn on its own: what the renderer's one draw of them all must give.
    Frame EachEffectOnItsOwn(OpenGLParticleGenerator& generator, Render::ViewFrustum const& frustum)
    {
        std::vector<Render::Particle::ParticleEffect*> effects;
        effects.swap(generator.m_Effects);
        m_graphics->RenderScene();
        effects.swap(generator.m_Effects);
        DrawEachEffectOnItsOwn(generator, frustum);
        Frame each;
        each.Read();
        return each;
    }

    Frame m_frame;
};

// The whole scene: the crate stands west of the look-at point and the post
// east of it, both on the near edge of the ground and clear of the
// explosion in the middle. Seen from here, the crate's front face is around
// (0.285, 0.61) and its top around (0.3, 0.53); the post's lower segment
// around (0.715, 0.61), its upper one, upright, around (0.724, 0.50). Lying
// flat towards +x, the upper segment covers (0.774, 0.558) instead, and
// where it stood there is the stone ground far behind.
TEST_F(WorldScene, TheSceneShowsWhereItShouldThePostSwingsAndTheExplosionSpreads)
{
    ASSERT_NE(LoadFixtureWorld(), nullptr);
    ASSERT_NE(world_scene::PlaceCrate(*m_graphics, vec3(-4.0, 0.0, 0.0)), nullptr);
    int const postMesh = world_scene::LoadPost(*m_graphics);
    ASSERT_NE(postMesh, Render::Graphics::NullResourceID);
    Render::OpenGLAnimMeshObject* const postObject =
        world_scene::PlacePost(*m_graphics, postMesh, world_scene::LoadPostTexture(*m_graphics),
                               vec3(4.0, 0.0, 1.0), world_scene::Stand);
    OpenGLParticleGenerator* const sparks = Sparks();
    sparks->CreateExplosion(3000, 2000, 0.3, false, 0, 10);

    m_graphics->UpdateParticles(1000);
    m_graphics->UpdateAllAnimation(1000);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.05), sky));
    EXPECT_TRUE(Near(m_frame.At(0.1, 0.95), grass));
    EXPECT_TRUE(Near(m_frame.At(0.9, 0.95), stone));
    EXPECT_TRUE(Near(m_frame.At(0.285, 0.61), crate));
    EXPECT_TRUE(Near(m_frame.At(0.3, 0.53), crate));
    EXPECT_TRUE(Near(m_frame.At(0.715, 0.61), post));
    EXPECT_TRUE(Near(m_frame.At(0.724, 0.50), post));
    EXPECT_TRUE(Near(m_frame.At(0.774, 0.558), stone));
    // Every particle still sits at the start, the look-at point.
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.5), spark));
    int before = 0, beforeSpan = 0;
    m_frame.Count(spark, before, beforeSpan);

    m_graphics->UpdateParticles(2000);
    m_graphics->RenderScene();
    m_frame.Read();
    int after = 0, afterSpan = 0;
    m_frame.Count(spark, after, afterSpan);
    // One unit out after a second: about 40 pixels either side.
    EXPECT_GT(afterSpan, beforeSpan + 60);
    EXPECT_GT(after, before);
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.05), sky));

    // Once every particle has died the effect goes and its records return.
    m_graphics->UpdateParticles(4200);
    EXPECT_TRUE(sparks->m_Effects.empty());
    EXPECT_EQ(FreeRecords(), 5000);

    // "swing" starts upright, and four key frames (133 ms) later its upper
    // bone lies flat towards +x; the lower one has not moved.
    postObject->m_Animation = postObject->m_NextAnimation = world_scene::Swing;
    m_graphics->UpdateAllAnimation(4200);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.724, 0.50), post));
    EXPECT_TRUE(Near(m_frame.At(0.774, 0.558), stone));
    m_graphics->UpdateAllAnimation(4200 + 134);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.715, 0.61), post));
    EXPECT_TRUE(Near(m_frame.At(0.724, 0.50), stone));
    EXPECT_TRUE(Near(m_frame.At(0.774, 0.558), post));
    EXPECT_TRUE(Near(m_frame.At(0.285, 0.61), crate));

    // Back to "stand": upright again, however long it plays.
    postObject->m_Animation = postObject->m_NextAnimation = world_scene::Stand;
    m_graphics->UpdateAllAnimation(4400);
    m_graphics->UpdateAllAnimation(5400);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.724, 0.50), post));
    EXPECT_TRUE(Near(m_frame.At(0.774, 0.558), stone));
}

// Three explosions, one of them of squares of no size, spread so far that many particles have
// left the view (behind the camera too) while the rest cross the ground, the crate and each
// other: the renderer leaves out what would not show and draws the rest in one go, and the
// frame is the one each effect drawn on its own, every particle sent, gives, pixel for pixel.
TEST_F(WorldScene, ParticlesDrawnTogetherGiveTheFrameOfEachEffectOnItsOwn)
{
    ASSERT_NE(LoadFixtureWorld(), nullptr);
    ASSERT_NE(world_scene::PlaceCrate(*m_graphics, vec3(-4.0, 0.0, 0.0)), nullptr);
    OpenGLParticleGenerator* const sparks = Sparks();
    sparks->m_Direction = vec3(0.0, 25.0, 0.0);
    sparks->CreateExplosion(3000, 1500, 0.3, false, 0, 10);
    sparks->m_Position = vec3(-3.0, 1.0, 2.0);
    sparks->CreateExplosion(3000, 0, 0.0, false, 0, 10);
    sparks->CreateExplosion(3000, 1500, 0.0, false, 0, 10);
    sparks->m_Direction = vec3(0.0, 8.0, 0.0);
    sparks->CreateExplosion(3000, 1500, 0.5, false, 0, 10);
    m_graphics->UpdateParticles(1000);
    m_graphics->UpdateParticles(2000);
    ASSERT_EQ(LiveParticles(*sparks), 4500);

    m_graphics->RenderScene();
    m_frame.Read();
    Render::ViewFrustum frustum = m_graphics->Frustum();
    Frame const each = EachEffectOnItsOwn(*sparks, frustum);
    long sparkPixels = 0, differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            Colour const a = m_frame.Pixel(x, y), b = each.Pixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
            sparkPixels += Close(a, spark);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(sparkPixels, 2000);

    int const drawn = Render::Particle::DrawParticles(*sparks, &frustum);
    EXPECT_GT(drawn, 1500);
    EXPECT_LT(drawn, 2800);
}

// Sparks that can hardly or not at all show: far, small ones of which most hold no pixel centre
// between their corners, and ones under the ground, wholly behind the depth drawn before them.
// Each kind alone, and all of them with sparks in plain view, give the frame that every square
// sent on its own effect's draw gives, pixel for pixel; the far ones that hold a centre show.
TEST_F(WorldScene, ParticlesThatHardlyShowGiveTheFrameOfEachEffectOnItsOwn)
{
    ASSERT_NE(LoadFixtureWorld(), nullptr);
    OpenGLParticleGenerator* const sparks = Sparks();
    sparks->m_Position = vec3(0.0, 4.0, -30.0);
    sparks->m_Direction = vec3(0.0, 4.0, 0.0);
    sparks->CreateExplosion(3000, 1500, 0.03, false, 0, 10);
    sparks->m_Position = vec3(1.0, -3.0, 2.0);
    sparks->m_Direction = vec3(0.0, 1.5, 0.0);
    sparks->CreateExplosion(3000, 1500, 0.4, false, 0, 10);
    sparks->m_Position = vec3(0.0, 2.0, 0.0);
    sparks->m_Direction = vec3(0.0, 3.0, 0.0);
    sparks->CreateExplosion(3000, 500, 0.3, false, 0, 10);
    m_graphics->UpdateParticles(1000);
    m_graphics->UpdateParticles(2000);
    ASSERT_EQ(LiveParticles(*sparks), 3500);

    std::vector<Render::Particle::ParticleEffect*> all;
    all.swap(sparks->m_Effects);
    m_graphics->RenderScene();
    Frame bare;
    bare.Read();
    Render::ViewFrustum const frustum = m_graphics->Frustum();
    struct Case
    {
        char const* name;
        std::vector<Render::Particle::ParticleEffect*> effects;
        bool shows;
    };
    Case const cases[] = {{"far and small", {all[0]}, true},
                          {"under the ground", {all[1]}, false},
                          {"all", all, true}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        sparks->m_Effects = c.effects;
        m_graphics->RenderScene();
        m_frame.Read();
        Frame const each = EachEffectOnItsOwn(*sparks, frustum);
        long differing = 0, shown = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
            {
                Colour const a = m_frame.Pixel(x, y), b = each.Pixel(x, y), o = bare.Pixel(x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
                shown += a.r != o.r || a.g != o.g || a.b != o.b;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(shown > 0, c.shows) << shown;
    }
    sparks->m_Effects = all;
}

TEST_F(WorldScene, TheRestOfTheFrameCullsInWorldSpaceWhateverTheWorld)
{
    m_graphics->RenderScene();
    Render::ViewFrustum const camera = m_graphics->Frustum();
    OpenGLWorldObject* const world = LoadFixtureWorld();
    ASSERT_NE(world, nullptr);
    for (bool visible : {true, false})
    {
        world->m_Visible = visible;
        m_graphics->RenderScene();
        for (int plane = 0; plane < 6; ++plane)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(m_graphics->Frustum().m_Planes[plane][k], camera.m_Planes[plane][k],
                            1e-9);
    }
    // Invisible: neither sky nor ground.
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.05), black));
    EXPECT_TRUE(Near(m_frame.At(0.1, 0.95), black));
}

TEST_F(WorldScene, AnUnloadedGroundMeshLeavesAHoleAndTheRestDraws)
{
    OpenGLWorldObject* const world = LoadFixtureWorld();
    ASSERT_NE(world, nullptr);
    world->m_SkyBoxShown = false;
    m_graphics->UnloadResource(world->m_GroundMeshes[0]);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.1, 0.95), black));
    EXPECT_TRUE(Near(m_frame.At(0.9, 0.95), stone));

    m_graphics->DeleteObject(world);
    EXPECT_EQ(m_graphics->World(), nullptr);
    EXPECT_TRUE(m_graphics->Textures().empty());
    EXPECT_TRUE(m_graphics->Meshes().empty());
}

TEST_F(WorldScene, AGroundNodeTheViewOnlyCrossesIsDrawn)
{
    // One 1000 x 1000 quad: from close by, its centre and all its corners
    // lie outside the view, yet the view looks at the middle of it.
    std::string const mesh = TestTempPath("wide_ground.mesh");
    std::ofstream(mesh) << "6\n-500 -500 0\n500 -500 0\n500 500 0\n-500 -500 0\n500 500 0\n"
                           "-500 500 0\n6\n0 0\n1 0\n1 1\n0 0\n1 1\n0 1\n";
    std::istringstream scene("<Skybox>\nnone\n<Ground_Textures>\nTextures: 1\n0 " + Fixtures +
                             "grass.bmp\n<Ground_Meshes>\nMeshes: 1\n0 " + mesh + "\n");
    OpenGLWorldObject* const world = LoadWorld(scene);
    ASSERT_NE(world, nullptr);
    world->m_SkyBoxShown = false;
    Look(vec3(0.0, 1.0, 400.0), vec3(0.0, 0.0, 390.0));
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.9), grass));
}

TEST_F(WorldScene, ParticlesOffEndEveryEffectAndOnAgainLetNewOnesStart)
{
    OpenGLParticleGenerator* const world = Sparks();
    OpenGLParticleGenerator* const screen = Sparks(true);
    world->CreateExplosion(3000, 300, 0.3, false, 0, 10);
    screen->CreateExplosion(3000, 300, 0.3, false, 0, 10);
    EXPECT_EQ(FreeRecords(), 5000 - 600);

    m_graphics->UseParticles(false);
    EXPECT_TRUE(world->m_Effects.empty());
    EXPECT_TRUE(screen->m_Effects.empty());
    EXPECT_EQ(world->m_Pool, nullptr);
    EXPECT_EQ(FreeRecords(), 5000);
    world->CreateExplosion(3000, 300, 0.3, false, 0, 10);
    EXPECT_TRUE(world->m_Effects.empty());
    // Generators made while particles are off get the pool when they come on.
    OpenGLParticleGenerator* const late = Sparks();
    EXPECT_EQ(late->m_Pool, nullptr);

    m_graphics->UseParticles(true);
    EXPECT_EQ(late->m_Pool, m_graphics->ParticlePool());
    world->CreateExplosion(3000, 300, 0.3, false, 0, 10);
    EXPECT_EQ(world->m_Effects.size(), 1u);
    m_graphics->UpdateParticles(10);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.5), spark));
}

TEST_F(WorldScene, OverlayParticlesIgnoreDepthAndTheFrustum)
{
    OpenGLParticleGenerator* const screen = Sparks(true);
    // Far outside the scene's view, but the overlay never culls; z is
    // ignored, so the particles sit in the overlay's plane.
    screen->m_Position = vec3(0.0, 0.0, 500.0);
    screen->CreateExplosion(3000, 50, 1.0, false, 0, 10);
    m_graphics->UseParticles(false);
    m_graphics->UseParticles(true);
    screen->CreateExplosion(3000, 50, 1.0, false, 0, 10);
    m_graphics->UpdateParticles(10);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.5), spark));

    // Unloading the texture takes the generator with it.
    m_graphics->UnloadResource(screen->m_ResourceID);
    EXPECT_TRUE(m_graphics->ScreenParticleGenerators().empty());
    EXPECT_EQ(FreeRecords(), 5000);
    m_graphics->RenderScene();
}

TEST_F(WorldScene, WithParticlesOffWorldGeneratorsAreNotDrawn)
{
    OpenGLParticleGenerator* const sparks = Sparks();
    sparks->CreateExplosion(3000, 300, 0.3, false, 0, 10);
    m_graphics->UpdateParticles(10);
    // Effects kept by hand past the switch would still not be drawn.
    m_graphics->UseParticles(false);
    m_graphics->RenderScene();
    m_frame.Read();
    EXPECT_TRUE(Near(m_frame.At(0.5, 0.5), black));
}

// The gags' particle pictures, drawn blended as the gags draw them: the renderer sends each
// particle as the outline of its texture, one triangle about what can show for a particle small
// on the screen (the round pie and coal, and the whipper's star), the square trimmed to it for
// a large one or a picture that reaches its edges (the snake can), all in one draw, and the
// frame is the one the whole squares give, up to the rounding of the edges and of the texture
// filtering: a few hundred pixels by a step or two of a channel, and a handful by more where
// two particles meet at one depth or a pixel's centre lies on an edge the trimmed square keeps
// (as where every corner is moved by a unit in its last place). Drawn without blending, where clear
// texels show too, the squares are whole and the frame the same to the bit. A trim that cut into
// what shows, texels moved on the square, or a triangle whose overhang repeated the picture changes
// the rim or the inside of every particle.
TEST_F(WorldScene, ParticlesDrawnAsTheOutlineOfTheirTextureShowWhatTheirSquaresShow)
{
    ASSERT_NE(LoadFixtureWorld(), nullptr);
    Look(vec3(0.0, 3.0, 5.0), vec3(0.0, 2.0, 0.0));
    m_graphics->RenderScene();
    Frame bare;
    bare.Read();
    Render::ViewFrustum const frustum = m_graphics->Frustum();
    struct Case
    {
        char const* picture;
        bool triangle;
        bool trimmed;
        bool blend;
    };
    Case const cases[] = {{"creampie", true, true, true},
                          {"bagocoal", true, true, true},
                          {"snakecan", false, true, true},
                          {"whipper", true, false, true},
                          {"creampie", true, true, false}};
    int now = 1000;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.picture);
        int const texture = m_graphics->LoadTexture(
            std::string("resources/particles/") + c.picture + ".png", false, true, false, true);
        auto* const generator = dynamic_cast<OpenGLParticleGenerator*>(
            m_graphics->CreateParticleGenerator(texture, 5000, false));
        ASSERT_NE(generator, nullptr);
        for (Render::Texture::OpenGLTexture* t : m_graphics->Textures())
            if (t->m_ResourceID == texture)
            {
                Render::Particle::ParticleOutline const& outline = t->OutlineForParticles();
                EXPECT_EQ(outline.triangle.count, c.triangle ? 3 : 0);
                EXPECT_EQ(!(outline.rectangle == Render::Particle::ParticleOutline().rectangle),
                          c.trimmed);
            }
        generator->m_Blend = c.blend;
        // Large particles near the middle, and a cloud of small ones about them.
        generator->m_Position = vec3(0.0, 2.0, 0.0);
        generator->m_Direction = vec3(0.0, 6.0, 0.0);
        generator->CreateExplosion(3000, 150, 0.5, false, 0, 10);
        generator->m_Direction = vec3(0.0, 9.0, 0.0);
        generator->CreateExplosion(3000, 2000, 0.04, false, 0, 10);
        m_graphics->UpdateParticles(now);
        m_graphics->UpdateParticles(now + 700);
        now += 10000;

        m_graphics->RenderScene();
        m_frame.Read();
        Frame const each = EachEffectOnItsOwn(*generator, frustum);
        long differing = 0, far = 0, shown = 0;
        int largest = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
            {
                Colour const a = m_frame.Pixel(x, y), b = each.Pixel(x, y), o = bare.Pixel(x, y);
                int const d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                differing += d > 0;
                far += d > 8;
                largest = std::max(largest, d);
                shown += b.r != o.r || b.g != o.g || b.b != o.b;
            }
        EXPECT_GT(shown, 20000);
        // Unblended, the clear texels show as well: whole squares, sent as they are.
        if (!c.blend)
        {
            EXPECT_EQ(differing, 0);
        }
        EXPECT_LT(differing * 200, shown) << "by up to " << largest;
        EXPECT_LT(far * 2000, shown) << "of " << differing << ", by up to " << largest;
        m_graphics->DeleteObject(generator);
        m_graphics->UnloadResource(texture);
    }
}

} // namespace
