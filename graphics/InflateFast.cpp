// The inflater's fast loop: whole codes decoded with the state in locals while the input piece
// and the output buffer have room to spare; the careful code in Inflate.cpp does the rest.
#include "graphics/Inflate.h"
#include "graphics/InflateTables.h"

#include <cstddef>
#include <cstdint>

namespace Render
{
namespace Texture
{
namespace PNG
{

using namespace InflateDetail;

template <bool NearEnd>
bool Inflater::DecodeFast(LiteralTable const& literals, DistanceTable const& distances)
{
    // With 8 input bytes beyond the buffer one refill makes all 64 bits of the buffer stream
    // bits, of which it counts at least 56: a whole length/distance pair (at most 48 bits)
    // fits, and since a refill takes at most 7 bytes the last bit of the piece is never used
    // here. A refill only adds bits above those in the buffer, so the next entry is looked up
    // before it, while the refill's load runs: after at most 48 bits there are still 16.
    //
    // The buffer is shifted by the entry itself (a shift takes the low six bits, and bit 5 of
    // an entry is clear), and bitCount is lowered by the whole entry: its high bits then say
    // nothing, but the entry's bits above 5 are a multiple of 64, so bitCount stays the count
    // of bits in the buffer modulo 64, which is all a refill reads. So the chain from one
    // look-up to the next has no masking of the entry in it.
    //
    // Away from the end of the output (NearEnd false) the loop runs while a whole match and
    // its copy's overshoot fit, so a match checks only its distance. Near the end it checks
    // each match's room and copies exactly where the overshoot does not fit; it hands back
    // once the buffer has grown past the margin again.
    constexpr unsigned LiteralMask = (1u << LiteralTable::Root) - 1;
    constexpr unsigned DistanceMask = (1u << DistanceTable::Root) - 1;
    unsigned char const* in = m_NextByte;
    unsigned char const* const inEnd = m_NextByte + m_BytesLeft;
    unsigned char const* const inLast = inEnd - 8;
    std::uint64_t bits = m_Bits;
    unsigned bitCount = static_cast<unsigned>(m_BitCount);
    unsigned char* base = m_Output.get();
    unsigned char* out = base + m_OutputLength;
    unsigned char* outEnd = base + m_OutputCapacity;
    std::size_t const window = m_WindowSize;
    auto save = [&]
    {
        m_NextByte = in;
        m_BytesLeft = static_cast<std::size_t>(inEnd - in);
        m_Bits = bits;
        m_BitCount = static_cast<int>(bitCount & 63);
        m_OutputLength = static_cast<std::size_t>(out - base);
    };
    auto more = [&]
    {
        std::ptrdiff_t const room = outEnd - out;
        if (NearEnd)
            return in <= inLast && room >= FastLiteralRoom && room < FastOutputMargin;
        return in <= inLast && room >= FastOutputMargin;
    };
    auto refill = [&]
    {
        bits |= Load64(in) << (bitCount & 63);
        in += 7 - ((bitCount >> 3) & 7);
        bitCount |= 56;
    };
    auto consume = [&](std::uint32_t entry)
    {
        bits >>= entry & 63;
        bitCount -= entry;
    };
    auto literal = [&](std::uint32_t entry)
    {
        StoreLiterals(out, entry);
        out += LiteralCount(entry);
    };
    if (!more())
        return false;
    refill();
    std::uint32_t entry = literals.entries[bits & LiteralMask];
    for (;;)
    {
        // Here the buffer holds at least 56 bits and entry is the root entry of the next code.
        if (entry & SubtableFlag)
        {
            bits >>= LiteralTable::Root;
            bitCount -= LiteralTable::Root;
            entry = literals.entries[ValueOf(entry) + LowBits(bits, CodeBits(entry))];
        }
        std::uint64_t saved = bits;
        consume(entry);
        if (entry & LiteralFlag)
        {
            // Three more entries of root length fit in what is left of the 56 bits (at most
            // 15 + 3 x 11 used), with the root's bits still there for the next look-up.
            literal(entry);
            entry = literals.entries[bits & LiteralMask];
            if (entry & LiteralFlag)
            {
                consume(entry);
                literal(entry);
                entry = literals.entries[bits & LiteralMask];
                if (entry & LiteralFlag)
                {
                    consume(entry);
                    literal(entry);
                    entry = literals.entries[bits & LiteralMask];
                    if (entry & LiteralFlag)
                    {
                        consume(entry);
                        literal(entry);
                        entry = literals.entries[bits & LiteralMask];
                    }
                }
            }
            if (!more())
                break;
            refill();
            continue;
        }
        if (entry & ExceptionalFlag)
        {
            save();
            if (KindOf(entry) == EndOfBlock)
                return true;
            Fail(KindOf(entry) == NoCode ? "The huffman code is not valid"
                                         : "The length value is not valid");
        }
        std::size_t const length = ValueOf(entry) + ExtraValue(saved, entry);

        entry = distances.entries[bits & DistanceMask];
        if (entry & SubtableFlag)
        {
            bits >>= DistanceTable::Root;
            bitCount -= DistanceTable::Root;
            entry = distances.entries[ValueOf(entry) + LowBits(bits, CodeBits(entry))];
        }
        saved = bits;
        consume(entry);
        if (entry & ExceptionalFlag)
        {
            save();
            Fail(KindOf(entry) == NoCode ? "The huffman code is not valid"
                                         : "The distance value is not valid");
        }
        std::size_t const distance = ValueOf(entry) + ExtraValue(saved, entry);
        entry = literals.entries[bits & LiteralMask];
        std::size_t const written = static_cast<std::size_t>(out - base);
        std::size_t const reach = written < window ? written : window;
        if (distance > reach ||
            (NearEnd && length + MatchOvershoot > static_cast<std::size_t>(outEnd - out)))
        {
            // A copy from a window smaller than the data so far, one from before the start,
            // or one without room for its overshoot: the careful copy grows the buffer, copies
            // exactly near its end or says what is wrong.
            save();
            HandleWindowCopy(distance, length);
            base = m_Output.get();
            out = base + m_OutputLength;
            outEnd = base + m_OutputCapacity;
        }
        else
        {
            CopyMatch(out, distance, length);
            out += length;
        }
        if (!more())
            break;
        refill();
    }
    save();
    return false;
}

template bool Inflater::DecodeFast<false>(LiteralTable const&, DistanceTable const&);
template bool Inflater::DecodeFast<true>(LiteralTable const&, DistanceTable const&);

void Inflater::HandleCompressedBlock(LiteralTable const& literals, DistanceTable const& distances)
{
    for (;;)
    {
        std::size_t const room = m_OutputCapacity - m_OutputLength;
        if (m_BytesLeft >= 8)
        {
            if (room >= static_cast<std::size_t>(FastOutputMargin))
            {
                if (DecodeFast<false>(literals, distances))
                    return;
                continue; // the input piece or the margin ran out
            }
            if (room >= static_cast<std::size_t>(FastLiteralRoom) &&
                DecodeFast<true>(literals, distances))
                return;
        }
        // Near the end of an input piece, or of the room in the output buffer.
        if (!HandleCode(literals, distances))
            return;
    }
}

} // namespace PNG
} // namespace Texture
} // namespace Render
