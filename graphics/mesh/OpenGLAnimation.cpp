/*
 * Reads an animation file from the top down: the animation reader finds the bone count and the
 * name, then calls the track reader once per bone, which calls the frame reader once per key
 * frame. Each frame's matrix is composed as it is read, from the same translation and orientation
 * that are stored beside it.
 */
#include "graphics/mesh/OpenGLAnimation.h"

#include "graphics/mesh/ParseStream.h"

namespace Render
{

using parse_stream::skip_to;

namespace
{
// Reading the last number can set eofbit, which is no error. End of file passes even with failbit
// set, so the loops below still test the stream before keeping a frame or a track.
bool CleanOrAtEnd(std::istream const& stream)
{
    return stream.good() || (stream.eof() && !stream.bad());
}
} // namespace

OpenGLBoneFrame::OpenGLBoneFrame() : m_Orientation(0.0f, 0.0f, 0.0f, 1.0f) {}

std::istream& operator>>(std::istream& stream, OpenGLBoneFrame& frame)
{
    math::vector<float, 3> translation;
    math::quaternion<float> orientation(0.0f, 0.0f, 0.0f, 1.0f);
    stream >> translation >> orientation;
    if (!CleanOrAtEnd(stream))
    {
        stream.setstate(std::ios::failbit);
        return stream;
    }
    frame.m_Translation = translation;
    frame.m_Orientation = orientation;
    frame.m_Matrix = math::compose(orientation.row_major(), translation);
    return stream;
}

std::istream& operator>>(std::istream& stream, OpenGLBone& bone)
{
    int id = 0, frames = 0;
    skip_to(stream, ':');
    stream >> id;
    skip_to(stream, ':');
    parse_stream::read_count(stream, frames, true);
    // These two skips pass the header's translation and orientation, which are not kept.
    skip_to(stream, ')');
    skip_to(stream, ')');
    std::vector<OpenGLBoneFrame> read;
    for (int i = 0; i < frames && stream; ++i)
    {
        OpenGLBoneFrame frame;
        if (stream >> frame)
            read.push_back(frame);
    }
    if (!CleanOrAtEnd(stream))
    {
        stream.setstate(std::ios::failbit);
        return stream;
    }
    bone.m_ID = id;
    bone.m_Frames.swap(read);
    return stream;
}

std::istream& operator>>(std::istream& stream, OpenGLAnimation& animation)
{
    parse_stream::find_ASCII_TAG(stream, "MOTIONS");
    skip_to(stream, ':');
    skip_to(stream, ':');
    int bones = 0;
    parse_stream::read_count(stream, bones, true);
    for (int i = 0; i < 5; ++i)
        skip_to(stream, ':');
    stream >> animation.m_Name;
    skip_to(stream, '\n');
    // A track that fails leaves the rest of the file unreadable: stop there
    // rather than file empty tracks for the remaining count.
    for (int i = 0; i < bones && stream; ++i)
    {
        OpenGLBone bone;
        if (stream >> bone)
            animation.m_Bones[bone.m_ID] = std::move(bone);
    }
    return stream;
}

} // namespace Render
