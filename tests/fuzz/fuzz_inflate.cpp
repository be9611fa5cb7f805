// Any deflate data given to the inflater ends in output within the limit or an
// InflateException. The first byte chooses how the rest is cut into pieces, so that piece
// boundaries fall everywhere. The inflater is kept from input to input, so whatever an earlier
// stream left behind must not change how the next one decodes.
//
// Where zlib inflates the same bytes (raw deflate, the full window) to the end of the stream
// within the limit, ours must give exactly its bytes. And whatever ours decodes, a new
// inflater whose limit is exactly that output gives the same bytes: its buffer then ends at
// the last byte, so AddressSanitizer sees any write past the output.
#include "graphics/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Render::Texture::PNG::Inflater;

std::size_t const Limit = 1 << 20;

class Pieces : public Inflater::InputSource
{
public:
    struct End
    {
    };

    Pieces(std::uint8_t const* data, std::size_t size, std::size_t piece)
        : m_Data(data), m_Size(size), m_Piece(piece)
    {
    }

    // Past the data, four bytes of trailer once (the Adler-32 a PNG's stream ends with: the
    // inflater asks for it when the stream's last bit ends a piece), then nothing more.
    void NextInput(Inflater& inflater) override
    {
        static std::uint8_t const trailer[4] = {};
        if (m_At < m_Size)
        {
            std::size_t const n = std::min(m_Piece, m_Size - m_At);
            inflater.SetInput(m_Data + m_At, n);
            m_At += n;
        }
        else if (!m_TrailerGiven)
        {
            m_TrailerGiven = true;
            inflater.SetInput(trailer, sizeof trailer);
        }
        else
            throw End();
    }

private:
    std::uint8_t const* m_Data;
    std::size_t m_Size;
    std::size_t m_Piece;
    std::size_t m_At = 0;
    bool m_TrailerGiven = false;
};

// zlib's bytes for the stream, or false when zlib does not reach its end within the limit.
bool ZlibInflate(std::uint8_t const* data, std::size_t size, std::string& out)
{
    // One buffer of the limit for every input: the fuzzer runs many inputs a second.
    static std::vector<Bytef> buffer(Limit);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    int const result = inflate(&z, Z_FINISH);
    out.assign(reinterpret_cast<char const*>(buffer.data()), buffer.size() - z.avail_out);
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

// Our bytes, or false on an InflateException or a read past the data.
bool OurInflate(Inflater& inflater, std::uint8_t const* data, std::size_t size, std::size_t piece,
                std::size_t limit, std::size_t window, std::string& out, std::string& error)
{
    Pieces source(data, size, piece);
    try
    {
        inflater.Start(source, limit, window);
        inflater.Decompress();
        out.clear();
        if (inflater.GetOutputLength() > 0)
            out.assign(reinterpret_cast<char const*>(inflater.GetOutput()),
                       inflater.GetOutputLength());
        return true;
    }
    catch (Inflater::InflateException const& e)
    {
        error = e.GetMessage();
    }
    catch (Pieces::End const&)
    {
        error = "read past the end of the data";
    }
    return false;
}

void Differ(char const* which, std::string const& ours, std::string const& error,
            std::string const& due)
{
    std::size_t at = 0;
    while (at < ours.size() && at < due.size() && ours[at] == due[at])
        ++at;
    std::fprintf(stderr,
                 "%s inflater: %s; %zu bytes where %zu were due, first difference at byte %zu\n",
                 which, error.empty() ? "decoded" : error.c_str(), ours.size(), due.size(), at);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::size_t const piece = data[0] < 128 ? std::size_t{1} + data[0] % 16 : size;
    // A small window now and then, so that distances wrap round it.
    std::size_t const window = data[0] % 7 == 0 ? 256 : 32768;
    std::uint8_t const* const stream = data + 1;
    std::size_t const length = size - 1;

    // One inflater for every input, as a reader of many pictures would keep one: its output
    // buffer and tables are made once, not for each input.
    static Inflater kept;
    std::string ours, error;
    bool const decoded = OurInflate(kept, stream, length, piece, Limit, window, ours, error);

    // Within one call zlib copies a match from any byte it has written, where ours takes a
    // distance round a window smaller than that: the two agree for the full window.
    std::string zlib;
    if (window == 32768 && ZlibInflate(stream, length, zlib) && (!decoded || ours != zlib))
        Differ("The kept", ours, error, zlib);
    if (!decoded)
        return 0;

    Inflater exact;
    std::string again;
    error.clear();
    if (!OurInflate(exact, stream, length, piece, ours.size(), window, again, error) ||
        again != ours)
        Differ("A new, exactly sized", again, error, ours);
    return 0;
}
