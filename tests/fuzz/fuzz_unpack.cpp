// Packed values from a peer or a file: any bytes must either read or fail
// with UnpackError, never read past the end.
#include "platform/Pack.h"

#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the sequence of fields to read; the rest is the payload.
    std::uint8_t const plan = data[0];
    std::vector<char> const payload(data + 1, data + size);
    auto in = payload.cbegin();
    try
    {
        for (int field = 0; field < 8; ++field)
        {
            switch ((plan >> field) & 3)
            {
            case 0:
            {
                int i;
                in = utility::Unpack(in, payload.cend(), &i);
                break;
            }
            case 1:
            {
                std::string s;
                in = utility::Unpack(in, payload.cend(), &s);
                break;
            }
            case 2:
            {
                float f;
                in = utility::Unpack(in, payload.cend(), &f);
                break;
            }
            default:
            {
                unsigned short u;
                in = utility::Unpack(in, payload.cend(), &u);
                break;
            }
            }
        }
    }
    catch (utility::UnpackError const&)
    {
    }

    std::istringstream is(std::string(payload.begin(), payload.end()));
    is >> std::noskipws;
    std::istream_iterator<char> sin(is), end;
    try
    {
        for (int field = 0; field < 4; ++field)
        {
            std::string s;
            sin = utility::Unpack(sin, end, &s);
            unsigned int u;
            sin = utility::Unpack(sin, end, &u);
        }
    }
    catch (utility::UnpackError const&)
    {
    }
    return 0;
}
