#include "graphics/font/FontGlyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Render
{

FontGlyph::FontGlyph(FT_GlyphSlotRec_* slot)
{
    if (!slot)
        throw null_glyph();
    FT_Glyph_Metrics const& metrics = slot->metrics;
    // Integer division truncates toward zero, as the layout expects.
    m_Width = static_cast<int>(metrics.width / 64);
    m_Height = static_cast<int>(metrics.height / 64);
    m_RowLength = static_cast<int>(slot->bitmap.width);
    m_LeftBearing = static_cast<int>(metrics.horiBearingX / 64);
    m_TopBearing = static_cast<int>(metrics.horiBearingY / 64);
    m_Advance = static_cast<int>(metrics.horiAdvance / 64);
    m_Bitmap = slot->bitmap.buffer;
    m_BitmapRows = static_cast<int>(slot->bitmap.rows);
    m_Pitch = slot->bitmap.pitch;
    // FreeType points a bottom-up bitmap's buffer at its bottom row.
    if (m_Pitch < 0 && m_Bitmap && m_BitmapRows > 0)
        m_Bitmap -= static_cast<long>(m_Pitch) * (m_BitmapRows - 1);
}

} // namespace Render
