// The vector and quaternion text readers of the mesh files, on any text.
#include "platform/Vector.h"

#include <cstdint>
#include <sstream>
#include <string>

// Every loop stops at the first failed read or after 64 values, so a long text cannot stretch a
// run.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text(reinterpret_cast<char const*>(data), size);
    {
        // Each reader gets its own stream over the same text, since a loop leaves its stream
        // failed or partly read.
        std::istringstream in(text);
        math::vector<float, 3> v;
        for (int i = 0; i < 64 && in >> v; ++i)
        {
        }
    }
    {
        std::istringstream in(text);
        math::quaternion<float> q;
        for (int i = 0; i < 64 && in >> q; ++i)
        {
        }
    }
    {
        std::istringstream in(text);
        math::vector<int, 3> v;
        math::vector<double, 2> w;
        // The int and double readers alternate on one stream, so each starts wherever the other
        // stopped.
        for (int i = 0; i < 64 && (in >> v >> w); ++i)
        {
        }
    }
    return 0;
}
