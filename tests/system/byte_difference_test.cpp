// The byte comparison the decoder tests fail with: it names the first differing byte and a
// few bytes round it, and stays short however large the buffers are.
#include "support/ByteDifference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using byte_difference::SameBytes;

TEST(ByteDifference, AFailureNamesTheFirstDifferenceAndAFewBytesRoundIt)
{
    // In the first case 'p' (70) meets 'P' (50) at byte 15, and the excerpt runs eight bytes
    // either way, from 'h' at 7 to 'x' at 23. The dots appear only where bytes were left out, so
    // the short buffers show none, and "(end)" stands in for the byte a shorter buffer lacks.
    struct Case
    {
        char const* what;
        std::string expected, actual, message;
    } const cases[] = {
        {"one byte apart", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnoPqrstuvwxyz",
         "first difference at byte 15 of 26 expected, 26 actual: expected .. 68 69 6a 6b 6c 6d "
         "6e 6f [70] 71 72 73 74 75 76 77 78 .., actual .. 68 69 6a 6b 6c 6d 6e 6f [50] 71 72 "
         "73 74 75 76 77 78 .."},
        {"the first byte", "xy", "zy",
         "first difference at byte 0 of 2 expected, 2 actual: expected [78] 79 , actual [7a] 79 "},
        {"one ends early", "abc", "ab",
         "first difference at byte 2 of 3 expected, 2 actual: expected 61 62 [63] , actual 61 "
         "62 [(end)] "},
    };
    for (Case const& c : cases)
    {
        ::testing::AssertionResult const result = SameBytes(c.expected, c.actual);
        EXPECT_FALSE(result) << c.what;
        // The text is compared whole, so even the space after the last byte counts.
        EXPECT_EQ(c.message, result.message()) << c.what;
    }
    // Equal bytes pass although the two containers differ in type.
    EXPECT_TRUE(SameBytes(std::string("same"), std::vector<char>{'s', 'a', 'm', 'e'}));
}

TEST(ByteDifference, TheMessageOfMegabytesThatDifferIsAFewBytesLong)
{
    std::vector<unsigned char> const expected(4 << 20, 0x11);
    std::vector<unsigned char> actual = expected;
    // The difference lies at 3 * 1048576 = 3145728, deep inside the buffer.
    actual[3 << 20] = 0x12;
    ::testing::AssertionResult const result = SameBytes(expected, actual);
    EXPECT_FALSE(result);
    // A full hex dump would take three characters a byte, over twelve million for each buffer.
    EXPECT_LT(std::string(result.message()).size(), 300u) << result.message();
    EXPECT_NE(std::string::npos, std::string(result.message()).find("at byte 3145728 of 4194304"));
}

} // namespace
