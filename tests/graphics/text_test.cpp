// Text: measuring one line in a font family and rendering it into an 8-bit
// image whose palette carries the colour and whose pixels are the coverage.
// Images are made through the null renderer; the fonts are the game's own.
#include "graphics/Text.h"

#include "graphics/Image.h"
#include "graphics/font/FontFamily.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Render::FontFace;
using Render::FontFamily;
using Render::FontGlyph;
using Render::Graphics;
using Render::Text;
using Render::Texture::Image;
using Render::Texture::PaletteEntry;

// Paths are relative to the working directory, so the tests must be started where resources can be
// found.
std::string const Regular = "resources/fonts/DejaVuSans.ttf";
std::string const Bold = "resources/fonts/DejaVuSans-Bold.ttf";
std::string const Italic = "resources/fonts/DejaVuSans-Oblique.ttf";
std::string const BoldItalic = "resources/fonts/DejaVuSans-BoldOblique.ttf";

// About 44 pixels per em at 800 x 600: glyphs of a useful size.
int const Size = 4 * 64;

// Builds a family from a list of faces, one path to a line. The order decides which face serves
// which style: regular, bold, italic, bold italic.
std::unique_ptr<FontFamily> Family(std::vector<std::string> const& faces)
{
    std::ostringstream lines;
    for (std::string const& face : faces)
        lines << face << '\n';
    std::istringstream in(lines.str());
    auto family = std::make_unique<FontFamily>(in);
    // Pixel sizes depend on the resolution, so it is set before anything is measured.
    family->SetDeviceResolution(800, 600);
    return family;
}

// Pixels and palette of an image, to compare renderings.
struct Picture
{
    // Bytes are copied out of the image, so a picture can still be compared after its image was
    // redrawn or replaced.
    int width, height;
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> palette;
    bool operator==(Picture const& o) const
    {
        return width == o.width && height == o.height && pixels == o.pixels && palette == o.palette;
    }
};

// Expects an 8-bit image with a palette of 256 entries; at one byte per pixel, width * height
// bytes cover it.
Picture PictureOf(Image const& image)
{
    Picture p{image.m_Width, image.m_Height, {}, {}};
    p.pixels.assign(image.m_Data, image.m_Data + image.m_Width * image.m_Height);
    auto const* palette = reinterpret_cast<unsigned char const*>(image.m_Palette);
    p.palette.assign(palette, palette + 256 * sizeof(PaletteEntry));
    return p;
}

// Gives each test a renderer and the four-face family, and helpers that size a text and the
// regular face alike, so that glyph metrics can be checked against text measurements.
class TextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A text makes its image through the current renderer, so one must exist before a test
        // constructs any.
        Render::NullGraphics::Create(800, 600);
        m_Family = Family({Regular, Bold, Italic, BoldItalic});
    }
    void TearDown() override { Graphics::Destroy(); }

    // A text of the given string at the test size, measured.
    std::unique_ptr<Text> Make(std::string const& s, FontFamily const* family = nullptr)
    {
        // A text refers to its family without owning it, so a family passed in has to outlive the
        // text.
        auto text = std::make_unique<Text>(family ? family : m_Family.get());
        text->m_Text = s;
        text->m_CharWidth = Size;
        // Measures without rendering: the text has its dimensions, but its image is still the
        // initial one by one.
        text->ComputeDimensions();
        return text;
    }

    // The regular face sized as the texts here size it.
    FontFace& Face()
    {
        // This is the face the texts themselves draw with, and its size is part of its state.
        // Setting it again here undoes whatever size was used before.
        FontFace& face = *(*m_Family)[0];
        face.m_CharWidth = Size;
        face.m_CharHeight = 0;
        return face;
    }

    std::unique_ptr<FontFamily> m_Family;
};

void ExpectEntry(PaletteEntry const& e, int r, int g, int b, int a)
{
    EXPECT_EQ(e.red, r);
    EXPECT_EQ(e.green, g);
    EXPECT_EQ(e.blue, b);
    EXPECT_EQ(e.alpha, a);
}

TEST_F(TextTest, NewTextIsWhiteOneByOne)
{
    Text const text(m_Family.get());
    EXPECT_EQ(text.m_Text, "");
    EXPECT_EQ(text.m_CharWidth, 10);
    EXPECT_EQ(text.m_CharHeight, 0);
    EXPECT_FALSE(text.m_Bold);
    EXPECT_FALSE(text.m_Italic);
    EXPECT_EQ(text.m_Width, 1);
    EXPECT_EQ(text.m_Height, 1);
    EXPECT_EQ(text.m_Baseline, 0);
    Image const& image = *text.m_Image;
    EXPECT_EQ(image.m_Width, 1);
    EXPECT_EQ(image.m_Height, 1);
    EXPECT_EQ(image.GetBpp(), 8);
    // Index 0 has alpha 0 in the palette, so the initial pixel is transparent.
    EXPECT_EQ(image.m_Data[0], 0);
    ExpectEntry(image.m_Palette[0], 0, 0, 0, 0);
    ExpectEntry(image.m_Palette[255], 255, 255, 255, 255);
    // Pixels hold coverage, and the palette turns coverage into alpha by mapping each index to
    // itself.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(image.m_Palette[i].alpha, i) << i;
}

TEST_F(TextTest, ConstructionErrors)
{
    EXPECT_THROW(Text{nullptr}, Text::null_fontfamily);
    // With no renderer left, the image cannot be made and the constructor has to say so.
    Graphics::Destroy();
    EXPECT_THROW(Text{m_Family.get()}, Text::image_error);
    // TearDown destroys a renderer, so the one removed above is put back.
    Render::NullGraphics::Create(800, 600);
}

// Each palette colour is channel * index / 255 with the fraction cut off, so colours come out
// already multiplied by alpha. For (10, 200, 77) at index 100 that is 3.92, 78.4 and 30.2, giving
// 3, 78 and 30.
TEST_F(TextTest, SetColorScalesByIndexAndKeepsAlpha)
{
    struct
    {
        unsigned char r, g, b;
        int index;
        int red, green, blue;
    } const cases[] = {
        {255, 0, 0, 128, 128, 0, 0},   {255, 0, 0, 255, 255, 0, 0}, {255, 0, 0, 0, 0, 0, 0},
        {10, 200, 77, 100, 3, 78, 30}, {0, 0, 0, 255, 0, 0, 0},     {1, 254, 255, 254, 0, 253, 254},
    };
    Text text(m_Family.get());
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.index);
        text.SetColor(c.r, c.g, c.b);
        ExpectEntry(text.m_Image->m_Palette[c.index], c.red, c.green, c.blue, c.index);
    }
}

TEST_F(TextTest, RenderedImageMatchesTheMeasurementAndKeepsTheColour)
{
    auto const text = Make("Porchlark, go!");
    text->SetColor(0, 128, 255);
    // Kept aside because Render measures again; the numbers must agree with those of
    // ComputeDimensions.
    int const width = text->m_Width;
    int const height = text->m_Height;
    int const baseline = text->m_Baseline;
    EXPECT_GT(width, 0);
    EXPECT_GT(baseline, 0);
    // The comma and the g reach below the baseline, so the image needs rows under it.
    EXPECT_LT(baseline, height);

    text->Render();
    Image const& image = *text->m_Image;
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_EQ(image.m_Width, width);
    EXPECT_EQ(image.m_Height, height);
    EXPECT_EQ(text->m_Baseline, baseline);
    // Render replaces the one by one image, so the colour set earlier must be carried over to the
    // new palette.
    ExpectEntry(image.m_Palette[255], 0, 128, 255, 255);
    // 128 * 51 / 255 is 25.6, cut to 25.
    ExpectEntry(image.m_Palette[51], 0, 25, 51, 51);
    unsigned char const* const begin = image.m_Data;
    unsigned char const* const end = begin + width * height;
    // Some pixel is fully covered and more than a quarter are empty, which rules out a blank or a
    // flooded image.
    EXPECT_EQ(*std::max_element(begin, end), 255);
    EXPECT_GT(std::count(begin, end, 0), width * height / 4);
}

TEST_F(TextTest, OneGlyphIsCopiedAtThePenBelowTheBaseline)
{
    auto const text = Make("g");
    text->Render();
    FontGlyph const glyph = Face()['g'];
    Image const& image = *text->m_Image;
    // A glyph takes the larger of its bitmap width and its advance, so a bitmap wider than the
    // advance is not cut off.
    ASSERT_EQ(image.m_Width, std::max(glyph.m_Width, glyph.m_Advance));
    // With a single glyph the baseline equals its top bearing, so its first bitmap row lands on
    // image row 0.
    ASSERT_EQ(text->m_Baseline, glyph.m_TopBearing);
    ASSERT_EQ(image.m_Height, glyph.m_Height);
    for (int row = 0; row < image.m_Height; ++row)
        for (int column = 0; column < image.m_Width; ++column)
        {
            // The bitmap steps by its pitch, which may differ from the visible width, while the
            // image has no padding. Columns beyond the glyph's row stay 0.
            int const expected =
                column < glyph.m_RowLength ? glyph.m_Bitmap[row * glyph.m_Pitch + column] : 0;
            ASSERT_EQ(image.m_Data[row * image.m_Width + column], expected)
                << row << ", " << column;
        }
}

TEST_F(TextTest, HeightSpansTheHighestTopAndTheDeepestDescent)
{
    auto const text = Make("Ag");
    FontFace& face = Face();
    FontGlyph const a = face.LoadGlyph('A');
    FontGlyph const g = face.LoadGlyph('g');
    EXPECT_EQ(text->m_Baseline, std::max(a.m_TopBearing, g.m_TopBearing));
    // Height minus top bearing is the depth below the baseline: a g 33 rows high whose top is 24
    // above the baseline reaches 9 below it. The A sets the top and the g the bottom, so neither
    // glyph's own height is enough.
    EXPECT_EQ(text->m_Height, text->m_Baseline + (g.m_Height - g.m_TopBearing));
}

TEST_F(TextTest, KernedPairMeasuresNarrower)
{
    auto const pair = Make("AV");
    FontFace& face = Face();
    FontGlyph const a = face.LoadGlyph('A');
    FontGlyph const v = face.LoadGlyph('V');
    int const kerning = face.KerningX('A', 'V');
    // Without kerning between these letters in the font, the comparisons below would prove
    // nothing.
    ASSERT_LT(kerning, 0);
    EXPECT_EQ(pair->m_Width,
              std::max(a.m_Width, a.m_Advance) + std::max(v.m_Width, v.m_Advance) + kerning);
    EXPECT_LT(pair->m_Width, Make("A")->m_Width + Make("V")->m_Width);
}

TEST_F(TextTest, NothingToDrawKeepsThePreviousImage)
{
    auto const text = Make("Hi");
    text->Render();
    // The address is kept to show that the same image object stays in place, not merely an equal
    // one.
    Image const* const drawn = text->m_Image.get();
    Picture const before = PictureOf(*drawn);

    text->m_Text = "";
    text->Render();
    // The measurement does follow the empty string, so from here on it no longer describes the
    // image.
    EXPECT_EQ(text->m_Width, 0);
    EXPECT_EQ(text->m_Height, 0);
    EXPECT_EQ(text->m_Baseline, 0);
    EXPECT_EQ(text->m_Image.get(), drawn);
    EXPECT_EQ(PictureOf(*drawn), before);

    // A space advances but has no height.
    auto const space = Make(" ");
    // No image has been rendered yet, so this is the initial one by one, and it must survive.
    Image const* const blank = space->m_Image.get();
    space->Render();
    EXPECT_EQ(space->m_Width, Face().LoadGlyph(' ').m_Advance);
    EXPECT_GT(space->m_Width, 0);
    EXPECT_EQ(space->m_Height, 0);
    EXPECT_EQ(space->m_Image.get(), blank);
    EXPECT_EQ(blank->m_Width, 1);
}

TEST_F(TextTest, RenderingTwiceGivesTheSamePicture)
{
    auto const text = Make("Trick or treat");
    text->SetColor(200, 100, 50);
    text->Render();
    Picture const first = PictureOf(*text->m_Image);
    // The second run starts from the finished image. Colours scaled twice or coverage added up
    // would show as a difference.
    text->Render();
    EXPECT_EQ(PictureOf(*text->m_Image), first);
}

TEST_F(TextTest, BoldAndItalicPickTheirFace)
{
    struct
    {
        bool bold, italic;
        std::string const& file;
    } const cases[] = {
        {false, false, Regular},
        {true, false, Bold},
        {false, true, Italic},
        {true, true, BoldItalic},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Measured in the regular face, before the style is set. Render has to measure again with
        // the right face, or the image would have the wrong size.
        auto const styled = Make("Wave");
        styled->m_Bold = c.bold;
        styled->m_Italic = c.italic;
        styled->Render();
        // A family holding just the expected file gives the reference picture without any choice
        // of style.
        std::unique_ptr<FontFamily> const only = Family({c.file});
        auto const plain = Make("Wave", only.get());
        plain->Render();
        EXPECT_EQ(PictureOf(*styled->m_Image), PictureOf(*plain->m_Image));
    }

    // A family of one face draws every style with it.
    std::unique_ptr<FontFamily> const single = Family({Regular});
    // The style flags ask for faces this family does not have, so the choice must fall back to the
    // one that is there.
    auto const bold = Make("Wave", single.get());
    bold->m_Bold = true;
    bold->m_Italic = true;
    bold->Render();
    auto const regular = Make("Wave");
    regular->Render();
    EXPECT_EQ(PictureOf(*bold->m_Image), PictureOf(*regular->m_Image));
}

TEST_F(TextTest, TextGrowsWithTheDeviceResolution)
{
    auto const small = Make("Hello");
    // The smaller text keeps its measurement, since nothing measures it again; a text made after
    // the change gets the new size.
    m_Family->SetDeviceResolution(1600, 1200);
    auto const large = Make("Hello");
    // Glyph metrics are whole pixels, so doubling the resolution does not double them exactly.
    EXPECT_NEAR(large->m_Width, 2 * small->m_Width, 5);
    EXPECT_NEAR(large->m_Height, 2 * small->m_Height, 3);
}

TEST_F(TextTest, EveryByteValueRenders)
{
    std::string all;
    // Zero is left out. Values from 128 up are negative where char is signed, so this also covers
    // glyph lookup by negative characters, besides control codes and bytes without a glyph of
    // their own.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    auto const text = Make(all);
    text->Render();
    EXPECT_EQ(text->m_Image->m_Width, text->m_Width);
    EXPECT_EQ(text->m_Image->m_Height, text->m_Height);
}

TEST_F(TextTest, GlyphFailureKeepsMeasurementAndImage)
{
    auto const text = Make("Hi");
    text->Render();
    Image const* const drawn = text->m_Image.get();
    int const width = text->m_Width;
    int const height = text->m_Height;

    // FreeType refuses sizes this large->
    text->m_CharWidth = 1000000;
    // Both calls must fail before they write any result, so that measurement and image still
    // belong together afterwards.
    EXPECT_THROW(text->ComputeDimensions(), Text::font_error);
    EXPECT_THROW(text->Render(), Text::font_error);
    EXPECT_EQ(text->m_Width, width);
    EXPECT_EQ(text->m_Height, height);
    EXPECT_EQ(text->m_Image.get(), drawn);
}

TEST_F(TextTest, ImageTooLargeToMakeKeepsTheOldImage)
{
    auto const text = Make("Hi");
    text->Render();
    Image const* const drawn = text->m_Image.get();

    // Glyphs of about 15000 pixels: sixteen of them need more bytes than an
    // image may hold, so the renderer refuses before allocating anything.
    text->m_Text = std::string(16, 'W');
    text->m_CharWidth = 100000;
    // Here the measurement succeeds and only the image fails. Unlike after a glyph failure, the
    // new dimensions are therefore stored while the old image stays.
    EXPECT_THROW(text->Render(), Text::image_error);
    // The product is formed in 64 bits because it is beyond what an int can hold.
    EXPECT_GT(static_cast<long long>(text->m_Width) * text->m_Height, 0x7fffffffLL);
    EXPECT_EQ(text->m_Image.get(), drawn);
}

TEST_F(TextTest, CopiesShareStyleButNotTheImage)
{
    auto const original = Make("Copy me");
    original->m_Bold = true;
    original->SetColor(9, 99, 199);
    original->Render();

    Text const copy(*original);
    EXPECT_EQ(copy.m_Text, "Copy me");
    EXPECT_EQ(copy.m_CharWidth, Size);
    EXPECT_TRUE(copy.m_Bold);
    EXPECT_EQ(copy.m_FontFamily, m_Family.get());
    // The measurement is not copied: the copy starts at one by one although its image has the full
    // size, so it must be measured before its dimensions are used.
    EXPECT_EQ(copy.m_Width, 1);
    EXPECT_EQ(copy.m_Height, 1);
    EXPECT_EQ(copy.m_Baseline, 0);
    // Each text needs an image of its own, or recolouring or rendering one would change the other.
    ASSERT_NE(copy.m_Image.get(), original->m_Image.get());
    EXPECT_EQ(PictureOf(*copy.m_Image), PictureOf(*original->m_Image));

    auto const target = Make("x");
    int const ownWidth = target->m_Width;
    *target = *original;
    EXPECT_EQ(target->m_Text, "Copy me");
    // Assignment likewise leaves the target's own measurement alone while text, style and picture
    // are taken over.
    EXPECT_EQ(target->m_Width, ownWidth);
    EXPECT_NE(target->m_Image.get(), original->m_Image.get());
    EXPECT_EQ(PictureOf(*target->m_Image), PictureOf(*original->m_Image));

    Image const* const kept = target->m_Image.get();
    Text& self = *target;
    *target = self;
    // Assigning a text to itself must keep its image; releasing it first would destroy the very
    // source of the copy.
    EXPECT_EQ(target->m_Image.get(), kept);
}

} // namespace
