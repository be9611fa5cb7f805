// Render::OpenGLSortedMeshObject: a dynamic mesh for see-through geometry,
// whose triangles are drawn from the farthest to the nearest as seen from
// the camera. It keeps its own copy of the triangle list and re-sorts it
// only when the eye point changes; it never has a display list.
//
// The copy has one texture coordinate per vertex (coordinates the mesh
// lacks are 0, 0), and only whole triangles are sorted; vertices past the
// last whole triangle stay at the end.
//
// The name stays as the renderers and the tests know it; the class calls
// no OpenGL.
#pragma once

#include "graphics/mesh/OpenGLMeshObject.h"

#include <vector>

namespace Render
{

class OpenGLSortedMeshObject : public OpenGLMeshObject
{
public:
    // Copies the mesh's triangle list.
    OpenGLSortedMeshObject(int meshID, int textureID, OpenGLMesh* mesh);

    // Orders the triangles back to front for an eye point in the mesh's own
    // frame; nothing when it equals the eye of the last sort.
    void sort(math::vector<double, 3> const& eye);

    std::vector<math::vector<float, 3>> m_SortedVertices;
    std::vector<math::vector<float, 2>> m_SortedTexCoords;
    math::vector<double, 3> m_LastEye;
};

} // namespace Render
