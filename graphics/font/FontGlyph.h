// Render::FontGlyph: the metrics and the rendered coverage bitmap of one
// glyph, copied out of a FreeType glyph slot.
//
// Metrics are whole pixels, truncated toward zero from FreeType's 26.6
// values. The bitmap is an 8-bit buffer that belongs to the face (FreeType's
// slot, or the face's copy of it in its glyph cache) and is valid only until
// the next glyph call on the same face, so a glyph is used at once and never
// kept. Its true extent is
// m_BitmapRows rows of m_RowLength bytes, m_Pitch bytes apart; the truncated
// width and height may differ from it by a pixel, so copy by the bitmap's
// own extent. A glyph that was only loaded for measuring (no rendering) has
// its metrics only.
#pragma once

struct FT_GlyphSlotRec_;

namespace Render
{

class FontGlyph
{
public:
    // The slot handed in was null.
    class null_glyph
    {
    };

    explicit FontGlyph(FT_GlyphSlotRec_* slot);

    int m_Width;
    int m_Height;
    // Width of the rendered bitmap in pixels, one byte each.
    int m_RowLength;
    int m_LeftBearing;
    // From the baseline up to the glyph's top.
    int m_TopBearing;
    int m_Advance;
    unsigned char const* m_Bitmap;
    // Rows of the rendered bitmap, and the bytes from one row to the next
    // (negative for a bottom-up bitmap, with m_Bitmap still at the top row).
    int m_BitmapRows;
    int m_Pitch;
};

} // namespace Render
