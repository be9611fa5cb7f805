/*
 * Decodes a PNG stream chunk by chunk into packed, unfiltered rows, with m_State fixing which
 * chunk may come next. StartDecompression must run first, since it consumes the signature and
 * IHDR; DecompressImage then pulls chunks until IEND. GetChunk reads and verifies a chunk in
 * m_ChunkBuffer, and HandleChunk passes it to the handler for its type. The first IDAT starts the
 * inflater, which asks for more input through NextInput; that re-enters GetChunk, so later IDAT
 * chunks are handled inside the call for the first. Once all rows are inflated, FinishImageData
 * unfilters them in place.
 */
#include "graphics/PNGLoader.h"

#include "graphics/Image.h"

#include <algorithm>
#include <cstring>

namespace Render
{
namespace Texture
{
namespace PNG
{

std::uint32_t PNGLoader::ms_ChunkCRCTable[256];

namespace
{

// Chunk data is read in pieces, so that a length field alone cannot make the loader allocate
// more than the file really holds: the first piece is small, as most chunks are, and each
// further one as large as what has arrived so far, up to the largest step.
constexpr std::size_t FirstChunkReadStep = 4 << 10;
constexpr std::size_t ChunkReadStep = 1 << 20;

// The bytes are widened before shifting, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. Example: 00 00 01 2C gives 300.
std::uint32_t BigEndian32(unsigned char const* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

[[noreturn]] void Fail(char const* message)
{
    throw PNGLoader::PNGLoadException(message);
}

} // namespace

PNGLoader::PNGLoader(std::istream& stream, int chunkBufferSize)
    : m_State(New_Loader), m_Stream(stream), m_ChunkLength(0), m_ImageInfo(), m_WindowSize(0),
      m_ScanLines(nullptr)
{
    // A negative size counts as zero. The size is only a starting point, as ReadChunkData enlarges
    // the buffer when a chunk needs it.
    SetChunkBufferSize(chunkBufferSize > 0 ? static_cast<std::size_t>(chunkBufferSize) : 0);
    MakeChunkCRCTable();
}

PNGLoader::~PNGLoader() = default;

// The buffer only grows, so its size says nothing about the current chunk; handlers must go by the
// length they are given. Growing can move the storage, which ends the life of earlier pointers
// into it.
void PNGLoader::SetChunkBufferSize(std::size_t size)
{
    if (m_ChunkBuffer.size() < size)
        m_ChunkBuffer.resize(size);
}

bool PNGLoader::IsChunkType(unsigned char const* type, char const* name)
{
    return std::memcmp(type, name, 4) == 0;
}

bool PNGLoader::IsChunkTypeSupported(unsigned char const* type)
{
    return IsChunkType(type, "IHDR") || IsChunkType(type, "PLTE") || IsChunkType(type, "IDAT") ||
           IsChunkType(type, "IEND");
}

bool PNGLoader::IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool PNGLoader::IsUppercase(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

bool PNGLoader::CheckSigniture(unsigned char const* bytes)
{
    static unsigned char const signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes != nullptr && std::memcmp(bytes, signature, 8) == 0;
}

namespace
{

// The CRC of the chunks, eight bytes a step: slice[k][b] is the CRC register after byte b
// followed by k zero bytes. Made once, on the first loader.
struct CrcSlices
{
    std::uint32_t slice[8][256];
    // slice[0] is the usual byte table of the reflected CRC-32, and each later slice pushes the
    // entry before it through one more zero byte. Example: n = 128 is shifted down to 1 in seven
    // rounds, and the eighth makes slice[0][128] = 0xEDB88320.
    CrcSlices()
    {
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            slice[0][n] = c;
        }
        for (int k = 1; k < 8; ++k)
            for (std::uint32_t n = 0; n < 256; ++n)
                slice[k][n] = (slice[k - 1][n] >> 8) ^ slice[0][slice[k - 1][n] & 0xFF];
    }
};

CrcSlices const& Crc()
{
    static CrcSlices const slices;
    return slices;
}

} // namespace

void PNGLoader::MakeChunkCRCTable()
{
    // The table never changes, so it is copied from the slices only once.
    static bool const made = []
    {
        std::memcpy(ms_ChunkCRCTable, Crc().slice[0], sizeof ms_ChunkCRCTable);
        return true;
    }();
    static_cast<void>(made);
}

// The length covers the type bytes as well as the data, since a PNG CRC includes both but not the
// length field. The buffer must hold at least that many bytes. An IHDR chunk has 4 + 13 = 17
// bytes: two steps of eight, then one single byte.
bool PNGLoader::CheckChunkCRC(std::size_t length, std::uint32_t crc) const
{
    auto const& t = Crc().slice;
    std::uint32_t c = 0xFFFFFFFFu;
    unsigned char const* bytes = m_ChunkBuffer.data();
    for (; length >= 8; length -= 8, bytes += 8)
    {
        // The register is folded into the first four bytes. Putting them together by shifts keeps
        // the result the same on machines of either byte order.
        std::uint32_t const low =
            c ^ (std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                 std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
        // The first byte of the step still has seven bytes after it and so uses slice 7; the last
        // has none and uses slice 0.
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^
            t[4][low >> 24] ^ t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
    }
    for (; length > 0; --length)
        c = t[0][(c ^ *bytes++) & 0xFF] ^ (c >> 8);
    return (c ^ 0xFFFFFFFFu) == crc;
}

// The returned pointer refers to a member, so it lives as long as the loader, and its palette
// count stays 0 until a PLTE chunk has been read.
PNGImageInfo const* PNGLoader::StartDecompression()
{
    if (m_Stream.bad())
        Fail("Stream is bad at the start of start decompression");
    // A short read sets failbit but not badbit, so the bad() test lets it through; the bytes left
    // at zero then fail the signature check.
    unsigned char signature[8] = {};
    m_Stream.read(reinterpret_cast<char*>(signature), 8);
    if (m_Stream.bad())
        Fail("There was a problem reading the signiture");
    if (!CheckSigniture(signature))
        Fail("The signiture is not a valid PNG signiture");
    // In the New_Loader state GetChunk accepts nothing but IHDR, so it either fills m_ImageInfo or
    // throws.
    GetChunk();
    return &m_ImageInfo;
}

// A file that ends early cannot keep this loop running: GetChunk then sees zero type bytes, which
// are not letters, and throws.
void PNGLoader::DecompressImage()
{
    while (m_State != Done_With_File)
        GetChunk();
}

// Puts the type in front of the data so that the CRC can run over one unbroken block. The handlers
// therefore find their data at offset 4.
bool PNGLoader::ReadChunkData(unsigned char const* type, std::int64_t length)
{
    std::size_t const total = static_cast<std::size_t>(length) + 4;
    // The total is at least 4 even for an empty chunk, so there is room for the type bytes copied
    // next.
    SetChunkBufferSize(std::min(total, FirstChunkReadStep));
    std::memcpy(m_ChunkBuffer.data(), type, 4);
    std::size_t have = 4;
    while (have < total)
    {
        // Example: a length of 10000 makes a total of 10004. The reads are 4096, 4100 and 1804
        // bytes, bringing the filled part to 4100, 8200 and 10004.
        std::size_t const step = std::min(std::max(have, FirstChunkReadStep), ChunkReadStep);
        std::size_t const want = std::min(total - have, step);
        SetChunkBufferSize(have + want);
        m_Stream.read(reinterpret_cast<char*>(m_ChunkBuffer.data() + have),
                      static_cast<std::streamsize>(want));
        if (m_Stream.bad())
            Fail("There was a problem reading the chunk data");
        std::size_t const got = static_cast<std::size_t>(m_Stream.gcount());
        have += got;
        if (got < want)
            return false; // the file ends inside the chunk
    }
    return true;
}

// Reads one chunk and acts on it, or skips it. It is called from DecompressImage and, while the
// inflater runs, from NextInput, so it must work when nested inside itself.
void PNGLoader::GetChunk()
{
    if (m_State == Done_With_File)
        return;
    if (m_Stream.bad())
        Fail("Stream is bad before the last chunk");
    unsigned char lengthBytes[4] = {};
    m_Stream.read(reinterpret_cast<char*>(lengthBytes), 4);
    if (m_Stream.bad())
        Fail("There was a problem reading the chunk size");
    unsigned char type[4] = {};
    m_Stream.read(reinterpret_cast<char*>(type), 4);
    if (m_Stream.bad())
        Fail("There was a problem reading the chunk type");

    std::uint32_t const rawLength = BigEndian32(lengthBytes);
    // PNG limits a chunk to 2^31 - 1 bytes, which also makes the cast to int below lossless.
    if (rawLength > 0x7FFFFFFFu)
        Fail("The chunk size is not valid");
    int const length = static_cast<int>(rawLength);
    // The third letter must be uppercase because PNG reserves the lowercase form.
    if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsUppercase(type[2]) || !IsLetter(type[3]))
        Fail("The chunk type is not valid");
    if (m_State == New_Loader && !IsChunkType(type, "IHDR"))
        Fail("The first chunk is not the IHDR chunk");
    // The IDAT chunks of a picture must follow each other directly, so while the image is
    // unfinished any other type is an error, even an ancillary one.
    if (m_State == Reading_IDAT && !IsChunkType(type, "IDAT"))
        Fail("A IDAT chunk was expected");

    if (IsChunkTypeSupported(type))
    {
        bool const complete = ReadChunkData(type, length);
        unsigned char crcBytes[4] = {};
        if (complete)
            m_Stream.read(reinterpret_cast<char*>(crcBytes), 4);
        if (!complete ||
            !CheckChunkCRC(static_cast<std::size_t>(length) + 4, BigEndian32(crcBytes)))
            Fail("A bad critical chunk was found");
        // For the first IDAT this call can lead back into GetChunk and overwrite m_ChunkBuffer, so
        // nothing may be read from the buffer after it.
        HandleChunk(length);
        return;
    }
    // An uppercase first letter marks a chunk that a decoder must understand to show the picture;
    // a lowercase one may be skipped.
    if (IsUppercase(type[0]))
        Fail("Unknown critical chunk found");
    // The extra 4 steps over the CRC. The length is widened first, as adding 4 to the largest
    // length would overflow an int. If the seek fails, the next GetChunk reads nothing and throws
    // on the type.
    m_Stream.seekg(static_cast<std::streamoff>(length) + 4, std::ios_base::cur);
    if (m_Stream.bad())
        Fail("There was a skipping a chunk");
}

void PNGLoader::HandleChunk(int length)
{
    unsigned char const* type = m_ChunkBuffer.data();
    if (IsChunkType(type, "IHDR"))
        HandleIHDR(length);
    else if (IsChunkType(type, "PLTE"))
        HandlePLTE(length);
    else if (IsChunkType(type, "IDAT"))
        HandleIDAT(length);
    else
        HandleIEND(length);
}

void PNGLoader::HandleIHDR(int length)
{
    if (m_State != New_Loader)
        Fail("A IHDR chunk was found at the wrong time");
    if (length != 13)
        Fail("A IHDR chunk has an unsuported chunk size");
    unsigned char const* data = m_ChunkBuffer.data() + 4;
    m_ImageInfo = PNGImageInfo();
    // A size with its top bit set becomes negative here and is caught by the test for less than 1.
    m_ImageInfo.m_Width = static_cast<int>(BigEndian32(data));
    m_ImageInfo.m_Height = static_cast<int>(BigEndian32(data + 4));
    // The side limit keeps every buffer size of the picture well inside an int.
    if (m_ImageInfo.m_Width < 1 || m_ImageInfo.m_Height < 1 || m_ImageInfo.m_Width > MaxSide ||
        m_ImageInfo.m_Height > MaxSide)
        Fail("The dementions of the image are not valid");
    if (m_ImageInfo.m_Width > Image::MaxPictureSide() ||
        m_ImageInfo.m_Height > Image::MaxPictureSide())
        Fail(Image::PictureTooLarge().c_str());
    // With 8 bits a sample, the bytes per pixel chosen below equal the number of channels, or 1
    // for a palette index.
    if (data[8] != 8)
        Fail("The bit depth is not supported, only 8 is supported");
    int bytesPerPixel = 0;
    switch (data[9])
    {
    case 0:
        m_ImageInfo.m_IsGrayscale = true;
        bytesPerPixel = 1;
        break;
    case 2:
        bytesPerPixel = 3;
        break;
    case 3:
        m_ImageInfo.m_HasPalette = true;
        bytesPerPixel = 1;
        break;
    case 4:
        m_ImageInfo.m_IsGrayscale = true;
        m_ImageInfo.m_HasAlpha = true;
        bytesPerPixel = 2;
        break;
    case 6:
        m_ImageInfo.m_HasAlpha = true;
        bytesPerPixel = 4;
        break;
    default:
        Fail("Unknown color type");
    }
    // Example: an RGBA picture at the side limit has rows of 16384 * 4 = 65536 bytes. With a
    // filter byte per row that is 16384 * 65537 = 1073758208 bytes, still within an int.
    m_ImageInfo.m_BytesPerRow = m_ImageInfo.m_Width * bytesPerPixel;
    if (data[10] != 0)
        Fail("Unknown compression method");
    if (data[11] != 0)
        Fail("Unknown filter method");
    if (data[12] > 1)
        Fail("Unknown interlace method");
    if (data[12] == 1)
        Fail("Adam 7 interlace is not supported");
    // Set last, so a header that failed a check never opens the way to image data.
    m_State = Ready_For_IDAT;
}

// RGB and RGBA pictures may carry a palette too; it is stored, but m_HasPalette stays false for
// them.
void PNGLoader::HandlePLTE(int length)
{
    if (m_State != Ready_For_IDAT)
        Fail("A PLTE chunk was found at the wrong time");
    if (m_ImageInfo.m_IsGrayscale)
        Fail("A grayscale image is not allowed a palette");
    if (m_ImageInfo.m_PaletteEntries > 0)
        Fail("Only one PLTE chunk is supported");
    // A length of 0 passes the remainder test, hence the separate lower bound. The largest valid
    // chunk is 768 bytes, for 256 entries.
    if (length % 3 != 0 || length / 3 < 1 || length / 3 > 256)
        Fail("The amount of palette entries in the PLTE chunk is not valid");
    int const entries = length / 3;
    unsigned char const* data = m_ChunkBuffer.data() + 4;
    static_assert(sizeof(PNGPaletteEntry) == 3, "palette entries are the chunk's byte triples");
    m_Palette.resize(entries);
    std::memcpy(m_Palette.data(), data, static_cast<std::size_t>(entries) * 3);
    m_ImageInfo.m_PaletteEntries = entries;
}

// Plays two parts: the call for the first chunk checks the zlib header and drives the whole
// decompression, while the nested calls for later chunks only hand their bytes to the inflater.
void PNGLoader::HandleIDAT(int length)
{
    if (m_State != Ready_For_IDAT && m_State != Reading_IDAT)
        Fail("A IDAT chunk was found at the wrong time");
    if (length < 1)
        Fail("A IDAT chunk size is too small");
    m_ChunkLength = length;
    // This points into m_ChunkBuffer, whose contents last only until the next chunk is read.
    unsigned char const* data = m_ChunkBuffer.data() + 4;
    if (m_State == Reading_IDAT)
    {
        // A further piece of the compressed data, asked for by the inflater (or, after a first
        // chunk that held only the zlib header, one that is never decoded).
        m_Inflater.SetInput(data, static_cast<std::size_t>(length));
        return;
    }

    // Must be set before Decompress runs, since the nested GetChunk relies on it to insist on IDAT
    // and to take the branch above.
    m_State = Reading_IDAT;
    if (length < 2)
        Fail("IDAT header is invalid");
    unsigned const cmf = data[0];
    unsigned const flg = data[1];
    // The high four bits of the first byte give the window size as a power of two, less 8.
    // Example: for the header 78 9C, 7 + 8 = 15 makes 32768 bytes; the low four bits are 8, for
    // deflate, and 0x789C = 30876 = 31 * 996 passes the check sum. Flag 0x20 would announce a
    // preset dictionary, which is refused.
    m_WindowSize = std::size_t{1} << (cmf / 16 + 8);
    if (cmf % 16 != 8 || (flg & 0x20) != 0 || (cmf * 256 + flg) % 31 != 0)
        Fail("IDAT header is invalid");

    // Each row is preceded by its filter-type byte. Example: 100 x 50 pixels in RGB need 50 * (300
    // + 1) = 15050 bytes.
    std::size_t const outputSize = static_cast<std::size_t>(m_ImageInfo.m_Height) *
                                   (static_cast<std::size_t>(m_ImageInfo.m_BytesPerRow) + 1);
    m_Inflater.Start(*this, outputSize, m_WindowSize);
    m_Inflater.SetInput(data + 2, static_cast<std::size_t>(length) - 2);
    if (length == 2)
        return;
    try
    {
        m_Inflater.Decompress();
    }
    catch (Inflater::InflateException const& error)
    {
        // Gives callers a single exception type to catch. A PNGLoadException thrown by a nested
        // GetChunk is a different type and is not caught here.
        throw PNGLoadException(error.GetMessage());
    }
    FinishImageData();
}

// The state is Reading_IDAT during decompression, so GetChunk either gives the inflater at least
// one new byte or throws; it cannot return without input.
void PNGLoader::NextInput(Inflater&)
{
    GetChunk();
}

void PNGLoader::FinishImageData()
{
    int const height = m_ImageInfo.m_Height;
    std::size_t const bytesPerRow = static_cast<std::size_t>(m_ImageInfo.m_BytesPerRow);
    if (m_Inflater.GetOutputLength() < static_cast<std::size_t>(height) * (bytesPerRow + 1))
        return; // the image is incomplete; only another data chunk could be next
    m_State = Done_With_IDAT;
    unsigned char* const output = m_Inflater.GetOutput();
    m_ScanLines = output;
    // Rows must go from the top down, as a filter may use the finished row above. The type byte is
    // still intact when its turn comes: with 4 bytes per row, that of row 2 is at offset 10, while
    // rows 0 and 1 have filled only offsets 0 to 7.
    for (int row = 0; row < height; ++row)
        FilterLine(output[row * (bytesPerRow + 1)], row);
}

void PNGLoader::HandleIEND(int length)
{
    // Done_With_IDAT is reached only with all rows decoded, so an IEND before that is refused.
    if (m_State != Done_With_IDAT)
        Fail("A IEND chunk was found at the wrong time");
    if (length != 0)
        Fail("IEND has an unsuported chunk size");
    m_State = Done_With_File;
}

// The pointer is into the shared row buffer and holds m_BytesPerRow bytes. Example: with 300 bytes
// per row, row 2 starts at offset 600.
unsigned char const* PNGLoader::GetScanLine(int row) const
{
    if (m_ScanLines == nullptr || row < 0 || row >= m_ImageInfo.m_Height)
        Fail("The scanline doesn't exist");
    return m_ScanLines + static_cast<std::size_t>(row) * m_ImageInfo.m_BytesPerRow;
}

unsigned char* PNGLoader::TakeScanLines()
{
    if (m_ScanLines == nullptr)
        return nullptr;
    // Cleared so that GetScanLine throws instead of handing out memory the loader no longer owns,
    // and a second call here returns null. The rows start at the first byte of the buffer, so the
    // caller can free the pointer it gets.
    m_ScanLines = nullptr;
    return m_Inflater.TakeOutput();
}

PNGPaletteEntry PNGLoader::GetPaletteEntry(int index) const
{
    if (m_ImageInfo.m_PaletteEntries == 0)
        Fail("The no palette exists yet");
    if (index < 0 || index >= m_ImageInfo.m_PaletteEntries)
        Fail("The palette entry index is not valid");
    return m_Palette[index];
}

} // namespace PNG
} // namespace Texture
} // namespace Render
