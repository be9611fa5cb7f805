// The decoding-table entries and the bit and copy helpers that the inflater's careful code
// (Inflate.cpp) and its fast loop (InflateFast.cpp) share. Only those two files include it.
#pragma once

#include "graphics/Inflate.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Render
{
namespace Texture
{
namespace PNG
{
namespace InflateDetail
{

// A table entry:
// - bits 0-4: the bits it consumes, its code (at this level of the table) and the extra bits
//   after it; a subtable link consumes the root bits; bit 5 stays clear, so that a shift by
//   the entry itself (which takes its low six bits) consumes them;
// - bits 6-7: for an exceptional entry, what it is (ExceptionKind);
// - bits 8-11: the code's length at this level; a subtable link holds the subtable's bits;
// - bit 12: a link to a subtable, whose start is the value;
// - bit 13: exceptional: the end of the block, a symbol no stream may use, or no code at all;
// - bit 14: a literal;
// - bit 15: two literals whose codes together fit the root: the first in bits 16-23, the
//   second in bits 24-31, bits 0-4 the two codes' lengths together and bits 8-11 the first
//   code's, so that a reader that takes one literal at a time sees the first one alone;
// - bits 16-30: the value (literal, base length, base distance, code length, subtable start).
// So one look-up gives a length or a distance together with the position of its extra bits.
constexpr std::uint32_t SubtableFlag = 1u << 12;
constexpr std::uint32_t ExceptionalFlag = 1u << 13;
constexpr std::uint32_t LiteralFlag = 1u << 14;
constexpr std::uint32_t PairFlag = 1u << 15;
enum ExceptionKind : std::uint32_t
{
    EndOfBlock = 1,
    InvalidSymbol = 2,
    NoCode = 3
};

constexpr std::uint32_t Info(unsigned extra, unsigned value)
{
    return (value << 16) | extra;
}
constexpr std::uint32_t Exceptional(ExceptionKind kind)
{
    return ExceptionalFlag | (static_cast<std::uint32_t>(kind) << 6);
}
// The entry of a symbol whose code has `length` bits at this level.
constexpr std::uint32_t Entry(std::uint32_t info, unsigned length)
{
    return info + (length << 8) + length;
}
inline unsigned Total(std::uint32_t entry)
{
    return entry & 31;
}
inline unsigned CodeBits(std::uint32_t entry)
{
    return (entry >> 8) & 15;
}
inline unsigned ExtraBits(std::uint32_t entry)
{
    return Total(entry) - CodeBits(entry);
}
inline unsigned KindOf(std::uint32_t entry)
{
    return (entry >> 6) & 3;
}
inline unsigned ValueOf(std::uint32_t entry)
{
    return (entry >> 16) & 0x7FFF;
}
inline std::uint64_t LowBits(std::uint64_t bits, unsigned count)
{
    return bits & ((std::uint64_t{1} << count) - 1);
}
// The extra bits of an entry from the bits as they were before the entry was consumed.
inline unsigned ExtraValue(std::uint64_t bits, std::uint32_t entry)
{
    return static_cast<unsigned>(LowBits(bits, Total(entry)) >> CodeBits(entry));
}

[[noreturn]] inline void Fail(char const* message)
{
    throw Inflater::InflateException(message);
}

inline std::uint64_t Load64(unsigned char const* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

inline void Copy8(unsigned char* to, unsigned char const* from)
{
    std::uint64_t word;
    std::memcpy(&word, from, 8);
    std::memcpy(to, &word, 8);
}

inline void Copy16(unsigned char* to, unsigned char const* from)
{
    unsigned char block[16];
    std::memcpy(block, from, 16);
    std::memcpy(to, block, 16);
}

// The fast loop decodes up to four entries of one or two literals between two checks of the
// room left in the output.
constexpr std::ptrdiff_t FastLiteralRoom = 8;

inline unsigned LiteralCount(std::uint32_t entry)
{
    return 1 + ((entry >> 15) & 1);
}

// Writes the literal or the two literals of an entry, and one byte more for a single literal
// (the next one written there overwrites it).
inline void StoreLiterals(unsigned char* out, std::uint32_t entry)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    out[0] = static_cast<unsigned char>(entry >> 16);
    out[1] = static_cast<unsigned char>(entry >> 24);
#else
    std::uint16_t const two = static_cast<std::uint16_t>(entry >> 16);
    std::memcpy(out, &two, 2);
#endif
}

// What CopyMatch copies without a branch on the length, from a distance of 16 or more and from
// a shorter one: most matches of pictures are shorter (a branch on the length would go either
// way on those of rows that repeat the row above).
constexpr std::size_t MatchRun = 64;
constexpr std::size_t ShortMatchRun = 32;
// The bytes CopyMatch may write beyond the end of its copy (a shortest match copies a whole
// run, a longer one whole runs past its end). The buffer has no room after its capacity, so that a
// sanitizer sees any write past it: a copy with less room than this after it goes byte by byte.
constexpr std::size_t MatchOvershoot = MatchRun - 1;
// The room the fast loop keeps at the end of the output: the longest match and what its copy
// may write beyond it, so that a match needs no check of the room of its own.
constexpr std::ptrdiff_t FastOutputMargin = 258 + MatchOvershoot;

// Copies `length` bytes from `distance` bytes back (1 <= distance, 3 <= length <= 258),
// overlapping as deflate means it: each byte is the one `distance` before it. The first
// MatchRun bytes (ShortMatchRun for a distance below 16) are copied whatever the length; only
// longer matches loop. Writes up to
// MatchOvershoot bytes beyond the end of the copy.
[[gnu::always_inline]] inline void CopyMatch(unsigned char* out, std::size_t distance,
                                             std::size_t length)
{
    unsigned char const* from = out - distance;
    unsigned char* const end = out + length;
    if (distance >= 16)
    {
        // Each 16 bytes read lie before the ones written, or among those written already.
        Copy16(out, from);
        Copy16(out + 16, from + 16);
        Copy16(out + 32, from + 32);
        Copy16(out + 48, from + 48);
        if (length <= MatchRun)
            return;
        out += MatchRun;
        from += MatchRun;
        do
        {
            Copy16(out, from);
            Copy16(out + 16, from + 16);
            Copy16(out + 32, from + 32);
            Copy16(out + 48, from + 48);
            out += MatchRun;
            from += MatchRun;
        } while (out < end);
        return;
    }
    if (distance == 1)
    {
        // A run of one byte: 16 of it at a time.
        unsigned char block[16];
        std::memset(block, *from, 16);
        std::memcpy(out, block, 16);
        std::memcpy(out + 16, block, 16);
        if (length <= ShortMatchRun)
            return;
        out += ShortMatchRun;
        do
        {
            std::memcpy(out, block, 16);
            std::memcpy(out + 16, block, 16);
            out += ShortMatchRun;
        } while (out < end);
        return;
    }
    // Then 8 bytes at a time from `from`, 8 bytes or a multiple of the distance back.
    if (distance >= 8)
    {
        Copy8(out, from);
        Copy8(out + 8, from + 8);
        Copy8(out + 16, from + 16);
        Copy8(out + 24, from + 24);
    }
    else
    {
        // Byte by byte for the first 8; from there on the bytes repeat with the distance, so
        // they equal those a multiple of it back, far enough for whole 8-byte copies.
        static unsigned char const period[8] = {0, 0, 8, 9, 8, 10, 12, 14};
        for (int k = 0; k < 8; ++k)
            out[k] = from[k];
        from = out - period[distance];
        Copy8(out + 8, from + 8);
        Copy8(out + 16, from + 16);
        Copy8(out + 24, from + 24);
    }
    if (length <= ShortMatchRun)
        return;
    out += ShortMatchRun;
    from += ShortMatchRun;
    do
    {
        Copy8(out, from);
        out += 8;
        from += 8;
    } while (out < end);
}

} // namespace InflateDetail
} // namespace PNG
} // namespace Texture
} // namespace Render
