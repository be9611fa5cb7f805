// A stream buffer for the network fuzz targets that hands out its bytes in
// the pieces a test chose, one piece per poll, as a socket hands out what
// has arrived: in_avail() and readsome() see only the current piece, and a
// new piece arrives only once the current one is used up.
#pragma once

#include <cstddef>
#include <streambuf>
#include <vector>

class ChunkedBuf : public std::streambuf
{
public:
    void Add(char const* data, std::size_t size) { m_chunks.emplace_back(data, data + size); }

protected:
    std::streamsize showmanyc() override
    {
        if (m_next >= m_chunks.size())
            return -1;
        std::vector<char>& chunk = m_chunks[m_next++];
        if (chunk.empty())
            return -1; // a poll that found nothing
        setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
        return static_cast<std::streamsize>(chunk.size());
    }
    int_type underflow() override
    {
        if (gptr() && gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (showmanyc() <= 0)
            return traits_type::eof();
        return traits_type::to_int_type(*gptr());
    }

private:
    std::vector<std::vector<char>> m_chunks;
    std::size_t m_next = 0;
};
