#include "graphics/Inflate.h"
#include "graphics/InflateTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Render
{
namespace Texture
{
namespace PNG
{

using namespace InflateDetail;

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

// A dynamic block gets entries of two literals when at least this much output may follow.
constexpr std::size_t PairedBlockOutput = 65536;
// A dynamic block with less output than this to come gets a literal root of 9 bits: making
// the 2048 entries of the full root would cost more than its look-ups save.
constexpr std::size_t SmallBlockOutput = 16384;
// Up to this size the whole output is allocated at once (pages cost nothing until written);
// beyond it the buffer doubles as data arrives.
constexpr std::size_t InitialOutput = std::size_t{64} << 20;

unsigned char const CodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

struct BitReversal
{
    unsigned char byte[256];
    BitReversal()
    {
        for (unsigned i = 0; i < 256; ++i)
        {
            unsigned r = 0;
            for (int b = 0; b < 8; ++b)
                r |= ((i >> b) & 1) << (7 - b);
            byte[i] = static_cast<unsigned char>(r);
        }
    }
    // The low `length` bits of code, last bit first (length 1 to 15).
    unsigned operator()(unsigned code, unsigned length) const
    {
        unsigned const r = (unsigned{byte[code & 255]} << 8) | byte[(code >> 8) & 255];
        return r >> (16 - length);
    }
};
BitReversal const Reverse;

// Counts the lengths and lists the used symbols by length and then by value.
#if !defined(__SSE2__)
void SortSymbolsPlain(Inflater::HuffmanCode& code, unsigned char const* lengths, int symbolCount)
{
    std::fill(std::begin(code.count), std::end(code.count), 0);
    for (int s = 0; s < symbolCount; ++s)
        ++code.count[lengths[s]];
    code.count[0] = 0;
    unsigned short next[16];
    next[1] = 0;
    for (int len = 1; len < 15; ++len)
        next[len + 1] = static_cast<unsigned short>(next[len] + code.count[len]);
    for (int s = 0; s < symbolCount; ++s)
        if (lengths[s] != 0)
            code.symbols[next[lengths[s]]++] = static_cast<unsigned short>(s);
}
#endif

// The lengths are read 16 at a time: the callers' arrays hold zeros up to a multiple of 16.
void SortSymbols(Inflater::HuffmanCode& code, unsigned char const* lengths, int symbolCount)
{
#if defined(__SSE2__)
    // Without counters in memory: each length's symbols are found by comparing 16 lengths at
    // once, in value order, and written one after another.
    int const blocks = (symbolCount + 15) / 16;
    __m128i const zero = _mm_setzero_si128();
    int used = 0;
    for (int b = 0; b < blocks; ++b)
    {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(lengths + 16 * b));
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        // The zeros counted without a popcount instruction, which x86-64 need not have.
        bits = bits - ((bits >> 1) & 0x5555);
        bits = (bits & 0x3333) + ((bits >> 2) & 0x3333);
        bits = (bits + (bits >> 4)) & 0x0F0F;
        used += 16 - static_cast<int>((bits + (bits >> 8)) & 0x1F);
    }
    code.count[0] = 0;
    int at = 0;
    for (int len = 1; len <= 15; ++len)
    {
        int const before = at;
        if (at < used)
        {
            __m128i const wanted = _mm_set1_epi8(static_cast<char>(len));
            for (int b = 0; b < blocks; ++b)
            {
                __m128i const v =
                    _mm_loadu_si128(reinterpret_cast<__m128i const*>(lengths + 16 * b));
                unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
                while (mask != 0)
                {
                    code.symbols[at++] = static_cast<unsigned short>(16 * b + __builtin_ctz(mask));
                    mask &= mask - 1;
                }
            }
        }
        code.count[len] = static_cast<unsigned short>(at - before);
    }
#else
    SortSymbolsPlain(code, lengths, symbolCount);
#endif
}

// Copies the first half of a table of `size` entries (a power of two) onto its second half.
inline void DoubleTable(std::uint32_t* entries, unsigned size)
{
    unsigned const half = size / 2;
    if (half >= 16)
    {
        // The library copy moves the larger halves with the widest stores the machine has.
        std::memcpy(entries + half, entries, half * sizeof *entries);
        return;
    }
    for (unsigned i = 0; i < half; ++i)
        entries[half + i] = entries[i];
}

// Builds the canonical code of the lengths and its lookup table. The k-th code of length len
// is start[len] + k. Codes that do not fit their length (an over-full set of lengths) can
// never match and stay out, as the bit-by-bit search would never reach them.
//
// Codes longer than the root share subtables by their first rootBits bits. In code order those
// prefixes never decrease, so each prefix's codes come together, and its subtable has the bits
// of its longest code beyond the root. Every subtable but the last is filled whole by its codes,
// so one of d bits holds at least d + 1 symbols: for an 11-bit root of 288 symbols at most
// 288 / 5 subtables of 16 entries and a last one of 16 (2976 entries in all), for a 9-bit root
// 288 / 7 of 64 and a last one of 64 (3200); for an 8-bit root of 32 symbols, 32 / 8
// of 128 and a last one of 128. The capacities in the header are these sums.
void BuildTable(Inflater::HuffmanCode& code, std::uint32_t* entries, int rootBits, int capacity,
                unsigned char const* lengths, int symbolCount, std::uint32_t const* info,
                int maxBits)
{
    code.info = info;
    code.maxBits = maxBits;
    code.rootBits = rootBits;
    SortSymbols(code, lengths, symbolCount);
    unsigned short offset[16]; // where each length's symbols begin
    offset[1] = 0;
    for (int len = 1; len < 15; ++len)
        offset[len + 1] = static_cast<unsigned short>(offset[len] + code.count[len]);

    unsigned start[16];
    unsigned first = 0;
    std::uint32_t space = 0; // the share of all 15-bit patterns that the codes take
    start[0] = 0;
    for (int len = 1; len <= 15; ++len)
    {
        first = (first + code.count[len - 1]) << 1;
        start[len] = first;
        space += std::uint32_t{code.count[len]} << (15 - len);
    }

    // The root grows one bit at a time: a table for len bits is the one for len - 1 bits
    // twice over, with the codes of length len put in; so every code is written once and
    // the rest is copying. Where no code matches, the no-code entry of the start stays.
    unsigned const rootSize = 1u << rootBits;
    bool const gaps = space < (1u << 15);
    entries[0] = entries[1] = Exceptional(NoCode);
    for (int len = 1; len <= rootBits; ++len)
    {
        unsigned const size = 1u << len;
        if (len > 1)
            DoubleTable(entries, size);
        if (len > maxBits)
            continue;
        for (unsigned k = 0; k < code.count[len]; ++k)
        {
            unsigned const c = start[len] + k;
            if (c >= size)
                break;
            entries[Reverse(c, len)] = Entry(info[code.symbols[offset[len] + k]], len);
        }
    }

    // The longer codes in code order: their bits reversed (first bit lowest), length, entry.
    struct LongCode
    {
        unsigned reversed;
        int length;
        std::uint32_t info;
    };
    LongCode longCodes[288];
    int longCount = 0;
    for (int len = rootBits + 1; len <= maxBits; ++len)
        for (unsigned k = 0; k < code.count[len]; ++k)
        {
            unsigned const c = start[len] + k;
            if (c >= (1u << len))
                break;
            longCodes[longCount++] = {Reverse(c, len), len, info[code.symbols[offset[len] + k]]};
        }
    unsigned used = rootSize;
    for (int i = 0; i < longCount;)
    {
        unsigned const prefix = longCodes[i].reversed & (rootSize - 1);
        int end = i + 1;
        while (end < longCount && (longCodes[end].reversed & (rootSize - 1)) == prefix)
            ++end;
        int const bits = longCodes[end - 1].length - rootBits;
        unsigned const subtable = used;
        used += 1u << bits;
        if (used > static_cast<unsigned>(capacity))
            Fail("The huffman code is not valid"); // cannot happen, see above
        if (gaps)
            std::fill(entries + subtable, entries + used, Exceptional(NoCode));
        entries[prefix] = (subtable << 16) | SubtableFlag | (static_cast<unsigned>(bits) << 8) |
                          static_cast<unsigned>(rootBits);
        for (; i < end; ++i)
        {
            int const length = longCodes[i].length - rootBits;
            std::uint32_t const entry = Entry(longCodes[i].info, length);
            for (unsigned at = longCodes[i].reversed >> rootBits; at < (1u << bits);
                 at += 1u << length)
                entries[subtable + at] = entry;
        }
    }
}

template <class Table>
void Build(Table& table, unsigned char const* lengths, int symbolCount, std::uint32_t const* info,
           int maxBits, int rootBits = Table::Root)
{
    BuildTable(table, table.entries, rootBits, Table::Size, lengths, symbolCount, info, maxBits);
}

// Makes each root entry of a literal whose code leaves room in the root for the code of a
// second literal an entry of both. The pass over the root's 2048 entries costs what pairing
// saves on several thousand literals, so it is made only for blocks with much output still to
// come (a full block of a large picture holds some 16 thousand symbols; a picture of 128 by
// 128 pixels, all of its 49 KiB in one block, decodes faster without).
void PairLiterals(Inflater::LiteralTable& table)
{
    unsigned const Root = static_cast<unsigned>(table.rootBits);
    std::uint32_t* const entries = table.entries;
    // From the top down: the entry of the second code, at i >> (first code's length), lies
    // below i, so it is still a single literal. Every entry is written back, paired or not:
    // no branch depends on the code.
    for (unsigned i = 1u << Root; i-- > 0;)
    {
        std::uint32_t const first = entries[i];
        unsigned const length = CodeBits(first);
        std::uint32_t const second = entries[i >> length];
        unsigned const both = length + CodeBits(second);
        std::uint32_t const paired = (first & 0x00FF0000u) | (second << 8 & 0xFF000000u) |
                                     PairFlag | LiteralFlag | (length << 8) | both;
        bool const pairs = (first & second & LiteralFlag) != 0 && both <= Root;
        entries[i] = pairs ? paired : first;
    }
}

struct StaticTables
{
    std::uint32_t literalInfo[288];
    std::uint32_t distanceInfo[32];
    std::uint32_t codeLengthInfo[19];
    Inflater::LiteralTable fixedLiterals;
    Inflater::DistanceTable fixedDistances;

    StaticTables()
    {
        for (unsigned s = 0; s < 256; ++s)
            literalInfo[s] = LiteralFlag | Info(0, s);
        literalInfo[256] = Exceptional(EndOfBlock);
        for (unsigned s = 257; s <= 285; ++s)
        {
            unsigned char const* entry = Inflater::ms_FixedHuffmanValues[s - 257];
            literalInfo[s] = Info(entry[1], entry[0] + 3u);
        }
        literalInfo[286] = literalInfo[287] = Exceptional(InvalidSymbol);
        for (unsigned s = 0; s < 30; ++s)
            distanceInfo[s] =
                Info(Inflater::ms_FixedHuffmanDist[s].extra, Inflater::ms_FixedHuffmanDist[s].base);
        distanceInfo[30] = distanceInfo[31] = Exceptional(InvalidSymbol);
        for (unsigned s = 0; s < 19; ++s)
            codeLengthInfo[s] = Info(0, s);

        unsigned char lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        Build(fixedLiterals, lengths, 288, literalInfo, 15);
        std::fill(lengths, lengths + 32, 5);
        Build(fixedDistances, lengths, 32, distanceInfo, 15);
    }
};

StaticTables const& Tables()
{
    static StaticTables const tables;
    return tables;
}

// One symbol of the code-length code: a length, or a run of the last length or of zeros whose
// count take(bits) reads. Answers what is wrong, or null.
template <class Take>
char const* CodeLengthStep(unsigned symbol, Take&& take, unsigned char* lengths, int& i, int count)
{
    if (symbol < 16)
    {
        lengths[i++] = static_cast<unsigned char>(symbol);
        return nullptr;
    }
    unsigned char value = 0;
    int repeat;
    if (symbol == 16)
    {
        if (i == 0)
            return "No previus values know for copying";
        value = lengths[i - 1];
        repeat = 3 + take(2);
    }
    else if (symbol == 17)
        repeat = 3 + take(3);
    else
        repeat = 11 + take(7);
    if (repeat > count - i)
        return "The code length repeat is too long";
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
    return nullptr;
}

} // namespace

Inflater::Inflater()
    : m_Source(nullptr), m_NextByte(nullptr), m_BytesLeft(0), m_Bits(0), m_BitCount(0),
      m_OutputLength(0), m_OutputCapacity(0), m_OutputLimit(0), m_WindowSize(32768)
{
}

thread_local std::unique_ptr<Inflater::DynamicTables> Inflater::ms_SpareTables;

Inflater::~Inflater()
{
    if (m_Tables && !ms_SpareTables)
        ms_SpareTables = std::move(m_Tables);
}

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
        Fail("The compressed data ended too soon");
}

void Inflater::RefillFast()
{
    m_Bits |= Load64(m_NextByte) << m_BitCount;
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

std::uint32_t Inflater::DecodeBitByBit(HuffmanCode const& code)
{
    unsigned bits = 0, first = 0, index = 0;
    for (int len = 1; len <= code.maxBits; ++len)
    {
        bits |= GetNextData(1);
        unsigned const count = code.count[len];
        if (bits < first + count)
            return Entry(code.info[code.symbols[index + bits - first]], len);
        index += count;
        first = (first + count) << 1;
        bits <<= 1;
    }
    Fail("The huffman code is not valid");
}

template <class Table> std::uint32_t Inflater::DecodeSymbol(Table const& table)
{
    // Every code has at most 15 bits; with fewer in reach the search goes bit by bit, so that
    // the next input piece is asked for exactly when the last bit of this one is used.
    if (m_BitCount < 15)
        Refill();
    if (m_BitCount < 15)
        return DecodeBitByBit(table);
    std::uint32_t entry = table.entries[m_Bits & ((1u << table.rootBits) - 1)];
    int used = 0;
    if (entry & SubtableFlag)
    {
        used = table.rootBits;
        entry = table.entries[ValueOf(entry) + LowBits(m_Bits >> used, CodeBits(entry))];
    }
    if ((entry & ExceptionalFlag) && KindOf(entry) == NoCode)
        Fail("The huffman code is not valid");
    Consume(used + static_cast<int>(CodeBits(entry)));
    return entry;
}

void Inflater::ReserveOutput(std::size_t bytes)
{
    std::size_t const needed = m_OutputLength + bytes;
    if (needed <= m_OutputCapacity)
        return;
    if (needed > m_OutputLimit)
        Fail("The output buffer is out of room");
    std::size_t const capacity = GrownCapacity(m_OutputCapacity, needed, m_OutputLimit);
    // realloc moves a large block by remapping its pages rather than copying them, so the old
    // and the new buffer are never both in memory.
    void* const grown = std::realloc(m_Output.get(), capacity);
    if (!grown)
        Fail("The output buffer is out of room");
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
        HandleCompressedBlock(m_Tables->literals, m_Tables->distances);
        break;
    default:
        Fail("The decompression type for the block is not valid");
    }
}

void Inflater::HandleUncompressedBlock()
{
    GetNextData(m_BitCount & 7); // to the byte boundary
    unsigned const length = GetNextData(16);
    unsigned const complement = GetNextData(16);
    if (length != (~complement & 0xffffu))
        Fail("The lengths do not match in the uncompressed block");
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
        Fail("The distance value is not valid");
    if (m_OutputCapacity - m_OutputLength < length)
        ReserveOutput(length);
    unsigned char* const out = m_Output.get() + m_OutputLength;
    if (m_OutputCapacity - m_OutputLength >= length + MatchOvershoot)
        CopyMatch(out, distance, length);
    else
    {
        unsigned char const* const from = out - distance;
        for (std::size_t i = 0; i < length; ++i)
            out[i] = from[i];
    }
    m_OutputLength += length;
}

bool Inflater::HandleCode(LiteralTable const& literals, DistanceTable const& distances)
{
    std::uint32_t entry = DecodeSymbol(literals);
    if (entry & LiteralFlag)
    {
        if (m_OutputLength == m_OutputCapacity)
            ReserveOutput(1);
        m_Output.get()[m_OutputLength++] = static_cast<unsigned char>(ValueOf(entry));
        return true;
    }
    if (entry & ExceptionalFlag)
    {
        if (KindOf(entry) == EndOfBlock)
            return false;
        Fail("The length value is not valid");
    }
    std::size_t const length = ValueOf(entry) + GetNextData(static_cast<int>(ExtraBits(entry)));
    entry = DecodeSymbol(distances);
    if (entry & ExceptionalFlag)
        Fail("The distance value is not valid");
    std::size_t const distance = ValueOf(entry) + GetNextData(static_cast<int>(ExtraBits(entry)));
    HandleWindowCopy(distance, length);
    return true;
}

void Inflater::ReadDynamicHuffmanCodes()
{
    if (!m_Tables)
        m_Tables = ms_SpareTables ? std::move(ms_SpareTables) : std::make_unique<DynamicTables>();
    int const literalCount = static_cast<int>(GetNextData(5)) + 257;
    int const distanceCount = static_cast<int>(GetNextData(5)) + 1;
    int const codeLengthCount = static_cast<int>(GetNextData(4)) + 4;
    StaticTables const& tables = Tables();

    unsigned char codeLengthLengths[32] = {}; // the table reads 16 lengths at a time
    for (int i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[CodeLengthOrder[i]] = static_cast<unsigned char>(GetNextData(3));
    Build(m_Tables->codeLengths, codeLengthLengths, 19, tables.codeLengthInfo, 7);

    // The literal and the distance lengths are one sequence of code lengths: a repeat may run
    // from the last literal lengths into the first distance lengths.
    unsigned char lengths[288 + 32] = {};
    ReadHuffmanCodeLengths(literalCount + distanceCount, lengths);
    unsigned char literalLengths[288] = {};
    std::copy(lengths, lengths + literalCount, literalLengths);
    std::size_t const toCome = m_OutputLimit - m_OutputLength;
    Build(m_Tables->literals, literalLengths, 288, tables.literalInfo, 15,
          toCome < SmallBlockOutput ? 9 : LiteralTable::Root);
    if (toCome >= PairedBlockOutput)
        PairLiterals(m_Tables->literals);
    unsigned char distanceLengths[32] = {};
    std::copy(lengths + literalCount, lengths + literalCount + distanceCount, distanceLengths);
    Build(m_Tables->distances, distanceLengths, 32, tables.distanceInfo, 15);
}

void Inflater::ReadHuffmanCodeLengths(int count, unsigned char* lengths)
{
    CodeLengthTable const& table = m_Tables->codeLengths;
    int i = 0;
    if (m_BytesLeft >= 8)
    {
        // While 8 input bytes are beyond the buffer, a refill brings whole codes and their
        // extra bits, and the piece cannot run out inside them; the state is kept in locals
        // meanwhile.
        unsigned char const* in = m_NextByte;
        unsigned char const* const inEnd = m_NextByte + m_BytesLeft;
        std::uint64_t bits = m_Bits;
        unsigned bitCount = static_cast<unsigned>(m_BitCount);
        auto save = [&]
        {
            m_NextByte = in;
            m_BytesLeft = static_cast<std::size_t>(inEnd - in);
            m_Bits = bits;
            m_BitCount = static_cast<int>(bitCount);
        };
        auto take = [&](unsigned n)
        {
            int const value = static_cast<int>(LowBits(bits, n));
            bits >>= n;
            bitCount -= n;
            return value;
        };
        // A code with its extra bits takes at most 14 bits: refill only below that.
        while (i < count && (bitCount >= 14 || inEnd - in >= 8))
        {
            if (bitCount < 14)
            {
                bits |= Load64(in) << bitCount;
                in += (63 - bitCount) >> 3;
                bitCount |= 56;
            }
            std::uint32_t const entry = table.entries[bits & ((1u << CodeLengthTable::Root) - 1)];
            if (entry & ExceptionalFlag)
            {
                save();
                Fail("The huffman code is not valid");
            }
            // The entry's low bits are its code's length (code lengths have no extra bits
            // in the table), and bit 5 is clear: a shift by the entry consumes the code.
            bits >>= entry & 63;
            bitCount -= Total(entry);
            if (char const* const error = CodeLengthStep(ValueOf(entry), take, lengths, i, count))
            {
                save();
                Fail(error);
            }
        }
        save();
    }
    // Near the end of an input piece every bit is read with its checks.
    auto read = [&](unsigned n) { return static_cast<int>(GetNextData(static_cast<int>(n))); };
    while (i < count)
        if (char const* const error =
                CodeLengthStep(ValueOf(DecodeSymbol(table)), read, lengths, i, count))
            Fail(error);
}

} // namespace PNG
} // namespace Texture
} // namespace Render
