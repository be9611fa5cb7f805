// Render::FontFace: one scalable font file opened through FreeType, with the
// size it is rendered at.
//
// The public fields are the device resolution (dots per inch as FreeType
// takes it; the renderer sets them to its width and height in pixels so that
// text grows with the window) and the character size in 1/64 point (a height
// of 0 means the same as the width). Every glyph call sizes the face from
// these fields first, so callers set them just before use; FreeType is asked
// only when they differ from the size the face last had (every copy sharing
// the handle knows that size).
//
// A face is a plain value: copies share the FreeType handle. Faces of a
// family stay open until the FreeType library is released at exit; only a
// face that never joined one (its family file failed further down) is
// closed, so that retrying a broken family file costs nothing lasting.
// Glyphs are kept per face, size and character byte, loaded and rendered by
// FreeType the first time only; a glyph's bitmap lives in that cache. Main
// thread only.
#pragma once

#include "graphics/font/FontGlyph.h"

#include <string>

struct FT_FaceRec_;

namespace Render
{

class FontFace
{
public:
    // FreeType refused to size, load or render a glyph.
    class face_error
    {
    };
    // The file is missing, unreadable or damaged.
    class bad_face_file
    {
    };
    // FreeType does not know the file's format.
    class unknown_font_file_format
    {
    };
    // The face opened but is not an outline font.
    class unsupported_font_format
    {
    };

    // Throws unknown_font_file_format, bad_face_file or unsupported_font_format.
    explicit FontFace(std::string const& path);

    // Opens face 0 of `path` (relative to the working directory, or absolute).
    void Load(std::string const& path);

    // The rendered glyph of `c`. Bytes 128 to 255 give the missing-glyph
    // shape. Throws face_error or null_glyph.
    FontGlyph operator[](char c) const;
    // As operator[] without rendering: metrics only, for measuring.
    FontGlyph LoadGlyph(char c) const;

    // Closes the face in FreeType; for a face that never joined a family.
    // Copies that share the handle must not be used afterwards.
    void Close();

    bool HasKerning() const;
    // Whole pixels to add between `left` and `right`, at the size of the
    // last glyph loaded (a fresh face has none yet and gives 0); 0 without
    // kerning or on any error.
    int KerningX(char left, char right) const;

    int m_HorizontalResolution;
    int m_VerticalResolution;
    int m_CharWidth;
    int m_CharHeight;
    FT_FaceRec_* m_Face;

private:
    FontGlyph Glyph(char c, bool render) const;
};

} // namespace Render
