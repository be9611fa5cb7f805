/*
 * Pins the results of the collision functions with shapes small enough to work out by hand:
 * circles, segments and boxes, at rest or moving, one box or a list, and the lookup of the corners
 * facing a direction. A moving test takes a start and a displacement and reports t as a fraction
 * of that displacement, so 0 is the start and 1 the end. Outputs are preset to values no case
 * expects, such as -1, -7, 9 or 77, which shows whether a miss left them alone. The tests share
 * only the two shape builders and can run in any order.
 */
#include "game/model/Collision.h"
#include "game/ObjectBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using collision::Box;
using collision::Circle;
using collision::intersects;
typedef math::vector<double, 2> vec2;

Circle circle(double x, double y, double r)
{
    Circle c;
    c.center = vec2(x, y);
    c.radius = r;
    return c;
}

// The wall orientation the level uses: corners anticlockwise,
// 0 = (1, 1), 1 = (-1, 1), 2 = (-1, -1), 3 = (1, -1) around the centre.
Box wall(double cx = 0, double cy = 0, double half = 1)
{
    // The second argument is U and the third V; corner 0 is C + U + V and corner 1 is C + U - V.
    // With U up and V to the right, that makes the corners run anticlockwise. Swapping the two
    // gives the same square with its faces turned inwards.
    return Box(vec2(cx, cy), vec2(0, half), vec2(half, 0));
}

TEST(CollisionBox, CornersAndBoundingCircle)
{
    Box const b = wall(10, 20);
    EXPECT_EQ(b.GetCorner(0), vec2(11, 21));
    EXPECT_EQ(b.GetCorner(1), vec2(9, 21));
    EXPECT_EQ(b.GetCorner(2), vec2(9, 19));
    EXPECT_EQ(b.GetCorner(3), vec2(11, 19));
    // Corner numbers wrap round after 3, so 5 names corner 1.
    EXPECT_EQ(b.GetCorner(5), b.GetCorner(1));
    EXPECT_DOUBLE_EQ(b.m_BoundingCircle.radius, std::sqrt(2.0));
    EXPECT_EQ(b.m_BoundingCircle.center, vec2(10, 20));

    // Without a centre argument the box sits at the origin. Its half diagonals are U + V = (2, 1)
    // and U - V = (0, -1), and the radius is the longer one, the root of 5.
    Box skew(vec2(1, 0), vec2(1, 1));
    EXPECT_EQ(skew.m_BoundingCircle.center, vec2(0, 0));
    EXPECT_DOUBLE_EQ(skew.m_BoundingCircle.radius, std::sqrt(5.0));
    // The setters chain and keep the bounding circle in step. U + V is now (1, 4), hence the root
    // of 17. Writing m_U directly would leave the old radius in place.
    skew.U(vec2(0, 3)).C(vec2(4, 4));
    EXPECT_DOUBLE_EQ(skew.m_BoundingCircle.radius, std::sqrt(17.0));
    EXPECT_EQ(skew.m_BoundingCircle.center, vec2(4, 4));
    skew.V(vec2(0, 0));
    EXPECT_DOUBLE_EQ(skew.m_BoundingCircle.radius, 3.0);
}

TEST(CollisionObjectBase, FootprintStartsAtOrigin)
{
    ObjectBase const o;
    EXPECT_EQ(o.m_Circle.center, vec2(0, 0));
    EXPECT_EQ(o.m_Circle.radius, 0.0);
}

// Contact includes equality: the centres are 3 apart and the radii add up to 3. Even two circles
// of radius zero on the same point meet.
TEST(CollisionCircles, StaticTouchingCounts)
{
    EXPECT_TRUE(intersects(circle(0, 0, 1), circle(3, 0, 2)));
    EXPECT_FALSE(intersects(circle(0, 0, 1), circle(3.0001, 0, 2)));
    EXPECT_TRUE(intersects(circle(1, 1, 0), circle(1, 1, 0.5)));
    EXPECT_TRUE(intersects(circle(1, 1, 0), circle(1, 1, 0)));
}

// The radii add up to 2, so contact comes when the moving centre reaches x = 3, which is 3 of 10
// units or t = 0.3. Circles that overlap already report nothing when the displacement is zero.
TEST(CollisionCircles, Moving)
{
    double t = -1;
    EXPECT_TRUE(intersects(circle(0, 0, 1), vec2(10, 0), circle(5, 0, 1), &t));
    EXPECT_DOUBLE_EQ(t, 0.3);
    t = -1;
    EXPECT_FALSE(intersects(circle(0, 0, 1), vec2(0, 0), circle(0.5, 0, 1), &t));
    EXPECT_FALSE(intersects(circle(0, 0, 1), vec2(2, 0), circle(5, 0, 1), &t));
    EXPECT_EQ(t, -1);
}

TEST(CollisionSegmentCircle, Cases)
{
    struct Case
    {
        char const* what;
        vec2 p, d;
        bool hit;
        double t;
    };
    Circle const unit = circle(0, 0, 1);
    // From inside the circle the answer is the time of leaving. That time is not capped at 1: from
    // x = -0.25 with a step of 0.5, the rim at x = 1 is 1.25 away, so t is 2.5. A caller that
    // cares about the segment's end must compare t with 1 itself.
    Case const cases[] = {
        {"enters", vec2(-3, 0), vec2(4, 0), true, 0.5},
        {"grazes", vec2(-2, 1), vec2(4, 0), true, 0.5},
        {"ends on the rim", vec2(-3, 0), vec2(2, 0), true, 1.0},
        {"stops short", vec2(-3, 0), vec2(1, 0), false, 0},
        {"points away", vec2(2, 0), vec2(1, 0), false, 0},
        {"passes by", vec2(-2, 1.5), vec2(4, 0), false, 0},
        {"leaves from inside", vec2(0, 0), vec2(2, 0), true, 0.5},
        {"wholly inside", vec2(-0.25, 0), vec2(0.5, 0), true, 2.5},
        {"zero length inside", vec2(0.5, 0), vec2(0, 0), false, 0},
        {"negative zero length", vec2(0.5, 0), vec2(-0.0, -0.0), false, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        double t = -7;
        EXPECT_EQ(intersects(c.p, c.d, unit, &t), c.hit);
        if (c.hit)
            EXPECT_DOUBLE_EQ(t, c.t);
        else
            EXPECT_EQ(t, -7);
        // The time output is optional, and passing null must not change the answer.
        EXPECT_EQ(intersects(c.p, c.d, unit, nullptr), c.hit);
    }
}

TEST(CollisionSegmentSegment, OneSidedCrossing)
{
    // The second segment runs along +x; its perpendicular points to -y.
    vec2 const p2(-1, 0), d2(2, 0);
    struct Case
    {
        char const* what;
        vec2 p1, d1;
        bool hit;
        double t;
    };
    // Only a crossing against the perpendicular counts. On a box with anticlockwise corners that
    // perpendicular points outwards, so a path is stopped on its way in and not on its way out.
    // Both ends of either segment belong to it, while parallel paths never hit, even on the same
    // line.
    Case const cases[] = {
        {"from the perpendicular's side", vec2(0, -1), vec2(0, 2), true, 0.5},
        {"from the other side", vec2(0, 1), vec2(0, -2), false, 0},
        {"parallel", vec2(-1, -1), vec2(2, 0), false, 0},
        {"collinear", vec2(-1, 0), vec2(2, 0), false, 0},
        {"ends on it", vec2(0, -1), vec2(0, 1), true, 1.0},
        {"starts on it", vec2(0, 0), vec2(0, 1), true, 0.0},
        {"through its end", vec2(1, -1), vec2(0, 2), true, 0.5},
        {"beyond its end", vec2(1.5, -1), vec2(0, 2), false, 0},
        {"stops short", vec2(0, -2), vec2(0, 1), false, 0},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        double t = -7;
        EXPECT_EQ(intersects(c.p1, c.d1, p2, d2, &t), c.hit);
        if (c.hit)
            EXPECT_DOUBLE_EQ(t, c.t);
        else
            EXPECT_EQ(t, -7);
    }
}

// The top face is at y = 1, so the centre touches at y = 1.5 after 1.5 of 4 units, t = 0.375. The
// normal is the face's perpendicular at the face's own length of 2, so it must be scaled before
// use as a unit vector.
TEST(CollisionMovingBox, StraightAtTheMiddleOfAFace)
{
    double t = -1;
    vec2 n;
    ASSERT_TRUE(intersects(circle(0, 3, 0.5), vec2(0, -4), wall(), &t, &n));
    EXPECT_DOUBLE_EQ(t, 0.375);
    EXPECT_EQ(n, vec2(0, 2));
}

// With U and V swapped the perpendiculars point inwards, and the top face lets the circle through.
// The bottom face at y = -1 stops it when the centre is at y = -0.5, after 3.5 of 4 units.
TEST(CollisionMovingBox, OtherOrientationOnlySeesTheFarFace)
{
    Box const inside_out(vec2(0, 0), vec2(1, 0), vec2(0, 1));
    double t = -1;
    vec2 n;
    ASSERT_TRUE(intersects(circle(0, 3, 0.5), vec2(0, -4), inside_out, &t, &n));
    EXPECT_DOUBLE_EQ(t, 0.875);
    EXPECT_EQ(n, vec2(0, 2));
}

TEST(CollisionMovingBox, DiagonallyAtACorner)
{
    double t = -1;
    vec2 n;
    // The path runs straight at the corner (1, 1), which lies halfway along it; contact comes one
    // radius earlier. For a corner the normal runs from the corner to the circle's centre, so its
    // length is the radius and not a face length.
    ASSERT_TRUE(intersects(circle(3, 3, 0.5), vec2(-4, -4), wall(), &t, &n));
    EXPECT_NEAR(t, 0.5 - 0.5 / (4 * std::sqrt(2.0)), 1e-12);
    EXPECT_NEAR(n[0], 0.5 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(n[1], 0.5 / std::sqrt(2.0), 1e-12);
}

TEST(CollisionMovingBox, TouchingAFaceAtTheStart)
{
    double t = -1;
    vec2 n;
    // The centre starts exactly one radius above the face. Moving in gives contact at time 0,
    // while moving away gives none, so a resting circle can leave the wall.
    ASSERT_TRUE(intersects(circle(0, 1.5, 0.5), vec2(0, -1), wall(), &t, &n));
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(n, vec2(0, 2));
    t = -1;
    EXPECT_FALSE(intersects(circle(0, 1.5, 0.5), vec2(0, 1), wall(), &t, &n));
    EXPECT_EQ(t, -1);
}

TEST(CollisionMovingBox, OverlappingACornerReportsWhenItLeaves)
{
    // The circle already holds corner 0 at (1, 1).
    double const leaves = std::sqrt(0.21) - 0.2;
    struct Case
    {
        vec2 v;
        double t;
    };
    // The centre is (0.2, 0.2) from the corner and must get 0.5 away. Moving right, (0.2 + t)² +
    // 0.04 = 0.25 gives the root of 0.21 minus 0.2, about 0.258. Moving left it first passes over
    // the corner, which adds 0.4.
    Case const cases[] = {{vec2(1, 0), leaves}, {vec2(0, 1), leaves}, {vec2(-1, 0), leaves + 0.4}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.v[0] << "," << c.v[1]);
        double t = -1;
        vec2 n;
        ASSERT_TRUE(intersects(circle(1.2, 1.2, 0.5), c.v, wall(), &t, &n));
        EXPECT_NEAR(t, c.t, 1e-12);
        EXPECT_NEAR(n.length(), 0.5, 1e-12);
    }
    // Out of reach within this displacement.
    EXPECT_FALSE(intersects(circle(1.2, 1.2, 0.5), vec2(0.1, 0), wall(), nullptr, nullptr));
}

// The circle of radius 3 covers the whole wall, yet without movement there is no contact to
// report. Overlap at rest has to be asked of the static tests.
TEST(CollisionMovingBox, ZeroDisplacementTouchesNothing)
{
    double t = -1;
    vec2 n(9, 9);
    EXPECT_FALSE(intersects(circle(0, 0, 3), vec2(0, 0), wall(), &t, &n));
    EXPECT_EQ(t, -1);
    EXPECT_EQ(n, vec2(9, 9));
    std::vector<Box> const walls{wall()};
    EXPECT_FALSE(intersects(circle(0, 0, 3), vec2(0, 0), walls, &t, &n, nullptr));
}

// The centre ends at y = 1.5, just touching at t = 1. The single box test accepts that, but the
// list test wants a time strictly below 1 and leaves its three outputs untouched.
TEST(CollisionMovingBox, ContactAtTheVeryEndCountsOnlyForOneBox)
{
    double t = -1;
    EXPECT_TRUE(intersects(circle(0, 3, 0.5), vec2(0, -1.5), wall(), &t, nullptr));
    EXPECT_EQ(t, 1.0);

    std::vector<Box> const walls{wall()};
    t = -1;
    vec2 n(9, 9);
    unsigned index = 77;
    EXPECT_FALSE(intersects(circle(0, 3, 0.5), vec2(0, -1.5), walls, &t, &n, &index));
    EXPECT_EQ(t, -1);
    EXPECT_EQ(n, vec2(9, 9));
    EXPECT_EQ(index, 77u);
}

TEST(CollisionBoxList, EarliestContactAndTies)
{
    Box const far = wall(0, -5);
    Box const left = wall(-1, 0);
    Box const right = wall(1, 0);
    Circle const c = circle(0, 3, 0.5);
    vec2 const v(0, -10);

    struct Case
    {
        char const* what;
        std::vector<Box> boxes;
        unsigned index;
    };
    // Left and right share the edge at x = 0, right under the circle, so both give t = 0.15. The
    // far box would give 0.65. The index counts positions in the list passed in, and the lower one
    // wins a tie.
    Case const cases[] = {
        {"nearer box later in the list", {far, right}, 1},
        {"tie goes to the earlier box", {far, right, left}, 1},
        {"tie in the other order", {far, left, right}, 1},
    };
    for (Case const& k : cases)
    {
        SCOPED_TRACE(k.what);
        double t = -1;
        vec2 n;
        unsigned index = 77;
        ASSERT_TRUE(intersects(c, v, k.boxes, &t, &n, &index));
        EXPECT_DOUBLE_EQ(t, 0.15);
        EXPECT_EQ(n, vec2(0, 2));
        EXPECT_EQ(index, k.index);
    }
    EXPECT_FALSE(intersects(c, v, std::vector<Box>(), nullptr, nullptr, nullptr));
}

TEST(CollisionMovingBox, DegenerateBoxThrows)
{
    // U is zero, so two of the four edges have no length and their direction cannot be computed.
    // One such box in reach makes the whole list query throw.
    Box const flat(vec2(0, 0), vec2(0, 0), vec2(1, 0));
    EXPECT_THROW(intersects(circle(0, 3, 0.5), vec2(0, -4), flat, nullptr, nullptr),
                 math::zero_divide);
    std::vector<Box> const walls{wall(10, 10), flat};
    EXPECT_THROW(intersects(circle(0, 3, 0.5), vec2(0, -4), walls, nullptr, nullptr, nullptr),
                 math::zero_divide);
}

// A circle inside the box touches no face and gives false, but a circle around the whole box gives
// true. A false answer therefore does not prove that the shapes are apart.
TEST(CollisionStatic, CircleAgainstBoxOutline)
{
    Box const big = wall(0, 0, 5);
    EXPECT_FALSE(intersects(circle(0, 0, 1), big));   // wholly inside
    EXPECT_TRUE(intersects(circle(0, 6, 1), big));    // touches a face
    EXPECT_TRUE(intersects(circle(4.5, 0, 1), big));  // overlaps a face
    EXPECT_TRUE(intersects(circle(8, 9, 5), big));    // touches the corner (5, 5)
    EXPECT_FALSE(intersects(circle(8, 9.1, 5), big)); // just beyond it
    EXPECT_FALSE(intersects(circle(20, 0, 1), big));
    EXPECT_TRUE(intersects(circle(0, 0, 8), big)); // holds the whole box
}

TEST(CollisionStatic, BoxAgainstBoxOutline)
{
    Box const big = wall(0, 0, 5);
    EXPECT_FALSE(intersects(wall(0, 0, 1), big)); // wholly inside
    EXPECT_FALSE(intersects(big, wall(0, 0, 1)));
    EXPECT_TRUE(intersects(wall(5, 0, 1), big));
    EXPECT_TRUE(intersects(wall(0, 0, 1), wall(2, 0, 1))); // sharing a face
    // The offset of 0.5 in y keeps the faces off common lines, so the gap from x = 1 to 1.5 really
    // separates the boxes.
    EXPECT_FALSE(intersects(wall(0, 0, 1), wall(2.5, 0.5, 1)));
    // Faces on one line meet even when they do not overlap.
    EXPECT_TRUE(intersects(wall(0, 0, 1), wall(5, 0, 1)));
}

TEST(CollisionFindCorners, FaceNormals)
{
    Box const b = wall();
    struct Case
    {
        vec2 d;
        unsigned a, b;
    };
    // Scaled normals count: only the direction matters.
    Case const cases[] = {
        {vec2(0, 2), 0, 1}, {vec2(-3, 0), 1, 2}, {vec2(0, -0.5), 2, 3}, {vec2(7, 0), 3, 0}};
    for (Case const& c : cases)
    {
        unsigned a = 9, bb = 9, cc = 9;
        b.FindCorners(c.d, &a, &bb, &cc);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(bb, c.b);
        // A direction along a face normal yields the two corners of that face, in anticlockwise
        // order; 4 in the third output says there is no third corner.
        EXPECT_EQ(cc, 4u);
    }
}

TEST(CollisionFindCorners, CornerDirections)
{
    Box const b = wall();
    struct Case
    {
        vec2 d;
        unsigned a, b, c;
    };
    // Between two normals the middle output is the corner facing the direction, and the others are
    // its neighbours before and after. For (1, 1) that is corner 0, between 3 and 1.
    Case const cases[] = {{vec2(1, 1), 3, 0, 1},
                          {vec2(-1, 2), 0, 1, 2},
                          {vec2(-1, -1), 1, 2, 3},
                          {vec2(0.3, -1), 2, 3, 0}};
    for (Case const& c : cases)
    {
        unsigned a = 9, bb = 9, cc = 9;
        b.FindCorners(c.d, &a, &bb, &cc);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(bb, c.b);
        EXPECT_EQ(cc, c.c);
    }
    b.FindCorners(vec2(1, 1), nullptr, nullptr, nullptr);
    unsigned only = 9;
    b.FindCorners(vec2(1, 1), nullptr, &only, nullptr);
    EXPECT_EQ(only, 0u);
}

TEST(CollisionFindCorners, UnwrittenOutputsKeepTheCallersValue)
{
    // Just off the top face's normal, by more than the tolerance once made a
    // unit vector but by less than it along the right face: only c is found.
    unsigned a = 77, b = 77, c = 77;
    // The x part is 0.9e-6 as given but 1.8e-6 at unit length. Callers must preset all three
    // outputs, since a direction this close to a normal may fill only some.
    wall().FindCorners(vec2(0.9e-6, 0.5), &a, &b, &c);
    EXPECT_EQ(a, 77u);
    EXPECT_EQ(b, 77u);
    EXPECT_EQ(c, 1u);
}

TEST(CollisionFindCorners, ZeroDirectionOrEdgeThrows)
{
    unsigned a = 0;
    EXPECT_THROW(wall().FindCorners(vec2(0, 0), &a, nullptr, nullptr), math::zero_divide);
    // U is zero here, so the throw comes from the box's edge and not from the direction, which is
    // valid.
    Box const flat(vec2(0, 0), vec2(1, 0));
    EXPECT_THROW(flat.FindCorners(vec2(0, -1), &a, nullptr, nullptr), math::zero_divide);
}

} // namespace
