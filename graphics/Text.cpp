/*
 * Lays out one line of text by moving a pen from character to character, first to measure it and
 * then to copy glyph coverage into an 8-bit image. Both passes get their face from SizedFace,
 * which sets the size again because other texts share the faces. Render calls ComputeDimensions
 * itself, as the width, height and baseline decide the new image and where glyphs land in it.
 * Colour lives only in the palette, which SetColor rewrites and Render carries over to each new
 * image. Errors of the font and image classes are turned into the error classes of Text.
 */
#include "graphics/Text.h"

#include "graphics/Image.h"
#include "graphics/font/FontFamily.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Render
{

Text::Text(FontFamily const* family)
    : m_CharWidth(10), m_CharHeight(0), m_Bold(false), m_Italic(false), m_Width(1), m_Height(1),
      m_Baseline(0), m_FontFamily(family)
{
    if (!family)
        throw null_fontfamily();
    try
    {
        // The holder already exists by now, so this is its call operator and not an initialiser.
        // Being in the body lets the catch below translate its error.
        m_Image(1, 1, 8);
    }
    catch (ImageHolder::image_error const&)
    {
        throw image_error();
    }
    // The alpha ramp is written only here; SetColor leaves it alone, and Render copies it along
    // with the colours.
    for (int i = 0; i < 256; ++i)
        m_Image->m_Palette[i].alpha = static_cast<unsigned char>(i);
    SetColor(255, 255, 255);
}

Text::Text(Text const& other)
    : m_Text(other.m_Text), m_CharWidth(other.m_CharWidth), m_CharHeight(other.m_CharHeight),
      m_Bold(other.m_Bold), m_Italic(other.m_Italic), m_Width(1), m_Height(1), m_Baseline(0),
      m_FontFamily(other.m_FontFamily)
{
    try
    {
        m_Image = other.m_Image;
    }
    catch (ImageHolder::image_error const&)
    {
        throw image_error();
    }
}

Text& Text::operator=(Text const& other)
{
    if (this == &other)
        return *this;
    // The image first: when it cannot be copied, nothing has changed.
    try
    {
        m_Image = other.m_Image;
    }
    catch (ImageHolder::image_error const&)
    {
        throw image_error();
    }
    m_Text = other.m_Text;
    m_CharWidth = other.m_CharWidth;
    m_CharHeight = other.m_CharHeight;
    m_Bold = other.m_Bold;
    m_Italic = other.m_Italic;
    m_FontFamily = other.m_FontFamily;
    return *this;
}

void Text::SetColor(unsigned char r, unsigned char g, unsigned char b)
{
    Texture::PaletteEntry* const palette = m_Image.get() ? m_Image->m_Palette : nullptr;
    if (!palette)
        return;
    // Whole-number division gives the same shade as i * r / 255.0 cut to a whole number (the
    // product is exact and a quotient short of a whole number is at least 1/255 short), and
    // every text of a page sets its colour at least once.
    for (int i = 0; i < 256; ++i)
    {
        // Example: r = 200 at i = 128 gives 25600 / 255 = 100, and i = 255 gives r itself.
        palette[i].red = static_cast<unsigned char>(i * r / 255);
        palette[i].green = static_cast<unsigned char>(i * g / 255);
        palette[i].blue = static_cast<unsigned char>(i * b / 255);
    }
}

namespace
{

// The pen walk of the measurement: visit(c, glyph, extent, kerning) for each
// character in order.
template <typename Visit> void WalkLine(FontFace const& face, std::string const& line, Visit visit)
{
    // Zero stands for no character before this one, so the first character gets no kerning, nor
    // does one that follows a zero byte.
    char previous = 0;
    for (char const c : line)
    {
        // Must come before KerningX: loading the glyph is what applies the size to the face, and
        // kerning is read at the face's current size.
        FontGlyph const glyph = face.LoadGlyph(c);
        int const kerning = previous != 0 ? face.KerningX(previous, c) : 0;
        visit(glyph, std::max(glyph.m_Width, glyph.m_Advance), kerning);
        previous = c;
    }
}

} // namespace

// Bold adds 1 and italic 2, so index 0 is the plain face and 3 is bold italic. The size is only
// stored in the face here and takes effect when a glyph is next loaded.
FontFace& Text::SizedFace() const
{
    FontFace* const face = (*m_FontFamily)[(m_Bold ? 1 : 0) + (m_Italic ? 2 : 0)];
    if (!face)
        throw font_error();
    face->m_CharWidth = m_CharWidth;
    face->m_CharHeight = m_CharHeight;
    return *face;
}

void Text::ComputeDimensions()
{
    try
    {
        FontFace const& face = SizedFace();
        // Wide enough that no text of any length overflows while adding up.
        long long pen = 0;
        // Both start at 0, so the baseline never lies above the image and an empty text measures 0
        // x 0. Example: glyphs with height 10 and top bearing 10, and height 9 and top bearing 6,
        // give top 10 and descent 3, so height 13 and baseline 10.
        int top = 0;
        int descent = 0;
        WalkLine(face, m_Text,
                 [&](FontGlyph const& glyph, int extent, int kerning)
                 {
                     pen += extent;
                     pen += kerning;
                     top = std::max(top, glyph.m_TopBearing);
                     descent = std::max(descent, glyph.m_Height - glyph.m_TopBearing);
                 });
        if (pen > INT_MAX || static_cast<long long>(top) + descent > INT_MAX)
            throw font_error();
        // Strong negative kerning can pull the pen below zero; the width is then 0. The fields are
        // set only after the overflow test, so a throw leaves the old values.
        m_Width = static_cast<int>(std::max(pen, 0LL));
        m_Height = top + descent;
        m_Baseline = top;
    }
    catch (FontFace::face_error const&)
    {
        throw font_error();
    }
    catch (FontGlyph::null_glyph const&)
    {
        throw font_error();
    }
}

void Text::MeasureCharacters(std::string const& line, std::vector<int>& extent,
                             std::vector<int>& kerning) const
{
    extent.clear();
    kerning.clear();
    extent.reserve(line.size());
    kerning.reserve(line.size());
    try
    {
        WalkLine(SizedFace(), line,
                 [&](FontGlyph const&, int glyphExtent, int pair)
                 {
                     extent.push_back(glyphExtent);
                     kerning.push_back(pair);
                 });
    }
    catch (FontFace::face_error const&)
    {
        throw font_error();
    }
    catch (FontGlyph::null_glyph const&)
    {
        throw font_error();
    }
}

// Draws into a separate image and swaps it in at the end, so a failure keeps the old picture. The
// measurements are already new by then and may no longer match that picture.
void Text::Render()
{
    ComputeDimensions();
    if (m_Width == 0 || m_Height == 0)
        return;
    try
    {
        FontFace const& face = SizedFace();
        ImageHolder fresh(m_Width, m_Height, 8);
        Texture::Image& image = *fresh;
        if (m_Image.get() && m_Image->m_Palette)
            image.CopyPalette(*m_Image, 0, 256);

        long long pen = 0;
        char previous = 0;
        for (char const c : m_Text)
        {
            FontGlyph const glyph = face[c];
            if (previous != 0)
                pen += face.KerningX(previous, c);
            // The glyph's own bitmap bounds the copy as much as the image
            // does: the truncated metrics can be a pixel off the bitmap.
            int const rows = std::min(glyph.m_Height, glyph.m_BitmapRows);
            // The pitch is the distance in bytes between rows and can be negative, so its absolute
            // value limits how much of a row may be read.
            long long const columns = std::min(glyph.m_RowLength, std::abs(glyph.m_Pitch));
            int const firstRow = m_Baseline - glyph.m_TopBearing;
            // Clips the glyph to the image's sides. Example: a pen at -2 skips the first 2
            // columns; in an image 20 wide, a pen at 15 leaves 5 of 8 columns.
            long long const left = std::max(0LL, -pen);
            long long const right = std::min(columns, image.m_Width - pen);
            if (glyph.m_Bitmap && left < right)
            {
                for (int i = std::max(0, -firstRow); i < rows && firstRow + i < image.m_Height; ++i)
                {
                    // A negative pitch makes this step backwards through memory while still going
                    // down the picture.
                    unsigned char const* const source =
                        glyph.m_Bitmap + static_cast<long>(i) * glyph.m_Pitch + left;
                    unsigned char* const target =
                        image.m_Data + static_cast<long>(firstRow + i) * image.m_Width + pen + left;
                    // Coverage is copied, not blended, so where two glyph boxes overlap the later
                    // one wins, empty pixels included.
                    std::memcpy(target, source, static_cast<std::size_t>(right - left));
                }
            }
            // The pen moves by the advance alone, while the measurement took the larger of width
            // and advance, which leaves room for a last glyph wider than its advance.
            pen += glyph.m_Advance;
            previous = c;
        }
        m_Image.Reset(fresh.Release());
    }
    catch (ImageHolder::image_error const&)
    {
        throw image_error();
    }
    catch (Texture::Image::ImageFormatException const&)
    {
        throw image_error();
    }
    catch (FontFace::face_error const&)
    {
        throw font_error();
    }
    catch (FontGlyph::null_glyph const&)
    {
        throw font_error();
    }
}

} // namespace Render
