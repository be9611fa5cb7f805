/*
 * Finds tagged lines and reads bounded counts for the text readers; a failure stays in the
 * stream's flags, which the search loop and the callers test.
 */
#include "graphics/mesh/ParseStream.h"

namespace parse_stream
{

void find_ASCII_TAG(std::istream& stream, std::string const& tag)
{
    if (tag.empty())
        return;
    std::string word;
    while (stream.rdstate() == std::ios::goodbit)
    {
        int const next = stream.peek();
        if (next == std::char_traits<char>::eof())
            continue; // peek has set eofbit
        if (static_cast<char>(next) != tag[0])
        {
            skip_to(stream, '\n');
            continue;
        }
        // The whole word is read so that the match is exact: for the tag AB, a line starting with
        // ABC is passed over.
        if (!(stream >> word))
            return;
        if (word == tag)
        {
            skip_to(stream, '\n');
            return;
        }
    }
}

bool read_count(std::istream& stream, int& count, bool allowNegative)
{
    count = 0;
    // Wider than int, so that 5000000000 reaches the range check and is refused instead of being
    // cut by the cast.
    long long value = 0;
    if (!(stream >> value))
        return false;
    if (value > max_count || (!allowNegative && value < 0) || value < -max_count)
    {
        stream.setstate(std::ios::failbit);
        return false;
    }
    count = static_cast<int>(value);
    return true;
}

bool begins_with_digit(std::istream& stream)
{
    int const first = stream.peek();
    return first >= '0' && first <= '9';
}

} // namespace parse_stream
