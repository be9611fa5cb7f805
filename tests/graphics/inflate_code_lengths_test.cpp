// The code lengths of a dynamic block: the literal/length and the distance lengths are one
// sequence, so a repeat code may run from the one into the other. zlib itself never writes
// such a stream, other encoders do; the streams here are built bit by bit and checked against
// zlib's inflate as well as against the bytes they were built to hold. The game's own
// pictures, all written by zlib, must keep inflating byte for byte like zlib does.
#include "codec_fixtures.h"
#include "graphics/Inflate.h"
#include "support/ByteDifference.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace codec_test;
using Render::Texture::PNG::Inflater;

namespace
{

// The canonical codes of RFC 1951 3.2.2 for a set of code lengths.
std::vector<unsigned> CanonicalCodes(std::vector<int> const& lengths)
{
    int count[16] = {};
    for (int const length : lengths)
        ++count[length];
    count[0] = 0;
    unsigned next[16] = {};
    unsigned code = 0;
    for (int bits = 1; bits < 16; ++bits)
    {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<unsigned> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0)
            codes[s] = next[lengths[s]]++;
    return codes;
}

// One code-length symbol with the value of its extra bits.
struct LengthOp
{
    unsigned symbol;
    unsigned extra = 0;
};

// One piece of block data: a literal byte, or a match of length 3 (symbol 257) at a distance
// code without extra bits.
struct Token
{
    unsigned symbol;
    int distanceCode = -1;
};

// Code-length code: 4 bits for symbols 0-12, 5 bits for 13-18, a complete code.
std::vector<int> CodeLengthLengths()
{
    std::vector<int> lengths(19, 4);
    for (int s = 13; s < 19; ++s)
        lengths[s] = 5;
    return lengths;
}

// Expands the code-length symbols into the one sequence they describe.
std::vector<int> Expand(std::vector<LengthOp> const& ops)
{
    std::vector<int> lengths;
    for (LengthOp const& op : ops)
    {
        if (op.symbol < 16)
            lengths.push_back(static_cast<int>(op.symbol));
        else if (op.symbol == 16)
            lengths.insert(lengths.end(), 3 + op.extra, lengths.back());
        else if (op.symbol == 17)
            lengths.insert(lengths.end(), 3 + op.extra, 0);
        else
            lengths.insert(lengths.end(), 11 + op.extra, 0);
    }
    return lengths;
}

// The start of a final dynamic block: its counts, the code-length code and the code lengths
// written as `ops`.
void WriteCodeLengths(BitWriter& bits, int hlit, int hdist, std::vector<LengthOp> const& ops)
{
    static unsigned char const order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    static int const extraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    std::vector<int> const clLengths = CodeLengthLengths();
    std::vector<unsigned> const clCodes = CanonicalCodes(clLengths);
    bits.Bits(1, 1);
    bits.Bits(2, 2);
    bits.Bits(hlit - 257, 5);
    bits.Bits(hdist - 1, 5);
    bits.Bits(19 - 4, 4);
    for (unsigned char const s : order)
        bits.Bits(clLengths[s], 3);
    for (LengthOp const& op : ops)
    {
        bits.Code(clCodes[op.symbol], clLengths[op.symbol]);
        bits.Bits(op.extra, extraBits[op.symbol]);
    }
}

// A final dynamic block with hlit literal and hdist distance lengths written as `ops`.
Bytes DynamicBlock(int hlit, int hdist, std::vector<LengthOp> const& ops,
                   std::vector<Token> const& data)
{
    BitWriter bits;
    WriteCodeLengths(bits, hlit, hdist, ops);
    std::vector<int> const all = Expand(ops);
    if (all.size() != static_cast<std::size_t>(hlit + hdist))
        throw std::logic_error("the code lengths do not cover both alphabets");
    std::vector<int> const literalLengths(all.begin(), all.begin() + hlit);
    std::vector<int> const distanceLengths(all.begin() + hlit, all.end());
    std::vector<unsigned> const literalCodes = CanonicalCodes(literalLengths);
    std::vector<unsigned> const distanceCodes = CanonicalCodes(distanceLengths);
    for (Token const& token : data)
    {
        bits.Code(literalCodes[token.symbol], literalLengths[token.symbol]);
        if (token.distanceCode >= 0)
            bits.Code(distanceCodes[token.distanceCode], distanceLengths[token.distanceCode]);
    }
    bits.Code(literalCodes[256], literalLengths[256]);
    return bits.Finish();
}

// zlib's inflate of a raw deflate stream (windowBits < 0) or a zlib stream (windowBits 15).
Bytes ZlibInflate(Bytes const& stream, int windowBits)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        throw std::runtime_error("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    Bytes out;
    int result = Z_OK;
    while (result == Z_OK)
    {
        char buffer[65536];
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    std::string const message = z.msg != nullptr ? z.msg : "";
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib: " + message);
    return out;
}

// Our inflate of a raw deflate stream; the error text, or the bytes. The inflater asks for
// more input the moment the last bit is used, even at the very end: a few bytes of trailer
// stand in for the Adler-32 of a PNG's zlib stream.
Inflated Inflate(Bytes const& deflate, std::size_t limit)
{
    PieceSource source(deflate, deflate.size(), Bytes(4, '\0'));
    Inflater inflater;
    return InflateFrom(inflater, source, limit);
}

// Literal lengths for 'a' (97), 'b' (98): the 97 zeros before, the 157 zeros between them and
// the end-of-block symbol, then 2 bits for 'a' and 'b'.
std::vector<LengthOp> LettersAB()
{
    return {{18, 86}, {2}, {2}, {18, 127}, {18, 8}};
}

std::vector<LengthOp> Join(std::vector<LengthOp> ops, std::vector<LengthOp> const& more)
{
    ops.insert(ops.end(), more.begin(), more.end());
    return ops;
}

} // namespace

TEST(InflateCodeLengths, ARepeatMayRunFromTheLiteralLengthsIntoTheDistanceLengths)
{
    Token const a{'a'}, b{'b'};
    struct Case
    {
        char const* what;
        int hlit, hdist;
        std::vector<LengthOp> ops;
        std::vector<Token> data;
        Bytes expected;
    };
    std::vector<Case> const cases{
        // 256 and 257 get 2 bits; "16, repeat 5" gives 2 bits to 257 and distances 0-3.
        {"16 repeats the last literal length",
         258,
         4,
         Join(LettersAB(), {{2}, {16, 2}}),
         {a, b, {257, 1}},
         "ababa"},
        // Literals 258 and 259 and distance 0 have no code: one "17, three zeros".
        {"17 runs zeros across",
         260,
         4,
         Join(LettersAB(), {{2}, {2}, {17, 0}, {1}, {2}, {2}}),
         {a, b, {257, 1}},
         "ababa"},
        // Literals 258-269 and distances 0 and 1 have no code: one "18, fourteen zeros".
        {"18 runs zeros across",
         270,
         5,
         Join(LettersAB(), {{2}, {2}, {18, 3}, {1}, {2}, {2}}),
         {a, b, a, {257, 2}},
         "abaaba"},
        // The most lengths zlib takes (286 and 30): literals 257-285 and distances 0-27 have
        // no code, one "18, 57 zeros" covers them.
        {"one zero run over most of both",
         286,
         30,
         Join(LettersAB(), {{1}, {18, 46}, {1}, {1}}),
         {a, b, b, a},
         "abba"},
    };
    for (Case const& c : cases)
    {
        Bytes const deflate = DynamicBlock(c.hlit, c.hdist, c.ops, c.data);
        Inflated const ours = Inflate(deflate, 1 << 20);
        EXPECT_EQ(ours.error, "") << c.what;
        EXPECT_TRUE(byte_difference::SameBytes(c.expected, ours.bytes)) << c.what;
        EXPECT_TRUE(byte_difference::SameBytes(ZlibInflate(deflate, -15), ours.bytes)) << c.what;
    }
}

TEST(InflateCodeLengths, RepeatsThatHaveNothingToRepeatOrRunPastTheEndAreStillRefused)
{
    struct Case
    {
        char const* what;
        int hlit, hdist;
        std::vector<LengthOp> ops;
        char const* error;
    };
    std::vector<Case> const cases{
        {"16 at the very first position",
         257,
         1,
         {{16, 0}, {18, 127}, {18, 127}},
         "No previus values know for copying"},
        // 257 literal and 2 distance lengths: 256 filled, then a repeat of 3 with 3 left is
        // fine, one of 4 is not.
        {"a repeat past both alphabets", 257, 2, Join(LettersAB(), {{2}, {16, 1}}),
         "The code length repeat is too long"},
        {"zeros past both alphabets", 257, 2, Join(LettersAB(), {{2}, {17, 0}}),
         "The code length repeat is too long"},
    };
    for (Case const& c : cases)
    {
        // No data follows: the lengths already fail.
        BitWriter bits;
        WriteCodeLengths(bits, c.hlit, c.hdist, c.ops);
        bits.Bits(0, 32);
        Bytes const deflate = bits.Finish();
        EXPECT_EQ(Inflate(deflate, 1 << 20).error, c.error) << c.what;
        EXPECT_THROW(ZlibInflate(deflate, -15), std::runtime_error) << c.what;
    }
}

TEST(InflateCodeLengths, TheGamesPicturesInflateLikeZlib)
{
    int checked = 0;
    for (auto const& entry :
         std::filesystem::recursive_directory_iterator(PORCHLARK_SOURCE_DIR "/resources"))
    {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        Bytes const zlib = IdatData(file.str());
        Bytes const expected = ZlibInflate(zlib, 15);
        Inflated const ours = Inflate(zlib.substr(2), expected.size());
        EXPECT_EQ(ours.error, "") << entry.path();
        EXPECT_TRUE(byte_difference::SameBytes(expected, ours.bytes)) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 100);
}
