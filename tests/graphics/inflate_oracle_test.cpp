// Our inflate against zlib: streams that zlib writes at every level and strategy (stored,
// fixed and dynamic blocks) must inflate byte for byte to what zlib inflates, however the
// compressed data is cut into pieces.
#include "codec_fixtures.h"
#include "graphics/Inflate.h"
#include "support/ByteDifference.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

using namespace codec_test;
using byte_difference::SameBytes;
using Render::Texture::PNG::Inflater;

namespace
{

// Inflates a zlib stream (header skipped, trailer left in place as in a PNG).
Bytes Inflate(Bytes const& zlib, std::size_t limit, std::size_t piece)
{
    Bytes const deflate = zlib.substr(2);
    PieceSource source(deflate, piece);
    Inflater inflater;
    inflater.Start(source, limit, 32768);
    inflater.Decompress();
    return Bytes(reinterpret_cast<char const*>(inflater.GetOutput()), inflater.GetOutputLength());
}

int FirstBlockType(Bytes const& zlib)
{
    return (static_cast<unsigned char>(zlib[2]) >> 1) & 3;
}

struct Content
{
    char const* name;
    Bytes bytes;
};

std::vector<Content> Contents()
{
    std::mt19937 random(12345);
    Bytes noise, text, runs, rows;
    for (int i = 0; i < 70000; ++i)
        noise += static_cast<char>(random());
    char const* const words[] = {"porch ", "lark ", "candy ", "door ", "knock ", "treat ", "\n"};
    while (text.size() < 100000)
        text += words[random() % 7];
    while (runs.size() < 120000)
        runs += Bytes(1 + random() % 600, static_cast<char>(random() % 4));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 600; ++x)
            rows += static_cast<char>(x % 3 == 0 ? (x / 3 + y) & 0xFF : (x * y) >> 6);
    return {{"noise", noise}, {"text", text}, {"runs", runs},
            {"rows", rows},   {"empty", ""},  {"one byte", "x"}};
}

} // namespace

TEST(InflateOracle, EveryLevelAndStrategyMatchesZlib)
{
    struct Strategy
    {
        char const* name;
        int value;
    };
    std::vector<Strategy> const strategies{{"default", Z_DEFAULT_STRATEGY},
                                           {"filtered", Z_FILTERED},
                                           {"huffman only", Z_HUFFMAN_ONLY},
                                           {"rle", Z_RLE},
                                           {"fixed", Z_FIXED}};
    for (Content const& content : Contents())
        for (int level = 0; level <= 9; ++level)
            for (Strategy const& strategy : strategies)
            {
                if (level == 0 && strategy.value != Z_DEFAULT_STRATEGY)
                    continue;
                Bytes const zlib = ZlibCompress(content.bytes, level, strategy.value);
                Bytes const expected = ZlibUncompress(zlib, content.bytes.size());
                std::string const what = std::string(content.name) + " level " +
                                         std::to_string(level) + " " + strategy.name;
                EXPECT_TRUE(SameBytes(expected, Inflate(zlib, expected.size(), 1 << 30))) << what;
            }
}

TEST(InflateOracle, StoredFixedAndDynamicBlocksAreAllExercised)
{
    Bytes const text = Contents()[1].bytes;
    struct Case
    {
        int level, strategy, blockType;
    };
    for (Case const& c :
         std::vector<Case>{{0, Z_DEFAULT_STRATEGY, 0}, {6, Z_FIXED, 1}, {6, Z_DEFAULT_STRATEGY, 2}})
    {
        Bytes const zlib = ZlibCompress(text, c.level, c.strategy);
        ASSERT_EQ(FirstBlockType(zlib), c.blockType);
        EXPECT_TRUE(SameBytes(text, Inflate(zlib, text.size(), 1 << 30))) << c.blockType;
    }
}

TEST(InflateOracle, PiecesOfAnySizeGiveTheSameBytes)
{
    for (Content const& content : Contents())
    {
        if (content.bytes.size() < 1000)
            continue;
        Bytes const head = content.bytes.substr(0, 20000);
        for (int level : {0, 1, 6, 9})
        {
            Bytes const zlib = ZlibCompress(head, level, Z_DEFAULT_STRATEGY, 1);
            for (std::size_t piece : {1u, 2u, 3u, 8u, 9u, 4095u})
                EXPECT_TRUE(SameBytes(head, Inflate(zlib, head.size(), piece)))
                    << content.name << " level " << level << " pieces of " << piece;
        }
    }
}

// Literals of a few bits each, block after block: the fast loop takes two literals in one
// look-up there, and the careful path near the end of each piece one at a time.
TEST(InflateOracle, LongBlocksOfShortLiteralCodes)
{
    std::mt19937 random(777);
    Bytes skewed;
    while (skewed.size() < 90000)
        skewed += static_cast<char>('a' + __builtin_ctz(static_cast<unsigned>(random()) | 0x800));
    for (int strategy : {Z_HUFFMAN_ONLY, Z_DEFAULT_STRATEGY})
    {
        Bytes const zlib = ZlibCompress(skewed, 6, strategy);
        for (std::size_t piece : {std::size_t{1} << 30, std::size_t{4095}, std::size_t{9}})
            EXPECT_TRUE(SameBytes(skewed, Inflate(zlib, skewed.size(), piece)))
                << "strategy " << strategy << " pieces of " << piece;
    }
}

TEST(InflateOracle, OutputLimitIsExact)
{
    for (Content const& content : Contents())
    {
        if (content.bytes.empty())
            continue;
        for (int level : {0, 6})
        {
            Bytes const zlib = ZlibCompress(content.bytes, level, Z_DEFAULT_STRATEGY);
            try
            {
                Inflate(zlib, content.bytes.size() - 1, 1 << 30);
                ADD_FAILURE() << content.name << " level " << level << " did not run out of room";
            }
            catch (Inflater::InflateException const& error)
            {
                EXPECT_EQ(error.GetMessage(), "The output buffer is out of room") << content.name;
            }
        }
    }
}

// The fuzz target's seeds, cut into pieces the way the target cuts them: where zlib inflates a
// seed, ours gives the same bytes.
TEST(InflateOracle, TheFuzzSeedsInflateLikeZlib)
{
    int checked = 0;
    for (auto const& entry : std::filesystem::directory_iterator(PORCHLARK_SOURCE_DIR
                                                                 "/tests/fuzz/corpus/fuzz_inflate"))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        Bytes const seed = file.str();
        ASSERT_FALSE(seed.empty()) << entry.path();
        unsigned char const first = static_cast<unsigned char>(seed[0]);
        std::size_t const piece = first < 128 ? 1 + first % 16 : seed.size();
        Bytes const deflate = seed.substr(1);

        z_stream z{};
        ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
        Bytes expected(1 << 20, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflate.data()));
        z.avail_in = static_cast<uInt>(deflate.size());
        z.next_out = reinterpret_cast<Bytef*>(&expected[0]);
        z.avail_out = static_cast<uInt>(expected.size());
        int const result = inflate(&z, Z_FINISH);
        expected.resize(expected.size() - z.avail_out);
        inflateEnd(&z);
        ASSERT_EQ(result, Z_STREAM_END) << entry.path() << " is no longer a whole stream";
        // The inflater asks for a piece more the moment the last bit is used: padding.
        EXPECT_TRUE(
            SameBytes(expected, Inflate("xx" + deflate + Bytes(4, '\0'), expected.size(), piece)))
            << entry.path();
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// Matches of every short distance (the copies that overlap themselves) and of lengths around
// every copy step, anywhere in the output and ending at its last byte, where the buffer has no
// room for a copy's overshoot.
TEST(InflateOracle, MatchesOfEveryDistanceAndLengthCopyExactly)
{
    std::mt19937 random(4242);
    for (int distance = 1; distance <= 40; ++distance)
    {
        Bytes data;
        for (int length : {3, 4, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 40, 41, 64, 100, 257, 258})
        {
            Bytes pattern;
            for (int k = 0; k < distance; ++k)
                pattern += static_cast<char>(random());
            data += pattern;
            for (int k = 0; k < length; ++k)
                data += pattern[k % distance];
        }
        for (int level : {1, 9})
        {
            Bytes const zlib = ZlibCompress(data, level, Z_DEFAULT_STRATEGY);
            for (std::size_t limit : {data.size(), data.size() + 1000})
                ASSERT_TRUE(SameBytes(data, Inflate(zlib, limit, 1 << 30)))
                    << "distance " << distance << " level " << level << " limit " << limit;
            // Output ending in a match of each length.
            for (std::size_t end = data.size() / 2; end < data.size(); end += 37)
            {
                Bytes const part = data.substr(0, end);
                ASSERT_TRUE(SameBytes(
                    part, Inflate(ZlibCompress(part, level, Z_DEFAULT_STRATEGY), end, 1 << 30)))
                    << "distance " << distance << " level " << level << " ending at " << end;
            }
        }
    }
}

// A window smaller than the distances of the stream: whole pieces (the fast loop) and pieces of
// one byte (every bit read with its checks) give the same bytes, or fail with the same error;
// and a stream written for a small window inflates like zlib in it.
TEST(InflateOracle, ASmallWindowDecodesTheSameInTheFastLoopAndBitByBit)
{
    auto inflate = [](Bytes const& zlib, std::size_t limit, std::size_t piece, std::size_t window)
    {
        Bytes const deflate = zlib.substr(2);
        PieceSource source(deflate, piece);
        Inflater inflater;
        inflater.Start(source, limit, window);
        try
        {
            inflater.Decompress();
        }
        catch (Inflater::InflateException const& error)
        {
            return "error: " + error.GetMessage();
        }
        return Bytes(reinterpret_cast<char const*>(inflater.GetOutput()),
                     inflater.GetOutputLength());
    };
    for (Content const& content : Contents())
    {
        if (content.bytes.size() < 1000)
            continue;
        Bytes const zlib = ZlibCompress(content.bytes, 6, Z_DEFAULT_STRATEGY);
        for (std::size_t window : {std::size_t{256}, std::size_t{4096}})
        {
            Bytes const whole = inflate(zlib, content.bytes.size(), 1 << 30, window);
            ASSERT_TRUE(SameBytes(inflate(zlib, content.bytes.size(), 1, window), whole))
                << content.name << " window " << window;
        }
    }
    Bytes const text = Contents()[1].bytes;
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 9, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes zlib(deflateBound(&z, text.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(&zlib[0]);
    z.avail_out = static_cast<uInt>(zlib.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    zlib.resize(z.total_out);
    deflateEnd(&z);
    EXPECT_TRUE(SameBytes(text, inflate(zlib, text.size(), 1 << 30, 512)));
}
