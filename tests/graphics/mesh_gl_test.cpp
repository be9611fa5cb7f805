// Meshes on screen (under Xvfb): a placed static mesh shows where it was
// placed and keeps showing there until its display list is rebuilt, a large
// one is drawn in parts of which only those in view are drawn, objects
// drawn before their list exists say so, unloading takes the objects and
// their lists along, and an animated mesh follows its animation.
#include "support/GlWindowTest.h"
#include "mesh_fixture_support.h"
#include "renderer_support.h"

#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLMeshObject.h"
#include "graphics/opengl/OpenGLGraphics.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace
{
using Render::Graphics;
using renderer_test::Near;
using renderer_test::Rgba;
using vec3 = math::vector<double, 3>;

Rgba const red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255},
    black{0, 0, 0, 255};

class MeshGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        // Looking down -z at the origin from 10 units away.
        Render::camera view;
        view.eye = vec3(0.0, 0.0, 10.0);
        view.up = vec3(0.0, 1.0, 0.0);
        m_graphics->SetCamera(view);
    }

    int Plain(Rgba colour)
    {
        Render::Texture::Image* const image = m_graphics->CreateImage(4, 4, 24);
        renderer_test::Fill(*image, 0, 0, 4, 4, colour);
        return m_graphics->CreateTexture(image, false, false, false);
    }

    // The pixel where the point (x, y, 0) lands: the view is 10 tan 30
    // units high each way from the centre, and 4/3 of that across.
    Rgba At(double x, double y) const
    {
        double const half = 10.0 * std::tan(M_PI / 6.0);
        int const px = static_cast<int>(400 + x / (half * 4.0 / 3.0) * 400);
        int const py = static_cast<int>(300 + y / half * 300);
        unsigned char rgba[4] = {};
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    std::string Frame()
    {
        ::testing::internal::CaptureStderr();
        m_graphics->RenderScene();
        return ::testing::internal::GetCapturedStderr();
    }

    int LoadStaticSquare()
    {
        std::istringstream stream(mesh_test::StaticSquare());
        return m_graphics->LoadMesh(stream, true);
    }
};

TEST_F(MeshGL, APlacedStaticMeshShowsWhereItWasPlaced)
{
    int const mesh = LoadStaticSquare();
    ASSERT_NE(mesh, Graphics::NullResourceID);
    auto* const object = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(red), false, false));
    object->m_Position = vec3(2.0, 1.0, 0.0);

    // Before OptimizeCulling there is no list: drawn directly, with a word.
    EXPECT_EQ(Frame(), "List was not called\n");
    EXPECT_TRUE(Near(At(2.0, 1.0), red));

    m_graphics->OptimizeCulling(object);
    EXPECT_TRUE(object->m_CullingOptimized);
    EXPECT_EQ(object->m_Centre, vec3(2.0, 1.0, 0.0));
    EXPECT_EQ(object->m_BoxMax, vec3(1.0, 1.0, 0.0));
    EXPECT_NEAR(object->m_Radius, std::sqrt(2.0), 1e-9);
    EXPECT_TRUE(glIsList(object->m_DisplayList));
    EXPECT_EQ(Frame(), "");
    EXPECT_TRUE(Near(At(2.0, 1.0), red));
    EXPECT_TRUE(Near(At(2.9, 1.9), red));
    EXPECT_TRUE(Near(At(0.0, 0.0), black));
    EXPECT_TRUE(Near(At(-2.0, -1.0), black));
}

TEST_F(MeshGL, ALargeMeshIsDrawnInPartsOnlyThoseInViewShowingWhatTheWholeListShows)
{
    // 400 squares in a row from x = -40 to 40, of which the view shows the
    // middle fifth.
    std::ostringstream text;
    int const squares = 400;
    text << squares << "\n";
    for (int i = 0; i < squares; ++i)
    {
        double const x = -40.0 + 0.2 * i;
        text << "4\n"
             << x << " -1 0\n"
             << x + 0.2 << " -1 0\n"
             << x << " 1 0\n"
             << x + 0.2 << " 1 0\n"
             << "0 0\n1 0\n0 1\n1 1\n";
    }
    std::istringstream stream(text.str());
    int const mesh = m_graphics->LoadMesh(stream, true);
    ASSERT_NE(mesh, Graphics::NullResourceID);
    auto* const object = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(red), false, false));
    m_graphics->OptimizeCulling(object);
    ASSERT_GT(object->m_Parts.size(), 2u);
    EXPECT_TRUE(glIsList(object->m_DisplayList));
    Frame();
    std::size_t inView = 0;
    for (Render::OpenGLMeshObject::Part const& part : object->m_Parts)
        if (m_graphics->Frustum().CheckSphere(part.m_Centre[0], part.m_Centre[1], part.m_Centre[2],
                                              part.m_Radius))
            ++inView;
    EXPECT_GT(inView, 0u);
    EXPECT_LT(inView, object->m_Parts.size() / 2);

    std::vector<unsigned char> parts(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, parts.data());
    EXPECT_TRUE(Near(At(0.0, 0.0), red));
    EXPECT_TRUE(Near(At(7.0, 0.5), red));
    EXPECT_TRUE(Near(At(0.0, 2.0), black));
    // The same object drawn through its one whole list.
    object->FreeParts();
    EXPECT_EQ(Frame(), "");
    std::vector<unsigned char> whole(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, whole.data());
    EXPECT_TRUE(parts == whole);
}

TEST_F(MeshGL, TheNearPartOfALargeMeshIsDrawnFirstSoThatWhatItHidesIsNeverShaded)
{
    // 144 narrow squares in a row at z = -5, then one square at z = 0 that
    // hides them all: three parts, the near one last in the mesh.
    std::ostringstream text;
    int const far = 144;
    text << far + 1 << "\n";
    auto const square = [&text](double x0, double x1, double y0, double y1, double z)
    {
        text << "4\n"
             << x0 << " " << y0 << " " << z << "\n"
             << x1 << " " << y0 << " " << z << "\n"
             << x0 << " " << y1 << " " << z << "\n"
             << x1 << " " << y1 << " " << z << "\n"
             << "0 0\n1 0\n0 1\n1 1\n";
    };
    for (int i = 0; i < far; ++i)
        square(-7.2 + 0.1 * i, -7.1 + 0.1 * i, -1.0, 1.0, -5.0);
    square(-6.0, 6.0, -2.0, 2.0, 0.0);
    std::istringstream stream(text.str());
    int const mesh = m_graphics->LoadMesh(stream, true);
    ASSERT_NE(mesh, Graphics::NullResourceID);
    auto* const object = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(red), false, false));
    m_graphics->OptimizeCulling(object);
    ASSERT_EQ(object->m_Parts.size(), 3u);

    auto const frame = [this](GLuint& passed)
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        Frame();
        glEndQuery(GL_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
        glDeleteQueries(1, &query);
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    GLuint passed = 0;
    std::vector<unsigned char> const parts = frame(passed);
    GLuint shown = 0;
    for (std::size_t p = 0; p < parts.size(); p += 4)
        shown += parts[p] == 255 && parts[p + 1] == 0 && parts[p + 2] == 0;
    EXPECT_GT(shown, 0u);
    // Every fragment that passed the depth test is one the frame shows.
    EXPECT_EQ(passed, shown);
    EXPECT_TRUE(Near(At(0.0, 0.0), red));
    EXPECT_TRUE(Near(At(0.0, 2.5), black));

    // The same as the whole list, far squares first, shows.
    object->FreeParts();
    EXPECT_TRUE(frame(passed) == parts);
    EXPECT_GT(passed, shown);
}

TEST_F(MeshGL, AnObjectWithoutAListSaysSoOnItsFirstFrameOnly)
{
    int const mesh = LoadStaticSquare();
    ASSERT_NE(mesh, Graphics::NullResourceID);
    auto* const first = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(red), false, false));
    first->m_Position = vec3(2.0, 1.0, 0.0);
    EXPECT_EQ(Frame(), "List was not called\n");
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(Frame(), "") << frame;
        EXPECT_TRUE(Near(At(2.0, 1.0), red)) << "still drawn without its list";
    }

    // Each object has its own word.
    auto* const second = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(green), false, false));
    second->m_Position = vec3(-2.0, -1.0, 0.0);
    EXPECT_EQ(Frame(), "List was not called\n");
    EXPECT_EQ(Frame(), "");
    EXPECT_TRUE(Near(At(-2.0, -1.0), green));
}

TEST_F(MeshGL, MovingAPlacedMeshShowsOnlyOnceTheListsAreRebuilt)
{
    int const mesh = LoadStaticSquare();
    auto* const object = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(green), false, false));
    object->m_Position = vec3(-3.0, 0.0, 0.0);
    m_graphics->OptimizeCulling(object);
    object->m_Position = vec3(3.0, 0.0, 0.0);
    Frame();
    EXPECT_TRUE(Near(At(-3.0, 0.0), green));
    EXPECT_TRUE(Near(At(3.0, 0.0), black));

    // SetSize rebuilds every list from the current placement; the culling
    // sphere stays where OptimizeCulling put it, which still sees it here.
    m_graphics->SetSize(800, 600);
    Render::camera view = m_graphics->Camera();
    m_graphics->SetCamera(view);
    Frame();
    EXPECT_TRUE(Near(At(3.0, 0.0), green));
    EXPECT_TRUE(Near(At(-3.0, 0.0), black));
}

TEST_F(MeshGL, AnUntexturedBlendedTriangleListDrawsInTheCurrentColour)
{
    std::istringstream stream("3\n-1 -1 0\n1 -1 0\n0 1 0\n0\n");
    int const mesh = m_graphics->LoadMesh(stream, false);
    ASSERT_NE(mesh, Graphics::NullResourceID);
    Render::MeshObject* const object = m_graphics->CreateMeshObject(mesh, -1, true, false);
    EXPECT_EQ(object->m_TextureID, Graphics::NullResourceID);
    m_graphics->OptimizeCulling(object);
    Frame();
    EXPECT_TRUE(Near(At(0.0, -0.5), white));
    EXPECT_TRUE(Near(At(0.9, 0.9), black));
}

TEST_F(MeshGL, UnloadingAMeshTakesItsObjectsAndTheirListsAlong)
{
    int const mesh = LoadStaticSquare();
    auto* const object = static_cast<Render::OpenGLMeshObject*>(
        m_graphics->CreateMeshObject(mesh, Plain(red), false, false));
    m_graphics->OptimizeCulling(object);
    GLuint const list = static_cast<GLuint>(object->m_DisplayList);
    ASSERT_TRUE(glIsList(list));
    m_graphics->UnloadResource(mesh);
    EXPECT_TRUE(m_graphics->MeshObjects().empty());
    EXPECT_TRUE(m_graphics->StaticMeshes().empty());
    EXPECT_FALSE(glIsList(list));
    Frame();
    EXPECT_TRUE(Near(At(0.0, 0.0), black));
    EXPECT_THROW(m_graphics->CreateMeshObject(mesh, -1, false, false), Graphics::BadResourceID);
}

TEST_F(MeshGL, AnAnimatedMeshFollowsItsAnimation)
{
    std::istringstream stream(mesh_test::AnimatedSquare(mesh_test::TempDir("porchlark-anim-gl")));
    int const mesh = m_graphics->LoadAnimMesh(stream);
    ASSERT_NE(mesh, Graphics::NullResourceID);
    Render::AnimMeshObject* const object = m_graphics->CreateAnimMeshObject(mesh, Plain(green));
    object->m_Animation = 1;
    object->m_NextAnimation = 1;
    m_graphics->UseInterpolation(false);

    // Frame 0 of "walk": the square around x = -3. (An update at time 0
    // would be too soon after the object's start at 0 without
    // interpolation.)
    m_graphics->UpdateAllAnimation(1000);
    Frame();
    EXPECT_TRUE(Near(At(-3.0, 0.0), green));
    EXPECT_TRUE(Near(At(3.0, 0.0), black));

    // Frame 29: around x = +3.
    m_graphics->UpdateAllAnimation(1000 + 29 * 34);
    Frame();
    EXPECT_TRUE(Near(At(3.0, 0.0), green));
    EXPECT_TRUE(Near(At(-3.0, 0.0), black));

    object->m_Visible = false;
    Frame();
    EXPECT_TRUE(Near(At(3.0, 0.0), black));
}

} // namespace
