// GameCamera: the camera the game draws with, and every player's follow
// camera. It is a Render::camera (eye, center, up, handed to the renderer as
// they are) plus three vectors derived from them: mView (center - eye, not
// normalised), mSide (up x view) and mForward (side x up), both unit length
// unless exactly zero.
//
// Contract:
// - No operation changes up, fails or clamps a distance or an angle.
// - ComputeNewVectors and both orbits leave the derived vectors consistent
//   with eye, center and up; pans and KeepDistanceMove move eye and center
//   together and leave them; the zoom renews mView only.
// - Heading: radians in [0, 2 pi) in the ground plane, from +x towards +z,
//   so that mForward = (cos t, 0, sin t) when up is (0, 1, 0).
// - A new camera is all zeros; copies are plain values.
#pragma once

#include "graphics/Graphics.h"
#include "platform/Vector.h"

class GameCamera : public Render::camera
{
public:
    typedef math::vector<double, 3> vec3;

    // How far behind its player (along -z) a follow camera's eye starts.
    static constexpr double FollowDistance = 2.159;

    GameCamera();

    // Moves the eye along the view: towards the center for positive d, and
    // past it when d exceeds their distance.
    void ZoomCamera(double distance);
    void PanCameraHorizontal(double distance);
    void PanCameraForward(double distance);
    void PanCameraVertical(double distance);
    // Orbit about the vertical through the center; positive turns the eye
    // towards mSide and grows the heading.
    void CircleHorizontal(double angle);
    // Orbit in the view's vertical plane at the same distance; positive
    // raises the eye, with no stop at the top.
    void CircleVertical(double angle);
    void KeepDistanceMove(vec3& offset);
    void ComputeNewVectors();
    double ComputeAngle() const;
    // Orbits horizontally until the heading is `angle` reduced into [0, 2 pi).
    void SetCameraAngle(double angle);

    vec3 mSide;
    vec3 mView;
    vec3 mForward;
};
