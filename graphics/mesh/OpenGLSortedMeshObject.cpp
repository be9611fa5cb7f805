/*
 * Keeps its own copy of a mesh's triangles and reorders it back to front when the eye moves,
 * leaving the mesh itself untouched. Vertices are compared with the eye as they are, so the eye
 * must be given in the mesh's own coordinates.
 */
#include "graphics/mesh/OpenGLSortedMeshObject.h"

#include "graphics/mesh/OpenGLMesh.h"

#include <algorithm>
#include <cmath>

namespace Render
{

namespace
{

struct face_data
{
    math::vector<float, 3> m_Corner[3];
    int m_FirstIndex;
};

// Farther centroid first.
struct face_comp
{
    explicit face_comp(math::vector<float, 3> const& eye) : m_Eye(eye) {}

    // Squared distances give the same order without a root: corners (0, 0, 0), (3, 0, 0), (0, 3,
    // 0) have centroid (1, 1, 0), and an eye at (1, 1, 5) gives 25.
    float Distance(face_data const& face) const
    {
        math::vector<float, 3> centroid = face.m_Corner[0] + face.m_Corner[1] + face.m_Corner[2];
        for (std::size_t i = 0; i < 3; ++i)
            centroid[i] /= 3.0f;
        math::vector<float, 3> const d = centroid - m_Eye;
        float const squared = math::inner(d, d);
        // A NaN (an eye at infinity, from a scale of 0) would break the
        // ordering std::sort relies on; such faces count as nearest.
        return std::isnan(squared) ? -1.0f : squared;
    }
    bool operator()(face_data const& a, face_data const& b) const
    {
        return Distance(a) > Distance(b);
    }

    math::vector<float, 3> m_Eye;
};

} // namespace

// mesh must not be null: its lists are copied here.
OpenGLSortedMeshObject::OpenGLSortedMeshObject(int meshID, int textureID, OpenGLMesh* mesh)
    : OpenGLMeshObject(meshID, textureID, mesh, nullptr), m_SortedVertices(mesh->m_Vertices),
      m_SortedTexCoords(mesh->m_TexCoords)
{
    // sort indexes both lists alike, so missing coordinates are filled in and surplus ones
    // dropped.
    m_SortedTexCoords.resize(m_SortedVertices.size());
}

void OpenGLSortedMeshObject::sort(math::vector<double, 3> const& eye)
{
    if (eye == m_LastEye)
        return;
    m_LastEye = eye;

    std::size_t const triangles = m_SortedVertices.size() / 3;
    std::vector<face_data> faces(triangles);
    for (std::size_t f = 0; f < triangles; ++f)
    {
        for (std::size_t j = 0; j < 3; ++j)
            faces[f].m_Corner[j] = m_SortedVertices[3 * f + j];
        faces[f].m_FirstIndex = static_cast<int>(3 * f);
    }
    std::sort(faces.begin(), faces.end(), face_comp(math::vector<float, 3>(eye)));

    // m_FirstIndex refers to the old order, so the result goes into new lists that are swapped in
    // at the end.
    std::vector<math::vector<float, 3>> vertices;
    std::vector<math::vector<float, 2>> texCoords;
    vertices.reserve(m_SortedVertices.size());
    texCoords.reserve(m_SortedTexCoords.size());
    for (face_data const& face : faces)
    {
        for (int j = 0; j < 3; ++j)
        {
            vertices.push_back(m_SortedVertices[face.m_FirstIndex + j]);
            texCoords.push_back(m_SortedTexCoords[face.m_FirstIndex + j]);
        }
    }
    // Vertices beyond the last full triangle keep their place: of 8, entries 6 and 7 are copied
    // over.
    for (std::size_t i = 3 * triangles; i < m_SortedVertices.size(); ++i)
    {
        vertices.push_back(m_SortedVertices[i]);
        texCoords.push_back(m_SortedTexCoords[i]);
    }
    m_SortedVertices.swap(vertices);
    m_SortedTexCoords.swap(texCoords);
}

} // namespace Render
