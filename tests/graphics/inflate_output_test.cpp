// The inflater's output buffer: how it grows towards the limit (a picture that fills the
// limit must not end with a doubling just short of it and one more full-size step), and an
// inflater kept for many streams, which keeps its buffer but never the room of an earlier,
// larger limit.
#include "codec_fixtures.h"
#include "graphics/Inflate.h"
#include "support/ByteDifference.h"

#include <gtest/gtest.h>

#include <vector>

using namespace codec_test;
using Render::Texture::PNG::Inflater;

namespace
{
constexpr std::size_t MiB = std::size_t{1} << 20;
} // namespace

TEST(InflateOutput, TheBufferGoesStraightToTheLimitOnceADoublingPassesHalfOfIt)
{
    // 16384 rows of 16384 RGBA pixels, each row after its filter byte.
    std::size_t const fullPicture = std::size_t{16384} * (16384 * 4 + 1);
    struct Case
    {
        char const* what;
        std::size_t capacity, needed, limit, grown;
    };
    std::vector<Case> const cases{
        {"a small limit at once", 0, 1, 1000, 1000},
        {"the first 64 MiB at once", 0, 1, fullPicture, 64 * MiB},
        {"doubling", 64 * MiB, 64 * MiB + 1, fullPicture, 128 * MiB},
        {"still below half", 256 * MiB, 256 * MiB + 1, fullPicture, 512 * MiB},
        {"past half: the limit", 512 * MiB, 512 * MiB + 1, fullPicture, fullPicture},
        {"past half of a smaller limit", 64 * MiB, 64 * MiB + 1, 100 * MiB, 100 * MiB},
        {"more needed than a doubling", 64 * MiB, 300 * MiB, 1024 * MiB, 300 * MiB},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Inflater::GrownCapacity(c.capacity, c.needed, c.limit), c.grown) << c.what;

    // Filling the whole picture byte by byte: every step but the last stays at most half the
    // picture, so growing never holds much more than the picture itself.
    std::vector<std::size_t> steps;
    std::size_t capacity = 0;
    while (capacity < fullPicture)
    {
        capacity = Inflater::GrownCapacity(capacity, capacity + 1, fullPicture);
        steps.push_back(capacity);
    }
    EXPECT_EQ(steps,
              (std::vector<std::size_t>{64 * MiB, 128 * MiB, 256 * MiB, 512 * MiB, fullPicture}));
}

TEST(InflateOutput, AnInflaterKeptForManyStreamsHoldsEachToItsOwnLimit)
{
    Bytes text;
    while (text.size() < 5000)
        text += "porch lark candy door knock treat ";
    Bytes const deflate = ZlibCompress(text, 6, 0).substr(2) + Bytes(4, '\0');
    Inflater inflater;
    struct Case
    {
        std::size_t limit;
        bool fits;
    };
    for (Case const& c : std::vector<Case>{{1 << 20, true},
                                           {text.size() - 1, false},
                                           {text.size(), true},
                                           {100, false},
                                           {1 << 20, true}})
    {
        PieceSource source(deflate, deflate.size());
        Inflated const result = InflateFrom(inflater, source, c.limit);
        if (c.fits)
        {
            EXPECT_EQ(result.error, "") << c.limit;
            EXPECT_TRUE(byte_difference::SameBytes(text, result.bytes)) << c.limit;
        }
        else
            EXPECT_EQ(result.error, "The output buffer is out of room") << c.limit;
    }
}
