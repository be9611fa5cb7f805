// ByteDifference: where two byte strings part, for tests that compare whole
// decoded outputs (inflated streams, pictures, files). A failure names the
// offset of the first differing byte, both lengths and a few bytes on each
// side of it, never the whole buffers, which may be megabytes.
//
// Contract:
// - SameBytes(expected, actual) is a success when both hold the same bytes;
//   else its message reads "first difference at byte N of E expected, A
//   actual: expected .. [xx] .., actual .. [yy] .." with up to Context bytes
//   before and after the offset, in hex; a string that ended there shows
//   "(end)" in the brackets.
// - Takes anything with data() and size() whose elements are bytes
//   (std::string, std::vector<char>, std::vector<unsigned char>).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>

namespace byte_difference
{

constexpr std::size_t Context = 8;

template <class Bytes> unsigned ByteAt(Bytes const& bytes, std::size_t i)
{
    return static_cast<unsigned char>(bytes.data()[i]);
}

// The bytes round `at`, the one at `at` in brackets.
template <class Bytes> std::string Around(Bytes const& bytes, std::size_t at)
{
    static char const digits[] = "0123456789abcdef";
    std::string out;
    std::size_t const from = at > Context ? at - Context : 0;
    std::size_t const to = std::min(bytes.size(), at + Context + 1);
    if (from > 0)
        out += ".. ";
    for (std::size_t i = from; i < std::max(to, at + 1); ++i)
    {
        if (i == at)
            out += '[';
        if (i < bytes.size())
        {
            unsigned const b = ByteAt(bytes, i);
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        else
            out += "(end)";
        if (i == at)
            out += ']';
        out += ' ';
    }
    if (to < bytes.size())
        out += "..";
    return out;
}

template <class Expected, class Actual>
::testing::AssertionResult SameBytes(Expected const& expected, Actual const& actual)
{
    std::size_t const common = std::min(expected.size(), actual.size());
    std::size_t at = 0;
    while (at < common && ByteAt(expected, at) == ByteAt(actual, at))
        ++at;
    if (at == common && expected.size() == actual.size())
        return ::testing::AssertionSuccess();
    std::ostringstream message;
    message << "first difference at byte " << at << " of " << expected.size() << " expected, "
            << actual.size() << " actual: expected " << Around(expected, at) << ", actual "
            << Around(actual, at);
    return ::testing::AssertionFailure() << message.str();
}

} // namespace byte_difference
