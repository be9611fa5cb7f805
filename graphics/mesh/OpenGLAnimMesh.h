// Render::OpenGLAnimMesh: a skinned mesh, the player characters. Every skin
// position is the weighted sum of offsets carried by bones; the animations
// move the bones through key frames.
//
// An influence is one (position, bone) pair with a weight and an offset
// (the position in that bone's frame), numbered from 0 in file order;
// m_BoneInfluences maps a bone id to (position index, influence index) for
// each. Strips hold corner indices; a corner names a position
// (m_PositionIndex) and a texture coordinate (m_UVIndex). The inherited
// triangle list stays empty.
//
// The reader opens the animation files the mesh text names (paths relative
// to the working directory) and appends one animation per path, an empty
// one when the file cannot be read, so indices never shift. A path named
// again shares what was read the first time; a list of more than
// MaxAnimations fails the stream with one line on stderr. Once the mesh
// has read cleanly every index in it has been checked against the lists it
// points into, and m_Positions holds the bind pose: the skin in the first
// key frame of the first animation (positions whose bones have no track
// there stay at 0, 0, 0), with m_Min and m_Max its box. A file whose indices
// point outside their lists fails the stream.
//
// The name stays as the renderers and the tests know it; the class calls
// no OpenGL.
#pragma once

#include "graphics/mesh/OpenGLAnimation.h"
#include "graphics/mesh/OpenGLMesh.h"

#include <istream>
#include <map>
#include <utility>
#include <vector>

namespace Render
{

class OpenGLAnimMesh : public OpenGLMesh
{
public:
    // A character has a few dozen animations; a list longer than this is a damaged file.
    static constexpr int MaxAnimations = 256;

    OpenGLAnimMesh() {}

    // m_Min and m_Max over m_Positions; unchanged when there are none.
    void ComputeMinMax();

    // The number of key frames of the first (lowest id) track of animation
    // `index`; 0 for an index out of range or an animation without tracks.
    int FrameCount(int index) const;

    // Adds to `positions` (one entry per m_Positions entry) the skin that bone
    // `bone` carries when the matrix m places it: each of its influences'
    // offsets through m, times the influence's weight.
    void AddBoneSkin(int bone, math::matrix<float, 4> const& m,
                     std::vector<math::vector<float, 3>>& positions) const;

    std::vector<std::vector<int>> m_Strips;
    std::vector<int> m_PositionIndex;
    std::vector<math::vector<float, 3>> m_Positions;
    std::vector<int> m_UVIndex;
    std::vector<math::vector<float, 2>> m_UVs;
    std::vector<OpenGLAnimation> m_Animations;
    std::vector<float> m_Weights;
    std::vector<math::vector<float, 3>> m_Offsets;
    std::multimap<int, std::pair<int, int>> m_BoneInfluences;
};

std::istream& operator>>(std::istream& stream, OpenGLAnimMesh& mesh);

} // namespace Render
