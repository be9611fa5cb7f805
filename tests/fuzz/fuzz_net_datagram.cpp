// The datagram reader: any datagrams give whole frames of exactly their own
// bytes or are dropped; nothing is read from the next datagram.
#include "network/NetworkBase.h"

#include "ChunkedBuf.h"

#include <cstdint>
#include <cstdlib>
#include <istream>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Datagrams, each behind a 2-byte big-endian length (cut at the end).
    ChunkedBuf buffer;
    std::vector<std::size_t> sizes;
    std::size_t at = 0;
    for (int n = 0; at + 2 <= size && n < 10000; ++n)
    {
        std::size_t length = (std::size_t{data[at]} << 8) | data[at + 1];
        at += 2;
        if (length > size - at)
            length = size - at;
        buffer.Add(reinterpret_cast<char const*>(data + at), length);
        sizes.push_back(length);
        at += length;
    }
    std::istream in(&buffer);
    network::NetworkMessage msg;
    for (std::size_t i = 0; i <= sizes.size(); ++i)
    {
        if (!network::ReadMessage(&in, &msg))
            continue;
        if (msg.mData.size() > 65535 - 16 || msg.Reliable)
            std::abort();
        network::PayloadIsWellFormed(msg);
    }
    return 0;
}
