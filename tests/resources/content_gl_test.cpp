// The suburb and the four characters on the real renderer (under Xvfb): the
// level loads with its world section, textures upload, display lists build,
// and a frame of the level with every character in it draws, all without a
// line on stderr or an OpenGL error.
#include "support/GlWindowTest.h"
#include "content_support.h"

#include "graphics/GraphicObject.h"
#include "graphics/opengl/OpenGLGraphics.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{

using Render::Graphics;
using vec3 = math::vector<double, 3>;

// The level is a fixture member, so TearDown can free its scene before the base class's own
// TearDown runs.
class ContentOnScreen : public GlWindowTest
{
protected:
    void SetUp() override
    {
        // Entered first because the scene and character paths below are relative to the source
        // tree.
        content::EnterSourceTree();
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        // glGetError hands back one recorded error per call, so the loop drains what window setup
        // left behind. Without it the check after the frame could report an error the test did not
        // cause.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        m_level.FreeScene();
        GlWindowTest::TearDown();
    }

    Level m_level;
};

TEST_F(ContentOnScreen, TheSuburbAndItsCharactersDrawWithoutAComplaint)
{
    ::testing::internal::CaptureStderr();
    // The result is kept and tested after the capture ends. An assertion that returned here would
    // leave stderr captured.
    bool const loaded = m_level.LoadSceneFile(content::SceneFile);
    std::string missing;
    std::size_t placed = 0;
    for (char const* c : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* model : {"", "_lod"})
        {
            // For "tomboy" the base is resources/characters/tomboy/tomboy. The two passes add
            // ".animesh" and "_lod.animesh" to it, and both use the same _texture1.png.
            std::string const base = std::string("resources/characters/") + c + "/" + c;
            std::ifstream in(base + model + ".animesh");
            int const mesh = m_graphics->LoadAnimMesh(in);
            int const texture =
                m_graphics->LoadTexture(base + "_texture1.png", true, false, false, true);
            if (mesh == Graphics::NullResourceID || texture == Graphics::NullResourceID)
            {
                missing += " " + base + model;
                continue;
            }
            Render::AnimMeshObject* const object = m_graphics->CreateAnimMeshObject(mesh, texture);
            // The index advances only for a model that loaded, so start locations are taken in
            // order from 0 without gaps.
            Level::vec2 const start = m_level.StartLocation(placed++);
            // Level coordinates are flat: the second one becomes z, and y, the height, stays 0.
            object->m_Position = vec3(start[0], 0.0, start[1]);
        }
    m_graphics->UpdateAllAnimation(0);
    m_graphics->UpdateAllAnimation(500);
    Render::camera view;
    view.eye = vec3(8.0, 1.5, 3.0);
    view.center = vec3(0.0, 0.5, 0.0);
    view.up = vec3(0.0, 1.0, 0.0);
    m_graphics->SetCamera(view);
    m_graphics->RenderScene();
    GLenum const error = glGetError();
    std::string const complaints = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(loaded);
    EXPECT_EQ("", complaints);
    EXPECT_EQ(GLenum(GL_NO_ERROR), error);
    EXPECT_EQ("", missing) << "characters that did not load";
    EXPECT_NE(nullptr, m_level.m_WorldObject);
    EXPECT_EQ(m_level.m_LevelObjects.size(), m_graphics->MeshObjects().size());
    // Four characters with two models each.
    EXPECT_EQ(8u, m_graphics->AnimMeshObjects().size());
}

} // namespace
