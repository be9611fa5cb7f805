/*
 * Builds the byte streams that the image codec tests read, and runs the loaders and the inflater
 * on them. Deflate data comes from hand-written symbols through BitWriter, from stored blocks or
 * from zlib, and is then wrapped in a zlib stream, PNG chunks or a BMP file. Most builders do not
 * check their arguments, so a test can make files that a reader must refuse. libpng and zlib serve
 * as the independent reference: pictures written or read by them can be compared with what the
 * loader gives. The load helpers turn the loader's own exceptions into an error string, so a test
 * can compare either outcome.
 */
#include "codec_fixtures.h"
#include "support/TestTemp.h"

#include "support/LibpngStreams.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <stdexcept>

#include <gtest/gtest.h>

namespace codec_test
{

// Packs a number lowest bit first, filling each byte from its low end, as Deflate wants for header
// fields and extra bits. For example, Bits(1, 1) followed by Bits(1, 2) leaves binary 011 in the
// current byte.
void BitWriter::Bits(unsigned value, int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_Current |= ((value >> i) & 1u) << m_Used;
        if (++m_Used == 8)
        {
            m_Bytes.push_back(static_cast<char>(m_Current));
            m_Current = 0;
            m_Used = 0;
        }
    }
}

// Huffman codes go in highest bit first, the reverse of plain numbers, so the code is sent one bit
// at a time.
void BitWriter::Code(unsigned code, int length)
{
    for (int i = length - 1; i >= 0; --i)
        Bits((code >> i) & 1u, 1);
}

// The fixed Huffman table of Deflate: symbols 0 to 143 take 8 bits, 144 to 255 take 9, 256 to 279
// take 7 and the rest 8. Symbol 65 becomes 0x71 in 8 bits; symbol 256, the end of a block, is
// seven zero bits.
void BitWriter::FixedLiteral(unsigned symbol)
{
    if (symbol < 144)
        Code(0x30 + symbol, 8);
    else if (symbol < 256)
        Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        Code(symbol - 256, 7);
    else
        Code(0xC0 + symbol - 280, 8);
}

Bytes BitWriter::Finish()
{
    // A partly filled byte is completed with zero bits. The bytes already collected are kept, so
    // anything written afterwards would follow them from a byte boundary.
    if (m_Used > 0)
        m_Bytes.push_back(static_cast<char>(m_Current));
    m_Current = 0;
    m_Used = 0;
    return m_Bytes;
}

// Leaves the length at its default; FixedOps takes a length of 0 as the mark of a literal.
Op Lit(unsigned value)
{
    return Op{value};
}

// The length must be 3 to 258 and the distance 1 to 32768, the ranges the tables in FixedOps can
// express.
Op Copy(unsigned length, unsigned distance)
{
    return Op{0, length, distance};
}

void FixedOps(BitWriter& bits, std::vector<Op> const& ops)
{
    static unsigned const lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
    static unsigned const lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static unsigned const distBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    for (Op const& op : ops)
    {
        if (op.length == 0)
        {
            bits.FixedLiteral(op.literal);
            continue;
        }
        // Searches down for the largest base not above the length; a length below 3 would run past
        // the start of the table. Length 258 stops at once at index 28 and gives symbol 285
        // without extra bits, while 257 gives index 27 and an extra value of 30 in 5 bits.
        int l = 28;
        while (lengthBase[l] > op.length)
            --l;
        bits.FixedLiteral(257 + l);
        bits.Bits(op.length - lengthBase[l], lengthExtra[l]);
        int d = 29;
        while (distBase[d] > op.distance)
            --d;
        // Distance codes are plain 5-bit codes in the fixed table. Distance 6 falls on index 4
        // with base 5, so one extra bit with the value 1 follows.
        bits.Code(d, 5);
        bits.Bits(op.distance - distBase[d], d < 4 ? 0 : d / 2 - 1);
    }
}

// Writes the final-block flag, block type 1 for fixed codes, the symbols and the end mark. With no
// ops this makes 10 bits, the bytes 03 00.
Bytes FixedBlock(std::vector<Op> const& ops)
{
    BitWriter bits;
    bits.Bits(1, 1);
    bits.Bits(1, 2);
    FixedOps(bits, ops);
    bits.FixedLiteral(256);
    return bits.Finish();
}

PieceSource::PieceSource(Bytes const& data, std::size_t piece, Bytes trailer)
    : m_Data(data), m_Piece(piece), m_Trailer(std::move(trailer))
{
}

// Gives the inflater its next piece: the data in steps of at most m_Piece bytes, then the trailer
// once, then nothing. Ten bytes with a piece size of 4 arrive as 4, 4 and 2. A piece size of 0
// would never get past the data.
void PieceSource::NextInput(Render::Texture::PNG::Inflater& inflater)
{
    // Records how much output existed at each request, so a test can see how far decoding got
    // before more input was asked for.
    m_OutputAtAsk.push_back(inflater.GetOutputLength());
    Bytes const* from = nullptr;
    std::size_t at = 0, n = 0;
    if (m_At < m_Data.size())
    {
        from = &m_Data;
        at = m_At;
        n = std::min(m_Piece, m_Data.size() - m_At);
        m_At += n;
    }
    else if (!m_TrailerGiven && !m_Trailer.empty())
    {
        m_TrailerGiven = true;
        from = &m_Trailer;
        n = m_Trailer.size();
    }
    // When data and trailer are used up, SetInput is not called at all; that is how the end of the
    // input shows.
    if (from)
        inflater.SetInput(reinterpret_cast<unsigned char const*>(from->data()) + at, n);
}

// After an InflateException the result carries only the message: bytes stays empty even if some
// output had been produced.
Inflated InflateFrom(Render::Texture::PNG::Inflater& inflater, PieceSource& source,
                     std::size_t limit)
{
    Inflated result;
    try
    {
        inflater.Start(source, limit, 32768);
        inflater.Decompress();
        if (inflater.GetOutputLength() > 0)
            result.bytes.assign(reinterpret_cast<char const*>(inflater.GetOutput()),
                                inflater.GetOutputLength());
    }
    catch (Render::Texture::PNG::Inflater::InflateException const& error)
    {
        result.error = error.GetMessage();
    }
    return result;
}

namespace
{
// Highest byte first, the order of PNG fields and of the zlib checksum.
void Put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Lowest byte first, for BMP fields and the lengths of stored blocks. Only the given number of low
// bytes is written.
void PutLittle(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

unsigned char const* U(Bytes const& bytes)
{
    return reinterpret_cast<unsigned char const*>(bytes.data());
}
} // namespace

// The length field counts the data alone, while the CRC covers the type and the data. The type
// must have four characters.
Bytes Chunk(char const* type, Bytes const& data)
{
    Bytes out;
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body = Bytes(type, 4) + data;
    out += body;
    Put32(out, static_cast<std::uint32_t>(crc32(0, U(body), static_cast<uInt>(body.size()))));
    return out;
}

// The 13 bytes of header data, still without chunk framing; Png adds that. Values are written as
// given, so unsupported ones can be tested.
Bytes Ihdr(std::uint32_t width, std::uint32_t height, int depth, int colourType, int compression,
           int filter, int interlace)
{
    Bytes data;
    Put32(data, width);
    Put32(data, height);
    data.push_back(static_cast<char>(depth));
    data.push_back(static_cast<char>(colourType));
    data.push_back(static_cast<char>(compression));
    data.push_back(static_cast<char>(filter));
    data.push_back(static_cast<char>(interlace));
    return data;
}

Bytes Signature()
{
    return Bytes("\x89PNG\r\n\x1a\n", 8);
}

// Puts each piece into an IDAT chunk of its own. The pieces together form one zlib stream, and a
// cut may fall anywhere in it.
Bytes Png(Bytes const& ihdrData, std::vector<Bytes> const& chunksBeforeData,
          std::vector<Bytes> const& idatPieces)
{
    Bytes file = Signature() + Chunk("IHDR", ihdrData);
    for (Bytes const& chunk : chunksBeforeData)
        file += chunk;
    for (Bytes const& piece : idatPieces)
        file += Chunk("IDAT", piece);
    return file + Chunk("IEND", "");
}

// Cuts a stream into a first piece, middle pieces of at most size bytes and a last piece of 5
// bytes. With 20 bytes, first 2 and size 6, the pieces have 2, 6, 6, 1 and 5 bytes. The size must
// be above 0, or the loop would not advance.
std::vector<Bytes> Split(Bytes const& zlib, std::size_t first, std::size_t size)
{
    if (zlib.size() < first + 5)
        throw std::logic_error("stream too short to split");
    std::vector<Bytes> pieces{zlib.substr(0, first)};
    // The last piece holds the four checksum bytes and the final byte of the compressed data, so
    // the Deflate data ends inside the last chunk.
    std::size_t const tail = zlib.size() - 5;
    for (std::size_t at = first; at < tail; at += size)
        pieces.push_back(zlib.substr(at, std::min(size, tail - at)));
    pieces.push_back(zlib.substr(tail));
    return pieces;
}

Bytes ZlibWrap(Bytes const& deflate)
{
    Bytes out("\x78\x01", 2);
    out += deflate;
    // The checksum field is a constant 1, the Adler-32 of no data; it is not computed from the
    // content.
    Put32(out, 1);
    return out;
}

Bytes ZlibCompress(Bytes const& raw, int level, int strategy, int memLevel)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15, memLevel, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // The whole input is compressed in one call, so the buffer has to hold the worst case from the
    // start.
    Bytes out(deflateBound(&z, raw.size()) + 64, '\0');
    z.next_in = const_cast<Bytef*>(U(raw));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    int const result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // The state is released before the result is examined, so a failure does not leak it. The
    // output size has to be read before this.
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

// The size is an upper limit: shorter output shrinks the result, longer output makes zlib fail and
// this throws.
Bytes ZlibUncompress(Bytes const& zlib, std::size_t size)
{
    Bytes out(size, '\0');
    uLongf length = size;
    if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &length, U(zlib),
                   static_cast<uLong>(zlib.size())) != Z_OK)
        throw std::runtime_error("uncompress");
    out.resize(length);
    return out;
}

// Splits the data into uncompressed blocks, as the 16-bit length allows at most 65535 bytes in
// each. 70000 bytes give a block of 65535 and a final one of 4465. The loop runs once even for
// empty input, which gives one empty final block.
Bytes StoredDeflate(Bytes const& raw)
{
    Bytes out;
    std::size_t at = 0;
    do
    {
        std::size_t const n = std::min<std::size_t>(65535, raw.size() - at);
        bool const last = at + n == raw.size();
        // The final flag and block type 0 use three bits, and the padding up to the byte boundary
        // fills the rest, so a whole byte can be written.
        out.push_back(last ? 1 : 0);
        PutLittle(out, static_cast<std::uint32_t>(n), 2);
        // Deflate repeats the length as its one's complement, which lets a reader detect a damaged
        // header.
        PutLittle(out, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
        out += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    return out;
}

// Only puts the filter number in front of each row; the row bytes must already be in the form that
// filter expects.
Bytes Rows(std::vector<Bytes> const& rows, unsigned char filter)
{
    Bytes out;
    for (Bytes const& row : rows)
    {
        out.push_back(static_cast<char>(filter));
        out += row;
    }
    return out;
}

// Reads from memory through the PNG reader directly, without the format check that LoadFile passes
// through.
Loaded LoadPng(Bytes const& file)
{
    std::istringstream stream(file);
    Loaded result;
    try
    {
        result.image.reset(Render::Texture::Image::LoadPNG(stream));
    }
    catch (Render::Texture::Image::ImageLoadException const& error)
    {
        result.error = error.GetMessage();
    }
    return result;
}

Loaded LoadFile(Bytes const& contents, std::string const& name)
{
    // The inner scope closes the file, and so flushes it, before the loader opens it.
    std::string const path = TestTempPath(name);
    {
        std::ofstream out(path, std::ios::binary);
        out << contents;
    }
    Loaded result;
    try
    {
        result.image.reset(Render::Texture::Image::LoadTheImage(path));
    }
    catch (Render::Texture::Image::ImageLoadException const& error)
    {
        result.error = error.GetMessage();
    }
    std::remove(path.c_str());
    return result;
}

// The same arguments give the same picture, as the noise comes from a generator with a fixed seed.
// Samples have 8 bits and are stored row by row without filter bytes.
Picture MakePicture(int width, int height, int colourType, unsigned seed)
{
    int const channels = colourType == 0 || colourType == 3 ? 1
                         : colourType == 4                  ? 2
                         : colourType == 2                  ? 3
                                                            : 4;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.colourType = colourType;
    std::mt19937 random(seed);
    // Smooth gradients, a flat band, a noisy corner: something for every filter and for both
    // literal runs and long matches.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                // A slope that differs by channel: x 1, y 2 and channel 1 give 1 * 2 + 2 * 2 = 6.
                int value = (x * (c + 1) + y * (3 - c % 3)) & 0xFF;
                if (y > height / 3 && y < height / 2)
                    value = 40 * c + 17;
                if (x > width * 3 / 4 && y > height * 3 / 4)
                    value = static_cast<int>(random() & 0xFF);
                // Keeps indices inside the palette of 200 colours made below.
                if (colourType == 3)
                    value %= 200;
                picture.pixels.push_back(static_cast<char>(value));
            }
    if (colourType == 3)
        for (int i = 0; i < 200; ++i)
        {
            picture.palette.push_back(static_cast<char>(i));
            picture.palette.push_back(static_cast<char>(255 - i));
            picture.palette.push_back(static_cast<char>(i * 7));
        }
    return picture;
}

Bytes LibpngWrite(Picture const& picture, int filters, int level)
{
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng write failed");
    }
    png_set_write_fn(png, &file, libpng_streams::AppendToString, nullptr);
    // The filters argument is libpng's mask, so a caller can allow one filter or several.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_compression_level(png, level);
    png_set_compression_buffer_size(png, 1 << 24); // one IDAT; the tests split it themselves
    png_set_IHDR(png, info, picture.width, picture.height, 8, picture.colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    std::vector<png_color> palette;
    for (std::size_t i = 0; i + 2 < picture.palette.size(); i += 3)
        palette.push_back(png_color{static_cast<png_byte>(picture.palette[i]),
                                    static_cast<png_byte>(picture.palette[i + 1]),
                                    static_cast<png_byte>(picture.palette[i + 2])});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Writes the header chunks, so the palette must have been set before this.
    png_write_info(png, info);
    // Derived from the pixel count, so it fits any channel count, but the height must not be 0.
    std::size_t const rowBytes = picture.pixels.size() / picture.height;
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(picture.pixels.data() + y * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

Picture LibpngRead(Bytes const& file)
{
    Picture picture;
    libpng_streams::PngReadCursor cursor{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handling jumps back here; the structs are freed and the failure
    // becomes an exception.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng read failed");
    }
    png_set_read_fn(png, &cursor, libpng_streams::ReadFromString);
    png_read_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    // Stored before the conversion below: a grey and alpha picture keeps its colour type, but its
    // pixels come back with four channels.
    picture.colourType = png_get_color_type(png, info);
    if (picture.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Has to come before the row size is asked for, as the conversion to RGB makes the rows
    // longer.
    png_read_update_info(png, info);
    std::size_t const rowBytes = png_get_rowbytes(png, info);
    picture.pixels.assign(rowBytes * picture.height, '\0');
    for (int y = 0; y < picture.height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(&picture.pixels[y * rowBytes]), nullptr);
    // The palette belongs to libpng, so its colours are copied out before the structs are
    // destroyed.
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) != 0)
        for (int i = 0; i < entries; ++i)
            picture.palette +=
                Bytes{static_cast<char>(palette[i].red), static_cast<char>(palette[i].green),
                      static_cast<char>(palette[i].blue)};
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

namespace
{
// Walks the chunks after the 8-byte signature and passes the type, the whole chunk with its
// framing and the data alone. A chunk takes at least 12 bytes: length, type and CRC. The CRC is
// not checked.
template <typename Visit> void EachChunk(Bytes const& file, Visit visit)
{
    std::size_t at = 8;
    while (at + 12 <= file.size())
    {
        unsigned char const* p = U(file) + at;
        // The first byte is widened to unsigned before the shift, since a value of 128 or more
        // would reach the sign bit of an int.
        std::uint32_t const length =
            (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        visit(file.substr(at + 4, 4), file.substr(at, length + 12), file.substr(at + 8, length));
        at += length + 12;
    }
}
} // namespace

// Joins the data of all IDAT chunks in file order, which restores the single zlib stream they were
// cut from.
Bytes IdatData(Bytes const& file)
{
    Bytes data;
    EachChunk(file,
              [&](Bytes const& type, Bytes const&, Bytes const& body)
              {
                  if (type == "IDAT")
                      data += body;
              });
    return data;
}

// The new pieces go where the first IDAT chunk stood, and later ones are dropped. Other chunks are
// copied unchanged with their old CRC. A file without an IDAT chunk gets no pieces.
Bytes Rechunk(Bytes const& file, std::vector<Bytes> const& idatPieces)
{
    Bytes out = Signature();
    bool placed = false;
    EachChunk(file,
              [&](Bytes const& type, Bytes const& whole, Bytes const&)
              {
                  if (type != "IDAT")
                  {
                      out += whole;
                      return;
                  }
                  if (placed)
                      return;
                  placed = true;
                  for (Bytes const& piece : idatPieces)
                      out += Chunk("IDAT", piece);
              });
    return out;
}

Bytes Bmp(BmpSpec const& spec)
{
    int const bytes = spec.bpp / 8 > 0 ? spec.bpp / 8 : 1;
    std::size_t const rowBytes = static_cast<std::size_t>(spec.width > 0 ? spec.width : 0) * bytes;
    // Rounds a row up to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and are stored
    // as 12.
    std::size_t const padded = (rowBytes + 3) & ~std::size_t{3};
    std::size_t const paletteBytes = spec.bpp == 8 ? 1024 : 0;
    // File header, info header and palette: 54 for 24 bits with a 40-byte header, 1078 for 8 bits.
    std::uint32_t const pixelOffset = static_cast<std::uint32_t>(14 + spec.infoSize + paletteBytes);

    Bytes file = "BM";
    PutLittle(file, 0, 4); // file size: ignored by the reader
    PutLittle(file, 0, 4);
    PutLittle(file, pixelOffset, 4);
    Bytes info;
    PutLittle(info, spec.infoSize, 4);
    PutLittle(info, static_cast<std::uint32_t>(spec.width), 4);
    // A negative height is written in two's complement, -2 as fe ff ff ff, which is how a top-down
    // file is marked.
    PutLittle(info, static_cast<std::uint32_t>(spec.height), 4);
    PutLittle(info, static_cast<std::uint32_t>(spec.planes), 2);
    PutLittle(info, static_cast<std::uint32_t>(spec.bpp), 2);
    PutLittle(info, spec.compression, 4);
    // The reader always takes 40 bytes, whatever the size field says.
    info.resize(std::max<std::uint32_t>(spec.infoSize, 40), '\0');
    file += info;
    if (spec.bpp == 8)
    {
        Bytes palette = spec.palette;
        palette.resize(1024, '\0');
        file += palette;
    }
    // The rows come from the list and not from the height, so a file can hold fewer than its
    // header announces. A row longer than the padded width is cut.
    for (Bytes row : spec.bottomUpRows)
    {
        row.resize(padded, '\0');
        file += row;
    }
    return file;
}

} // namespace codec_test
