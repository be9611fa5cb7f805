/*
 * Steps a cursor through a byte range with utility::Unpack and turns its UnpackError into Damaged,
 * so callers have one exception to catch. The cursor is assigned only after Unpack returns, which
 * is why a failed read does not move it.
 */
#include "profiles/ProfileFileReader.h"

#include "platform/Pack.h"

namespace Profiles
{

// An end before the begin becomes an empty range, so Left() cannot wrap.
cProfileFileReader::cProfileFileReader(char const* begin, char const* end)
    : mBegin(begin), mAt(begin), mEnd(end < begin ? begin : end)
{
}

int cProfileFileReader::ReadInt()
{
    int value = 0;
    try
    {
        mAt = utility::Unpack(mAt, mEnd, &value);
    }
    catch (utility::UnpackError const&)
    {
        throw Damaged("a number runs past the end of the file");
    }
    return value;
}

unsigned int cProfileFileReader::ReadUInt()
{
    unsigned int value = 0;
    try
    {
        mAt = utility::Unpack(mAt, mEnd, &value);
    }
    catch (utility::UnpackError const&)
    {
        throw Damaged("a number runs past the end of the file");
    }
    return value;
}

std::string cProfileFileReader::ReadString()
{
    std::string value;
    try
    {
        mAt = utility::Unpack(mAt, mEnd, &value);
    }
    catch (utility::UnpackError const&)
    {
        throw Damaged("a name runs past the end of the file");
    }
    return value;
}

} // namespace Profiles
