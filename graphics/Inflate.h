// Render::Texture::PNG::Inflater: the deflate decoder (RFC 1951) behind the PNG reader.
//
// Contract:
// - Start() begins a stream with a fixed output limit and the window size of its zlib header;
//   Decompress() decodes blocks up to and including the final one.
// - Compressed data arrives in pieces (one per PNG data chunk). The moment the last bit of the
//   current piece has been consumed, the inflater asks its InputSource for the next piece, even
//   when that bit ended the stream: the PNG reader's chunk rules depend on exactly when the
//   next chunk is read. The source hands the piece over with SetInput (at least one byte) or
//   throws; its exceptions pass through untouched.
// - The decoded bytes stay in one buffer of at most the output limit. Beyond 64 MiB it grows
//   only as data arrives, so a small file cannot make a huge allocation by declaring a huge
//   picture; growing never holds the old and the new buffer at once.
// - Bad data throws InflateException with a message; nothing is read or written outside the
//   tables, the input piece or the output buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Render
{
namespace Texture
{
namespace PNG
{

class Inflater
{
public:
    class InflateException
    {
    public:
        explicit InflateException(std::string message) : m_Message(std::move(message)) {}
        std::string const& GetMessage() const { return m_Message; }

    private:
        std::string m_Message;
    };

    class InputSource
    {
    public:
        virtual void NextInput(Inflater& inflater) = 0;

    protected:
        ~InputSource() = default;
    };

    // The length and distance tables of RFC 1951 3.2.5: (base length - 3, extra bits) for
    // symbols 257..285, and (base distance, extra bits) for distance symbols 0..29.
    struct DistanceEntry
    {
        unsigned short base;
        unsigned char extra;
    };
    static unsigned char const ms_FixedHuffmanValues[29][2];
    static DistanceEntry const ms_FixedHuffmanDist[30];

    Inflater();
    ~Inflater();
    Inflater(Inflater const&) = delete;
    Inflater& operator=(Inflater const&) = delete;

    // Forgets any earlier stream but keeps its output buffer where it fits the new limit, so
    // an inflater that decodes many streams allocates once. Distances are taken modulo
    // windowSize (a power of two).
    void Start(InputSource& source, std::size_t outputLimit, std::size_t windowSize);
    void SetInput(unsigned char const* data, std::size_t length);
    void Decompress();

    unsigned char const* GetOutput() const { return m_Output.get(); }
    unsigned char* GetOutput() { return m_Output.get(); }
    std::size_t GetOutputLength() const { return m_OutputLength; }
    // Hands the output buffer (from malloc; free it with std::free) to the caller.
    unsigned char* TakeOutput();

    // The output buffer's next capacity when `needed` bytes no longer fit in `capacity`
    // (needed <= limit): the whole first 64 MiB (or the limit), then doubling, and the limit
    // itself once a doubling passes half of it.
    static std::size_t GrownCapacity(std::size_t capacity, std::size_t needed, std::size_t limit);

    // A decoding table. The canonical code (counts by length and the symbols in code order)
    // serves the bit-by-bit search near the end of an input piece; the entries are a direct
    // lookup of the next rootBits bits (at most RootBits), whose codes longer than that lead
    // on to a subtable (see the source file for the entry layout). Public only so that the
    // source file's helpers see it.
    struct HuffmanCode
    {
        unsigned short count[16];
        unsigned short symbols[288];
        std::uint32_t const* info;
        int maxBits;
        int rootBits;
    };
    template <int RootBits, int Capacity> struct HuffmanTable : HuffmanCode
    {
        static constexpr int Root = RootBits;
        static constexpr int Size = Capacity;
        std::uint32_t entries[Capacity];
    };
    // Capacities: the root, and room for the largest set of subtables any lengths can ask
    // for (see BuildTable). A literal table has a root of 11 bits, or of 9 for a block with
    // little output to come (fewer entries to make, more codes in subtables).
    using LiteralTable = HuffmanTable<11, 512 + 2688>;
    using DistanceTable = HuffmanTable<8, 256 + 640>;
    using CodeLengthTable = HuffmanTable<7, 128>;

private:
    InputSource* m_Source;
    unsigned char const* m_NextByte;
    std::size_t m_BytesLeft; // input bytes not yet in the bit buffer
    std::uint64_t m_Bits;    // the next bits of the stream, first bit lowest
    int m_BitCount;

    struct Free
    {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, Free> m_Output;
    std::size_t m_OutputLength;
    std::size_t m_OutputCapacity;
    std::size_t m_OutputLimit;
    std::size_t m_WindowSize;

    // The tables of the current dynamic block, made on the first one. An inflater that goes
    // leaves them to the next one made on the same thread (the PNG reader has one per file).
    struct DynamicTables
    {
        CodeLengthTable codeLengths;
        LiteralTable literals;
        DistanceTable distances;
    };
    std::unique_ptr<DynamicTables> m_Tables;
    static thread_local std::unique_ptr<DynamicTables> ms_SpareTables;

    void DecompressBlock();
    void HandleUncompressedBlock();
    void HandleCompressedBlock(LiteralTable const& literals, DistanceTable const& distances);
    // Decodes codes while the input piece has 8 bytes beyond the bit buffer and the output
    // has room for a whole match (or, NearEnd, for a literal), all state in locals; true at
    // the end of the block.
    template <bool NearEnd>
    bool DecodeFast(LiteralTable const& literals, DistanceTable const& distances);
    // One literal, or one length/distance pair and its copy, reading each bit with the checks
    // for the end of the input piece; false at the end of the block.
    bool HandleCode(LiteralTable const& literals, DistanceTable const& distances);
    void ReadDynamicHuffmanCodes();
    void ReadHuffmanCodeLengths(int count, unsigned char* lengths);
    void HandleWindowCopy(std::size_t distance, std::size_t length);

    void FetchInput();
    void RefillFast();
    void RefillSlow();
    void Refill();
    void Consume(int bits);
    unsigned GetNextData(int bits);
    // The entry of the next symbol, its code consumed; the extra bits stay in the buffer.
    template <class Table> std::uint32_t DecodeSymbol(Table const& table);
    std::uint32_t DecodeBitByBit(HuffmanCode const& code);
    void ReserveOutput(std::size_t bytes);
};

} // namespace PNG
} // namespace Texture
} // namespace Render
