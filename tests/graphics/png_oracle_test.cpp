// The PNG reader against libpng: files written by libpng from generated pictures, in every
// colour type the reader takes, with each filter and with the data split in several ways,
// must decode to exactly what libpng decodes.
#include "codec_fixtures.h"
#include "support/ByteDifference.h"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

using namespace codec_test;

namespace
{

// How to divide the image data: the length of the first chunk, then the length of those after it.
struct Cut
{
    std::size_t first; // 0: one chunk
    std::size_t size;
};

// Sizes are asserted before the pixels are compared, so the byte comparison starts from buffers of
// equal length. A failed assertion leaves only this function, and the caller goes on to its next
// picture.
void ExpectSameAsLibpng(Bytes const& file, Picture const& expected, std::string const& what)
{
    Loaded ours = LoadPng(file);
    ASSERT_EQ(ours.error, "") << what;
    Render::Texture::Image const& image = *ours.image;
    ASSERT_EQ(image.m_Width, expected.width) << what;
    ASSERT_EQ(image.m_Height, expected.height) << what;
    std::size_t const bytes =
        static_cast<std::size_t>(image.m_Width) * image.m_Height * image.GetBpp() / 8;
    ASSERT_EQ(bytes, expected.pixels.size()) << what;
    EXPECT_TRUE(byte_difference::SameBytes(
        expected.pixels, Bytes(reinterpret_cast<char const*>(image.m_Data), bytes)))
        << what;
    if (expected.colourType == PNG_COLOR_TYPE_PALETTE)
        for (int i = 0; i < 256; ++i)
        {
            auto const& e = image.m_Palette[i];
            // The palette string holds three bytes an entry and may be shorter than 256 entries.
            // The test also guards substr, which throws for a start past the end. Entries beyond
            // the list must be black with alpha 0, those in it have alpha 255.
            bool const listed = static_cast<std::size_t>(i) * 3 < expected.palette.size();
            Bytes const want = listed ? expected.palette.substr(i * 3, 3) : Bytes(3, '\0');
            EXPECT_EQ(Bytes({static_cast<char>(e.red), static_cast<char>(e.green),
                             static_cast<char>(e.blue)}),
                      want)
                << what << " entry " << i;
            EXPECT_EQ(e.alpha, listed ? 255 : 0) << what << " entry " << i;
        }
}

} // namespace

TEST(PngOracle, EveryColourTypeFilterAndSplitMatchesLibpng)
{
    struct Filter
    {
        char const* name;
        int flags;
    };
    std::vector<Filter> const filters{{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
                                      {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
                                      {"paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
    // The pair of zeros keeps the file as libpng wrote it. {3, 1} is the hardest cut: the zlib
    // header and one byte more, the least a first chunk may hold, then chunks of a single byte.
    std::vector<Cut> const splits{{0, 0}, {3, 1}, {5, 7}, {64, 1000}};
    for (int colourType : {0, 2, 3, 4, 6})
        for (Filter const& filter : filters)
        {
            Picture const picture = MakePicture(37, 29, colourType, 7u + colourType);
            Bytes const file = LibpngWrite(picture, filter.flags, 6);
            // The yardstick is what libpng reads back from the file, not the picture that was
            // written.
            Picture const expected = LibpngRead(file);
            Bytes const zlib = IdatData(file);
            for (Cut const& split : splits)
            {
                std::string const what = "type " + std::to_string(colourType) + ", " + filter.name +
                                         ", split " + std::to_string(split.first) + "/" +
                                         std::to_string(split.size);
                // The same compressed bytes go into new chunks, so a failure at one split alone
                // points to how the reader crosses chunk borders, not to its inflating or
                // filtering.
                Bytes const chunked =
                    split.first == 0
                        ? file
                        : Rechunk(file, codec_test::Split(zlib, split.first, split.size));
                ExpectSameAsLibpng(chunked, expected, what);
            }
        }
}

TEST(PngOracle, CompressionLevelsAndLargerPictures)
{
    // Level 0 stores the data uncompressed, 1 is the fastest compression and 9 the strongest. The
    // 256 x 128 RGBA picture has 131200 raw bytes with its filter bytes, more than one stored
    // block or the 32 KiB window can hold; the picture one pixel wide has rows without a left
    // neighbour.
    for (int level : {0, 1, 9})
        for (auto [width, height, colourType] : std::vector<std::tuple<int, int, int>>{
                 {256, 128, 6}, {300, 70, 2}, {1, 300, 0}, {513, 3, 3}})
        {
            Picture const picture = MakePicture(width, height, colourType, 99u + level);
            Bytes const file = LibpngWrite(picture, PNG_ALL_FILTERS, level);
            ExpectSameAsLibpng(file, LibpngRead(file),
                               "level " + std::to_string(level) + ", " + std::to_string(width) +
                                   "x" + std::to_string(height) + " type " +
                                   std::to_string(colourType));
        }
}

// The game's own pictures and the PNG fuzz target's seeds decode to what libpng decodes.
TEST(PngOracle, TheGamesPicturesAndTheFuzzSeedsMatchLibpng)
{
    int checked = 0;
    for (char const* folder :
         {PORCHLARK_SOURCE_DIR "/resources", PORCHLARK_SOURCE_DIR "/tests/fuzz/corpus/fuzz_png"})
        for (auto const& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            if (entry.path().extension() != ".png")
                continue;
            // Binary mode, since text mode changes line endings on some platforms and a PNG
            // signature contains them.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream file;
            file << in.rdbuf();
            ExpectSameAsLibpng(file.str(), LibpngRead(file.str()), entry.path().string());
            ++checked;
        }
    // Guards against passing with little or nothing compared, for instance when the folders hold
    // no pictures.
    EXPECT_GT(checked, 200);
}
