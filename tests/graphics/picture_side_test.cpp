// The longest picture side both readers take: 4096 pixels, or the renderer's largest texture
// where that is smaller. A header that claims more is refused with one message before
// anything is allocated for its pixels, however small the file.
#include "codec_fixtures.h"
#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace codec_test;
using Render::Texture::Image;

namespace
{

Bytes BmpOfSize(int width, int height, int bpp)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bpp = bpp;
    if (width <= 8192 && height <= 2)
        spec.bottomUpRows.assign(height, Bytes(static_cast<std::size_t>(width) * bpp / 8, '\x40'));
    return Bmp(spec);
}

Bytes PngOfSize(std::uint32_t width, std::uint32_t height)
{
    std::vector<Bytes> rows;
    if (width <= 8192 && height <= 2)
        rows.assign(height, Bytes(width * 3, '\x40'));
    return Png(Ihdr(width, height, 8, 2), {}, {ZlibCompress(Rows(rows), 6, 0)});
}

} // namespace

TEST(PictureSide, BothReadersRefuseASideLongerThan4096)
{
    std::string const tooLarge = "The image is larger than 4096 pixels on a side";
    ASSERT_EQ(Image::MaxPictureSide(), 4096);
    ASSERT_EQ(Image::PictureTooLarge(), tooLarge);
    struct Case
    {
        char const* what;
        Bytes file;
        char const* name;
        std::string error;
    };
    Bytes const hugeHeader = BmpOfSize(16384, 16384, 32);
    ASSERT_LT(hugeHeader.size(), 1200u);
    std::vector<Case> const cases{
        {"a BMP header of 16384 x 16384 x 32", hugeHeader, "huge.bmp", tooLarge},
        {"a BMP one pixel too wide", BmpOfSize(4097, 1, 24), "wide.bmp", tooLarge},
        {"a BMP one pixel too tall", BmpOfSize(1, 4097, 24), "tall.bmp", tooLarge},
        {"a BMP of the longest side", BmpOfSize(4096, 2, 24), "longest.bmp", ""},
        {"a PNG of 16384 x 16384", PngOfSize(16384, 16384), "huge.png", tooLarge},
        {"a PNG one pixel too wide", PngOfSize(4097, 1), "wide.png", tooLarge},
        {"a PNG one pixel too tall", PngOfSize(1, 4097), "tall.png", tooLarge},
        {"a PNG of the longest side", PngOfSize(4096, 2), "longest.png", ""},
        // Beyond what any reader could hold, the sides are simply not valid, as before.
        {"a PNG past 16384", PngOfSize(16385, 1), "past.png",
         "The dementions of the image are not valid"},
    };
    for (Case const& c : cases)
    {
        Loaded const loaded = LoadFile(c.file, c.name);
        EXPECT_EQ(loaded.error, c.error) << c.what;
        EXPECT_EQ(loaded.image != nullptr, c.error.empty()) << c.what;
    }
}

TEST(PictureSide, ARendererWithSmallerTexturesNarrowsTheLimit)
{
    Image::LimitPictureSide(1024);
    EXPECT_EQ(Image::MaxPictureSide(), 1024);
    EXPECT_EQ(LoadFile(BmpOfSize(1025, 1, 24), "narrow.bmp").error,
              "The image is larger than 1024 pixels on a side");
    EXPECT_EQ(LoadFile(PngOfSize(1, 1025), "narrow.png").error,
              "The image is larger than 1024 pixels on a side");
    EXPECT_EQ(LoadFile(BmpOfSize(1024, 1, 24), "fits.bmp").error, "");

    // A renderer with larger textures never widens it past 4096.
    Image::LimitPictureSide(16384);
    EXPECT_EQ(Image::MaxPictureSide(), 4096);
    Image::LimitPictureSide(0);
    EXPECT_EQ(Image::MaxPictureSide(), 4096);
}
