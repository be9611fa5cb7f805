// TCP frame assembly: any bytes, cut into any pieces, end in whole frames,
// a broken reader, or a frame still waiting for bytes; never a read outside
// the bytes given, and never a payload above the cap.
#include "network/NetworkBase.h"

#include "ChunkedBuf.h"

#include <cstdint>
#include <cstdlib>
#include <istream>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the piece sizes; the rest is the stream.
    unsigned int seed = data[0] | (data[1] << 8);
    char const* bytes = reinterpret_cast<char const*>(data + 2);
    std::size_t left = size - 2;
    ChunkedBuf buffer;
    int pieces = 0;
    for (; left > 0 && pieces < 100000; ++pieces)
    {
        seed = seed * 1103515245u + 12345u;
        std::size_t const piece = (seed >> 16) % 40; // 0: a poll with nothing
        std::size_t const take = piece < left ? piece : left;
        buffer.Add(bytes, take);
        bytes += take;
        left -= take;
    }
    std::istream in(&buffer);
    network::Networker::connection::NMpart part;
    network::NetworkMessage msg;
    // Each read either hands over a frame or uses up at least one piece.
    int const reads = 4 * pieces + 64;
    for (int i = 0; i < reads && !part.broken(); ++i)
    {
        if (!part.read(&in, &msg))
            continue;
        if (msg.mData.size() > static_cast<std::size_t>(network::max_tcp_payload) || msg.Reliable)
            std::abort();
        network::PayloadIsWellFormed(msg);
    }
    return 0;
}
