// Render::OpenGLMesh: a dynamic mesh, one triangle list with a texture
// coordinate per vertex. The world's ground meshes are these; the animated
// mesh builds on it.
//
// Text format (LoadMesh with the static flag false): a count V, V vertices
// of three numbers, a count T, T texture coordinates of two numbers; every
// three consecutive vertices form a triangle. V and T are independent, so
// code that draws textured must use no more than min(V, T) vertices.
// Vectors are bare numbers or bracketed with commas ("(1, 2, 3)").
//
// The mesh holds no OpenGL object; the renderer owns it in its mesh map and
// deletes it through the virtual destructor. m_TextureID is the texture an
// object made from the mesh shows when it is given none (-1: untextured).
//
// The OpenGL... names of graphics/mesh/ stay as the renderers, the game and
// the tests know them; none of these classes calls OpenGL.
#pragma once

#include "platform/Vector.h"

#include <istream>
#include <vector>

namespace Render
{

struct OpenGLMeshData;

class OpenGLMesh
{
public:
    OpenGLMesh();
    virtual ~OpenGLMesh() {}

    // m_Min and m_Max over m_Vertices; unchanged when there are none.
    void ComputeMinMax();
    // The triangle list of an indexed geometry block, faces in their order
    // and winding; the box covers all of the block's positions. Faces with
    // an index outside the block are left out.
    void UseMeshData(OpenGLMeshData const& data);

    std::vector<math::vector<float, 3>> m_Vertices;
    std::vector<math::vector<float, 2>> m_TexCoords;
    int m_TextureID;
    math::vector<float, 3> m_Min;
    math::vector<float, 3> m_Max;
};

// Reads the triangle-list format into an empty mesh; trouble shows only in
// the stream's flags.
std::istream& operator>>(std::istream& stream, OpenGLMesh& mesh);

// Widens min and max to take in `point` (the box helpers of every mesh).
void FoldIntoBox(math::vector<float, 3> const& point, math::vector<float, 3>& min,
                 math::vector<float, 3>& max);

} // namespace Render
