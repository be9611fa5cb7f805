#include "graphics/Inflate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Render
{
namespace Texture
{
namespace PNG
{

unsigned char const Inflater::ms_FixedHuffmanValues[29][2] = {
    {0, 0},  {1, 0},  {2, 0},  {3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},   {8, 1},  {10, 1},
    {12, 1}, {14, 1}, {16, 2}, {20, 2},  {24, 2},  {28, 2},  {32, 3},  {40, 3},  {48, 3}, {56, 3},
    {64, 4}, {80, 4}, {96, 4}, {112, 4}, {128, 5}, {160, 5}, {192, 5}, {224, 5}, {255, 0}};

Inflater::DistanceEntry const Inflater::ms_FixedHuffmanDist[30] = {
    {1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
    {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
    {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
    {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13}};

namespace
{

// A table entry: code length in bits 0-3 (0: the code is longer than the fast lookup),
// extra bits in bits 4-7, kind in bits 8-9, value (literal, base length or base distance)
// in bits 16-31.
enum Kind : std::uint32_t
{
    Literal = 0,
    Length = 1,
    EndOfBlock = 2,
    Invalid = 3
};

constexpr std::uint32_t Info(Kind kind, unsigned extra, unsigned value)
{
    return (value << 16) | (static_cast<std::uint32_t>(kind) << 8) | (extra << 4);
}
inline unsigned CodeLength(std::uint32_t entry)
{
    return entry & 15;
}
inline unsigned ExtraBits(std::uint32_t entry)
{
    return (entry >> 4) & 15;
}
inline unsigned KindOf(std::uint32_t entry)
{
    return (entry >> 8) & 3;
}
inline unsigned ValueOf(std::uint32_t entry)
{
    return entry >> 16;
}
inline std::uint64_t LowBits(std::uint64_t bits, unsigned count)
{
    return bits & ((std::uint64_t{1} << count) - 1);
}

constexpr std::size_t OutputSlack = 16; // 8-byte match copies may run past their end
// Up to this size the whole output is allocated at once (pages cost nothing until written);
// beyond it the buffer doubles as data arrives.
constexpr std::size_t InitialOutput = std::size_t{64} << 20;
constexpr std::uint32_t FastMask = (1u << Inflater::HuffmanTable::FastBits) - 1;

unsigned char const CodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

void BuildTable(Inflater::HuffmanTable& table, unsigned char const* lengths, int symbolCount,
                std::uint32_t const* info, int maxBits)
{
    table.info = info;
    table.maxBits = maxBits;
    std::fill(std::begin(table.count), std::end(table.count), 0);
    for (int s = 0; s < symbolCount; ++s)
        ++table.count[lengths[s]];
    table.count[0] = 0;

    unsigned short offset[17];
    offset[1] = 0;
    for (int len = 1; len <= 15; ++len)
        offset[len + 1] = static_cast<unsigned short>(offset[len] + table.count[len]);
    unsigned short next[17];
    std::copy(std::begin(offset), std::end(offset), std::begin(next));
    for (int s = 0; s < symbolCount; ++s)
        if (lengths[s] != 0)
            table.symbols[next[lengths[s]]++] = static_cast<unsigned short>(s);

    // Canonical codes: the k-th symbol of length len has code start[len] + k. Codes that do
    // not fit their length (an over-full set of lengths) can never match and stay out. Filling
    // from the longest length and the highest symbol down leaves, for every lookup, the match
    // with the fewest bits and then the lowest symbol, as a bit-by-bit search would find.
    unsigned start[16];
    unsigned code = 0;
    start[0] = 0;
    for (int len = 1; len <= 15; ++len)
    {
        code = (code + table.count[len - 1]) << 1;
        start[len] = code;
    }
    std::fill(std::begin(table.fast), std::end(table.fast), 0);
    int const fastLimit = std::min(maxBits, Inflater::HuffmanTable::FastBits);
    for (int len = fastLimit; len >= 1; --len)
    {
        for (int k = table.count[len] - 1; k >= 0; --k)
        {
            unsigned const c = start[len] + k;
            if (c >= (1u << len))
                continue;
            unsigned reversed = 0;
            for (int b = 0; b < len; ++b)
                reversed |= ((c >> b) & 1) << (len - 1 - b);
            std::uint32_t const entry = info[table.symbols[offset[len] + k]] | len;
            for (unsigned i = reversed; i <= FastMask; i += 1u << len)
                table.fast[i] = entry;
        }
    }
}

struct StaticTables
{
    std::uint32_t literalInfo[288];
    std::uint32_t distanceInfo[32];
    std::uint32_t codeLengthInfo[19];
    Inflater::HuffmanTable fixedLiterals;
    Inflater::HuffmanTable fixedDistances;

    StaticTables()
    {
        for (unsigned s = 0; s < 256; ++s)
            literalInfo[s] = Info(Literal, 0, s);
        literalInfo[256] = Info(EndOfBlock, 0, 0);
        for (unsigned s = 257; s <= 285; ++s)
        {
            unsigned char const* entry = Inflater::ms_FixedHuffmanValues[s - 257];
            literalInfo[s] = Info(Length, entry[1], entry[0] + 3u);
        }
        literalInfo[286] = literalInfo[287] = Info(Invalid, 0, 0);
        for (unsigned s = 0; s < 30; ++s)
            distanceInfo[s] = Info(Literal, Inflater::ms_FixedHuffmanDist[s].extra,
                                   Inflater::ms_FixedHuffmanDist[s].base);
        distanceInfo[30] = distanceInfo[31] = Info(Invalid, 0, 0);
        for (unsigned s = 0; s < 19; ++s)
            codeLengthInfo[s] = Info(Literal, 0, s);

        unsigned char lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        BuildTable(fixedLiterals, lengths, 288, literalInfo, 15);
        std::fill(lengths, lengths + 32, 5);
        BuildTable(fixedDistances, lengths, 32, distanceInfo, 15);
    }
};

StaticTables const& Tables()
{
    static StaticTables const tables;
    return tables;
}

// Decodes a code longer than the fast lookup from bits already in the buffer (at least
// maxBits of them): the canonical search, one more bit at a time. Returns the entry.
std::uint32_t DecodeLong(Inflater::HuffmanTable const& table, std::uint64_t bits)
{
    unsigned code = 0, first = 0, index = 0;
    for (int len = 1; len <= table.maxBits; ++len)
    {
        code |= bits & 1;
        bits >>= 1;
        unsigned const count = table.count[len];
        if (code < first + count)
            return table.info[table.symbols[index + code - first]] | len;
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    throw Inflater::InflateException("The huffman code is not valid");
}

} // namespace

Inflater::Inflater()
    : m_Source(nullptr), m_NextByte(nullptr), m_BytesLeft(0), m_Bits(0), m_BitCount(0),
      m_OutputLength(0), m_OutputCapacity(0), m_OutputLimit(0), m_WindowSize(32768),
      m_CodeLengthTable(new HuffmanTable), m_LiteralTable(new HuffmanTable),
      m_DistanceTable(new HuffmanTable)
{
}

Inflater::~Inflater() = default;

void Inflater::Free::operator()(unsigned char* p) const
{
    std::free(p);
}

unsigned char* Inflater::TakeOutput()
{
    m_OutputLength = 0;
    m_OutputCapacity = 0;
    return m_Output.release();
}

void Inflater::Start(InputSource& source, std::size_t outputLimit, std::size_t windowSize)
{
    m_Source = &source;
    // The buffer of an earlier stream is kept for the next one, unless it is larger than this
    // stream may write: the capacity doubles as the bound the decoding loops check.
    if (m_OutputCapacity > outputLimit)
    {
        m_Output.reset();
        m_OutputCapacity = 0;
    }
    m_OutputLimit = outputLimit;
    m_WindowSize = windowSize;
    m_OutputLength = 0;
    SetInput(nullptr, 0);
}

void Inflater::SetInput(unsigned char const* data, std::size_t length)
{
    m_NextByte = data;
    m_BytesLeft = length;
    m_Bits = 0;
    m_BitCount = 0;
}

void Inflater::FetchInput()
{
    if (m_Source != nullptr)
        m_Source->NextInput(*this);
    if (m_BytesLeft == 0)
        throw InflateException("The compressed data ended too soon");
}

void Inflater::RefillFast()
{
    std::uint64_t word;
    std::memcpy(&word, m_NextByte, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    m_Bits |= word << m_BitCount;
    std::size_t const taken = (63 - m_BitCount) >> 3;
    m_NextByte += taken;
    m_BytesLeft -= taken;
    m_BitCount |= 56;
}

void Inflater::RefillSlow()
{
    m_Bits = LowBits(m_Bits, m_BitCount);
    while (m_BitCount <= 56 && m_BytesLeft > 0)
    {
        m_Bits |= static_cast<std::uint64_t>(*m_NextByte++) << m_BitCount;
        m_BitCount += 8;
        --m_BytesLeft;
    }
}

void Inflater::Refill()
{
    if (m_BytesLeft >= 8)
        RefillFast();
    else
        RefillSlow();
}

void Inflater::Consume(int bits)
{
    m_Bits >>= bits;
    m_BitCount -= bits;
    if (m_BitCount == 0 && m_BytesLeft == 0)
        FetchInput();
}

unsigned Inflater::GetNextData(int bits)
{
    if (bits <= 0)
        return 0;
    if (m_BitCount < bits)
        Refill();
    if (m_BitCount >= bits)
    {
        unsigned const value = static_cast<unsigned>(LowBits(m_Bits, bits));
        Consume(bits);
        return value;
    }
    // Only near the end of an input piece: take what is there, the rest from the next piece.
    unsigned value = 0;
    int got = 0;
    while (got < bits)
    {
        if (m_BitCount == 0)
            RefillSlow();
        int const take = std::min(bits - got, m_BitCount);
        value |= static_cast<unsigned>(LowBits(m_Bits, take)) << got;
        got += take;
        Consume(take);
    }
    return value;
}

unsigned Inflater::DecodeBitByBit(HuffmanTable const& table)
{
    unsigned code = 0, first = 0, index = 0;
    for (int len = 1; len <= table.maxBits; ++len)
    {
        code |= GetNextData(1);
        unsigned const count = table.count[len];
        if (code < first + count)
            return table.info[table.symbols[index + code - first]] | len;
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    throw InflateException("The huffman code is not valid");
}

unsigned Inflater::DecodeSymbol(HuffmanTable const& table)
{
    if (m_BitCount < 15)
        Refill();
    if (m_BitCount < 15)
        return DecodeBitByBit(table);
    std::uint32_t entry = table.fast[m_Bits & FastMask];
    if (CodeLength(entry) == 0)
        entry = DecodeLong(table, m_Bits);
    Consume(CodeLength(entry));
    return entry;
}

void Inflater::ReserveOutput(std::size_t bytes)
{
    std::size_t const needed = m_OutputLength + bytes;
    if (needed <= m_OutputCapacity)
        return;
    if (needed > m_OutputLimit)
        throw InflateException("The output buffer is out of room");
    std::size_t const capacity = GrownCapacity(m_OutputCapacity, needed, m_OutputLimit);
    // realloc moves a large block by remapping its pages rather than copying them, so the old
    // and the new buffer are never both in memory.
    void* const grown = std::realloc(m_Output.get(), capacity + OutputSlack);
    if (!grown)
        throw InflateException("The output buffer is out of room");
    static_cast<void>(m_Output.release());
    m_Output.reset(static_cast<unsigned char*>(grown));
    m_OutputCapacity = capacity;
}

std::size_t Inflater::GrownCapacity(std::size_t capacity, std::size_t needed, std::size_t limit)
{
    std::size_t grown = std::max(capacity * 2, InitialOutput);
    // Past half the limit a doubling would land just short of a picture that fills it, and
    // the last step would then hold nearly twice the picture: go to the limit at once.
    if (grown > limit / 2)
        grown = limit;
    return std::max(std::min(grown, limit), needed);
}

void Inflater::Decompress()
{
    if (m_BitCount == 0 && m_BytesLeft == 0)
        FetchInput();
    bool final;
    do
    {
        final = GetNextData(1) != 0;
        DecompressBlock();
    } while (!final);
}

void Inflater::DecompressBlock()
{
    switch (GetNextData(2))
    {
    case 0:
        HandleUncompressedBlock();
        break;
    case 1:
        HandleCompressedBlock(Tables().fixedLiterals, Tables().fixedDistances);
        break;
    case 2:
        ReadDynamicHuffmanCodes();
        HandleCompressedBlock(*m_LiteralTable, *m_DistanceTable);
        break;
    default:
        throw InflateException("The decompression type for the block is not valid");
    }
}

void Inflater::HandleUncompressedBlock()
{
    GetNextData(m_BitCount & 7); // to the byte boundary
    unsigned const length = GetNextData(16);
    unsigned const complement = GetNextData(16);
    if (length != (~complement & 0xffffu))
        throw InflateException("The lengths do not match in the uncompressed block");
    std::size_t left = length;
    while (left > 0)
    {
        if (m_BitCount >= 8)
        {
            unsigned char const value = static_cast<unsigned char>(GetNextData(8));
            ReserveOutput(1);
            m_Output.get()[m_OutputLength++] = value;
            --left;
            continue;
        }
        // The bit buffer is empty and on a byte boundary: copy straight from the input. Bits
        // the buffer read ahead belong to the bytes copied here, so they go.
        m_Bits = 0;
        std::size_t n = std::min(left, m_BytesLeft);
        std::size_t const room = m_OutputLimit - m_OutputLength;
        bool const overflows = n > room;
        if (overflows)
            n = room;
        ReserveOutput(n);
        std::memcpy(m_Output.get() + m_OutputLength, m_NextByte, n);
        m_OutputLength += n;
        m_NextByte += n;
        m_BytesLeft -= n;
        left -= n;
        if (overflows)
        {
            GetNextData(8); // the byte that does not fit is read before the output refuses it
            ReserveOutput(1);
        }
        if (m_BytesLeft == 0)
            FetchInput();
    }
}

void Inflater::HandleWindowCopy(std::size_t distance, std::size_t length)
{
    if (distance > m_WindowSize)
        distance = ((distance - 1) & (m_WindowSize - 1)) + 1;
    if (distance > m_OutputLength)
        throw InflateException("The distance value is not valid");
    if (m_OutputCapacity - m_OutputLength < length)
        ReserveOutput(length);
    unsigned char* out = m_Output.get() + m_OutputLength;
    unsigned char const* from = out - distance;
    m_OutputLength += length;
    if (distance >= 8)
    {
        unsigned char* const end = out + length;
        do
        {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        } while (out < end);
    }
    else if (distance == 1)
        std::memset(out, *from, length);
    else
    {
        // The bytes from `from` onwards repeat with the distance as period; each copy doubles
        // the stretch that can be copied without overlap.
        std::size_t step = distance;
        while (length > 0)
        {
            std::size_t const n = std::min(step, length);
            std::memcpy(out, from, n);
            out += n;
            length -= n;
            step *= 2;
        }
    }
}

std::uint32_t Inflater::DecodeSymbolFast(HuffmanTable const& table)
{
    std::uint32_t entry = table.fast[m_Bits & FastMask];
    if (CodeLength(entry) == 0)
        entry = DecodeLong(table, m_Bits);
    m_Bits >>= CodeLength(entry);
    m_BitCount -= CodeLength(entry);
    return entry;
}

unsigned Inflater::GetNextDataFast(unsigned bits)
{
    unsigned const value = static_cast<unsigned>(LowBits(m_Bits, bits));
    m_Bits >>= bits;
    m_BitCount -= bits;
    return value;
}

template <bool Fast>
bool Inflater::HandleCode(HuffmanTable const& literals, HuffmanTable const& distances)
{
    if (Fast)
        RefillFast();
    std::uint32_t entry = Fast ? DecodeSymbolFast(literals) : DecodeSymbol(literals);
    unsigned const kind = KindOf(entry);
    if (kind == Literal)
    {
        if (m_OutputLength == m_OutputCapacity)
            ReserveOutput(1);
        m_Output.get()[m_OutputLength++] = static_cast<unsigned char>(ValueOf(entry));
        return true;
    }
    if (kind == EndOfBlock)
        return false;
    if (kind == Invalid)
        throw InflateException("The length value is not valid");
    unsigned extra = ExtraBits(entry);
    std::size_t const length =
        ValueOf(entry) + (Fast ? GetNextDataFast(extra) : GetNextData(extra));

    entry = Fast ? DecodeSymbolFast(distances) : DecodeSymbol(distances);
    if (KindOf(entry) == Invalid)
        throw InflateException("The distance value is not valid");
    extra = ExtraBits(entry);
    std::size_t const distance =
        ValueOf(entry) + (Fast ? GetNextDataFast(extra) : GetNextData(extra));
    HandleWindowCopy(distance, length);
    return true;
}

void Inflater::HandleCompressedBlock(HuffmanTable const& literals, HuffmanTable const& distances)
{
    // With 8 input bytes left one refill puts at least 56 bits in the buffer: a whole
    // length/distance pair (at most 48 bits) fits, and the input piece cannot run out inside
    // it. Nearer the end every read checks for the next piece.
    while (m_BytesLeft >= 8 ? HandleCode<true>(literals, distances)
                            : HandleCode<false>(literals, distances))
    {
    }
}

void Inflater::ReadDynamicHuffmanCodes()
{
    int const literalCount = static_cast<int>(GetNextData(5)) + 257;
    int const distanceCount = static_cast<int>(GetNextData(5)) + 1;
    int const codeLengthCount = static_cast<int>(GetNextData(4)) + 4;
    StaticTables const& tables = Tables();

    unsigned char codeLengthLengths[19] = {};
    for (int i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[CodeLengthOrder[i]] = static_cast<unsigned char>(GetNextData(3));
    BuildTable(*m_CodeLengthTable, codeLengthLengths, 19, tables.codeLengthInfo, 7);

    // The literal and the distance lengths are one sequence of code lengths: a repeat may run
    // from the last literal lengths into the first distance lengths.
    unsigned char lengths[288 + 32] = {};
    ReadHuffmanCodeLengths(literalCount + distanceCount, lengths);
    unsigned char literalLengths[288] = {};
    std::copy(lengths, lengths + literalCount, literalLengths);
    BuildTable(*m_LiteralTable, literalLengths, 288, tables.literalInfo, 15);
    unsigned char distanceLengths[32] = {};
    std::copy(lengths + literalCount, lengths + literalCount + distanceCount, distanceLengths);
    BuildTable(*m_DistanceTable, distanceLengths, 32, tables.distanceInfo, 15);
}

void Inflater::ReadHuffmanCodeLengths(int count, unsigned char* lengths)
{
    int i = 0;
    while (i < count)
    {
        unsigned const symbol = ValueOf(DecodeSymbol(*m_CodeLengthTable));
        if (symbol < 16)
        {
            lengths[i++] = static_cast<unsigned char>(symbol);
            continue;
        }
        unsigned char value = 0;
        int repeat;
        if (symbol == 16)
        {
            if (i == 0)
                throw InflateException("No previus values know for copying");
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(GetNextData(2));
        }
        else if (symbol == 17)
            repeat = 3 + static_cast<int>(GetNextData(3));
        else
            repeat = 11 + static_cast<int>(GetNextData(7));
        if (repeat > count - i)
            throw InflateException("The code length repeat is too long");
        std::fill(lengths + i, lengths + i + repeat, value);
        i += repeat;
    }
}

} // namespace PNG
} // namespace Texture
} // namespace Render
