// The sky box cylinder of the world object: vertex, triangle and texture
// coordinate layouts for the continuous and the mirrored form, and the
// requests that fall back or are refused.
#include "graphics/scene/OpenGLWorldObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Render::OpenGLWorldObject;

// A world without textures; the layout can be built and read without a renderer.
OpenGLWorldObject MakeWorld()
{
    return OpenGLWorldObject(-1, -1, -1);
}

// The u coordinates in vertex order. Vertices come in lower and upper pairs, so each value shows
// up twice in a row.
std::vector<double> Us(OpenGLWorldObject const& world)
{
    std::vector<double> us;
    for (auto const& uv : world.m_SkyBoxTexCoords)
        us.push_back(uv[0]);
    return us;
}

TEST(SkyBox, ANewWorldHasTheFourSegmentContinuousBox)
{
    // The 7 stands out among the -1s, so the checks below show that the second argument reaches
    // the sky box and not the floor.
    OpenGLWorldObject const world(-1, 7, -1);
    EXPECT_EQ(world.m_SkyBoxSegments, 4);
    EXPECT_EQ(world.m_SkyBoxRepeat, 4.0);
    EXPECT_FALSE(world.m_SkyBoxMirrored);
    EXPECT_TRUE(world.m_SkyBoxShown);
    EXPECT_EQ(world.m_SkyBoxTexture, 7);
    EXPECT_EQ(world.m_FloorTexture, -1);
    EXPECT_EQ(world.m_Scale, (math::vector<double, 3>(1.0, 1.0, 1.0)));
    // Four segments need five columns of two vertices, because the seam column is stored twice
    // with different u.
    EXPECT_EQ(world.m_SkyBoxVertices.size(), 10u);
    EXPECT_EQ(world.m_QuadTree, nullptr);
}

// One request to SetupSkyBox and what it should build. The continuous form has 2 * (segments + 1)
// vertices and the mirrored one 4 * segments; both have two triangles per segment.
struct Layout
{
    int segments;
    double repeat;
    bool mirrored;
    std::size_t vertices;
    std::size_t triangles;
    // Differs from the requested flag when mirroring is impossible and the continuous form is
    // built instead.
    bool builtMirrored;
};

void PrintTo(Layout const& c, std::ostream* out)
{
    *out << c.segments << " segments, repeat " << c.repeat << (c.mirrored ? ", mirrored" : "");
}

class SkyBoxLayouts : public ::testing::TestWithParam<Layout>
{
};

TEST_P(SkyBoxLayouts, CountsAndLayout)
{
    Layout const c = GetParam();
    OpenGLWorldObject world = MakeWorld();
    world.SetupSkyBox(c.segments, c.repeat, c.mirrored);
    EXPECT_EQ(world.m_SkyBoxVertices.size(), c.vertices);
    EXPECT_EQ(world.m_SkyBoxTriangles.size(), c.triangles);
    EXPECT_EQ(world.m_SkyBoxTexCoords.size(), c.vertices);
    EXPECT_EQ(world.m_SkyBoxMirrored, c.builtMirrored);
    EXPECT_EQ(world.m_SkyBoxSegments, c.segments);
    // Indices must stay inside the vertex array. The cast turns a negative index into a huge one,
    // so that is caught too.
    for (auto const& t : world.m_SkyBoxTriangles)
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(static_cast<std::size_t>(t[k]), c.vertices);
}

// Mirroring needs an even number of segments per repeat: 6 / 3 = 2 and 6 / 1 = 6 will do, 6 / 2 =
// 3 will not. A request that fails this keeps its segment count and loses only the mirroring.
INSTANTIATE_TEST_SUITE_P(Requests, SkyBoxLayouts,
                         ::testing::Values(Layout{4, 4.0, false, 10, 8, false},
                                           Layout{6, 3.0, true, 24, 12, true},
                                           // 3 mod 2 is 1: continuous, 7 columns.
                                           Layout{6, 2.0, true, 14, 12, false},
                                           // Odd segment counts cannot mirror.
                                           Layout{5, 1.0, true, 12, 10, false},
                                           // A repeat below 1 cannot mirror either.
                                           Layout{6, 0.5, true, 14, 12, false},
                                           Layout{6, 1.0, true, 24, 12, true}));

TEST(SkyBox, ContinuousCoordinatesRunUpToTheRepeat)
{
    OpenGLWorldObject world = MakeWorld();
    world.SetupSkyBox(4, 4.0, false);
    // Each column adds repeat / segments, here 4 / 4 = 1.
    EXPECT_EQ(Us(world), (std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    for (std::size_t i = 0; i < world.m_SkyBoxTexCoords.size(); ++i)
        EXPECT_EQ(world.m_SkyBoxTexCoords[i][1], i % 2 == 0 ? 0.0 : 1.0) << i;
    // Lower rim, then upper rim, per column; the last column on the first.
    EXPECT_EQ(world.m_SkyBoxVertices[0][1], 0.0);
    EXPECT_EQ(world.m_SkyBoxVertices[1][1], 1.0);
    // Vertex 8 is the lower one of the fifth column, a full turn from the first, so it is compared
    // with a tolerance for rounding.
    EXPECT_NEAR(world.m_SkyBoxVertices[8][0], 1.0, 1e-12);
    EXPECT_NEAR(world.m_SkyBoxVertices[8][2], 0.0, 1e-12);
    // Vertices 0 and 1 are the lower and upper ones of the first column, 2 and 3 those of the
    // second. The order fixes which side is the front.
    EXPECT_EQ(world.m_SkyBoxTriangles[0], (math::vector<int, 3>(1, 0, 2)));
    EXPECT_EQ(world.m_SkyBoxTriangles[1], (math::vector<int, 3>(2, 3, 1)));
}

TEST(SkyBox, MirroredCoordinatesRiseAndFallUpsideDown)
{
    OpenGLWorldObject world = MakeWorld();
    world.SetupSkyBox(6, 3.0, true);
    std::vector<double> want;
    for (int segment = 0; segment < 6; ++segment)
    {
        // Even segments run u from 0 to 1 and odd ones back from 1 to 0. Six segments make three
        // such pairs, the requested repeat.
        double const from = segment % 2 == 0 ? 0.0 : 1.0;
        want.insert(want.end(), {from, from, 1 - from, 1 - from});
    }
    // Neighbouring segments cannot share a column, because v flips between them, so each brings
    // four vertices of its own.
    EXPECT_EQ(Us(world), want);
    // Falling segments have v swapped.
    EXPECT_EQ(world.m_SkyBoxTexCoords[4][1], 1.0);
    EXPECT_EQ(world.m_SkyBoxTexCoords[5][1], 0.0);
    EXPECT_EQ(world.m_SkyBoxTexCoords[0][1], 0.0);
    // The last segment ends exactly at angle 0.
    auto const& last = world.m_SkyBoxVertices[22];
    // Compared exactly, unlike the continuous seam: a rounding error here would leave a gap to
    // vertex 0.
    EXPECT_EQ(last[0], 1.0);
    EXPECT_EQ(last[2], 0.0);
    // The last segment starts at vertex 20, so its second triangle is 20 plus 2, 3 and 1.
    EXPECT_EQ(world.m_SkyBoxTriangles[11], (math::vector<int, 3>(22, 23, 21)));
}

TEST(SkyBox, TrianglesFaceTheAxis)
{
    for (bool mirrored : {false, true})
    {
        OpenGLWorldObject world = MakeWorld();
        world.SetupSkyBox(6, 3.0, mirrored);
        for (auto const& t : world.m_SkyBoxTriangles)
        {
            auto const& a = world.m_SkyBoxVertices[t[0]];
            auto const& b = world.m_SkyBoxVertices[t[1]];
            auto const& c = world.m_SkyBoxVertices[t[2]];
            math::vector<double, 3> const u = b - a, v = c - a;
            // The cross product of two edges, which points to the side from which the vertices run
            // counterclockwise.
            math::vector<double, 3> const n(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                            u[0] * v[1] - u[1] * v[0]);
            // The axis is the y axis, so the x and z of the centre point outward from it; a
            // negative product with the normal means the triangle faces inward.
            math::vector<double, 3> const centre = (a + b + c) * (1.0 / 3);
            // The front side points inward, toward the axis.
            EXPECT_LT(n[0] * centre[0] + n[2] * centre[2], 0.0) << mirrored;
        }
    }
}

TEST(SkyBox, TwoSegmentsChangeNothing)
{
    OpenGLWorldObject world = MakeWorld();
    // A state unlike the default, so that a reset to the default box would be noticed as well.
    world.SetupSkyBox(6, 3.0, true);
    auto const vertices = world.m_SkyBoxVertices;
    // Two segments would enclose no space. The request is dropped as a whole, leaving geometry,
    // count and form as they were.
    world.SetupSkyBox(2, 1.0, false);
    EXPECT_EQ(world.m_SkyBoxVertices, vertices);
    EXPECT_EQ(world.m_SkyBoxSegments, 6);
    EXPECT_TRUE(world.m_SkyBoxMirrored);
}

TEST(SkyBox, RemapWithoutRepeatShowsOnePicturePerSegment)
{
    OpenGLWorldObject world = MakeWorld();
    // Zero is not taken as a repeat: it stands for the segment count, 4 here.
    world.RemapSkyBoxTexture(0);
    EXPECT_EQ(world.m_SkyBoxRepeat, 4.0);
    EXPECT_EQ(Us(world), (std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST(SkyBox, RemapUsesTheRimValues)
{
    OpenGLWorldObject world = MakeWorld();
    // The rim values are read when the coordinates are written, so they are set before the remap.
    world.m_SkyBoxV[Render::WorldObject::V_Upper_Point] = 0.75;
    world.m_SkyBoxV[Render::WorldObject::V_Lower_Point] = 0.25;
    world.RemapSkyBoxTexture(2.0);
    EXPECT_EQ(world.m_SkyBoxRepeat, 2.0);
    EXPECT_EQ(world.m_SkyBoxTexCoords[0][1], 0.25);
    EXPECT_EQ(world.m_SkyBoxTexCoords[1][1], 0.75);
    // Vertex 9 is the upper one of the last column, where u reaches the full repeat: four steps of
    // 0.5.
    EXPECT_EQ(world.m_SkyBoxTexCoords[9][0], 2.0);
}

// SetupSkyBox falls back to the continuous form for such repeats, but a remap keeps the form
// already built and therefore has to refuse, leaving the old coordinates and repeat.
TEST(SkyBox, AMirroredBoxRefusesARepeatItCannotShow)
{
    for (double repeat : {4.0, 0.5, 2.0})
    {
        OpenGLWorldObject world = MakeWorld();
        world.SetupSkyBox(6, 3.0, true);
        auto const coords = world.m_SkyBoxTexCoords;
        world.RemapSkyBoxTexture(repeat);
        EXPECT_EQ(world.m_SkyBoxTexCoords, coords) << repeat;
        EXPECT_EQ(world.m_SkyBoxRepeat, 3.0) << repeat;
    }
}

} // namespace
