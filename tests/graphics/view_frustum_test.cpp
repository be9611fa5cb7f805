/*
 * Checks plane extraction and the visibility queries built on it, using view volumes simple enough
 * to work out by hand. Most tests build a frustum from an identity clip matrix, so each plane lies
 * at distance 1 from the origin; two use a perspective matrix instead. A plane is four numbers, a
 * normal and a distance, and a point's value is normal times point plus distance, negative
 * outside. CreateFrustum has to run before the queries can reject anything.
 */
#include "graphics/scene/ViewFrustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Render::ViewFrustum;
using vec3 = math::vector<double, 3>;
using vec4 = math::vector<double, 4>;
using mat4 = math::matrix<double, 4>;

// With an identity clip matrix the view volume is the cube -1..1.
ViewFrustum CubeFrustum(int edgeTest = 1)
{
    // The edge test flag is fixed at construction and changes the answers of CheckWorldBox, which
    // the box test compares with the flag on and off.
    ViewFrustum frustum(edgeTest);
    mat4 identity;
    frustum.CreateFrustum(identity);
    return frustum;
}

// What gluPerspective(fovy, aspect, near, far) puts in the projection matrix.
mat4 Perspective(double fovy, double aspect, double zNear, double zFar)
{
    // The division by 360 both halves the angle and turns degrees into radians: fovy 60 gives tan
    // 30 degrees, so f is about 1.732.
    double const f = 1.0 / std::tan(fovy * 3.14159265358979323846 / 360.0);
    mat4 m;
    m[0] = vec4(f / aspect, 0.0, 0.0, 0.0);
    m[1] = vec4(0.0, f, 0.0, 0.0);
    // Rows are stored first, so the translation term sits in the last column. With near 1 and far
    // 100, z = -1 gives clip z -1 with w 1, and z = -100 gives 100 with w 100, the two ends of the
    // clip range.
    m[2] = vec4(0.0, 0.0, (zFar + zNear) / (zNear - zFar), 2 * zFar * zNear / (zNear - zFar));
    m[3] = vec4(0.0, 0.0, -1.0, 0.0);
    return m;
}

// Corners in the order CheckWorldBox expects, from the upper and lower corner.
struct Box
{
    vec3 corners[8];
    // The first four corners go round the face at the upper z, the next four round the lower one
    // in the same order, so corners k and k + 4 share an edge along z.
    Box(vec3 const& hi, vec3 const& lo)
        : corners{vec3(hi[0], hi[1], hi[2]), vec3(hi[0], lo[1], hi[2]), vec3(lo[0], lo[1], hi[2]),
                  vec3(lo[0], hi[1], hi[2]), vec3(hi[0], hi[1], lo[2]), vec3(hi[0], lo[1], lo[2]),
                  vec3(lo[0], lo[1], lo[2]), vec3(lo[0], hi[1], lo[2])}
    {
    }
};

TEST(ViewFrustum, IdentityClipGivesTheUnitCubeInPlaneOrder)
{
    ViewFrustum const frustum = CubeFrustum();
    // Indices run right, left, top, bottom, near, far, with normals pointing inwards. Each plane
    // is the last matrix row minus or plus one of the others: the right plane is (0, 0, 0, 1) -
    // (1, 0, 0, 0).
    vec4 const expected[6] = {vec4(-1.0, 0.0, 0.0, 1.0), vec4(1.0, 0.0, 0.0, 1.0),
                              vec4(0.0, -1.0, 0.0, 1.0), vec4(0.0, 1.0, 0.0, 1.0),
                              vec4(0.0, 0.0, 1.0, 1.0),  vec4(0.0, 0.0, -1.0, 1.0)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frustum.m_Planes[i], expected[i]) << "plane " << i;
}

TEST(ViewFrustum, NeverBuiltSeesEverything)
{
    ViewFrustum frustum(1);
    EXPECT_TRUE(frustum.CheckPoint(1e9, -1e9, 3));
    EXPECT_TRUE(frustum.CheckSphere(5, 5, 5, 0));
    Box box(vec3(100.0, 100.0, 100.0), vec3(90.0, 90.0, 90.0));
    EXPECT_TRUE(frustum.CheckWorldBox(box.corners));
}

TEST(ViewFrustum, PlanesAreNormalisedButAZeroNormalKeepsItsRawDistance)
{
    mat4 clip;
    // With a zero first row, planes 0 and 1 both come out as (0, 0, 0, 2). Their normal has no
    // length, so dividing by it would give infinities or NaN.
    clip[0] = vec4(0.0, 0.0, 0.0, 0.0);
    clip[3] = vec4(0.0, 0.0, 0.0, 2.0);
    ViewFrustum frustum(1);
    frustum.CreateFrustum(clip);
    EXPECT_EQ(frustum.m_Planes[0], vec4(0.0, 0.0, 0.0, 2.0));
    EXPECT_EQ(frustum.m_Planes[1], vec4(0.0, 0.0, 0.0, 2.0));

    mat4 perspective = Perspective(60, 4.0 / 3.0, 1, 100);
    frustum.CreateFrustum(perspective);
    for (int i = 0; i < 6; ++i)
    {
        vec4 const& p = frustum.m_Planes[i];
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-12) << i;
    }
    // Normalised, the near plane's value is the distance in front of z = -1.
    EXPECT_NEAR(frustum.m_Planes[4][0] * 0 + frustum.m_Planes[4][2] * -3 + frustum.m_Planes[4][3],
                2.0, 1e-9);
}

TEST(ViewFrustum, PointsAndSpheresAgainstAPerspectiveView)
{
    struct Case
    {
        char const* what;
        vec3 point;
        double radius;
        bool point_visible;
        bool sphere_visible;
    };
    Case const cases[] = {
        {"straight ahead", vec3(0.0, 0.0, -5.0), 0.5, true, true},
        {"behind the eye", vec3(0.0, 0.0, 5.0), 0.5, false, false},
        {"closer than near", vec3(0.0, 0.0, -0.5), 0.6, false, true},
        {"beyond far", vec3(0.0, 0.0, -101.0), 0.5, false, false},
        {"beyond far, sphere reaches back", vec3(0.0, 0.0, -101.0), 2.0, false, true},
        {"far to the right", vec3(100.0, 0.0, -5.0), 1.0, false, false},
        {"above, overlapping the top plane", vec3(0.0, 3.2, -5.0), 1.0, false, true},
    };
    ViewFrustum frustum(1);
    mat4 perspective = Perspective(60, 1.0, 1, 100);
    frustum.CreateFrustum(perspective);
    for (Case const& c : cases)
    {
        EXPECT_EQ(frustum.CheckPoint(c.point[0], c.point[1], c.point[2]), c.point_visible)
            << c.what;
        // The sphere counts as visible until its centre is more than a radius outside some plane.
        // For the case above the view, the top plane gives -0.866 * 3.2 + 0.5 * 5, about -0.27, so
        // the point fails but radius 1 reaches in.
        EXPECT_EQ(frustum.CheckSphere(c.point[0], c.point[1], c.point[2], c.radius),
                  c.sphere_visible)
            << c.what;
    }
}

TEST(ViewFrustum, ExactlyOnAPlaneCountsAsInside)
{
    ViewFrustum const frustum = CubeFrustum();
    EXPECT_TRUE(frustum.CheckPoint(1, 1, -1));
    EXPECT_FALSE(frustum.CheckPoint(1.0000001, 0, 0));
    // The centre's value for the right plane is 1 - 3 = -2, exactly minus the radius, so the
    // sphere touches the plane and still counts.
    EXPECT_TRUE(frustum.CheckSphere(3, 0, 0, 2));
    EXPECT_FALSE(frustum.CheckSphere(3, 0, 0, 1.999));
}

TEST(ViewFrustum, Boxes)
{
    struct Case
    {
        char const* what;
        vec3 hi, lo;
        bool with_edges, without_edges;
    };
    Case const cases[] = {
        {"inside", vec3(0.5, 0.5, 0.5), vec3(-0.5, -0.5, -0.5), true, true},
        {"one corner inside", vec3(3.0, 3.0, 3.0), vec3(0.5, 0.5, 0.5), true, true},
        {"wholly beyond one plane", vec3(5.0, 1.0, 1.0), vec3(2.0, -1.0, -1.0), false, false},
        // Every corner outside some plane, no plane with all eight, no edge
        // through the volume: the view lies inside the box.
        {"holds the whole view", vec3(2.0, 2.0, 2.0), vec3(-2.0, -2.0, -2.0), false, true},
        // No corner inside, but the edge at x = y = 0.5 runs through the
        // near plane inside the other five.
        {"straddles a corner", vec3(5.0, 5.0, 5.0), vec3(0.5, 0.5, -5.0), true, true},
    };
    ViewFrustum const withEdges = CubeFrustum(1);
    ViewFrustum const withoutEdges = CubeFrustum(0);
    for (Case const& c : cases)
    {
        Box box(c.hi, c.lo);
        EXPECT_EQ(withEdges.CheckWorldBox(box.corners), c.with_edges) << c.what;
        // Without the edge test a box is refused only when all eight corners are outside the same
        // plane, so the box around the whole view passes here and fails with edges.
        EXPECT_EQ(withoutEdges.CheckWorldBox(box.corners), c.without_edges) << c.what;
    }
}

TEST(ViewFrustum, LineSegmentPlaneCheck)
{
    ViewFrustum const frustum = CubeFrustum();
    vec3 const untouched(7.0, 7.0, 7.0);
    vec3 hit = untouched;
    vec3 a(0.0, 0.0, 0.0), b(2.0, 0.0, 0.0);

    EXPECT_FALSE(frustum.LineSegmentPlaneCheck(a, b, 6, hit));
    EXPECT_FALSE(frustum.LineSegmentPlaneCheck(a, b, -1, hit));
    // Parallel to the top plane.
    EXPECT_FALSE(frustum.LineSegmentPlaneCheck(a, b, 2, hit));
    // Stops short of the right plane.
    vec3 shortEnd(0.5, 0.0, 0.0);
    EXPECT_FALSE(frustum.LineSegmentPlaneCheck(a, shortEnd, 0, hit));
    // None of the four refused calls may write to the output point.
    EXPECT_EQ(hit, untouched);

    ASSERT_TRUE(frustum.LineSegmentPlaneCheck(a, b, 0, hit));
    // The right plane's values are 1 at a and -1 at b, so the crossing is halfway along the
    // segment.
    EXPECT_EQ(hit, vec3(1.0, 0.0, 0.0));
    // Crossings exactly at either end count.
    vec3 onPlane(1.0, 0.0, 0.0), outside(3.0, 0.0, 0.0);
    ASSERT_TRUE(frustum.LineSegmentPlaneCheck(onPlane, outside, 0, hit));
    EXPECT_EQ(hit, onPlane);
    ASSERT_TRUE(frustum.LineSegmentPlaneCheck(a, onPlane, 0, hit));
    EXPECT_EQ(hit, onPlane);
}

TEST(ViewFrustum, LineSegmentCrossingOutsideTheOtherPlanesIsNotVisible)
{
    ViewFrustum const frustum = CubeFrustum();
    vec3 a(0.0, 5.0, 0.0), b(3.0, 5.0, 0.0);
    // The segment meets the right plane at (1, 5, 0), but the top plane gives 1 - 5 = -4 there, so
    // a crossing has to be checked against the other planes too.
    EXPECT_FALSE(frustum.CheckLineSegment(a, b));
    vec3 c(0.0, 0.5, 0.0), d(3.0, 0.5, 0.0);
    EXPECT_TRUE(frustum.CheckLineSegment(c, d));
}

} // namespace
