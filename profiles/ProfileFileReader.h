// cProfileFileReader: a cursor over the bytes of a profile file held in
// memory, for reading its big-endian numbers and length-prefixed strings.
//
// The file carries no checks of its own, so every read is checked against
// the bytes left: a number or string that does not fit throws Damaged and
// leaves the cursor where it was. A string can therefore never cost more
// memory than the file holds. The bytes are not owned and must outlive the
// reader.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Profiles
{

class cProfileFileReader
{
public:
    struct Damaged : std::runtime_error
    {
        explicit Damaged(std::string const& what) : std::runtime_error(what) {}
    };

    cProfileFileReader(char const* begin, char const* end);

    int ReadInt();
    unsigned int ReadUInt();
    // A 32-bit boolean: only the value 1 is true.
    bool ReadBool() { return ReadInt() == 1; }
    std::string ReadString();

    std::size_t Left() const { return static_cast<std::size_t>(mEnd - mAt); }
    std::size_t Offset() const { return static_cast<std::size_t>(mAt - mBegin); }

private:
    char const* mBegin;
    char const* mAt;
    char const* mEnd;
};

} // namespace Profiles
