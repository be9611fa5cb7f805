// Render::OpenGLStaticMesh: a static mesh, a list of triangle strips with
// texture coordinates, shown by the level's placed props through display
// lists. Not an OpenGLMesh.
//
// Text format (LoadMesh with the static flag true): a strip count S, then
// per strip a count M, its M vertices (three numbers each) and then its M
// texture coordinates (two numbers each), not interleaved. Every strip has
// as many texture coordinates as vertices.
//
// Owned by the renderer's static mesh map; holds no OpenGL object.
//
// The name stays as the renderers and the tests know it.
#pragma once

#include "platform/Vector.h"

#include <istream>
#include <vector>

namespace Render
{

class OpenGLStaticMesh
{
public:
    OpenGLStaticMesh();
    virtual ~OpenGLStaticMesh() {}

    // m_Min and m_Max over every vertex of every strip, starting from the
    // first vertex of the first strip; unchanged when there is no strip or
    // the first strip is empty.
    void ComputeMinMax();

    std::vector<std::vector<math::vector<float, 3>>> m_StripVertices;
    std::vector<std::vector<math::vector<float, 2>>> m_StripTexCoords;
    int m_TextureID;
    math::vector<float, 3> m_Min;
    math::vector<float, 3> m_Max;
};

// Reads the strip format into an empty mesh; trouble shows only in the
// stream's flags. The box is computed whatever the stream's state.
std::istream& operator>>(std::istream& stream, OpenGLStaticMesh& mesh);

} // namespace Render
