/*
 * Checks the camera arithmetic on plain vectors, without a renderer. A camera holds eye, centre
 * and up, from which ComputeNewVectors derives the view, forward and side vectors that the moves
 * rely on. Orbits and zooms move the eye about a fixed centre, while pans and KeepDistanceMove
 * carry both points along. The heading is measured in the x-z plane, in radians from +x towards
 * +z.
 */
#include "game/GameCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
typedef math::vector<double, 3> vec3;

double const Pi = 3.141592653589793;
double const TwoPi = 6.283185307179586;

// The three points are written directly, so ComputeNewVectors must run afterwards. Without it the
// derived vectors would still be those of a new camera.
GameCamera Looking(vec3 eye, vec3 centre)
{
    GameCamera camera;
    camera.eye = eye;
    camera.center = centre;
    camera.up = vec3(0.0, 1.0, 0.0);
    camera.ComputeNewVectors();
    return camera;
}

// The main-menu start position.
GameCamera MenuCamera()
{
    return Looking(vec3(9.5, 3.0, -4.2), vec3(0.0, 3.0, 0.0));
}

// Leaves out y, so it stays the same under a horizontal orbit at any height. For the menu camera
// it is hypot(9.5, 4.2), about 10.387.
double GroundDistance(GameCamera const& c)
{
    return std::hypot(c.center[0] - c.eye[0], c.center[2] - c.eye[2]);
}

double Distance(vec3 const& a, vec3 const& b)
{
    return (a - b).length();
}

void ExpectNear(vec3 const& actual, vec3 const& expected, double tolerance = 1e-9)
{
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

struct HeadingCase
{
    vec3 forward;
    double heading;
};

// GoogleTest finds this by its name and argument types and prints the values in a failure instead
// of raw bytes.
void PrintTo(HeadingCase const& c, std::ostream* out)
{
    *out << "forward (" << c.forward[0] << ", " << c.forward[1] << ", " << c.forward[2]
         << "), heading " << c.heading;
}

class CameraHeading : public ::testing::TestWithParam<HeadingCase>
{
};

TEST_P(CameraHeading, FollowsTheViewInTheGroundPlane)
{
    // With the eye at the origin, the centre is itself the view vector.
    GameCamera const camera = Looking(vec3(), GetParam().forward);
    EXPECT_NEAR(camera.ComputeAngle(), GetParam().heading, 1e-8);
}

// Headings run from 0 up to a full turn, so looking along -z gives 4.712 and not -1.571. Forward
// (2, -5, 2) has equal x and z and gives a quarter of pi. A zero view has no direction and is
// given heading 0.
INSTANTIATE_TEST_SUITE_P(AxisDirections, CameraHeading,
                         ::testing::Values(HeadingCase{vec3(1.0, 0.0, 0.0), 0.0},
                                           HeadingCase{vec3(0.0, 0.0, 1.0), Pi / 2},
                                           HeadingCase{vec3(-1.0, 0.0, 0.0), Pi},
                                           HeadingCase{vec3(0.0, 0.0, -1.0), 4.71238898},
                                           // Height does not change the heading.
                                           HeadingCase{vec3(2.0, -5.0, 2.0), Pi / 4},
                                           HeadingCase{vec3(), 0.0}));

TEST(GameCamera, NewCameraIsAllZeroAndStaysSoWhenOrbited)
{
    GameCamera camera;
    EXPECT_TRUE(camera.mSide.is_zero());
    EXPECT_TRUE(camera.mView.is_zero());
    EXPECT_TRUE(camera.mForward.is_zero());
    // With eye and centre together there is no direction to turn. The orbit must leave zeros, not
    // the NaN that dividing by a zero length would give.
    camera.CircleHorizontal(1.0);
    EXPECT_TRUE(camera.eye.is_zero());
    EXPECT_EQ(camera.ComputeAngle(), 0.0);
}

TEST(GameCamera, DerivedVectorsOfTheMenuStart)
{
    GameCamera const camera = MenuCamera();
    // The view runs from eye to centre: (0 - 9.5, 3 - 3, 0 + 4.2).
    ExpectNear(camera.mView, vec3(-9.5, 0.0, 4.2));
    EXPECT_NEAR(camera.mForward.length(), 1.0, 1e-12);
    EXPECT_NEAR(camera.mSide.length(), 1.0, 1e-12);
    // Side is (forward z, 0, -forward x).
    ExpectNear(camera.mSide, vec3(camera.mForward[2], 0.0, -camera.mForward[0]));
    EXPECT_NEAR(camera.ComputeAngle(), 2.7253, 1e-4);
    EXPECT_NEAR(GroundDistance(camera), 10.387, 1e-3);
}

TEST(GameCamera, HorizontalOrbitTurnsTheHeadingAndKeepsHeightAndDistance)
{
    GameCamera camera = MenuCamera();
    camera.CircleHorizontal(1.0);
    // The angle is added to the heading, 2.7253 + 1.0, and the eye circles while the centre stays
    // put.
    EXPECT_NEAR(camera.ComputeAngle(), 3.7253, 1e-4);
    EXPECT_NEAR(camera.eye[1], 3.0, 1e-12);
    EXPECT_NEAR(GroundDistance(camera), 10.387, 1e-3);
    ExpectNear(camera.center, vec3(0.0, 3.0, 0.0));
}

TEST(GameCamera, FullHorizontalOrbitComesBack)
{
    GameCamera camera = MenuCamera();
    camera.CircleHorizontal(TwoPi);
    ExpectNear(camera.eye, vec3(9.5, 3.0, -4.2), 1e-9);
}

TEST(GameCamera, SetCameraAngleReducesIntoOneTurn)
{
    struct
    {
        // The angle is an absolute heading, not a step. 7.0 loses one turn of 6.283185 and becomes
        // 0.716815; -1.0 gains one.
        double angle;
        double heading;
    } const cases[] = {{7.0, 0.716815}, {-1.0, TwoPi - 1.0}, {0.5, 0.5}, {Pi, Pi}};
    for (auto const& c : cases)
    {
        GameCamera camera = MenuCamera();
        camera.SetCameraAngle(c.angle);
        EXPECT_NEAR(camera.ComputeAngle(), c.heading, 1e-6) << "angle " << c.angle;
        EXPECT_NEAR(GroundDistance(camera), 10.387, 1e-3);
    }
}

TEST(GameCamera, VerticalOrbitKeepsTheDistance)
{
    // Includes a negative angle and angles beyond a quarter and a half turn, so the distance is
    // held on the far side of the centre as well.
    for (double angle : {0.3, 1.0, 2.0, -0.7, 4.0})
    {
        GameCamera camera = Looking(vec3(0.0, 0.254, -GameCamera::FollowDistance), vec3());
        double const before = Distance(camera.eye, camera.center);
        camera.CircleVertical(angle);
        EXPECT_NEAR(Distance(camera.eye, camera.center), before, 1e-9) << "angle " << angle;
    }
}

TEST(GameCamera, VerticalOrbitRaisesAFollowCamera)
{
    GameCamera camera = Looking(vec3(0.0, 0.254, -GameCamera::FollowDistance), vec3());
    camera.CircleVertical(0.3);
    // A positive angle lifts the eye. The heading below stays at a quarter turn, since the eye has
    // not passed over the centre.
    EXPECT_NEAR(camera.eye[1] - 0.254, 0.63, 0.005);
    EXPECT_NEAR(camera.ComputeAngle(), Pi / 2, 1e-9);
}

TEST(GameCamera, ZoomPastTheCentreReversesTheView)
{
    GameCamera camera = Looking(vec3(0.0, 0.0, -2.0), vec3());
    // The amount is a distance along the view: from z = -2, three units forward end at z = 1, one
    // unit beyond the centre. The view must be derived again, as it now points to -z.
    camera.ZoomCamera(3.0);
    ExpectNear(camera.eye, vec3(0.0, 0.0, 1.0));
    ExpectNear(camera.mView, vec3(0.0, 0.0, -1.0));
    ExpectNear(camera.center, vec3());
}

TEST(GameCamera, ZoomWithEyeOnTheCentreMovesNothing)
{
    GameCamera camera = Looking(vec3(1.0, 2.0, 3.0), vec3(1.0, 2.0, 3.0));
    // There is no direction to zoom along, so the eye must stay where it is and not turn into NaN.
    camera.ZoomCamera(5.0);
    ExpectNear(camera.eye, vec3(1.0, 2.0, 3.0));
}

TEST(GameCamera, PansThereAndBackRestore)
{
    GameCamera camera = MenuCamera();
    vec3 const view = camera.mView;
    camera.PanCameraHorizontal(2.5);
    camera.PanCameraForward(-1.5);
    camera.PanCameraVertical(4.0);
    // Pans shift eye and centre by the same amount, so the view, and with it the directions used
    // by the pans that undo them, is unchanged.
    ExpectNear(camera.mView, view);
    EXPECT_NEAR(camera.eye[1], 7.0, 1e-12);
    camera.PanCameraVertical(-4.0);
    camera.PanCameraForward(1.5);
    camera.PanCameraHorizontal(-2.5);
    ExpectNear(camera.eye, vec3(9.5, 3.0, -4.2), 1e-12);
    ExpectNear(camera.center, vec3(0.0, 3.0, 0.0), 1e-12);
}

TEST(GameCamera, KeepDistanceMoveCarriesEyeAndCentre)
{
    GameCamera camera = MenuCamera();
    vec3 offset(1.0, -2.0, 3.0);
    // The offset is in world axes and is added to both points: the eye's z becomes -4.2 + 3 = -1.2
    // and the centre's 0 + 3 = 3.
    camera.KeepDistanceMove(offset);
    ExpectNear(camera.eye, vec3(10.5, 1.0, -1.2));
    ExpectNear(camera.center, vec3(1.0, 1.0, 3.0));
    EXPECT_NEAR(camera.ComputeAngle(), 2.7253, 1e-4);
}

TEST(GameCamera, IsTheRendererCameraRecord)
{
    GameCamera const camera = MenuCamera();
    // The reference binds without a cast, so a GameCamera can be passed straight to code that
    // takes a Render::camera.
    Render::camera const& view = camera;
    ExpectNear(view.eye, vec3(9.5, 3.0, -4.2));
    ExpectNear(view.up, vec3(0.0, 1.0, 0.0));
}

} // namespace
