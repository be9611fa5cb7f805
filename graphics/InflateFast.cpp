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

namespace
{

// The loop's state, in the loop's locals while it runs.
struct FastState
{
    unsigned char const* in;
    unsigned char const* inEnd;
    std::uint64_t bits;
    unsigned bitCount; // modulo 64, see below
    unsigned char* base;
    unsigned char* out;
    unsigned char* outEnd;
    std::size_t window;
    // Of a match the loop hands to the careful copy.
    std::size_t length;
    std::size_t distance;
    // Of an exceptional entry.
    std::uint32_t entry;
};

enum class FastStop
{
    Room,        // the input piece or the room in the output ran short
    EndOfBlock,  // the block ended
    CarefulCopy, // a match for the careful copy: length and distance in the state
    BadLength,   // entry: no code, or a length symbol no stream may use
    BadDistance  // entry: no code, or a distance symbol no stream may use
};

// With 8 input bytes beyond the buffer one refill makes all 64 bits of the buffer stream bits,
// of which it counts at least 56: a whole length/distance pair (at most 48 bits) fits, and
// since a refill takes at most 7 bytes the last bit of the piece is never used here. A refill
// only adds bits above those in the buffer, so the next entry is looked up before it, while
// the refill's load runs: after at most 48 bits there are still 16.
//
// The buffer is shifted by the entry itself (a shift takes the low six bits, and bit 5 of an
// entry is clear), and bitCount is lowered by the whole entry: its high bits then say nothing,
// but the entry's bits above 5 are a multiple of 64, so bitCount stays the count of bits in
// the buffer modulo 64, which is all a refill reads. So the chain from one look-up to the next
// has no masking of the entry in it.
//
// Away from the end of the output (NearEnd false) the loop runs while a whole match and its
// copy's overshoot fit, so a match checks only its distance. Near the end it checks each
// match's room, and hands back once the buffer has grown past the margin again. With the full
// window of 32 KiB (FullWindow) no distance reaches beyond it, and a match checks only that it
// does not reach before the start.
template <bool NearEnd, bool FullWindow>
[[gnu::always_inline]] inline FastStop FastLoop(FastState& state,
                                                Inflater::LiteralTable const& literals,
                                                Inflater::DistanceTable const& distances)
{
    using DistanceTable = Inflater::DistanceTable;
    unsigned const LiteralMask = (1u << literals.rootBits) - 1;
    constexpr unsigned DistanceMask = (1u << DistanceTable::Root) - 1;
    unsigned char const* in = state.in;
    unsigned char const* const inLast = state.inEnd - 8;
    std::uint64_t bits = state.bits;
    unsigned bitCount = state.bitCount;
    unsigned char* const base = state.base;
    unsigned char* out = state.out;
    unsigned char* const outEnd = state.outEnd;
    std::size_t const window = state.window;
    auto stop = [&](FastStop why)
    {
        state.in = in;
        state.bits = bits;
        state.bitCount = bitCount & 63;
        state.out = out;
        return why;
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
        return FastStop::Room;
    refill();
    std::uint32_t entry = literals.entries[bits & LiteralMask];
    for (;;)
    {
        // Here the buffer holds at least 56 bits and entry is the root entry of the next code.
        if (entry & SubtableFlag)
        {
            consume(entry); // a link consumes the root's bits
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
                return stop(FastStop::Room);
            refill();
            continue;
        }
        if (entry & ExceptionalFlag)
        {
            state.entry = entry;
            return stop(KindOf(entry) == EndOfBlock ? FastStop::EndOfBlock : FastStop::BadLength);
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
            state.entry = entry;
            return stop(FastStop::BadDistance);
        }
        std::size_t const distance = ValueOf(entry) + ExtraValue(saved, entry);
        entry = literals.entries[bits & LiteralMask];
        std::size_t const written = static_cast<std::size_t>(out - base);
        std::size_t const reach = FullWindow || written < window ? written : window;
        if (distance > reach ||
            (NearEnd && length + MatchOvershoot > static_cast<std::size_t>(outEnd - out)))
        {
            // A copy from a window smaller than the data so far, one from before the start,
            // or one without room for its overshoot: for the careful copy. The next entry is
            // looked up again after it.
            state.length = length;
            state.distance = distance;
            return stop(FastStop::CarefulCopy);
        }
        CopyMatch(out, distance, length);
        out += length;
        if (!more())
            return stop(FastStop::Room);
        refill();
    }
}

// The window as deflate allows it at most.
constexpr std::size_t FullWindow = 32768;

template <bool NearEnd>
FastStop FastLoopPlain(FastState& state, Inflater::LiteralTable const& literals,
                       Inflater::DistanceTable const& distances)
{
    if (!NearEnd && state.window == FullWindow)
        return FastLoop<false, true>(state, literals, distances);
    return FastLoop<NearEnd, false>(state, literals, distances);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop with the shifts of BMI2, which take their count from any register and leave
// the flags alone: the chain from one look-up to the next gets shorter. Chosen at run time.
template <bool NearEnd>
__attribute__((target("bmi2"))) FastStop FastLoopBmi2(FastState& state,
                                                      Inflater::LiteralTable const& literals,
                                                      Inflater::DistanceTable const& distances)
{
    if (!NearEnd && state.window == FullWindow)
        return FastLoop<false, true>(state, literals, distances);
    return FastLoop<NearEnd, false>(state, literals, distances);
}

bool HasBmi2()
{
    static bool const has = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("bmi2") != 0;
    }();
    return has;
}
#endif

} // namespace

template <bool NearEnd>
bool Inflater::DecodeFast(LiteralTable const& literals, DistanceTable const& distances)
{
    FastState state;
    state.in = m_NextByte;
    state.inEnd = m_NextByte + m_BytesLeft;
    state.bits = m_Bits;
    state.bitCount = static_cast<unsigned>(m_BitCount);
    state.window = m_WindowSize;
#if defined(__x86_64__) && defined(__GNUC__)
    bool const bmi2 = HasBmi2();
#endif
    for (;;)
    {
        state.base = m_Output.get();
        state.out = state.base + m_OutputLength;
        state.outEnd = state.base + m_OutputCapacity;
#if defined(__x86_64__) && defined(__GNUC__)
        FastStop const why = bmi2 ? FastLoopBmi2<NearEnd>(state, literals, distances)
                                  : FastLoopPlain<NearEnd>(state, literals, distances);
#else
        FastStop const why = FastLoopPlain<NearEnd>(state, literals, distances);
#endif
        m_NextByte = state.in;
        m_BytesLeft = static_cast<std::size_t>(state.inEnd - state.in);
        m_Bits = state.bits;
        m_BitCount = static_cast<int>(state.bitCount);
        m_OutputLength = static_cast<std::size_t>(state.out - state.base);
        switch (why)
        {
        case FastStop::Room:
            return false;
        case FastStop::EndOfBlock:
            return true;
        case FastStop::CarefulCopy:
            // The careful copy grows the buffer, copies exactly near its end or says what is
            // wrong; then the loop goes on.
            HandleWindowCopy(state.distance, state.length);
            continue;
        case FastStop::BadLength:
            Fail(KindOf(state.entry) == NoCode ? "The huffman code is not valid"
                                               : "The length value is not valid");
        case FastStop::BadDistance:
            Fail(KindOf(state.entry) == NoCode ? "The huffman code is not valid"
                                               : "The distance value is not valid");
        }
    }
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
