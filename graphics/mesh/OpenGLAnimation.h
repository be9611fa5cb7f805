// Render::OpenGLAnimation and its parts: one skeletal animation as read from
// an animation file, its bone tracks (Render::OpenGLBone) and their key
// frames (Render::OpenGLBoneFrame).
//
// Key frame i of a track belongs to time i x 33.333332 ms of the animation
// (30 frames a second). A frame's m_Matrix carries a point of the bone's
// frame into the mesh's frame: its upper left 3 x 3 block is the rotation of
// m_Orientation (q0 q1 q2 the vector part, q3 the scalar part, as
// math::quaternion::row_major has it), its fourth column the translation.
//
// Animation file: a line "MOTIONS"; up to the second ':' the bone count B,
// up to the fifth ':' after it the animation's name; then B tracks, each a
// header "Track: id Frames: F (translation) (orientation)" and F lines
// "tx ty tz q0, q1 q2 q3". Readers report trouble only through the stream's
// flags. A later track with the same id replaces the earlier one.
//
// The names stay as the mesh readers and the tests know them; these
// classes call no OpenGL.
#pragma once

#include "platform/Vector.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace Render
{

class OpenGLBoneFrame
{
public:
    // Translation 0, 0, 0 and the identity rotation (0, 0, 0, 1): a frame
    // that failed to read leaves the bone where it is.
    OpenGLBoneFrame();

    math::vector<float, 3> m_Translation;
    math::quaternion<float> m_Orientation;
    math::matrix<float, 4> m_Matrix;
};

class OpenGLBone
{
public:
    OpenGLBone() : m_ID(0) {}

    int m_ID;
    std::vector<OpenGLBoneFrame> m_Frames;
};

class OpenGLAnimation
{
public:
    std::string m_Name;
    // Bone tracks by bone id, so that they are walked in increasing id.
    std::map<int, OpenGLBone> m_Bones;
};

// One key frame; its matrix is composed when the frame reads cleanly.
std::istream& operator>>(std::istream& stream, OpenGLBoneFrame& frame);
// One bone track: header and frames. On failure the bone is left as it was.
std::istream& operator>>(std::istream& stream, OpenGLBone& bone);
// A whole animation file. Reading stops at the first track that fails; the
// tracks before it stay.
std::istream& operator>>(std::istream& stream, OpenGLAnimation& animation);

} // namespace Render
