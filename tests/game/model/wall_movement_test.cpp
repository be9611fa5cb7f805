#include "game/model/WallMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using collision::Box;
typedef math::vector<double, 2> vec2;

// Corners anticlockwise: 0 = (1, 1), 1 = (-1, 1), 2 = (-1, -1), 3 = (1, -1)
// around the centre.
Box wall(double cx = 0, double cy = 0)
{
    return Box(vec2(cx, cy), vec2(0, 1), vec2(1, 0));
}

double const Unset = -99.0;

// Every output of CheckMovement, preset so that untouched ones show.
struct Outputs
{
    vec2 reached{Unset, Unset};
    unsigned box = 77, a = 77, b = 77, c = 77;
    double w1x = Unset, w1y = Unset, w2x = Unset, w2y = Unset;
    bool flag = true;

    bool check(std::vector<Box> const& walls, vec2 from, vec2 to, double radius)
    {
        return walls::CheckMovement(walls, from, to, radius, &reached, &box, &a, &b, &c, &w1x, &w1y,
                                    &w2x, &w2y, &flag);
    }
    void expectOnlyReachedWritten() const
    {
        EXPECT_EQ(box, 77u);
        EXPECT_EQ(a, 77u);
        EXPECT_EQ(b, 77u);
        EXPECT_EQ(c, 77u);
        EXPECT_EQ(w1x, Unset);
        EXPECT_EQ(w1y, Unset);
        EXPECT_EQ(w2x, Unset);
        EXPECT_EQ(w2y, Unset);
        EXPECT_TRUE(flag);
    }
};

std::vector<Box> const Walls{wall(0, -20), wall()};

TEST(CheckMovement, ClearPathsReachTheirEnd)
{
    struct Case
    {
        char const* what;
        vec2 from, to;
    };
    Case const cases[] = {
        {"standing still, touching a wall", vec2(0, 1.5), vec2(0, 1.5)},
        {"ends exactly touching a face", vec2(0, 3), vec2(0, 1.5)},
        {"open ground", vec2(5, 5), vec2(8, 9)},
        {"moving away from a touched face", vec2(0, 1.5), vec2(0, 4)},
    };
    for (Case const& k : cases)
    {
        SCOPED_TRACE(k.what);
        Outputs out;
        EXPECT_FALSE(out.check(Walls, k.from, k.to, 0.5));
        EXPECT_EQ(out.reached, k.to);
        out.expectOnlyReachedWritten();
    }
    EXPECT_FALSE(walls::CheckMovement(Walls, vec2(0, 3), vec2(0, 1.5), 0.5, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr));
}

TEST(CheckMovement, StraightAtAFace)
{
    Outputs out;
    ASSERT_TRUE(out.check(Walls, vec2(0, 3), vec2(0, -1), 0.5));
    // Contact at 0.375 of the move, stopped 0.0001 of the move short.
    EXPECT_DOUBLE_EQ(out.reached[0], 0.0);
    EXPECT_DOUBLE_EQ(out.reached[1], 3 - 4 * 0.3749);
    EXPECT_EQ(out.box, 1u);
    EXPECT_EQ(out.a, 0u);
    EXPECT_EQ(out.b, 1u);
    EXPECT_EQ(out.c, 4u);
    EXPECT_EQ(out.w1x, 0.0);
    EXPECT_EQ(out.w1y, 2.0);
    EXPECT_EQ(out.w2x, Unset);
    EXPECT_EQ(out.w2y, Unset);
    EXPECT_TRUE(out.flag);
}

TEST(CheckMovement, ContactRightAtTheStartStaysPut)
{
    Outputs out;
    ASSERT_TRUE(out.check(Walls, vec2(0, 1.5), vec2(0, -1), 0.5));
    EXPECT_EQ(out.reached, vec2(0, 1.5));
    EXPECT_EQ(out.c, 4u);
}

TEST(CheckMovement, DiagonallyAtACornerPlacesAPointClearOfIt)
{
    Outputs out;
    ASSERT_TRUE(out.check(Walls, vec2(3, 3), vec2(-1, -1), 0.5));
    EXPECT_EQ(out.box, 1u);
    EXPECT_EQ(out.a, 3u);
    EXPECT_EQ(out.b, 0u);
    EXPECT_EQ(out.c, 1u);
    // corner 0 - corner 1 and corner 0 - corner 3, edge length, not unit.
    EXPECT_EQ(out.w1x, 2.0);
    EXPECT_EQ(out.w1y, 0.0);
    EXPECT_EQ(out.w2x, 0.0);
    EXPECT_EQ(out.w2y, 2.0);
    EXPECT_DOUBLE_EQ(out.reached[0], 1.6);
    EXPECT_DOUBLE_EQ(out.reached[1], 1.6);
}

TEST(CheckMovement, CornerCorrectionsFollowTheWallOutputsAsked)
{
    // The circle stops just short of touching corner 0 at time
    // 0.5 - 0.5 / (4 * sqrt(2)).
    double const t = 0.5 - 0.5 / (4 * std::sqrt(2.0)) - 0.0001;
    double const stop = 3 - 4 * t;
    std::vector<Box> const walls{wall()};
    unsigned a = 0, b = 0, c = 0;
    double x = Unset, y = Unset;
    vec2 reached;

    // Only the second wall: the stopping point moved along it.
    ASSERT_TRUE(walls::CheckMovement(walls, vec2(3, 3), vec2(-1, -1), 0.5, &reached, nullptr, &a,
                                     &b, &c, nullptr, nullptr, &x, &y, nullptr));
    EXPECT_NEAR(reached[0], stop, 1e-12);
    EXPECT_NEAR(reached[1], stop + 0.6, 1e-12);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 2.0);

    // Only the first wall: the corner moved along it.
    x = y = Unset;
    ASSERT_TRUE(walls::CheckMovement(walls, vec2(3, 3), vec2(-1, -1), 0.5, &reached, nullptr, &a,
                                     &b, &c, &x, &y, nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(reached[0], 1.6);
    EXPECT_DOUBLE_EQ(reached[1], 1.0);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 0.0);

    // A wall vector with one of its two outputs missing is not written.
    x = Unset;
    ASSERT_TRUE(walls::CheckMovement(walls, vec2(3, 3), vec2(-1, -1), 0.5, &reached, nullptr, &a,
                                     &b, &c, &x, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(x, Unset);
    EXPECT_NEAR(reached[0], stop, 1e-12);

    // A missing corner output ends the work after the stopping point.
    ASSERT_TRUE(walls::CheckMovement(walls, vec2(3, 3), vec2(-1, -1), 0.5, &reached, nullptr, &a,
                                     nullptr, &c, &x, &y, nullptr, nullptr, nullptr));
    EXPECT_NEAR(reached[0], stop, 1e-12);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(c, 1u);
}

TEST(CheckMovement, WithoutAReachedOutputTheWallsAreStillGiven)
{
    std::vector<Box> const walls{wall()};
    unsigned a = 0, b = 0, c = 0;
    double w1x = Unset, w1y = Unset, w2x = Unset, w2y = Unset;
    ASSERT_TRUE(walls::CheckMovement(walls, vec2(3, 3), vec2(-1, -1), 0.5, nullptr, nullptr, &a, &b,
                                     &c, &w1x, &w1y, &w2x, &w2y, nullptr));
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(w1x, 2.0);
    EXPECT_EQ(w2y, 2.0);
}

// A circle so small that its corner contact normal is shorter than the
// corner tolerance: FindCorners writes no corner, so what the caller left in
// the third output decides the branch.
TEST(CheckMovement, TheCallersThirdCornerDecidesWhenLeftAlone)
{
    std::vector<Box> const walls{wall()};
    double const r = 1e-7;

    Outputs face;
    face.c = 7;
    ASSERT_TRUE(face.check(walls, vec2(3, 3), vec2(-1, -1), r));
    EXPECT_EQ(face.a, 77u);
    EXPECT_EQ(face.b, 77u);
    EXPECT_EQ(face.c, 7u);
    // The contact normal itself, as long as the radius (up to the rounding
    // of a difference of numbers near 1).
    EXPECT_NEAR(face.w1x, r / std::sqrt(2.0), 1e-8);
    EXPECT_NEAR(face.w1y, r / std::sqrt(2.0), 1e-8);
    EXPECT_EQ(face.w2x, Unset);
    EXPECT_EQ(face.w2y, Unset);

    // Corner numbers left by the caller are taken as they stand (mod 4).
    Outputs corner;
    corner.a = 3;
    corner.b = 4; // corner 0
    corner.c = 1;
    ASSERT_TRUE(corner.check(walls, vec2(3, 3), vec2(-1, -1), r));
    EXPECT_EQ(corner.w1x, 2.0);
    EXPECT_EQ(corner.w1y, 0.0);
    EXPECT_EQ(corner.w2x, 0.0);
    EXPECT_EQ(corner.w2y, 2.0);
    EXPECT_NEAR(corner.reached[0], 1.1 + r, 1e-12);
    EXPECT_NEAR(corner.reached[1], 1.1 + r, 1e-12);
}

// A flat wall, or a corner hit by a point, has no contact normal: the mover
// is told it is blocked where it stands instead of getting an exception.
TEST(CheckMovement, NoContactNormalMeansBlockedInPlace)
{
    Box const flat(vec2(0, 0), vec2(0, 0), vec2(1, 0));
    struct Case
    {
        char const* what;
        std::vector<Box> walls;
        vec2 from, to;
        double radius;
    };
    // A point meets a corner through a corner contact only from inside the
    // wall; from outside an edge end takes it first.
    Case const cases[] = {
        {"flat wall in the list", {wall(0, -20), flat}, vec2(3, 3), vec2(-1, -1), 0.5},
        {"point through a corner", {wall()}, vec2(0, 0), vec2(2, 2), 0.0},
    };
    for (Case const& k : cases)
    {
        SCOPED_TRACE(k.what);
        Outputs out;
        EXPECT_TRUE(out.check(k.walls, k.from, k.to, k.radius));
        EXPECT_EQ(out.reached, k.from);
        out.expectOnlyReachedWritten();
    }
}

TEST(GetWallNormal, AdjacentCornersInEitherOrder)
{
    std::vector<Box> const walls{wall(0, -20), wall()};
    struct Case
    {
        unsigned c1, c2;
        double nx, ny;
    };
    Case const cases[] = {{0, 1, 0, 2},  {1, 0, 0, 2},  {1, 2, -2, 0}, {2, 1, -2, 0},
                          {2, 3, 0, -2}, {3, 2, 0, -2}, {3, 0, 2, 0},  {0, 3, 2, 0}};
    for (Case const& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.c1 << "," << k.c2);
        double nx = Unset, ny = Unset;
        ASSERT_TRUE(walls::GetWallNormal(walls, 1, k.c1, k.c2, &nx, &ny));
        EXPECT_EQ(nx, k.nx);
        EXPECT_EQ(ny, k.ny);
    }
}

TEST(GetWallNormal, BadArgumentsWriteNothing)
{
    std::vector<Box> const walls{wall()};
    struct Case
    {
        char const* what;
        unsigned box, c1, c2;
    };
    Case const cases[] = {
        {"diagonal", 0, 0, 2},
        {"other diagonal", 0, 1, 3},
        {"equal", 0, 1, 1},
        {"corner 4", 0, 4, 3},
        {"corner 5", 0, 0, 5},
        {"huge corner", 0, 4294967295u, 0},
        {"box past the list", 1, 0, 1},
    };
    for (Case const& k : cases)
    {
        SCOPED_TRACE(k.what);
        double nx = Unset, ny = Unset;
        EXPECT_FALSE(walls::GetWallNormal(walls, k.box, k.c1, k.c2, &nx, &ny));
        EXPECT_EQ(nx, Unset);
        EXPECT_EQ(ny, Unset);
    }
    double n = Unset;
    EXPECT_FALSE(walls::GetWallNormal(walls, 0, 0, 1, &n, nullptr));
    EXPECT_FALSE(walls::GetWallNormal(walls, 0, 0, 1, nullptr, &n));
    EXPECT_EQ(n, Unset);
    EXPECT_FALSE(walls::GetWallNormal(std::vector<Box>(), 0, 0, 1, &n, &n));
}

} // namespace
