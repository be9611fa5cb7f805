// Fixtures for the image decoder tests: files built byte by byte (PNG chunks, deflate bit
// streams, BMP headers), zlib and libpng as oracles, and loading through the game's readers.
// Linked into test_graphics only, which alone links zlib and libpng.
#pragma once

#include "graphics/Image.h"
#include "graphics/Inflate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace codec_test
{

using Bytes = std::string;

// Appends bits least significant first, the packing of deflate's headers and extra bits.
class BitWriter
{
public:
    void Bits(unsigned value, int count);
    // A Huffman code: its bits go most significant first.
    void Code(unsigned code, int length);
    void FixedLiteral(unsigned symbol); // the fixed literal/length code of RFC 1951
    Bytes Finish();                     // pads the last byte with zeros

private:
    Bytes m_Bytes;
    unsigned m_Current = 0;
    int m_Used = 0;
};

// A fixed-Huffman block body: literals and (length, distance) pairs.
struct Op
{
    unsigned literal;
    unsigned length = 0;
    unsigned distance = 0;
};
Op Lit(unsigned value);
Op Copy(unsigned length, unsigned distance);
// Writes the ops in the fixed codes of RFC 1951 (no block header, no end of block).
void FixedOps(BitWriter& bits, std::vector<Op> const& ops);
// One final fixed-Huffman block of the ops and its end: raw deflate, no zlib header.
Bytes FixedBlock(std::vector<Op> const& ops);

// Hands compressed data to an inflater in pieces of a fixed size. Once the data is used up it
// hands the trailer once (standing in for the Adler-32 a PNG's stream ends with: the inflater
// asks for it when the stream's last bit is the last of a piece), then nothing, and the
// inflater says that the data ended too soon. It keeps the output length at each ask.
class PieceSource : public Render::Texture::PNG::Inflater::InputSource
{
public:
    PieceSource(Bytes const& data, std::size_t piece, Bytes trailer = Bytes());
    void NextInput(Render::Texture::PNG::Inflater& inflater) override;
    std::vector<std::size_t> const& OutputAtAsk() const { return m_OutputAtAsk; }

private:
    Bytes const& m_Data;
    std::size_t m_Piece;
    Bytes const m_Trailer;
    std::size_t m_At = 0;
    bool m_TrailerGiven = false;
    std::vector<std::size_t> m_OutputAtAsk;
};

// What an inflater made of a stream: its bytes, or the text of its InflateException.
struct Inflated
{
    Bytes bytes;
    std::string error;
};
Inflated InflateFrom(Render::Texture::PNG::Inflater& inflater, PieceSource& source,
                     std::size_t limit);

// A PNG file from its parts.
Bytes Chunk(char const* type, Bytes const& data);
Bytes Ihdr(std::uint32_t width, std::uint32_t height, int depth, int colourType,
           int compression = 0, int filter = 0, int interlace = 0);
Bytes Signature();
Bytes Png(Bytes const& ihdrData, std::vector<Bytes> const& chunksBeforeData,
          std::vector<Bytes> const& idatPieces);
// Splits a zlib stream into IDAT pieces: the first holds `first` bytes, the middle ones `size`
// bytes each, the last one the final deflate byte with the whole trailer.
std::vector<Bytes> Split(Bytes const& zlib, std::size_t first, std::size_t size);

Bytes ZlibWrap(Bytes const& deflate); // header 78 01 and the Adler-32 of nothing useful
Bytes ZlibCompress(Bytes const& raw, int level, int strategy, int memLevel = 8);
Bytes ZlibUncompress(Bytes const& zlib, std::size_t size);
Bytes StoredDeflate(Bytes const& raw); // stored blocks of at most 65535 bytes

// Rows of `width` bytes each preceded by a filter-type byte.
Bytes Rows(std::vector<Bytes> const& rows, unsigned char filter = 0);

// Loading through the game's readers. The error text is empty on success.
struct Loaded
{
    std::unique_ptr<Render::Texture::Image> image;
    std::string error;
};
Loaded LoadPng(Bytes const& file);
Loaded LoadFile(Bytes const& contents, std::string const& name);

// libpng as the oracle.
struct Picture
{
    int width = 0;
    int height = 0;
    int colourType = 0;
    Bytes pixels;  // rows top first, no padding
    Bytes palette; // 3 bytes an entry
};
Picture MakePicture(int width, int height, int colourType, unsigned seed);
Bytes LibpngWrite(Picture const& picture, int filters, int level);
Picture LibpngRead(Bytes const& file); // expands grey with alpha to RGBA
// The IDAT data (the zlib stream) of a file, and the file rebuilt around other IDAT pieces.
Bytes IdatData(Bytes const& file);
Bytes Rechunk(Bytes const& file, std::vector<Bytes> const& idatPieces);

// A BMP file. Palette entries are blue, green, red, fourth byte.
struct BmpSpec
{
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bpp = 24;
    std::uint32_t infoSize = 40;
    int planes = 1;
    std::uint32_t compression = 0;
    Bytes palette;                   // 8 bits: 1024 bytes (filled with zeros when shorter)
    std::vector<Bytes> bottomUpRows; // unpadded file rows, bottom row first
};
Bytes Bmp(BmpSpec const& spec);

} // namespace codec_test
