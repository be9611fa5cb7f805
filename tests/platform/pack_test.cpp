/*
 * Checks the exact bytes utility::Pack writes and how utility::Unpack reads them back. Both return
 * the position after the value they handled, so calls chain and the iterator carries the state
 * from one value to the next. Unpack takes a start position alone, or a start and an end; with an
 * end it throws UnpackError when the bytes run out. The last test covers the text ToString makes
 * of numbers.
 */
#include "platform/Pack.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <vector>

namespace
{
// Gives Pack a buffer of exactly size bytes, so the returned iterator must land on its end. The
// iterator carries no bound: a size smaller than the packed value would be overrun. Returning
// unsigned char lets expectations say 0xFF instead of -1.
template <typename T> std::vector<unsigned char> packed(T const& value, std::size_t size)
{
    std::vector<char> bytes(size);
    auto end = utility::Pack(bytes.begin(), value);
    EXPECT_EQ(end, bytes.end());
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

typedef std::vector<unsigned char> bytes;

TEST(Pack, NumbersAreMostSignificantByteFirst)
{
    EXPECT_EQ(packed(0x01020304, 4), (bytes{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(packed(-1, 4), (bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(packed(0xDEADBEEFu, 4), (bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(packed(static_cast<unsigned short>(0x1234), 2), (bytes{0x12, 0x34}));
    EXPECT_EQ(packed(static_cast<short>(-2), 2), (bytes{0xFF, 0xFE}));
    EXPECT_EQ(packed('A', 1), (bytes{0x41}));
    // 1.0f has sign 0, biased exponent 127 and no fraction: 0x3F800000. -2.5f is -1.25 times 2, so
    // sign 1, exponent 128, fraction 0.25: 0xC0200000.
    EXPECT_EQ(packed(1.0f, 4), (bytes{0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(packed(-2.5f, 4), (bytes{0xC0, 0x20, 0x00, 0x00}));
}

TEST(Pack, StringsCarryTheirLength)
{
    // A four-byte length comes first, then the characters with no terminator: 4 + 3 = 7 bytes.
    EXPECT_EQ(packed(std::string("abc"), 7), (bytes{0, 0, 0, 3, 0x61, 0x62, 0x63}));
    EXPECT_EQ(packed(std::string(), 4), (bytes{0, 0, 0, 0}));
}

TEST(Unpack, ReadsBackWhatWasPacked)
{
    // The terms follow the order of the Pack calls; the string takes 4 + 3 = 7, which makes 22
    // bytes.
    std::vector<char> buf(4 + 4 + 2 + 1 + 4 + 7);
    auto out = utility::Pack(buf.begin(), -123456);
    out = utility::Pack(out, 2.75f);
    out = utility::Pack(out, static_cast<short>(-2));
    out = utility::Pack(out, static_cast<unsigned char>(200));
    out = utility::Pack(out, 4000000000u);
    out = utility::Pack(out, std::string("abc"));
    // ASSERT, because the reads below have no end to check against and rely on this layout.
    ASSERT_EQ(out, buf.end());

    int i = 0;
    float f = 0;
    unsigned short us = 0;
    unsigned char uc = 0;
    unsigned int u = 0;
    // Longer than the packed "abc", so leftover characters would show if Unpack did not shorten
    // the target.
    std::string s = "a much longer old text";
    std::vector<char>::const_iterator in = buf.begin();
    in = utility::Unpack(in, &i);
    in = utility::Unpack(in, &f);
    in = utility::Unpack(in, &us); // the short -2 read as unsigned
    in = utility::Unpack(in, &uc);
    in = utility::Unpack(in, &u);
    in = utility::Unpack(in, &s);
    EXPECT_EQ(in, buf.cend());
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(f, 2.75f);
    EXPECT_EQ(us, 65534);
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(s, "abc");
}

TEST(Unpack, NullTargetSkipsTheValue)
{
    // The int fills bytes 0 to 3, the char byte 4, the string bytes 5 to 13. Skipping the string
    // still means reading its length to know how far to go.
    std::vector<char> buf(4 + 1 + 4 + 5);
    auto out = utility::Pack(buf.begin(), 7);
    out = utility::Pack(out, 'x');
    utility::Pack(out, std::string("hello"));
    std::vector<char>::iterator in = buf.begin();
    EXPECT_EQ(utility::Unpack(in, static_cast<int*>(nullptr)), buf.begin() + 4);
    EXPECT_EQ(utility::Unpack(buf.begin() + 4, static_cast<char*>(nullptr)), buf.begin() + 5);
    EXPECT_EQ(utility::Unpack(buf.begin() + 5, static_cast<std::string*>(nullptr)), buf.end());
}

TEST(Unpack, MessageHeaderFromRawBytes)
{
    // -1 and -2 stand for bytes 0xFF and 0xFE, which would not fit a signed char in a braced list.
    char const header[] = {0, 0, 0, 30, -1, -1, -1, -2};
    int type = 0, receiver = 0;
    char const* in = utility::Unpack(header, &type);
    in = utility::Unpack(in, &receiver);
    EXPECT_EQ(type, 30);
    EXPECT_EQ(receiver, -2);
}

TEST(Unpack, StreamIteratorsRoundTrip)
{
    std::ostringstream os(std::ios::binary);
    std::ostream_iterator<char> out(os);
    out = utility::Pack(out, 42);
    out = utility::Pack(out, std::string("name\n\t "));
    out = utility::Pack(out, 0xFFFFFFFFu);
    std::istringstream is(os.str(), std::ios::binary);
    is >> std::noskipws;
    // The iterator reads its first character when constructed and uses formatted input, so
    // noskipws has to be set before; otherwise the newline, tab and space in the string would be
    // lost.
    std::istream_iterator<char> in(is), end;
    int i = 0;
    std::string s;
    unsigned int u = 0;
    in = utility::Unpack(in, end, &i);
    in = utility::Unpack(in, end, &s);
    in = utility::Unpack(in, end, &u);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(s, "name\n\t ");
    EXPECT_EQ(u, 0xFFFFFFFFu);
}

// The bounded reader: data from a peer or a file may end anywhere.
TEST(BoundedUnpack, ShortBuffersFailCleanlyAndLeaveTheTarget)
{
    std::vector<char> const three = {1, 2, 3};
    int i = 99;
    EXPECT_THROW(utility::Unpack(three.begin(), three.end(), &i), utility::UnpackError);
    EXPECT_EQ(i, 99);

    std::vector<char> const empty;
    char c = 'q';
    EXPECT_THROW(utility::Unpack(empty.begin(), empty.end(), &c), utility::UnpackError);
    EXPECT_EQ(c, 'q');
}

TEST(BoundedUnpack, StringLongerThanTheBytesLeftFails)
{
    // Length says 5, only 3 bytes follow; and a length near 4 GiB.
    for (std::vector<char> const& data :
         {std::vector<char>{0, 0, 0, 5, 'a', 'b', 'c'}, std::vector<char>{-1, -1, -1, -1, 'a'},
          std::vector<char>{0, 0, 1}})
    {
        std::string s = "kept";
        EXPECT_THROW(utility::Unpack(data.begin(), data.end(), &s), utility::UnpackError);
        EXPECT_EQ(s, "kept");
        EXPECT_THROW(utility::Unpack(data.begin(), data.end(), static_cast<std::string*>(nullptr)),
                     utility::UnpackError);
    }
}

TEST(BoundedUnpack, StringLengthTooLargeOnAStreamFailsWithoutAllocatingIt)
{
    // The length 0xFFFFFFF0 is followed by three characters. The literal is split because "abc"
    // would otherwise be read as more hex digits of the last escape.
    std::string const data("\xFF\xFF\xFF\xF0"
                           "abc",
                           7);
    std::istringstream is(data);
    is >> std::noskipws;
    std::istream_iterator<char> in(is), end;
    std::string s = "kept";
    EXPECT_THROW(utility::Unpack(in, end, &s), utility::UnpackError);
    EXPECT_EQ(s, "kept");
}

TEST(BoundedUnpack, ExactFitSucceeds)
{
    // -128 is byte 0x80, so the last four bytes are 0x3F800000, which is 1.0f.
    std::vector<char> data = {0, 0, 0, 2, 'h', 'i', 0x3F, -128, 0, 0};
    std::string s;
    float f = 0;
    auto in = utility::Unpack(data.cbegin(), data.cend(), &s);
    in = utility::Unpack(in, data.cend(), &f);
    EXPECT_EQ(in, data.cend());
    EXPECT_EQ(s, "hi");
    EXPECT_EQ(f, 1.0f);
}

// Streams print six significant digits by default, so 1234567 is rounded, and they turn to
// exponents below 1e-4, as for 0.00001.
TEST(ToString, DefaultStreamFormatting)
{
    EXPECT_EQ(ToString(0u), "0");
    EXPECT_EQ(ToString(4294967295u), "4294967295");
    EXPECT_EQ(ToString(3.25f), "3.25");
    EXPECT_EQ(ToString(0.00001f), "1e-05");
    EXPECT_EQ(ToString(0.5f), "0.5");
    EXPECT_EQ(ToString(100.0f), "100");
    EXPECT_EQ(ToString(1234567.0f), "1.23457e+06");
    EXPECT_EQ(ToString(0.1f), "0.1");
}
} // namespace
