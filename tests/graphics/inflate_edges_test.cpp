// The inflater at its edges: a match that reaches before the start of the output, in streams
// long enough for the fast loop; data that ends too soon, wherever it is cut; and the moment
// the next input piece is asked for, which the PNG reader's chunk rules depend on.
#include "codec_fixtures.h"
#include "graphics/Inflate.h"
#include "support/ByteDifference.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace codec_test;
using byte_difference::SameBytes;
using Render::Texture::PNG::Inflater;

namespace
{

std::vector<Op> Literals(std::vector<Op> ops, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        ops.push_back(Lit('a' + i % 26));
    return ops;
}

// The raw deflate data of a zlib stream: its header and Adler-32 cut off.
Bytes Raw(Bytes const& zlib)
{
    return zlib.substr(2, zlib.size() - 6);
}

} // namespace

// Streams long enough that their codes are read by the fast loop, whose matches reach one
// byte or more before the start of the output: each is refused, whether the inflater is new
// or kept from a stream before (its buffer then already there when the first code is read).
TEST(InflateEdges, AMatchReachingBeforeTheStartOfTheOutputIsRefusedInALongStream)
{
    struct Case
    {
        char const* what;
        std::vector<Op> ops;
    };
    Case const cases[] = {
        {"the first code a match", Literals({Copy(10, 1)}, 60)},
        {"a long match first", Literals({Copy(258, 200)}, 60)},
        {"three literals, then a match four back",
         Literals({Lit('x'), Lit('y'), Lit('z'), Copy(10, 4)}, 60)},
        {"three literals, then a match far back",
         Literals({Lit('x'), Lit('y'), Lit('z'), Copy(20, 3000)}, 60)},
    };
    Bytes const earlier = FixedBlock(Literals({}, 100));
    Bytes const trailer(4, '\0');
    for (bool kept : {false, true})
        for (Case const& c : cases)
        {
            std::string const what =
                std::string(c.what) + (kept ? ", kept inflater" : ", new inflater");
            Inflater inflater;
            if (kept)
            {
                PieceSource first(earlier, earlier.size(), trailer);
                ASSERT_EQ("", InflateFrom(inflater, first, 1 << 16).error) << what;
            }
            Bytes const stream = FixedBlock(c.ops);
            ASSERT_GT(stream.size(), 40u) << what << ": too short for the fast loop";
            PieceSource source(stream, stream.size(), trailer);
            Inflated const result = InflateFrom(inflater, source, 1 << 16);
            EXPECT_EQ("The distance value is not valid", result.error)
                << what << ": " << result.bytes.size() << " bytes came out";
        }
}

// A match back to the very first byte is no fault, on either path.
TEST(InflateEdges, AMatchBackToTheFirstByteCopiesIt)
{
    Bytes const stream = FixedBlock(Literals({Lit('x'), Lit('y'), Lit('z'), Copy(10, 3)}, 60));
    Bytes expected = "xyz" + Bytes("xyzxyzxyzx");
    for (unsigned i = 0; i < 60; ++i)
        expected += static_cast<char>('a' + i % 26);
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, stream.size()})
    {
        PieceSource source(stream, piece, Bytes(4, '\0'));
        Inflater inflater;
        Inflated const result = InflateFrom(inflater, source, 1 << 16);
        EXPECT_EQ("", result.error) << "pieces of " << piece;
        EXPECT_TRUE(SameBytes(expected, result.bytes)) << "pieces of " << piece;
    }
}

// Cut anywhere before its end, a stream of any block type asks for more and, given nothing,
// says that it ended too soon.
TEST(InflateEdges, DataThatEndsTooSoonSaysSoWhereverItIsCut)
{
    Bytes text;
    char const* const words[] = {"porch ", "lark ", "candy ", "door ", "knock ", "treat "};
    for (int i = 0; text.size() < 700; ++i)
        text += words[(i * 7) % 6];
    struct Stream
    {
        char const* what;
        Bytes raw;
    } const streams[] = {
        {"stored", Raw(ZlibCompress(text, 0, Z_DEFAULT_STRATEGY))},
        {"fixed", Raw(ZlibCompress(text, 6, Z_FIXED))},
        {"dynamic", Raw(ZlibCompress(text, 9, Z_DEFAULT_STRATEGY))},
    };
    for (Stream const& s : streams)
        for (std::size_t piece : {std::size_t{1}, std::size_t{5}, s.raw.size()})
            for (std::size_t cut = 0; cut < s.raw.size(); ++cut)
            {
                Bytes const head = s.raw.substr(0, cut);
                PieceSource source(head, piece);
                Inflater inflater;
                Inflated const result = InflateFrom(inflater, source, 1 << 16);
                if (result.error != "The compressed data ended too soon")
                {
                    ADD_FAILURE() << s.what << " cut at " << cut << " of " << s.raw.size()
                                  << " in pieces of " << piece << ": \"" << result.error << "\"";
                    break;
                }
            }
}

// The next piece is asked for the moment the last bit of one is used: one ask for each piece,
// and one more, with the whole output there, when the stream's last bit is the last bit of its
// last byte (a stored block ends so always).
TEST(InflateEdges, TheNextPieceIsAskedForTheMomentTheLastBitOfOneIsUsed)
{
    std::vector<Op> nineBitLiterals;
    for (unsigned i = 0; i < 6; ++i)
        nineBitLiterals.push_back(Lit(150 + i)); // 3 + 6 x 9 + 7 bits: 8 whole bytes
    Bytes stored;
    for (int i = 0; i < 50; ++i)
        stored += static_cast<char>('A' + i % 26);
    struct Stream
    {
        char const* what;
        Bytes raw;
        Bytes output;
        bool endsOnAByte;
    } const streams[] = {
        {"stored", StoredDeflate(stored), stored, true},
        {"fixed, ending inside its last byte", FixedBlock(Literals({}, 5)), "abcde", false},
        {"fixed, ending with its last byte", FixedBlock(nineBitLiterals),
         Bytes("\x96\x97\x98\x99\x9a\x9b"), true},
    };
    ASSERT_EQ(8u, streams[2].raw.size());
    for (Stream const& s : streams)
        for (std::size_t piece :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, s.raw.size()})
        {
            std::string const what = std::string(s.what) + ", pieces of " + std::to_string(piece);
            PieceSource source(s.raw, piece, Bytes(4, '\0'));
            Inflater inflater;
            Inflated const result = InflateFrom(inflater, source, 1 << 16);
            ASSERT_EQ("", result.error) << what;
            EXPECT_TRUE(SameBytes(s.output, result.bytes)) << what;
            std::size_t const pieces = (s.raw.size() + piece - 1) / piece;
            ASSERT_EQ(pieces + (s.endsOnAByte ? 1 : 0), source.OutputAtAsk().size()) << what;
            if (s.endsOnAByte)
            {
                EXPECT_EQ(s.output.size(), source.OutputAtAsk().back()) << what;
            }
        }
}
