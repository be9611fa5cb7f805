// Render::Text: one line of text laid out in a font family and rendered into
// an 8-bit image whose palette carries the colour.
//
// The owner sets the public fields, calls ComputeDimensions when it needs the
// size and Render when it needs the picture. In the rendered image a pixel is
// the glyph coverage 0 to 255 and palette entry i is the colour scaled by
// i / 255 with alpha i, so the image can be blended straight onto a screen
// picture. Sizes are in 1/64 point at the family's device resolution, which
// the renderer keeps equal to the window's pixel size. A newline is just
// another glyph.
//
// Width, height and baseline are the results of the last measurement; the
// image changes only in Render, and a text that measures 0 wide or high keeps
// the image it had. The family is not owned and must outlive the text; the
// faces are shared by every text of the family, so each call sizes the face
// again. Main thread only; errors are the empty classes below.
#pragma once

#include "graphics/ImageHolder.h"

#include <string>
#include <vector>

namespace Render
{

class FontFamily;
class FontFace;

class Text
{
public:
    class null_fontfamily
    {
    };
    class image_error
    {
    };
    class font_error
    {
    };

    // White text, empty, 1 x 1 image. Throws null_fontfamily or image_error.
    explicit Text(FontFamily const* family);
    // Copies text, style and family and deep-copies the image; a copy is
    // measured before its width, height and baseline are read, and assignment
    // keeps the target's own. Throw image_error.
    Text(Text const& other);
    Text& operator=(Text const& other);

    // Palette entry i becomes (i r / 255, i g / 255, i b / 255), rounded down;
    // the alpha bytes stay as they are.
    void SetColor(unsigned char r, unsigned char g, unsigned char b);

    // Sets width, height and baseline; throws font_error and then keeps them.
    void ComputeDimensions();
    // What each character of `line` adds to the pen in this text's font and
    // style, laid out as ComputeDimensions does: extent[i] is the wider of
    // the glyph's width and advance, kerning[i] the kerning with the
    // character before it (0 for the first). The measured width of
    // line.substr(f, n), n > 0, is then extent[f] plus extent[i] + kerning[i]
    // for f < i < f + n, and 0 when that is negative. Measures many pieces of
    // one line with a single pass over its glyphs. Changes nothing; throws
    // font_error.
    void MeasureCharacters(std::string const& line, std::vector<int>& extent,
                           std::vector<int>& kerning) const;
    // Measures and renders into a new image; throws image_error or font_error
    // and then keeps the old image.
    void Render();

    std::string m_Text;
    // In 1/64 point; a height of 0 means the same as the width.
    int m_CharWidth;
    int m_CharHeight;
    bool m_Bold;
    bool m_Italic;
    int m_Width;
    int m_Height;
    // Pixels from the image's top row down to the baseline.
    int m_Baseline;
    FontFamily const* m_FontFamily;
    ImageHolder m_Image;

private:
    FontFace& SizedFace() const;
};

} // namespace Render
