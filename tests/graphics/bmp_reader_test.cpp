/*
 * Feeds small BMP files built in memory to the image loader and compares the decoded rows, palette
 * entries and error texts byte for byte. A test fills in a BmpSpec, Bmp turns it into file bytes,
 * and LoadBmp or LoadFile returns a Loaded holding either an image or the message of the refusal.
 * The expected rows are top row first in red, green, blue order, while the specs list them bottom
 * first in blue, green, red. The last test looks at how the general file loader picks a format
 * from the first bytes.
 */
#include "codec_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace codec_test;
using Render::Texture::Image;

namespace
{

// Rows in memory are taken as tightly packed, without the four-byte padding of the file. Row 0 is
// the top one.
std::vector<int> Row(Image const& image, int y)
{
    int const bytes = image.m_Width * image.GetBpp() / 8;
    unsigned char const* p = image.m_Data + y * bytes;
    return std::vector<int>(p, p + bytes);
}

// Calls the BMP reader directly, without a file or the format check of LoadFile. On a refusal the
// image stays null and the error holds the message; any other exception type escapes and fails the
// test.
Loaded LoadBmp(Bytes const& file)
{
    std::istringstream stream(file);
    Loaded result;
    try
    {
        result.image.reset(Image::LoadBMP(stream));
    }
    catch (Image::ImageLoadException const& error)
    {
        result.error = error.GetMessage();
    }
    return result;
}

} // namespace

TEST(BmpReader, TwentyFourBitRowsAreFlippedAndSwapped)
{
    BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    // File rows bottom first, pixels blue, green, red: bottom (blue, green), top (red, white).
    spec.bottomUpRows = {Bytes("\xff\x00\x00\x00\xff\x00", 6),
                         Bytes("\x00\x00\xff\xff\xff\xff", 6)};
    // This one goes through a real file and the general loader, unlike the tests that use LoadBmp.
    Loaded loaded = LoadFile(Bmp(spec), "two.bmp");
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.image->GetBpp(), 24);
    // The second file row comes out as row 0, and its first pixel 00 00 ff becomes 255, 0, 0.
    EXPECT_EQ(Row(*loaded.image, 0), (std::vector<int>{255, 0, 0, 255, 255, 255}));
    EXPECT_EQ(Row(*loaded.image, 1), (std::vector<int>{0, 0, 255, 0, 255, 0}));
}

TEST(BmpReader, RowPaddingIsSkippedAndLongHeaderAccepted)
{
    for (std::uint32_t infoSize : {40u, 108u})
    {
        BmpSpec spec;
        spec.width = 3; // 9 bytes a row, 12 in the file
        spec.height = 2;
        spec.infoSize = infoSize;
        spec.bottomUpRows = {Bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9),
                             Bytes("\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12", 9)};
        Loaded loaded = LoadBmp(Bmp(spec));
        ASSERT_EQ(loaded.error, "") << infoSize;
        // Pixel 0a 0b 0c turns into 12, 11, 10. A reader that did not skip the three padding bytes
        // would start this row with zeros.
        EXPECT_EQ(Row(*loaded.image, 0), (std::vector<int>{12, 11, 10, 15, 14, 13, 18, 17, 16}));
        EXPECT_EQ(Row(*loaded.image, 1), (std::vector<int>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
    }
}

TEST(BmpReader, ThirtyTwoBitKeepsAlpha)
{
    BmpSpec spec;
    spec.bpp = 32;
    spec.bottomUpRows = {Bytes("\x01\x02\x03\x04", 4)};
    Loaded loaded = LoadBmp(Bmp(spec));
    ASSERT_EQ(loaded.error, "");
    // Only the three colour bytes change places; the fourth stays last.
    EXPECT_EQ(Row(*loaded.image, 0), (std::vector<int>{3, 2, 1, 4}));
}

TEST(BmpReader, EightBitPaletteTakesFourthByteAsAlpha)
{
    BmpSpec spec;
    spec.bpp = 8;
    spec.width = 2;
    // Two entries of four bytes each: blue, green, red, then alpha.
    spec.palette = Bytes("\x10\x20\x30\x00\x40\x50\x60\xff", 8);
    spec.bottomUpRows = {Bytes("\x01\x00", 2)};
    Loaded loaded = LoadBmp(Bmp(spec));
    ASSERT_EQ(loaded.error, "");
    Image const& image = *loaded.image;
    // Pixels stay palette indices; they are not expanded to colours.
    EXPECT_EQ(Row(image, 0), (std::vector<int>{1, 0}));
    EXPECT_EQ(image.m_Palette[0].red, 0x30);
    EXPECT_EQ(image.m_Palette[0].blue, 0x10);
    EXPECT_EQ(image.m_Palette[0].alpha, 0);
    EXPECT_EQ(image.m_Palette[1].green, 0x50);
    EXPECT_EQ(image.m_Palette[1].alpha, 255);
    // Bmp fills the palette up to 256 entries with zeros, so an entry the spec never gave has
    // alpha 0.
    EXPECT_EQ(image.m_Palette[200].alpha, 0);
}

TEST(BmpReader, CutShortFileIsAcceptedWithBlackRows)
{
    BmpSpec spec;
    spec.width = 1;
    spec.height = 3;
    // One row is supplied although the header announces three.
    spec.bottomUpRows = {Bytes("\x01\x02\x03", 3)};
    Bytes file = Bmp(spec);
    file.resize(file.size() - 2); // the only row loses its padding and a byte
    Loaded loaded = LoadBmp(file);
    ASSERT_EQ(loaded.error, "");
    // The row was padded to 01 02 03 00 and cut to 01 02, so blue is 1, green is 2 and the lost
    // red reads as 0. Being the first row in the file, it is the bottom row of the image.
    EXPECT_EQ(Row(*loaded.image, 2), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(Row(*loaded.image, 0), (std::vector<int>{0, 0, 0}));
}

TEST(BmpReader, RefusedHeaders)
{
    struct Case
    {
        char const* what;
        BmpSpec spec;
        char const* error;
    };
    // Starts from the default spec and applies one change, so a case differs from it only in what
    // its lambda sets.
    auto with = [](auto change)
    {
        BmpSpec spec;
        change(spec);
        return spec;
    };
    // The messages are compared exactly, spelling included, so they must change together with the
    // loader's texts.
    std::vector<Case> const cases{
        {"OS/2 header", with([](BmpSpec& s) { s.infoSize = 12; }),
         "This version of BMP is not supported"},
        {"top-down", with([](BmpSpec& s) { s.height = -2; }), "Negitive heights are not supported"},
        {"16-bit", with([](BmpSpec& s) { s.bpp = 16; }), "This bit depth for BMP is not supported"},
        {"RLE", with([](BmpSpec& s) { s.compression = 1; }),
         "This format for BMP is not supported"},
        {"two planes", with([](BmpSpec& s) { s.planes = 2; }),
         "This format for BMP is not supported"},
        {"zero width", with([](BmpSpec& s) { s.width = 0; }),
         "The dementions of the image are not valid"},
        {"zero height", with([](BmpSpec& s) { s.height = 0; }),
         "The dementions of the image are not valid"},
        {"huge", with([](BmpSpec& s) { s.width = s.height = 1 << 20; }),
         "The dementions of the image are not valid"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(LoadBmp(Bmp(c.spec)).error, c.error) << c.what;
    // Replaces the two magic bytes and leaves the rest of a default file as it was.
    EXPECT_EQ(LoadBmp("BA" + Bmp(BmpSpec()).substr(2)).error, "Unknown file format");
    // The magic alone passes the signature check; the refusal then comes from the header that is
    // not there.
    EXPECT_EQ(LoadBmp("BM").error, "This version of BMP is not supported");
}

TEST(ImageFiles, RecognisedByFirstBytes)
{
    BmpSpec bmp;
    bmp.bottomUpRows = {Bytes("\x01\x02\x03", 3)};
    // A single grey pixel: filter byte 0, then the value 7.
    Bytes const png = Png(Ihdr(1, 1, 8, 0), {}, {ZlibCompress(Bytes("\x00\x07", 2), 9, 0)});
    struct Case
    {
        char const* what;
        Bytes contents;
        char const* error;
    };
    // JFIF and Exif differ here in the fourth byte, e0 against e1, and get different messages.
    // Four bytes are enough to select the PNG reader, which then refuses the incomplete signature.
    std::vector<Case> const cases{
        {"BMP", Bmp(bmp), ""},
        {"PNG", png, ""},
        {"JFIF", Bytes("\xff\xd8\xff\xe0\x00\x10JFIF", 10),
         "JPEG image type is no longer implemented"},
        {"Exif", Bytes("\xff\xd8\xff\xe1\x00\x10", 6), "This type of file is not supported"},
        {"GIF", "GIF89a", "This type of file is not supported"},
        {"empty", "", "This type of file is not supported"},
        {"PNG magic only", Bytes("\x89PNG", 4), "The signiture is not a valid PNG signiture"},
    };
    for (Case const& c : cases)
    {
        Loaded loaded = LoadFile(c.contents, "recognise.img");
        EXPECT_EQ(loaded.error, c.error) << c.what;
        // An image must exist exactly when no error is expected.
        EXPECT_EQ(loaded.image != nullptr, *c.error == '\0') << c.what;
    }
    // LoadFile creates the file it loads, so a path that does not exist needs its own try block.
    Loaded missing;
    try
    {
        missing.image.reset(Image::LoadTheImage(testing::TempDir() + "no/such/file.png"));
    }
    catch (Image::ImageLoadException const& error)
    {
        missing.error = error.GetMessage();
    }
    EXPECT_EQ(missing.error, "The file could not be opened");
}
