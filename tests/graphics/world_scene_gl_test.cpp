// The world scene of tests/graphics/fixtures/world/ on the real window
// (under Xvfb): the sky box, the two ground halves, the crate, the post and a
// particle explosion show where they should, the post swings and the
// explosion spreads; the terrain pass's culling and frustum; particles
// switched off and on, and overlay particles.
#include "support/TestTemp.h"
#include "support/FrameReadBack.h"
#include "support/GlWindowTest.h"
#include "support/ParticleChain.h"
#include "support/WorldScene.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/scene/OpenGLWorldObject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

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

} // namespace
