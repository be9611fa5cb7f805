// Fonts: opening faces, reading font family files, and the renderer's
// registry that keeps one family per path. Runs from the repository root, so
// the game's own "resources/fonts/..." paths resolve as they do in the game;
// the family files written here live elsewhere, which also shows that face
// paths are taken relative to the working directory.
#include "graphics/font/FontFace.h"
#include "support/TestTemp.h"
#include "graphics/font/FontFamily.h"
#include "graphics/font/FontFamilyRegistry.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Render::FontFace;
using Render::FontFamily;
using Render::FontFamilyRegistry;
using Render::FontGlyph;

// The tests tell these four files apart by the style names FreeType reads from them: Book, Bold,
// Oblique and Bold Oblique.
std::string const Regular = "resources/fonts/DejaVuSans.ttf";
std::string const Bold = "resources/fonts/DejaVuSans-Bold.ttf";
std::string const Italic = "resources/fonts/DejaVuSans-Oblique.ttf";
std::string const BoldItalic = "resources/fonts/DejaVuSans-BoldOblique.ttf";
std::string const GameFamily = "resources/fonts/verasans.fontfamily";
// A face without a kerning table, from the same Debian package.
std::string const Mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A bitmap font of one glyph: FreeType opens it, but it is not scalable.
char const* const BitmapFont = "STARTFONT 2.1\n"
                               "FONT -test-fixed-medium-r-normal--8-80-75-75-c-80-iso8859-1\n"
                               "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\n"
                               "STARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\n"
                               "CHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\n"
                               "BBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\n"
                               "ENDFONT\n";

// Writes small files for one test and removes them afterwards.
class FontFiles : public ::testing::Test
{
protected:
    std::string Write(std::string const& name, std::string const& contents)
    {
        std::string const path = TestTempPath("font_" + name);
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before its path is handed out. Binary mode keeps font bytes and newlines
        // unchanged.
        std::ofstream(path, std::ios::binary) << contents;
        m_Written.push_back(path);
        return path;
    }
    // Google Test also runs this after a failed ASSERT has left the test body early, so the files
    // go away then too. A path listed twice does no harm: the second remove fails and its result
    // is ignored.
    void TearDown() override
    {
        for (std::string const& path : m_Written)
            std::remove(path.c_str());
    }

    std::vector<std::string> m_Written;
};

// The style FreeType reads from the face's file tells which file it is.
std::string StyleOf(FontFace const* face)
{
    // A null or closed face gives a readable text, so a wrong result shows up as a failed
    // comparison instead of a crash.
    return face && face->m_Face ? face->m_Face->style_name : "(none)";
}

std::vector<std::string> Styles(FontFamily const& family)
{
    std::vector<std::string> styles;
    // The loop is bounded by FaceCount because an index past the end gives the last face again,
    // not null.
    for (std::size_t i = 0; i < family.FaceCount(); ++i)
        styles.push_back(StyleOf(family[static_cast<int>(i)]));
    return styles;
}

// A face at a size where glyphs are tens of pixels, as in the game.
FontFace SizedFace(std::string const& path)
{
    FontFace face(path);
    // In FreeType's units of 1/64 point this is 12 points. At 800 dots per inch that is 12 * 800 /
    // 72, about 133 pixels to the em across, which leaves room for the checks for more than 50
    // pixels.
    face.m_CharWidth = 12 * 64;
    face.m_CharHeight = 0;
    face.m_HorizontalResolution = 800;
    face.m_VerticalResolution = 600;
    return face;
}

struct Metrics
{
    // MetricsOf fills these by position, so the order here and the order in its braces must change
    // together.
    int width, height, left, top, advance;
    bool operator==(Metrics const& o) const
    {
        return width == o.width && height == o.height && left == o.left && top == o.top &&
               advance == o.advance;
    }
};

Metrics MetricsOf(FontGlyph const& g)
{
    return {g.m_Width, g.m_Height, g.m_LeftBearing, g.m_TopBearing, g.m_Advance};
}

// The glyph's bitmap, copied out before the next load reuses FreeType's buffer.
std::vector<unsigned char> BitmapOf(FontGlyph const& g)
{
    std::vector<unsigned char> bytes;
    // Rows start m_Pitch bytes apart but only m_RowLength of them are pixels, so each row is
    // copied alone and the padding is dropped. With a pitch of 8 and a row length of 5, row 2
    // gives bytes 16 to 20. With no rows the result is empty and the bitmap pointer is not read.
    for (int row = 0; row < g.m_BitmapRows; ++row)
        bytes.insert(bytes.end(), g.m_Bitmap + row * g.m_Pitch,
                     g.m_Bitmap + row * g.m_Pitch + g.m_RowLength);
    return bytes;
}

TEST_F(FontFiles, FaceErrorsNameTheirCause)
{
    EXPECT_THROW(FontFace("resources/fonts/no-such-face.ttf"), FontFace::bad_face_file);
    EXPECT_THROW(FontFace(Write("words.ttf", "just some words\n")),
                 FontFace::unknown_font_file_format);
    EXPECT_THROW(FontFace(Write("bitmap.bdf", BitmapFont)), FontFace::unsupported_font_format);
    // The shipped face with a header claiming 65535 tables, more than the
    // file can hold.
    std::ifstream in("resources/fonts/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the writes to bytes 4 and 5 below, and stops here if the shipped font could not be
    // read.
    ASSERT_GT(shipped.size(), 12u);
    // The unchanged copy must load, so that the failure below can only come from the two altered
    // bytes.
    EXPECT_NO_THROW(FontFace(Write("whole.ttf", shipped)));
    // Bytes 4 and 5 hold the table count of a TrueType file, high byte first. At 16 bytes a table
    // record, 65535 of them would take 1,048,560 bytes.
    shipped[4] = shipped[5] = static_cast<char>(0xff);
    EXPECT_THROW(FontFace(Write("tables.ttf", shipped)), FontFace::bad_face_file);
}

TEST(FontFace, NewFaceHasTheDefaultSize)
{
    FontFace const face(Regular);
    EXPECT_EQ(face.m_HorizontalResolution, 100);
    EXPECT_EQ(face.m_VerticalResolution, 100);
    // DeviceResolutionReachesEveryFaceAndNothingElse relies on this default as well: it expects 10
    // from a face whose width nobody set.
    EXPECT_EQ(face.m_CharWidth, 10);
    EXPECT_EQ(face.m_CharHeight, 10);
    EXPECT_NE(face.m_Face, nullptr);
}

TEST(FontFace, RenderedGlyphHasMetricsAndCoverage)
{
    FontFace const face = SizedFace(Regular);
    // LoadGlyph measures and operator[] renders. Measuring comes first here, and the numbers are
    // copied, so the two ways to a glyph are compared independently.
    Metrics const measured = MetricsOf(face.LoadGlyph('A'));
    FontGlyph const glyph = face['A'];
    EXPECT_EQ(MetricsOf(glyph), measured);
    EXPECT_GT(glyph.m_Width, 50);
    EXPECT_GT(glyph.m_Advance, 50);
    ASSERT_NE(glyph.m_Bitmap, nullptr);
    // One byte per pixel: a row of the bitmap is as many bytes long as the glyph is wide.
    EXPECT_EQ(glyph.m_RowLength, glyph.m_Width);
    EXPECT_EQ(glyph.m_BitmapRows, glyph.m_Height);
    std::vector<unsigned char> const bitmap = BitmapOf(glyph);
    // At least one pixel lies wholly inside the letter, so its coverage must reach the top of the
    // byte's range.
    EXPECT_EQ(*std::max_element(bitmap.begin(), bitmap.end()), 255);
}

TEST(FontFace, SizeFieldsApplyOnEveryCall)
{
    FontFace face = SizedFace(Regular);
    int const advance = face.LoadGlyph('M').m_Advance;
    face.m_CharWidth *= 2;
    // The tolerance of 1 covers rounding to whole pixels. An advance of 115.4 would be kept as
    // 115, and its double, 230.8, as 231, which is one more than 2 * 115.
    EXPECT_NEAR(face.LoadGlyph('M').m_Advance, 2 * advance, 1);
    // The width goes back first, so that only the resolution doubles the advance; with both
    // doubled it would be four times as large.
    face.m_CharWidth /= 2;
    face.m_HorizontalResolution *= 2;
    EXPECT_NEAR(face.LoadGlyph('M').m_Advance, 2 * advance, 1);

    // A height of 0 stands for the width.
    FontFace square = SizedFace(Regular);
    Metrics const zero = MetricsOf(square.LoadGlyph('g'));
    square.m_CharHeight = square.m_CharWidth;
    EXPECT_EQ(MetricsOf(square.LoadGlyph('g')), zero);
}

TEST(FontFace, BytesAbove127GiveTheMissingGlyph)
{
    FontFace const face = SizedFace(Regular);
    // Where char is signed, 200 becomes -56, so the face has to cope with negative characters too.
    FontGlyph const a = face[static_cast<char>(200)];
    // Metrics and bitmap are copied before the next glyph is loaded, since that load may overwrite
    // the buffer that a.m_Bitmap points to.
    Metrics const aMetrics = MetricsOf(a);
    std::vector<unsigned char> const aBitmap = BitmapOf(a);
    FontGlyph const b = face[static_cast<char>(255)];
    EXPECT_EQ(MetricsOf(b), aMetrics);
    EXPECT_EQ(BitmapOf(b), aBitmap);
    // Without this check the test would also pass if every character gave the same glyph.
    EXPECT_FALSE(MetricsOf(face.LoadGlyph('A')) == aMetrics);
}

TEST(FontFace, SizeFreeTypeRefusesIsAFaceError)
{
    FontFace face = SizedFace(Regular);
    // 1000000 / 64 is 15625 points, or about 173,600 pixels to the em at 800 dots per inch, while
    // FreeType keeps that number in 16 bits. Setting the field does not throw; the size is
    // applied, and refused, when a glyph is loaded.
    face.m_CharWidth = 1000000;
    EXPECT_THROW(face['A'], FontFace::face_error);
    EXPECT_THROW(face.LoadGlyph('A'), FontFace::face_error);
}

TEST(FontFace, ASizeBackAfterARefusedOneGivesTheSameGlyphs)
{
    FontFace face = SizedFace(Regular);
    Metrics const before = MetricsOf(face.LoadGlyph('W'));
    std::vector<unsigned char> const bitmap = BitmapOf(face['W']);
    int const width = face.m_CharWidth;
    face.m_CharWidth = 1000000;
    EXPECT_THROW(face.LoadGlyph('W'), FontFace::face_error);
    // After the refusal the old width must be applied afresh: neither the failed size nor anything
    // remembered from it may affect the glyphs.
    face.m_CharWidth = width;
    EXPECT_EQ(MetricsOf(face.LoadGlyph('W')), before);
    EXPECT_EQ(BitmapOf(face['W']), bitmap);

    // A copy shares the face and its size: sizing through one is seen by the other.
    FontFace copy = face;
    copy.m_CharWidth = 2 * width;
    int const wide = copy.LoadGlyph('W').m_Advance;
    // The fields belong to each FontFace while the FreeType face behind them is shared, so every
    // load has to put its own size back. Loading through the two in turn catches a load that
    // trusts the size left by the other.
    EXPECT_EQ(MetricsOf(face.LoadGlyph('W')), before);
    EXPECT_EQ(copy.LoadGlyph('W').m_Advance, wide);
}

TEST(FontFace, GlyphsStayRightAcrossManySizesAndStyles)
{
    // More sizes than a face keeps glyphs for, then the first size again.
    FontFace face = SizedFace(Regular);
    int const width = face.m_CharWidth;
    Metrics const measured = MetricsOf(face.LoadGlyph('g'));
    std::vector<unsigned char> const bitmap = BitmapOf(face['g']);
    int previous = 0;
    for (int step = 1; step <= 100; ++step)
    {
        // Steps of 16 are quarter points, taking the width from 784 to 2368. A glyph kept from
        // another size would show as an advance that shrinks; equal neighbours are allowed because
        // advances are whole pixels.
        face.m_CharWidth = width + 16 * step;
        int const advance = face['g'].m_Advance;
        EXPECT_GE(advance, previous) << step;
        previous = advance;
    }
    face.m_CharWidth = width;
    EXPECT_EQ(MetricsOf(face.LoadGlyph('g')), measured);
    EXPECT_EQ(BitmapOf(face['g']), bitmap);
    // A glyph only measured has no bitmap, even once its rendering is known.
    EXPECT_EQ(face.LoadGlyph('g').m_Bitmap, nullptr);
}

TEST(FontFace, ClosedFaceRefusesGlyphs)
{
    FontFace face = SizedFace(Regular);
    face.Close();
    EXPECT_EQ(face.m_Face, nullptr);
    EXPECT_THROW(face['A'], FontFace::face_error);
    EXPECT_THROW(face.LoadGlyph('A'), FontFace::face_error);
    // The kerning calls do not throw on a closed face as the glyph calls do; they answer as for a
    // face without kerning.
    EXPECT_FALSE(face.HasKerning());
    EXPECT_EQ(face.KerningX('A', 'V'), 0);
}

TEST(FontFace, Kerning)
{
    FontFace const kerned = SizedFace(Regular);
    EXPECT_TRUE(kerned.HasKerning());
    // Kerning is scaled at the size the last glyph was loaded with.
    kerned.LoadGlyph('V');
    EXPECT_LT(kerned.KerningX('A', 'V'), 0);
    EXPECT_EQ(kerned.KerningX('H', 'H'), 0);

    FontFace const plain = SizedFace(Mono);
    // A glyph is loaded here too, so that the zeros below come from the missing kerning table and
    // not from a size that was never applied.
    plain.LoadGlyph('V');
    EXPECT_FALSE(plain.HasKerning());
    for (char const* pair : {"AV", "To", "LT", "HH"})
        EXPECT_EQ(plain.KerningX(pair[0], pair[1]), 0) << pair;
}

struct FamilyCase
{
    // The name is more than a label: the test compares it to find the cases that expect a message
    // on stderr, so a renamed case must be renamed there too.
    char const* name;
    std::string contents;
    // Empty: the file is refused.
    std::vector<std::string> styles;
};

TEST_F(FontFiles, FamilyFileReading)
{
    std::string const notAFont = Write("notafont.ttf", "no font here\n");
    std::string const bitmap = Write("bitmap.bdf", BitmapFont);
    FamilyCase const cases[] = {
        {"four faces in order",
         Regular + "\n" + Bold + "\n" + Italic + "\n" + BoldItalic + "\n",
         {"Book", "Bold", "Oblique", "Bold Oblique"}},
        {"blanks, tabs and blank lines",
         " \t" + Regular + " \t\n\n  \t \n\t" + Bold + "\n",
         {"Book", "Bold"}},
        {"last line without newline", Regular + "\n" + Bold, {"Book", "Bold"}},
        {"more than four faces",
         Regular + "\n" + Bold + "\n" + Italic + "\n" + BoldItalic + "\n" + Bold + "\n",
         {"Book", "Bold", "Oblique", "Bold Oblique", "Bold"}},
        {"absolute path", Mono + "\n", {"Book"}},
        {"empty file", "", {}},
        {"blank lines only", "\n  \n\t\n", {}},
        // A face that cannot be read gives its place to the first one that can.
        {"missing face file",
         "resources/fonts/no-such-face.ttf\n" + Regular + "\n",
         {"Book", "Book"}},
        {"not a font file", Regular + "\n" + notAFont + "\n", {"Book", "Book"}},
        {"no face readable", "resources/fonts/no-such-face.ttf\n" + notAFont + "\n", {}},
        {"bitmap font", bitmap + "\n", {}},
    };
    for (FamilyCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string const path = Write("case.fontfamily", c.contents);
        ::testing::internal::CaptureStderr();
        if (c.styles.empty())
        {
            // The braces matter: FontFamily(path) as a statement would declare a new variable
            // called path instead of opening the file. The capture is then ended before the next
            // case, because Google Test allows only one capture of stderr at a time.
            EXPECT_THROW(FontFamily{path}, FontFamily::bad_fontfamily_file);
            ::testing::internal::GetCapturedStderr();
            continue;
        }
        FontFamily const family(path);
        std::string const said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Styles(family), c.styles);
        // Each face that could not be read is one line naming the family file.
        std::size_t lines = 0;
        for (std::size_t at = said.find(path); at != std::string::npos;
             at = said.find(path, at + 1))
            ++lines;
        // These two cases list one unreadable face beside a readable one. The other families that
        // load must print no line naming their file.
        bool const oneUnreadable =
            std::string(c.name) == "missing face file" || std::string(c.name) == "not a font file";
        EXPECT_EQ(lines, oneUnreadable ? 1u : 0u) << said;
    }
}

TEST(FontFamily, GameFamilyAndMissingFile)
{
    FontFamily const family(GameFamily);
    EXPECT_EQ(Styles(family),
              (std::vector<std::string>{"Book", "Bold", "Oblique", "Bold Oblique"}));
    EXPECT_THROW(FontFamily("resources/fonts/no-such.fontfamily"), FontFamily::bad_fontfamily_file);
}

TEST(FontFamily, MissingStylesFallBackToTheLastFace)
{
    std::istringstream one(Regular + "\n");
    FontFamily const single(one);
    FontFace* const only = single[0];
    ASSERT_NE(only, nullptr);
    // Comparing pointers shows that the fallback is the same face object, not a second load of the
    // file. The extreme values check that no index, however far out, is used unchecked.
    for (int index : {1, 2, 3, 4, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(single[index], only) << index;

    std::istringstream two(Regular + "\n" + Bold + "\n");
    FontFamily const pair(two);
    EXPECT_EQ(StyleOf(pair[0]), "Book");
    // With two faces, -1 must give Bold, which tells a fallback to the last face from one to the
    // first; a single face cannot show that.
    for (int index : {1, 2, 3, -1})
        EXPECT_EQ(StyleOf(pair[index]), "Bold") << index;
}

TEST(FontFamily, StreamReaderAcceptsAnEmptyFamily)
{
    std::istringstream empty("\n\n");
    FontFamily const family(empty);
    // Read from a stream, a family without faces is allowed and its lookups give null, whereas the
    // constructor taking a path throws for an empty file.
    EXPECT_EQ(family.FaceCount(), 0u);
    EXPECT_EQ(family[0], nullptr);

    std::istringstream broken(Regular + "\nresources/fonts/no-such-face.ttf\n");
    // The stream constructor is also stricter: one unreadable face refuses the whole family,
    // although the path constructor would fill the place with Regular.
    EXPECT_THROW(FontFamily{broken}, FontFamily::bad_fontfamily_file);
}

TEST(FontFamily, DeviceResolutionReachesEveryFaceAndNothingElse)
{
    FontFamily family(GameFamily);
    // A width unlike the default of 10 makes it visible if setting the resolution also reset the
    // size.
    family[1]->m_CharWidth = 77;
    family.SetDeviceResolution(1024, 768);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(family[i]->m_HorizontalResolution, 1024) << i;
        EXPECT_EQ(family[i]->m_VerticalResolution, 768) << i;
    }
    EXPECT_EQ(family[1]->m_CharWidth, 77);
    EXPECT_EQ(family[0]->m_CharWidth, 10);
}

TEST_F(FontFiles, RegistryLoadsEachPathOnce)
{
    FontFamilyRegistry registry;
    FontFamily* const family = registry.Load(GameFamily, 800, 600);
    ASSERT_NE(family, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ((*family)[i]->m_HorizontalResolution, 800);
        EXPECT_EQ((*family)[i]->m_VerticalResolution, 600);
    }
    // Kept as it is: no reload, no new resolution.
    EXPECT_EQ(registry.Load(GameFamily, 1600, 1200), family);
    EXPECT_EQ((*family)[0]->m_HorizontalResolution, 800);
    EXPECT_EQ(registry.Size(), 1u);

    // Another spelling of the same file is another family.
    FontFamily* const other = registry.Load("./" + GameFamily, 800, 600);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, family);
    EXPECT_EQ(registry.Size(), 2u);

    registry.SetDeviceResolution(1024, 768);
    // The first family is still used through its old pointer, so adding another to the registry
    // must not move it. Checking one family's last face and the other's first shows the resolution
    // reaches both.
    EXPECT_EQ((*family)[3]->m_HorizontalResolution, 1024);
    EXPECT_EQ((*other)[0]->m_VerticalResolution, 768);

    registry.Clear();
    EXPECT_EQ(registry.Size(), 0u);
    // Only non-null is asked for: the pointers from before Clear are no longer usable, and the new
    // family may well get the same address.
    EXPECT_NE(registry.Load(GameFamily, 800, 600), nullptr);
}

TEST_F(FontFiles, RegistryForgetsFailuresAndTriesAgain)
{
    FontFamilyRegistry registry;
    std::string const path = Write("later.fontfamily", "");
    // The registry turns the exceptions for an empty or missing family file into null and keeps no
    // entry, which is what lets a later call read the file again.
    EXPECT_EQ(registry.Load(path, 800, 600), nullptr);
    EXPECT_EQ(registry.Load("resources/fonts/no-such.fontfamily", 800, 600), nullptr);
    EXPECT_EQ(registry.Size(), 0u);

    // Writing under the same name replaces the file at the path that failed above, so the next
    // Load asks for exactly the same key.
    Write("later.fontfamily", Regular + "\n");
    FontFamily* const family = registry.Load(path, 800, 600);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(StyleOf((*family)[3]), "Book");
    EXPECT_EQ(registry.Size(), 1u);
}

} // namespace
