// parse_stream: the small reading helpers shared by the renderer's text
// formats (static and dynamic meshes, geometry blocks, animated meshes and
// their animation files, the scene file's world section).
//
// Like the readers built on them, these report trouble only through the
// stream's state flags and never throw. Counts that size a container are
// read with read_count, which refuses negative or absurd values by setting
// failbit, so a broken file can never make a reader allocate without bound.
#pragma once

#include <istream>
#include <limits>
#include <memory>
#include <string>

namespace parse_stream
{

// Moves the stream to the line after the next line whose first word starts
// in the first column and equals `tag` exactly. The search starts at the
// current position, which may lie inside a line. A missing tag leaves the
// stream at its end with eofbit set, so the caller's next reads fail.
void find_ASCII_TAG(std::istream& stream, std::string const& tag);

// Drops everything up to and including the next `delimiter`.
inline void skip_to(std::istream& stream, char delimiter)
{
    stream.ignore(std::numeric_limits<std::streamsize>::max(), delimiter);
}

// The largest number of items any count in a mesh text may announce.
constexpr long long max_count = 1 << 24;

// Reads a count into `count`. With allowNegative false a negative value
// fails the stream; with it true a negative value reads as is (the formats
// where "0 or less reads nothing"). A value above max_count always fails.
// On failure `count` is 0.
bool read_count(std::istream& stream, int& count, bool allowNegative);

// True when the next character is a decimal digit; nothing is consumed.
bool begins_with_digit(std::istream& stream);

// Reads a fresh T with its operator>> and hands it over only when the stream
// is left without any state flag (not even end of file); null otherwise.
template <class T> std::unique_ptr<T> read_clean(std::istream& stream)
{
    std::unique_ptr<T> item(new T());
    stream >> *item;
    if (stream.rdstate() != std::ios::goodbit)
        item.reset();
    return item;
}

} // namespace parse_stream
