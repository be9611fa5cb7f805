#include "graphics/mesh/OpenGLMeshData.h"

#include "graphics/mesh/ParseStream.h"

namespace Render
{

namespace
{

using parse_stream::skip_to;

// Reads `count` items into `out` (nothing for 0 or less), stopping at the
// first that fails.
template <class Item, class Read>
void ReadItems(std::istream& stream, int count, std::vector<Item>& out, Read read)
{
    for (int i = 0; i < count && stream; ++i)
    {
        Item item{};
        if (!read(stream, item))
            return;
        out.push_back(item);
    }
}

bool ReadInt(std::istream& stream, int& value)
{
    return static_cast<bool>(stream >> value);
}

// The exporter writes reals in double precision; the renderer keeps floats.
template <std::size_t N> bool ReadNarrowed(std::istream& stream, math::vector<float, N>& value)
{
    math::vector<double, N> wide;
    if (!(stream >> wide))
        return false;
    value = math::vector<float, N>(wide);
    return true;
}

template <class T, std::size_t N> bool ReadVector(std::istream& stream, math::vector<T, N>& value)
{
    return static_cast<bool>(stream >> value);
}

} // namespace

std::istream& operator>>(std::istream& stream, OpenGLMeshData& data)
{
    parse_stream::find_ASCII_TAG(stream, "CONSOLIDATION");
    int faces = 0, subMeshes = 0;
    skip_to(stream, ':');
    parse_stream::read_count(stream, faces, true);
    skip_to(stream, ':');
    stream >> subMeshes;
    if (!stream)
        return stream;
    // The layout below is that of a single sub-mesh; anything else would be
    // read as garbage.
    if (subMeshes != 1)
    {
        stream.setstate(std::ios::failbit);
        return stream;
    }
    skip_to(stream, '#');
    skip_to(stream, '#');
    skip_to(stream, '\n');
    ReadItems(stream, faces, data.m_Faces, ReadVector<int, 3>);

    parse_stream::find_ASCII_TAG(stream, "GEOMETRY");
    int positions = 0, corners = 0, uvs = 0;
    skip_to(stream, ':');
    parse_stream::read_count(stream, positions, true);
    skip_to(stream, ':');
    parse_stream::read_count(stream, corners, true);
    skip_to(stream, ':');
    parse_stream::read_count(stream, uvs, true);
    skip_to(stream, ':');
    ReadItems(stream, corners, data.m_PositionIndex, ReadInt);

    skip_to(stream, ':');
    skip_to(stream, '\n');
    ReadItems(stream, positions, data.m_Positions, ReadNarrowed<3>);

    skip_to(stream, ':');
    ReadItems(stream, corners, data.m_UVIndex, ReadInt);

    skip_to(stream, ':');
    skip_to(stream, '\n');
    ReadItems(stream, uvs, data.m_UVs, ReadNarrowed<2>);

    // Per-corner normals: the renderer does not light meshes.
    skip_to(stream, ':');
    skip_to(stream, '\n');
    for (int i = 0; i < corners && stream; ++i)
    {
        math::vector<double, 3> normal;
        stream >> normal;
    }
    return stream;
}

} // namespace Render
