/*
 * Moves a viewpoint by shifting eye and center along shared view, side and forward vectors. Pans
 * and orbits read those vectors, so ComputeNewVectors must run after eye, center or up is set
 * directly. Orbits move the eye alone, then rebuild them.
 */
#include "game/GameCamera.h"

#include <algorithm>
#include <cmath>

namespace
{

double const TwoPi = 6.283185307179586;

GameCamera::vec3 NormalUnlessZero(GameCamera::vec3 const& v)
{
    return v.is_zero() ? v : v.normal();
}

} // namespace

GameCamera::GameCamera()
{
    ComputeNewVectors();
}

void GameCamera::ComputeNewVectors()
{
    mView = center - eye;
    mSide = math::cross(up, mView);
    // From the side before it is normalised.
    mForward = math::cross(mSide, up);
    mSide = NormalUnlessZero(mSide);
    mForward = NormalUnlessZero(mForward);
}

void GameCamera::ZoomCamera(double distance)
{
    mView = NormalUnlessZero(mView);
    eye = eye + mView * distance;
    // Normalising left mView at unit length; zooming 2 from distance 5 must leave length 3.
    mView = center - eye;
}

void GameCamera::PanCameraHorizontal(double distance)
{
    eye = eye + mSide * distance;
    center = center + mSide * distance;
}

void GameCamera::PanCameraForward(double distance)
{
    eye = eye + mForward * distance;
    center = center + mForward * distance;
}

void GameCamera::PanCameraVertical(double distance)
{
    eye = eye + up * distance;
    center = center + up * distance;
}

void GameCamera::KeepDistanceMove(vec3& offset)
{
    eye = eye + offset;
    center = center + offset;
}

void GameCamera::CircleHorizontal(double angle)
{
    double const ground = math::inner(mForward, mView);
    // Turns only the view's ground part, keeping height and distance; looking straight along up,
    // ground is 0 and nothing moves.
    eye = eye + mForward * ((1.0 - std::cos(angle)) * ground) + mSide * (std::sin(angle) * ground);
    ComputeNewVectors();
}

void GameCamera::CircleVertical(double angle)
{
    vec3 const n = NormalUnlessZero(math::cross(mView, mSide));
    double const length = std::sqrt(math::inner(mView, mView));
    // mView carries its own length, while the unit vector n needs it multiplied in.
    eye = eye + mView * (1.0 - std::cos(angle)) + n * (std::sin(angle) * length);
    ComputeNewVectors();
}

double GameCamera::ComputeAngle() const
{
    double const fx = mForward[0];
    double const fz = mForward[2];
    double const len = std::sqrt(fx * fx + fz * fz);
    double angle = 0.0;
    // Rounding may put fx / len a hair beyond 1, where acos gives NaN.
    if (len != 0.0)
        angle = std::acos(std::clamp(fx / len, -1.0, 1.0));
    // acos covers half a turn: forward (0, 0, -1) gives pi/2, mirrored to 3 pi/2.
    if (fz < 0.0)
        angle = TwoPi - angle;
    return angle;
}

void GameCamera::SetCameraAngle(double angle)
{
    // A negative difference orbits backwards: from 3 to 1 turns by -2.
    CircleHorizontal(angle - ComputeAngle());
}
