/*
 * Checks Image operation by operation: construction, conversion between depths, alpha, palettes,
 * blits, scaling and filling. The tests build tiny pictures, write bytes straight into m_Data
 * through Set and Fill, run an operation and read the result back with Get or CountEqual. Colour
 * pixels are red, green, blue and, at 32 bits, alpha; 8-bit pixels are indices into m_Palette, so
 * those tests prepare both arrays. Copies, alpha rectangles and fills clip their rectangle, while
 * BlitScale throws when one does not fit. CopyRect is compared with ReferenceCopy, a plain pixel
 * loop, over whole buffers, so stray writes show up too.
 */
#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <tuple>
#include <vector>

using Render::Texture::Image;
using Render::Texture::PaletteEntry;

namespace
{

using Pixel = std::vector<int>;

// Rows follow each other without padding, so in a 24-bit picture 3 wide, pixel (1, 1) starts at
// byte (3 + 1) * 3 = 12. Nothing is checked: the place must lie inside the picture and the value
// must be no longer than a pixel.
void Set(Image& image, int x, int y, Pixel const& value)
{
    unsigned char* p = image.m_Data + (y * image.m_Width + x) * (image.GetBpp() / 8);
    for (std::size_t i = 0; i < value.size(); ++i)
        p[i] = static_cast<unsigned char>(value[i]);
}

// Returns as many numbers as the pixel has bytes, so a 32-bit pixel never equals a list of three.
Pixel Get(Image const& image, int x, int y)
{
    int const bytes = image.GetBpp() / 8;
    unsigned char const* p = image.m_Data + (y * image.m_Width + x) * bytes;
    return Pixel(p, p + bytes);
}

void Fill(Image& image, Pixel const& value)
{
    for (int y = 0; y < image.m_Height; ++y)
        for (int x = 0; x < image.m_Width; ++x)
            Set(image, x, y, value);
}

// The value needs one number per byte of the pixel; with a wrong length the count is simply 0.
int CountEqual(Image const& image, Pixel const& value)
{
    int n = 0;
    for (int y = 0; y < image.m_Height; ++y)
        for (int x = 0; x < image.m_Width; ++x)
            n += Get(image, x, y) == value;
    return n;
}

} // namespace

TEST(ImageConstruction, RefusesBadSizesAndDepths)
{
    // Each side of 65536 is fine by itself, but 65536 * 65536 * 4 is 2^34 bytes, more than a
    // 32-bit int holds, so the product has to be guarded as well.
    for (auto [w, h, bpp] : std::vector<std::tuple<int, int, int>>{
             {0, 5, 24}, {5, 0, 24}, {-1, 5, 32}, {5, 5, 16}, {5, 5, 0}, {65536, 65536, 32}})
        EXPECT_THROW(Image(w, h, bpp), Image::ImageFormatException) << w << "x" << h << "x" << bpp;
}

TEST(ImageConstruction, NewEightBitImageIsAllZero)
{
    Image image(3, 2, 8);
    ASSERT_NE(image.m_Palette, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.m_Data[i], 0);
    for (int i = 0; i < 256; ++i)
    {
        // The four channels are joined with OR, so the result is 0 only if all of them are.
        PaletteEntry const& e = image.m_Palette[i];
        EXPECT_EQ(e.red | e.green | e.blue | e.alpha, 0);
    }
    // Only 8-bit pictures carry a palette; code that handles several depths must look at the depth
    // before reading m_Palette.
    EXPECT_EQ(Image(2, 2, 24).m_Palette, nullptr);
}

TEST(ImageConstruction, PowersOfTwo)
{
    // 1 is not accepted although it is 2^0. INT_MIN has a single bit set, so a pure bit test would
    // let it through; the sign has to be looked at too.
    std::vector<std::pair<int, bool>> const cases{{1, false},   {2, true},       {6, false},
                                                  {0, false},   {-2, false},     {1 << 30, true},
                                                  {1024, true}, {INT_MIN, false}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(Image::IsPowerOfTwo(value), expected) << value;
    // Both sides must pass, and a side of 1 does not.
    EXPECT_FALSE(Image(1, 1, 24).IsImagePowerOfTwo());
    EXPECT_TRUE(Image(4, 2, 24).IsImagePowerOfTwo());
    EXPECT_FALSE(Image(4, 3, 24).IsImagePowerOfTwo());
}

TEST(ImageConversion, RgbaAlphaOfRgbDiffersBetweenPlainAndFlipped)
{
    Image image(1, 1, 24);
    Set(image, 0, 0, {10, 20, 30});
    // Given null, the method allocates the buffer itself and the caller has to release it with
    // delete[]. One row is enough here, since flipping cannot change its order.
    std::unique_ptr<unsigned char[]> plain(image.ConvertToRGBA(nullptr));
    std::unique_ptr<unsigned char[]> flipped(image.ConvertToRGBAFlip(nullptr));
    // A 24-bit pixel gets alpha 0 from the plain conversion but 255 from the flipped one, so
    // swapping one call for the other turns a picture from opaque to transparent, or back.
    EXPECT_EQ(Pixel(plain.get(), plain.get() + 4), (Pixel{10, 20, 30, 0}));
    EXPECT_EQ(Pixel(flipped.get(), flipped.get() + 4), (Pixel{10, 20, 30, 255}));
}

TEST(ImageConversion, FlipWritesBottomRowFirstIntoCallersBuffer)
{
    Image image(1, 2, 32);
    Set(image, 0, 0, {255, 0, 0, 1});
    Set(image, 0, 1, {0, 0, 255, 2});
    // 1 * 2 pixels of 3 bytes fill this exactly. The caller has to provide the full size; the
    // method is told only the pointer and hands the same one back.
    unsigned char buffer[6];
    EXPECT_EQ(image.ConvertToRGBFlip(buffer), buffer);
    EXPECT_EQ(Pixel(buffer, buffer + 6), (Pixel{0, 0, 255, 255, 0, 0}));
    unsigned char rgba[8];
    // Alpha travels with its pixel: the lower row's 2 comes out first.
    image.ConvertToRGBAFlip(rgba);
    EXPECT_EQ(Pixel(rgba, rgba + 8), (Pixel{0, 0, 255, 2, 255, 0, 0, 1}));
}

TEST(ImageConversion, EightBitGoesThroughPalette)
{
    Image image(2, 1, 8);
    image.m_Palette[7] = PaletteEntry{1, 2, 3, 4};
    // Pixel 0 keeps index 0, whose entry is still all zero, so a mix-up of index and colour would
    // show in either pixel.
    image.m_Data[1] = 7;
    std::unique_ptr<unsigned char[]> rgb(image.ConvertToRGB(nullptr));
    std::unique_ptr<unsigned char[]> rgba(image.ConvertToRGBA(nullptr));
    EXPECT_EQ(Pixel(rgb.get(), rgb.get() + 6), (Pixel{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(Pixel(rgba.get(), rgba.get() + 8), (Pixel{0, 0, 0, 0, 1, 2, 3, 4}));
}

TEST(ImageConversion, ConvertImageToBppChangesOnlyToDeeperColour)
{
    Image image(2, 1, 8);
    image.m_Palette[1] = PaletteEntry{9, 8, 7, 6};
    image.m_Data[0] = 1;
    // 8 and 16 are passed over without an exception, unlike the constructor, which throws for 16.
    image.ConvertImageToBpp(8);
    image.ConvertImageToBpp(16);
    EXPECT_EQ(image.GetBpp(), 8);
    image.ConvertImageToBpp(32);
    EXPECT_EQ(image.GetBpp(), 32);
    // Once the pixels hold colours the palette is gone, so a pointer to it must not be kept across
    // this call.
    EXPECT_EQ(image.m_Palette, nullptr);
    EXPECT_EQ(Get(image, 0, 0), (Pixel{9, 8, 7, 6}));
    // Going from 32 down to 24 is carried out too, and drops the alpha.
    image.ConvertImageToBpp(24);
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(Get(image, 0, 0), (Pixel{9, 8, 7}));
    EXPECT_EQ(Get(image, 1, 0), (Pixel{0, 0, 0}));
}

TEST(ImageConversion, Grayscale)
{
    Image image(3, 1, 32);
    Set(image, 0, 0, {0, 255, 0, 77});
    Set(image, 1, 0, {255, 255, 255, 1});
    Set(image, 2, 0, {100, 50, 25, 0});
    // The weights are 0.30, 0.59 and 0.11, with 0.5 added before the fraction is cut off. White
    // comes to 255.5 and so stays at 255 instead of wrapping round. Alpha is left alone.
    image.ConvertToGrayscale();
    EXPECT_EQ(Get(image, 0, 0), (Pixel{150, 150, 150, 77})); // 150.95 truncated
    EXPECT_EQ(Get(image, 1, 0), (Pixel{255, 255, 255, 1}));
    EXPECT_EQ(Get(image, 2, 0), (Pixel{62, 62, 62, 0})); // 30 + 29.5 + 2.75 + 0.5

    Image palettised(1, 1, 8);
    palettised.m_Palette[3] = PaletteEntry{0, 255, 0, 9};
    palettised.m_Data[0] = 3;
    // At 8 bits the palette entries turn grey and the indices stay, so all pixels with index 3
    // change together.
    palettised.ConvertToGrayscale();
    EXPECT_EQ(palettised.m_Data[0], 3);
    EXPECT_EQ(palettised.m_Palette[3].red, 150);
    EXPECT_EQ(palettised.m_Palette[3].blue, 150);
    EXPECT_EQ(palettised.m_Palette[3].alpha, 9);
}

TEST(ImageAlpha, SetAlphaByDepth)
{
    // A 24-bit pixel has no byte for alpha, so the call is refused rather than ignored.
    EXPECT_THROW(Image(2, 2, 24).SetAlpha(9), Image::ImageFormatException);

    Image palettised(2, 1, 8);
    // Here the value goes into all 256 entries, used or not, and the pixels themselves are not
    // written.
    palettised.SetAlpha(9);
    EXPECT_EQ(palettised.m_Palette[0].alpha, 9);
    EXPECT_EQ(palettised.m_Palette[255].alpha, 9);
    EXPECT_EQ(palettised.m_Data[0], 0);

    Image rgba(2, 2, 32);
    rgba.SetAlpha(9);
    EXPECT_EQ(CountEqual(rgba, {0, 0, 0, 9}), 4);
}

TEST(ImageAlpha, SetAlphaRectangleClipsAndNeedsRgba)
{
    Image rgba(4, 4, 32);
    // Alpha comes first, then x, y, width and height. From (2, 2) a 10 x 10 rectangle is cut to 2
    // x 2, hence 4 pixels.
    rgba.SetAlpha(5, 2, 2, 10, 10);
    EXPECT_EQ(CountEqual(rgba, {0, 0, 0, 5}), 4);
    // A start outside the picture means nothing is written. The part of the rectangle from x = 0
    // on is not drawn either, so callers must cut off a negative start themselves.
    rgba.SetAlpha(6, -1, 0, 4, 4);
    rgba.SetAlpha(6, 0, 4, 4, 4);
    EXPECT_EQ(CountEqual(rgba, {0, 0, 0, 6}), 0);
    EXPECT_THROW(Image(4, 4, 24).SetAlpha(1, 0, 0, 1, 1), Image::ImageFormatException);
    // An 8-bit picture is accepted by the SetAlpha for the whole picture but not by this one:
    // entries are shared between pixels, so a rectangle cannot have an alpha of its own.
    EXPECT_THROW(Image(4, 4, 8).SetAlpha(1, 0, 0, 1, 1), Image::ImageFormatException);
}

TEST(ImageAlpha, CopyAlphaFromEachDepth)
{
    Image rgba(1, 1, 32), rgb(1, 1, 24), palettised(1, 1, 8);
    Set(rgba, 0, 0, {1, 2, 3, 44});
    // New pixels are index 0, so this is the alpha that the only pixel has.
    palettised.m_Palette[0].alpha = 33;

    Image target(3, 1, 32);
    // The sevens show that only the fourth byte changes.
    Fill(target, {7, 7, 7, 7});
    target.CopyAlpha(0, 0, rgba, 0, 0, 1, 1);
    // A source without alpha counts as opaque and gives 255.
    target.CopyAlpha(1, 0, rgb, 0, 0, 1, 1);
    // 5 x 5 is cut to the source's single pixel.
    target.CopyAlpha(2, 0, palettised, 0, 0, 5, 5);
    EXPECT_EQ(Get(target, 0, 0), (Pixel{7, 7, 7, 44}));
    EXPECT_EQ(Get(target, 1, 0), (Pixel{7, 7, 7, 255}));
    EXPECT_EQ(Get(target, 2, 0), (Pixel{7, 7, 7, 33}));
    // The target has to be 32 bits deep, whatever the source is.
    EXPECT_THROW(rgb.CopyAlpha(0, 0, rgba, 0, 0, 1, 1), Image::ImageFormatException);
}

TEST(ImagePalette, CopyPaletteRangeAndDepths)
{
    Image source(1, 1, 8), target(1, 1, 8);
    for (int i = 0; i < 256; ++i)
        source.m_Palette[i] = PaletteEntry{static_cast<unsigned char>(i), 1, 2, 3};
    // The end is not included: entries 10 and 11 are copied, 12 is not.
    target.CopyPalette(source, 10, 12);
    EXPECT_EQ(target.m_Palette[9].red, 0);
    EXPECT_EQ(target.m_Palette[10].red, 10);
    EXPECT_EQ(target.m_Palette[11].red, 11);
    EXPECT_EQ(target.m_Palette[12].green, 0);
    // With both bounds negative the whole palette is copied, as entries 0 and 255 show. Entry 0 is
    // checked by its green, because its red is 0 in both palettes.
    target.CopyPalette(source, -5, -1);
    EXPECT_EQ(target.m_Palette[0].green, 1);
    EXPECT_EQ(target.m_Palette[255].red, 255);
    target.CopyPalette(source, 0, 1000); // held to the 256 entries there are
    Image rgb(1, 1, 24);
    // Source and target must both be 8-bit; either one at 24 bits throws.
    EXPECT_THROW(target.CopyPalette(rgb, 0, 256), Image::ImageFormatException);
    EXPECT_THROW(rgb.CopyPalette(source, 0, 256), Image::ImageFormatException);
}

TEST(ImageBlit, ClippingRule)
{
    struct Case
    {
        // The last number is how many pixels should arrive. A target at (8, 8) leaves 2 * 2 = 4
        // and a source at (7, 6) leaves 3 * 4 = 12, while a negative start or an empty size gives
        // 0 and no exception.
        int x, y, sourceX, sourceY, width, height, copied;
    };
    std::vector<Case> const cases{
        {0, 0, 0, 0, 10, 10, 100}, {8, 8, 0, 0, 10, 10, 4},  {-1, 0, 0, 0, 10, 10, 0},
        {0, 10, 0, 0, 10, 10, 0},  {0, 0, 10, 0, 10, 10, 0}, {0, 0, 0, -1, 10, 10, 0},
        {0, 0, 7, 6, 10, 10, 12},  {2, 3, 0, 0, 0, 5, 0},    {2, 3, 0, 0, 3, -4, 0},
    };
    for (Case const& c : cases)
    {
        // Fresh pictures for every case: the target starts at zero, so each pixel equal to the
        // source colour was written by this call.
        Image source(10, 10, 24), target(10, 10, 24);
        Fill(source, {1, 2, 3});
        target.Blit(c.x, c.y, source, c.sourceX, c.sourceY, c.width, c.height);
        EXPECT_EQ(CountEqual(target, {1, 2, 3}), c.copied)
            << c.x << "," << c.y << " from " << c.sourceX << "," << c.sourceY;
    }
}

TEST(ImageBlit, CopiesColourButNeverAlpha)
{
    Image palettised(1, 1, 8), rgba(1, 1, 32);
    palettised.m_Palette[4] = PaletteEntry{40, 41, 42, 43};
    palettised.m_Data[0] = 4;
    Set(rgba, 0, 0, {5, 6, 7, 8});

    Image target(2, 1, 32);
    Fill(target, {0, 0, 0, 99});
    // The entry's alpha of 43 is ignored and the target keeps 99; whoever wants alpha as well
    // calls CopyAlpha or CopyRect.
    target.Blit(0, 0, palettised, 0, 0, 1, 1);
    target.Blit(1, 0, rgba, 0, 0, 1, 1);
    EXPECT_EQ(Get(target, 0, 0), (Pixel{40, 41, 42, 99}));
    EXPECT_EQ(Get(target, 1, 0), (Pixel{5, 6, 7, 99}));

    Image indices(1, 1, 8);
    // Between two 8-bit pictures the bare index is copied, so the colour shown depends on the
    // target's own palette.
    indices.Blit(0, 0, palettised, 0, 0, 1, 1);
    EXPECT_EQ(indices.m_Data[0], 4);
    EXPECT_EQ(indices.m_Palette[4].red, 0); // the palette is not copied
    // Colours are not matched to palette entries, so a colour source cannot go into an 8-bit
    // target.
    EXPECT_THROW(indices.Blit(0, 0, rgba, 0, 0, 1, 1), Image::ImageFormatException);
}

TEST(ImageBlitAlpha, BlendsByScaledSourceAlpha)
{
    // The weight is a = (source alpha * alpha + 127) / 255, and the colour is source * a + target
    // * (255 - a), divided by 255 and rounded. With a = 64, green is 100 * 191 / 255 = 74.9 and
    // becomes 75. A 24-bit source counts as opaque, so 51 is used as it is: green 100 * 204 / 255
    // = 80. The target's own alpha of 50 is never blended.
    struct Case
    {
        int sourceBpp;
        Pixel source;
        int alpha;
        Pixel expected; // over (0, 100, 200, 50)
    };
    std::vector<Case> const cases{
        {32, {200, 0, 0, 128}, 255, {100, 50, 100, 50}}, // a = 128
        {32, {200, 0, 0, 128}, 128, {50, 75, 150, 50}},  // a = (128 * 128 + 127) / 255 = 64
        {32, {200, 0, 0, 0}, 255, {0, 100, 200, 50}},    // a = 0: untouched
        {24, {10, 20, 30}, 255, {10, 20, 30, 50}},       // copied straight
        {24, {255, 0, 0}, 51, {51, 80, 160, 50}},
    };
    for (Case const& c : cases)
    {
        Image source(1, 1, c.sourceBpp), target(1, 1, 32);
        Set(source, 0, 0, c.source);
        Set(target, 0, 0, {0, 100, 200, 50});
        target.BlitAlpha(0, 0, source, 0, 0, 1, 1, static_cast<unsigned char>(c.alpha));
        EXPECT_EQ(Get(target, 0, 0), c.expected) << c.sourceBpp << " alpha " << c.alpha;
    }
}

TEST(ImageBlitAlpha, PaletteSourceAndFormatChecks)
{
    Image palettised(1, 1, 8);
    // Alpha comes from the palette entry here, and 255 lets the white replace the black target
    // completely.
    palettised.m_Palette[0] = PaletteEntry{255, 255, 255, 255};
    Image target(1, 1, 24);
    target.BlitAlpha(0, 0, palettised, 0, 0, 1, 1, 255);
    EXPECT_EQ(Get(target, 0, 0), (Pixel{255, 255, 255}));

    Image indices(1, 1, 8);
    // With alpha 0 the call returns before the depths are checked, so a wrong target goes
    // unnoticed until alpha is at least 1.
    EXPECT_NO_THROW(indices.BlitAlpha(0, 0, target, 0, 0, 1, 1, 0));
    EXPECT_THROW(indices.BlitAlpha(0, 0, target, 0, 0, 1, 1, 1), Image::ImageFormatException);
}

TEST(ImageBlitCromaKey, SkipsKeyedPixels)
{
    Image source(3, 1, 24);
    Set(source, 0, 0, {255, 0, 0});
    Set(source, 1, 0, {255, 9, 9});
    Set(source, 2, 0, {1, 2, 3});
    // -1 stands for any value in that channel. {255, -1, -1} thus skips the first two pixels and
    // copies one, {255, 0, 0} skips only the first, and three times -1 skips them all.
    struct Case
    {
        int red, green, blue, copied;
    };
    for (Case const& c : std::vector<Case>{
             {-1, -1, -1, 0}, {255, -1, -1, 1}, {255, 0, 0, 2}, {1, 2, 3, 2}, {7, 7, 7, 3}})
    {
        Image target(3, 1, 32);
        Fill(target, {0, 0, 0, 77});
        target.BlitCromaKey(0, 0, source, 0, 0, 3, 1, c.red, c.green, c.blue);
        // Counts the pixels left as they were. This works because no source pixel is black, so a
        // copied one cannot be taken for an untouched one.
        EXPECT_EQ(CountEqual(target, {0, 0, 0, 77}), 3 - c.copied) << c.red << c.green << c.blue;
    }
    Image indices(1, 1, 8);
    // A key that matches everything returns before the depth check, like alpha 0 in BlitAlpha; one
    // real channel value is enough to make the 8-bit target throw.
    EXPECT_NO_THROW(indices.BlitCromaKey(0, 0, source, 0, 0, 1, 1, -1, -1, -1));
    EXPECT_THROW(indices.BlitCromaKey(0, 0, source, 0, 0, 1, 1, 0, -1, -1),
                 Image::ImageFormatException);
}

TEST(ImageBlitCromaKey, PaletteSourceComparesItsEntries)
{
    Image source(2, 1, 8);
    // The key is held against the entry's colour, not the index, and the entry's alpha plays no
    // part.
    source.m_Palette[1] = PaletteEntry{255, 0, 255, 0};
    source.m_Palette[2] = PaletteEntry{10, 20, 30, 0};
    source.m_Data[0] = 1;
    source.m_Data[1] = 2;
    Image target(2, 1, 24);
    target.BlitCromaKey(0, 0, source, 0, 0, 2, 1, 255, 0, 255);
    EXPECT_EQ(Get(target, 0, 0), (Pixel{0, 0, 0}));
    EXPECT_EQ(Get(target, 1, 0), (Pixel{10, 20, 30}));
}

TEST(ImageBlitScale, SmoothHalvingAveragesBlocks)
{
    Image source(4, 4, 32);
    // Red and alpha follow from the position, so the result tells which source pixels went into
    // it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            Set(source, x, y, {x * 10 + y, 100, (x + y) % 2 ? 255 : 0, x * 16 + y});
    Image target(2, 2, 32);
    target.BlitScale(0, 0, 2, 2, source, 0, 0, 4, 4, true);
    // Block (0,0): red 0, 10, 1, 11 average 5.5 rounds to 6; blue 0, 255, 255, 0 -> 128.
    EXPECT_EQ(Get(target, 0, 0), (Pixel{6, 100, 128, 16}));  // alpha of source (1, 0)
    // Red is the mean of 22, 32, 23 and 33, 27.5 rounded to 28. Alpha is not averaged but taken
    // whole from one pixel: 3 * 16 + 2 = 50. The four alphas of this block would average 42.5.
    EXPECT_EQ(Get(target, 1, 1), (Pixel{28, 100, 128, 50})); // alpha of source (3, 2)
}

TEST(ImageBlitScale, NearestPicksCentredSamples)
{
    Image source(4, 1, 24);
    for (int x = 0; x < 4; ++x)
        Set(source, x, 0, {x, x, x});
    Image target(8, 1, 32);
    Fill(target, {0, 0, 0, 5});
    // Eight columns come out as 0, 0, 1, 1, 2, 2, 3, 3; the last is 30 / 8 = 3, still inside the
    // source. The target's alpha of 5 stays.
    target.BlitScale(0, 0, 8, 1, source, 0, 0, 4, 1, false);
    // Column i takes (2 + 4 i) / 8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Get(target, i, 0), (Pixel{(2 + 4 * i) / 8, (2 + 4 * i) / 8, (2 + 4 * i) / 8, 5}));
}

TEST(ImageBlitScale, RectanglesMustFit)
{
    Image source(4, 4, 24), target(4, 4, 24);
    struct Case
    {
        int x, y, w, h, sx, sy, sw, sh;
    };
    // Where Blit would cut the rectangle or do nothing, this throws: source column 1 plus width 4
    // is one past the edge, and so is target height 5. Negative starts and empty or negative sizes
    // throw as well.
    for (Case const& c : std::vector<Case>{{0, 0, 4, 4, 1, 0, 4, 4},
                                           {0, 0, 4, 4, -1, 0, 2, 2},
                                           {1, 0, 4, 4, 0, 0, 4, 4},
                                           {0, 0, 4, 5, 0, 0, 4, 4},
                                           {0, 0, 4, 4, 0, 0, 0, 4},
                                           {0, 0, 2, 2, 0, 0, 2, -1}})
        EXPECT_THROW(target.BlitScale(c.x, c.y, c.w, c.h, source, c.sx, c.sy, c.sw, c.sh, true),
                     Image::ImageFormatException);
    // Both rectangles fit here and smoothing is off, so it is the 8-bit target that is refused.
    Image indices(4, 4, 8);
    EXPECT_THROW(indices.BlitScale(0, 0, 2, 2, source, 0, 0, 4, 4, false),
                 Image::ImageFormatException);
}

TEST(ImageFillRect, ClipsAndWritesIndexOrColour)
{
    Image rgba(4, 4, 32);
    Fill(rgba, {0, 0, 0, 3});
    // The colour comes first, then x, y, width and height. From (3, 3) only the corner pixel is
    // left, and the next call starts outside and writes nothing. Alpha keeps its 3.
    rgba.FillRect(1, 2, 3, 3, 3, 5, 5);
    rgba.FillRect(9, 9, 9, 4, 0, 1, 1);
    EXPECT_EQ(CountEqual(rgba, {1, 2, 3, 3}), 1);
    EXPECT_EQ(CountEqual(rgba, {0, 0, 0, 3}), 15);

    Image indices(2, 2, 8);
    // At 8 bits the first colour argument is written as the index and the other two have no
    // effect. The rectangle is the lower row.
    indices.FillRect(6, 7, 8, 0, 1, 2, 1);
    EXPECT_EQ(Pixel(indices.m_Data, indices.m_Data + 4), (Pixel{0, 0, 6, 6}));
}

namespace
{

// Pixels that differ from place to place, alpha included, and a palette
// whose entries differ too.
std::unique_ptr<Image> Patterned(int width, int height, int bpp, int seed)
{
    auto image = std::make_unique<Image>(width, height, bpp);
    long const bytes = static_cast<long>(width) * height * (bpp / 8);
    // 37 is odd, so the values repeat only after 256 bytes and a pixel taken from the wrong place
    // is noticed. The seed shifts them, so source and target differ at the same offset.
    for (long i = 0; i < bytes; ++i)
        image->m_Data[i] = static_cast<unsigned char>(i * 37 + seed * 11 + 5);
    if (image->m_Palette)
        for (int i = 0; i < 256; ++i)
            image->m_Palette[i] =
                PaletteEntry{static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                             static_cast<unsigned char>(i * 3), static_cast<unsigned char>(i * 7)};
    return image;
}

// Blit and then CopyAlpha, pixel by pixel, as the clipping rule and the
// depths define them.
void ReferenceCopy(Image& dest, int x, int y, Image const& source, int sx, int sy, int w, int h)
{
    if (x < 0 || x >= dest.m_Width || y < 0 || y >= dest.m_Height || sx < 0 ||
        sx >= source.m_Width || sy < 0 || sy >= source.m_Height)
        return;
    // A zero or negative size comes through the minimum unchanged and the loops do not run. For
    // the case cut at both right edges, the width is min(100, 5 - 3, 6 - 5) = 1.
    w = std::min({w, source.m_Width - sx, dest.m_Width - x});
    h = std::min({h, source.m_Height - sy, dest.m_Height - y});
    int const db = dest.GetBpp() / 8;
    int const sb = source.GetBpp() / 8;
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < w; ++i)
        {
            unsigned char* out = dest.m_Data + ((y + row) * dest.m_Width + x + i) * db;
            unsigned char const* in = source.m_Data + ((sy + row) * source.m_Width + sx + i) * sb;
            // The index is copied as it is, which makes sense only for an 8-bit source; the cases
            // pair an 8-bit target with nothing else.
            if (db == 1)
            {
                *out = *in;
                continue;
            }
            // The palette entry is read as three bytes in a row from red on, so the order of the
            // fields in PaletteEntry matters here.
            unsigned char const* colour = sb == 1 ? &source.m_Palette[*in].red : in;
            for (int c = 0; c < 3; ++c)
                out[c] = colour[c];
            // 32-bit sources give their own alpha, 24-bit ones 255, and 8-bit ones that of the
            // palette entry.
            if (db == 4)
                out[3] = sb == 4 ? in[3] : sb == 3 ? 255 : source.m_Palette[*in].alpha;
        }
}

struct CopyCase
{
    char const* what;
    int destBpp;
    int sourceBpp;
    int x, y, sx, sy, w, h;
};

} // namespace

TEST(ImageCopyRect, GivesThePixelsOfBlitAndCopyAlphaPixelByPixel)
{
    // The source is 5 x 4 and the target 6 x 5, so a mix-up of the two widths when stepping from
    // row to row gives wrong pixels.
    std::vector<CopyCase> const cases{
        {"same depth rgba", 32, 32, 1, 2, 0, 1, 4, 3},
        {"same depth rgb", 24, 24, 0, 0, 2, 2, 9, 9},
        {"same depth palette", 8, 8, 3, 1, 1, 0, 5, 2},
        {"rgb into rgba", 32, 24, 2, 0, 0, 0, 9, 9},
        {"palette into rgba", 32, 8, 0, 3, 2, 1, 3, 4},
        {"palette into rgb", 24, 8, 1, 1, 0, 0, 2, 2},
        {"rgba into rgb", 24, 32, 0, 0, 1, 1, 5, 5},
        {"cut at both right edges", 32, 32, 5, 4, 3, 2, 100, 100},
        {"negative destination", 32, 32, -1, 0, 0, 0, 3, 3},
        {"negative source", 32, 24, 0, 0, 0, -2, 3, 3},
        {"destination outside", 24, 24, 6, 0, 0, 0, 3, 3},
        {"zero width", 32, 32, 0, 0, 0, 0, 0, 3},
        {"negative height", 32, 32, 0, 0, 0, 0, 3, -1},
        {"one pixel at the far corner", 32, 32, 5, 4, 4, 3, 1, 1},
    };
    for (CopyCase const& c : cases)
    {
        auto const source = Patterned(5, 4, c.sourceBpp, 1);
        // All three targets start from the same pattern, so pixels outside the rectangle must come
        // out the same too.
        auto const expected = Patterned(6, 5, c.destBpp, 2);
        ReferenceCopy(*expected, c.x, c.y, *source, c.sx, c.sy, c.w, c.h);
        long const bytes = 6L * 5 * (c.destBpp / 8);
        std::vector<unsigned char> const want(expected->m_Data, expected->m_Data + bytes);

        auto const combined = Patterned(6, 5, c.destBpp, 2);
        combined->CopyRect(c.x, c.y, *source, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(std::vector<unsigned char>(combined->m_Data, combined->m_Data + bytes), want)
            << c.what << " (CopyRect)";

        auto const twoSteps = Patterned(6, 5, c.destBpp, 2);
        twoSteps->Blit(c.x, c.y, *source, c.sx, c.sy, c.w, c.h);
        // CopyAlpha throws for a target without alpha, so the second step is taken at 32 bits
        // only.
        if (c.destBpp == 32)
            twoSteps->CopyAlpha(c.x, c.y, *source, c.sx, c.sy, c.w, c.h);
        EXPECT_EQ(std::vector<unsigned char>(twoSteps->m_Data, twoSteps->m_Data + bytes), want)
            << c.what << " (Blit, CopyAlpha)";
    }
}

TEST(ImageCopyRect, OntoItselfCopiesForwardPixelByPixel)
{
    // Overlapping rectangles of one picture: each pixel is read after the
    // pixels before it in its row were written, as pixel by pixel.
    for (int bpp : {24, 32})
    {
        auto const expected = Patterned(6, 3, bpp, 3);
        // Shifted right by one, each pixel takes what was just written to its left, so column 0
        // spreads over the whole row. Copying the row in one piece, as memmove does, would give a
        // shifted row instead and fail.
        ReferenceCopy(*expected, 1, 0, *expected, 0, 0, 5, 3);
        auto const image = Patterned(6, 3, bpp, 3);
        image->CopyRect(1, 0, *image, 0, 0, 5, 3);
        long const bytes = 6L * 3 * (bpp / 8);
        EXPECT_EQ(std::vector<unsigned char>(image->m_Data, image->m_Data + bytes),
                  std::vector<unsigned char>(expected->m_Data, expected->m_Data + bytes))
            << bpp;
    }
}
