/*
 * Builds triangle lists, from the plain text format or from an indexed block, and computes the box
 * that goes with them. UseMeshData replaces the lists and unrolls each usable face into three
 * entries, whereas the stream reader appends. Both ways start the box from a first point and widen
 * it through FoldIntoBox.
 */
#include "graphics/mesh/OpenGLMesh.h"

#include "graphics/Graphics.h"
#include "graphics/mesh/OpenGLMeshData.h"
#include "graphics/mesh/ParseStream.h"

#include <algorithm>

namespace Render
{

OpenGLMesh::OpenGLMesh() : m_TextureID(Graphics::NullResourceID) {}

// min and max must already hold a point or a box; starting from zeros would draw the origin in. A
// NaN component of the point fails both comparisons and changes nothing.
void FoldIntoBox(math::vector<float, 3> const& point, math::vector<float, 3>& min,
                 math::vector<float, 3>& max)
{
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (point[i] < min[i])
            min[i] = point[i];
        if (point[i] > max[i])
            max[i] = point[i];
    }
}

void OpenGLMesh::ComputeMinMax()
{
    if (m_Vertices.empty())
        return;
    m_Min = m_Max = m_Vertices.front();
    for (auto const& vertex : m_Vertices)
        FoldIntoBox(vertex, m_Min, m_Max);
}

void OpenGLMesh::UseMeshData(OpenGLMeshData const& data)
{
    if (!data.m_Positions.empty())
    {
        m_Min = m_Max = data.m_Positions.front();
        for (auto const& position : data.m_Positions)
            FoldIntoBox(position, m_Min, m_Max);
    }
    m_Vertices.clear();
    m_TexCoords.clear();
    m_Vertices.reserve(data.m_Faces.size() * 3);
    m_TexCoords.reserve(data.m_Faces.size() * 3);

    // A corner needs both a position and a texture coordinate, so only the shared length counts:
    // 12 and 9 entries leave corners 0 to 8.
    std::size_t const corners = std::min(data.m_PositionIndex.size(), data.m_UVIndex.size());
    auto const usable = [&](int corner)
    {
        if (corner < 0 || static_cast<std::size_t>(corner) >= corners)
            return false;
        int const position = data.m_PositionIndex[corner];
        int const uv = data.m_UVIndex[corner];
        return position >= 0 && static_cast<std::size_t>(position) < data.m_Positions.size() &&
               uv >= 0 && static_cast<std::size_t>(uv) < data.m_UVs.size();
    };
    for (auto const& face : data.m_Faces)
    {
        // One bad corner drops the whole face, which keeps the list in threes.
        if (!usable(face[0]) || !usable(face[1]) || !usable(face[2]))
            continue;
        for (std::size_t j = 0; j < 3; ++j)
        {
            m_TexCoords.push_back(data.m_UVs[data.m_UVIndex[face[j]]]);
            m_Vertices.push_back(data.m_Positions[data.m_PositionIndex[face[j]]]);
        }
    }
}

std::istream& operator>>(std::istream& stream, OpenGLMesh& mesh)
{
    // Items are added as they are read rather than sized up front from the
    // count, so a file can never ask for more memory than its own text
    // describes.
    int vertices = 0;
    if (parse_stream::read_count(stream, vertices, false))
    {
        // The cap of 65536 limits only what is reserved on the word of the count; larger meshes
        // still grow by push_back.
        mesh.m_Vertices.reserve(std::min(vertices, 1 << 16));
        for (int i = 0; i < vertices && stream; ++i)
        {
            math::vector<float, 3> vertex;
            if (stream >> vertex)
                mesh.m_Vertices.push_back(vertex);
        }
    }
    int texCoords = 0;
    if (stream && parse_stream::read_count(stream, texCoords, false))
    {
        mesh.m_TexCoords.reserve(std::min(texCoords, 1 << 16));
        for (int i = 0; i < texCoords && stream; ++i)
        {
            math::vector<float, 2> uv;
            if (stream >> uv)
                mesh.m_TexCoords.push_back(uv);
        }
    }
    // Reaching the end of the file is normal after the last number; other failures leave the box
    // as it was.
    if (stream.good() || (stream.eof() && !stream.bad()))
        mesh.ComputeMinMax();
    return stream;
}

} // namespace Render
