#include "graphics/mesh/OpenGLStaticMesh.h"

#include "graphics/Graphics.h"
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/ParseStream.h"

#include <algorithm>

namespace Render
{

OpenGLStaticMesh::OpenGLStaticMesh() : m_TextureID(Graphics::NullResourceID) {}

void OpenGLStaticMesh::ComputeMinMax()
{
    if (m_StripVertices.empty() || m_StripVertices.front().empty())
        return;
    m_Min = m_Max = m_StripVertices.front().front();
    for (auto const& strip : m_StripVertices)
        for (auto const& vertex : strip)
            FoldIntoBox(vertex, m_Min, m_Max);
}

std::istream& operator>>(std::istream& stream, OpenGLStaticMesh& mesh)
{
    // Strips and their entries grow as they are read, never from the counts
    // alone, so a short file cannot make the reader allocate much.
    int strips = 0;
    if (parse_stream::read_count(stream, strips, false))
    {
        for (int s = 0; s < strips && stream; ++s)
        {
            int count = 0;
            if (!parse_stream::read_count(stream, count, false))
                break;
            std::vector<math::vector<float, 3>> vertices;
            std::vector<math::vector<float, 2>> texCoords;
            for (int i = 0; i < count && stream; ++i)
            {
                math::vector<float, 3> vertex;
                if (stream >> vertex)
                    vertices.push_back(vertex);
            }
            for (int i = 0; i < count && stream; ++i)
            {
                math::vector<float, 2> uv;
                if (stream >> uv)
                    texCoords.push_back(uv);
            }
            // A strip cut short by bad input keeps only whole pairs, so its
            // two lists are always of one length.
            std::size_t const pairs = std::min(vertices.size(), texCoords.size());
            vertices.resize(pairs);
            texCoords.resize(pairs);
            mesh.m_StripVertices.push_back(std::move(vertices));
            mesh.m_StripTexCoords.push_back(std::move(texCoords));
        }
    }
    mesh.ComputeMinMax();
    return stream;
}

} // namespace Render
