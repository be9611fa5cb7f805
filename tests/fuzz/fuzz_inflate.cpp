// Any deflate data given to the inflater ends in output within the limit or an
// InflateException. The first byte chooses how the rest is cut into pieces, so that piece
// boundaries fall everywhere. The inflater is kept from input to input, so whatever an earlier
// stream left behind must not change how the next one decodes.
#include "graphics/Inflate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{

class Pieces : public Render::Texture::PNG::Inflater::InputSource
{
public:
    struct End
    {
    };

    Pieces(std::uint8_t const* data, std::size_t size, std::size_t piece)
        : m_Data(data), m_Size(size), m_Piece(piece)
    {
    }

    void NextInput(Render::Texture::PNG::Inflater& inflater) override
    {
        if (m_At >= m_Size)
            throw End();
        std::size_t const n = std::min(m_Piece, m_Size - m_At);
        inflater.SetInput(m_Data + m_At, n);
        m_At += n;
    }

private:
    std::uint8_t const* m_Data;
    std::size_t m_Size;
    std::size_t m_Piece;
    std::size_t m_At = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::size_t const piece = data[0] < 128 ? std::size_t{1} + data[0] % 16 : size;
    Pieces source(data + 1, size - 1, piece);
    // One inflater for every input, as a reader of many pictures would keep one: its output
    // buffer and tables are made once, not for each input.
    static Render::Texture::PNG::Inflater inflater;
    // A small window now and then, so that distances wrap round it.
    std::size_t const window = data[0] % 7 == 0 ? 256 : 32768;
    try
    {
        inflater.Start(source, 1 << 20, window);
        inflater.Decompress();
        unsigned sum = 0;
        for (std::size_t i = 0; i < inflater.GetOutputLength(); ++i)
            sum += inflater.GetOutput()[i];
        return static_cast<int>(sum & 0);
    }
    catch (Render::Texture::PNG::Inflater::InflateException const&)
    {
    }
    catch (Pieces::End const&)
    {
    }
    return 0;
}
