/*
 * Reads an animated mesh from text and skins it on the CPU. The stream operator fills parallel
 * lists in file order: offsets and weights share one influence number, and a table keyed by bone
 * leads to those numbers and to the positions they move. Geometry, strips and the animation files
 * follow. When reading gets to the end, the indices are checked, and only then is the first frame
 * of the first animation summed into the positions and the bounding box recomputed. The reader
 * appends to several lists while numbering influences from 0, so it needs a mesh that is still
 * empty.
 */
#include "graphics/mesh/OpenGLAnimMesh.h"

#include "graphics/mesh/OpenGLMeshData.h"
#include "graphics/mesh/ParseStream.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace Render
{

using parse_stream::find_ASCII_TAG;
using parse_stream::skip_to;

namespace
{

// The exporter writes offsets in double precision.
bool ReadOffset(std::istream& stream, math::vector<float, 3>& offset)
{
    math::vector<double, 3> wide;
    if (!(stream >> wide))
        return false;
    offset = math::vector<float, 3>(wide);
    return true;
}

bool InRange(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Every index the skinning and the drawing follow must land inside its list.
bool IndicesHold(OpenGLAnimMesh const& mesh)
{
    for (auto const& influence : mesh.m_BoneInfluences)
    {
        // The pair holds the position moved and the influence number k, which must fit both
        // weights and offsets because AddBoneSkin reads the two lists at the same k.
        int const position = influence.second.first;
        int const k = influence.second.second;
        if (!InRange(position, mesh.m_Positions.size()) || !InRange(k, mesh.m_Weights.size()) ||
            !InRange(k, mesh.m_Offsets.size()))
            return false;
    }
    for (int index : mesh.m_PositionIndex)
        if (!InRange(index, mesh.m_Positions.size()))
            return false;
    for (int index : mesh.m_UVIndex)
        if (!InRange(index, mesh.m_UVs.size()))
            return false;
    // A strip entry is a corner that looks up both index lists, so the shorter one sets the limit:
    // with 300 position indices and 290 UV indices, 289 is the last corner accepted.
    std::size_t const corners = std::min(mesh.m_PositionIndex.size(), mesh.m_UVIndex.size());
    for (auto const& strip : mesh.m_Strips)
        for (int corner : strip)
            if (!InRange(corner, corners))
                return false;
    return true;
}

// The skin in the first key frame of the first animation.
void ComputeBindPose(OpenGLAnimMesh& mesh)
{
    // AddBoneSkin adds to what is there, so the positions read with the geometry are zeroed first;
    // only their number carries over into the skin.
    for (auto& position : mesh.m_Positions)
        position = math::vector<float, 3>();
    if (mesh.m_Animations.empty())
        return;
    for (auto const& track : mesh.m_Animations.front().m_Bones)
    {
        // A track without frames has no front() to take a matrix from.
        if (track.second.m_Frames.empty())
            continue;
        mesh.AddBoneSkin(track.first, track.second.m_Frames.front().m_Matrix, mesh.m_Positions);
    }
}

} // namespace

// Adds one bone's share to `positions`, which the caller must zero beforehand; the skin is
// complete once each influencing bone has been added, in whichever order.
void OpenGLAnimMesh::AddBoneSkin(int bone, math::matrix<float, 4> const& m,
                                 std::vector<math::vector<float, 3>>& positions) const
{
    // The reader has checked every influence against its lists; the checked
    // accessors still stop a skin list of the wrong length, or an index the
    // checks let through, with std::out_of_range rather than a write past it.
    auto const range = m_BoneInfluences.equal_range(bone);
    for (auto it = range.first; it != range.second; ++it)
    {
        std::size_t const p = static_cast<std::size_t>(it->second.first);
        std::size_t const k = static_cast<std::size_t>(it->second.second);
        math::vector<float, 3> const& offset = m_Offsets.at(k);
        // The fourth component of 1 lets the matrix's translation act on the offset.
        math::vector<float, 4> const r =
            m * math::vector<float, 4>(offset[0], offset[1], offset[2], 1.0f);
        float const w = m_Weights.at(k);
        math::vector<float, 3>& skinned = positions.at(p);
        // Shares add up across calls: a position taken to x = 4 by one bone at weight 0.75 and to
        // x = 8 by another at 0.25 ends at 3 + 2 = 5.
        skinned[0] += w * r[0];
        skinned[1] += w * r[1];
        skinned[2] += w * r[2];
    }
}

void OpenGLAnimMesh::ComputeMinMax()
{
    if (m_Positions.empty())
        return;
    // Starting from a real position rather than from zero keeps the origin out of the box of a
    // mesh that lies away from it.
    m_Min = m_Max = m_Positions.front();
    for (auto const& position : m_Positions)
        FoldIntoBox(position, m_Min, m_Max);
}

int OpenGLAnimMesh::FrameCount(int index) const
{
    if (!InRange(index, m_Animations.size()))
        return 0;
    OpenGLAnimation const& animation = m_Animations.at(static_cast<std::size_t>(index));
    // An animation whose file could not be read has no bones and so counts 0 frames. Otherwise the
    // first bone's track speaks for the whole animation.
    if (animation.m_Bones.empty())
        return 0;
    return static_cast<int>(animation.m_Bones.begin()->second.m_Frames.size());
}

std::istream& operator>>(std::istream& stream, OpenGLAnimMesh& mesh)
{
    find_ASCII_TAG(stream, "MAX");
    int unused = 0;
    stream >> unused;
    skip_to(stream, '\n');
    int positions = 0;
    parse_stream::read_count(stream, positions, true);
    find_ASCII_TAG(stream, "Parity");
    skip_to(stream, '\n');

    // The structure letter: one bone per position (Offset) or several
    // (Bones, with their counts).
    char structure = 0;
    if (!(stream >> structure))
        return stream;
    std::vector<int> boneCounts;
    // Wide, because the counts come straight from the file and would overflow an int: two of
    // 2000000000 already do.
    long long influences = 0;
    if (structure == 'O')
    {
        find_ASCII_TAG(stream, "ffset");
        for (int i = 0; i < positions && stream; ++i)
        {
            math::vector<float, 3> offset;
            if (!ReadOffset(stream, offset))
                break;
            mesh.m_Offsets.push_back(offset);
            // A single bone at full weight lets AddBoneSkin treat this structure like the blended
            // one, with influence i belonging to position i.
            mesh.m_Weights.push_back(1.0f);
            boneCounts.push_back(1);
        }
        influences = static_cast<long long>(boneCounts.size());
    }
    else if (structure == 'B')
    {
        find_ASCII_TAG(stream, "ones");
        for (int i = 0; i < positions && stream; ++i)
        {
            int count = 0;
            if (!(stream >> count))
                break;
            // A position of 0 bones or fewer has no influence.
            boneCounts.push_back(count > 0 ? count : 0);
            influences += boneCounts.back();
        }
        // The loops below test the stream before each step, so the failbit keeps an oversized
        // total from being read in.
        if (influences > parse_stream::max_count)
            stream.setstate(std::ios::failbit);
    }
    else
    {
        std::fputs("The animation structure is not supported\n", stderr);
        stream.setstate(std::ios::failbit);
        return stream;
    }

    find_ASCII_TAG(stream, "Bones");
    int k = 0;
    for (std::size_t p = 0; p < boneCounts.size() && stream; ++p)
    {
        for (int i = 0; i < boneCounts[p] && stream; ++i)
        {
            int bone = 0;
            if (!(stream >> bone))
                break;
            // k runs on across positions, matching the order of the weights and offsets: with bone
            // counts 2 and 1, position 0 gets influences 0 and 1, and position 1 gets influence 2.
            mesh.m_BoneInfluences.insert({bone, {static_cast<int>(p), k++}});
        }
    }

    if (structure == 'B')
    {
        find_ASCII_TAG(stream, "Weights:");
        for (long long i = 0; i < influences && stream; ++i)
        {
            float weight = 0;
            if (stream >> weight)
                mesh.m_Weights.push_back(weight);
        }
        find_ASCII_TAG(stream, "Offset");
        for (long long i = 0; i < influences && stream; ++i)
        {
            math::vector<float, 3> offset;
            if (ReadOffset(stream, offset))
                mesh.m_Offsets.push_back(offset);
        }
    }

    OpenGLMeshData geometry;
    stream >> geometry;
    // Swapping hands the lists over without copying them. The box computed from these positions
    // stands only until the bind pose replaces them.
    mesh.m_PositionIndex.swap(geometry.m_PositionIndex);
    mesh.m_Positions.swap(geometry.m_Positions);
    mesh.m_UVIndex.swap(geometry.m_UVIndex);
    mesh.m_UVs.swap(geometry.m_UVs);
    mesh.ComputeMinMax();

    skip_to(stream, ':');
    int strips = 0;
    parse_stream::read_count(stream, strips, true);
    for (int s = 0; s < strips && stream; ++s)
    {
        int length = 0;
        if (!parse_stream::read_count(stream, length, true))
            break;
        std::vector<int> strip;
        for (int i = 0; i < length && stream; ++i)
        {
            int corner = 0;
            if (stream >> corner)
                strip.push_back(corner);
        }
        mesh.m_Strips.push_back(std::move(strip));
    }

    find_ASCII_TAG(stream, "ANIMATIONS");
    skip_to(stream, ':');
    int animations = 0;
    parse_stream::read_count(stream, animations, true);
    // Tested before the loop, so a list that is too long opens no animation file.
    if (animations > OpenGLAnimMesh::MaxAnimations)
    {
        std::fprintf(stderr, "The animation list is too long: at most %d animations a mesh\n",
                     OpenGLAnimMesh::MaxAnimations);
        stream.setstate(std::ios::failbit);
        return stream;
    }
    // A list may name one file many times: each file is opened and parsed once.
    std::map<std::string, OpenGLAnimation> read;
    for (int a = 0; a < animations && stream; ++a)
    {
        std::string path;
        stream >> path;
        auto known = read.find(path);
        if (known == read.end())
        {
            OpenGLAnimation animation;
            std::ifstream file;
            bool const opened = Platform::OpenRegularFile(path, file, std::ios::in);
            if (opened)
                file >> animation;
            // A whole file ends inside or after its last frame without a
            // failed read; one cut short or garbled fails a read. Half an
            // animation would twist the character: it keeps its place,
            // empty, as a missing one does.
            if (!opened || file.fail())
            {
                std::fprintf(stderr,
                             "The animation file \"%s\" cannot be read (%s); that animation is "
                             "left out\n",
                             path.c_str(),
                             opened ? "it is cut short or damaged"
                                    : Platform::WhyNotReadable(path).c_str());
                animation = OpenGLAnimation();
            }
            // A file that failed is remembered too, as an empty animation, so naming it again
            // neither reopens it nor repeats the message.
            known = read.emplace(path, std::move(animation)).first;
        }
        skip_to(stream, '\n');
        // Copied rather than moved, since a later line may name the same file; one entry per line
        // keeps animation numbers equal to places in the list.
        mesh.m_Animations.push_back(known->second);
    }

    // A stream that ran into its end is let through even after a failed read, so the lists may be
    // shorter than announced; the index check has to come before the skinning follows them.
    if (stream.good() || (stream.eof() && !stream.bad()))
    {
        if (!IndicesHold(mesh))
        {
            stream.setstate(std::ios::failbit);
            return stream;
        }
        // The box must follow the bind pose, because the skinning has just overwritten the
        // positions it was first computed from.
        ComputeBindPose(mesh);
        mesh.ComputeMinMax();
    }
    return stream;
}

} // namespace Render
