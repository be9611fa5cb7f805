// Render::OpenGLMeshData: one indexed geometry block as the exporter writes
// it (the "CONSOLIDATION" and "GEOMETRY" sections), embedded in animated
// mesh files.
//
// A corner is a vertex of a face; it names a position and a texture
// coordinate by index. The reader appends to the vectors and reports
// trouble only through the stream's flags; it does not check the indices
// against the counts, so whoever uses the record must (UseMeshData and the
// animated mesh reader do). Only blocks of exactly one sub-mesh are read; any
// other sub-mesh count fails the stream.
//
// The name stays as the mesh readers and the tests know it; the record
// holds no OpenGL object.
#pragma once

#include "platform/Vector.h"

#include <istream>
#include <vector>

namespace Render
{

struct OpenGLMeshData
{
    // Triangles; each component is a corner index.
    std::vector<math::vector<int, 3>> m_Faces;
    // Per corner: index into m_Positions.
    std::vector<int> m_PositionIndex;
    std::vector<math::vector<float, 3>> m_Positions;
    // Per corner: index into m_UVs.
    std::vector<int> m_UVIndex;
    std::vector<math::vector<float, 2>> m_UVs;
};

std::istream& operator>>(std::istream& stream, OpenGLMeshData& data);

} // namespace Render
