// Render::FontFamily: the faces of one font family file, in the order
// regular, bold, italic, bold italic.
//
// A font family file is plain text with one font file path per line
// (relative to the working directory, not to the family file, or absolute);
// blanks and tabs around a line are ignored and empty lines skipped. Fewer
// than four lines are allowed: operator[] answers an index past the end with
// the last face, so missing styles fall back to it. The renderer loads each
// family once and owns it (LoadFontFamily); texts keep raw pointers. Deleting
// a family drops its list only, the faces stay open until exit.
#pragma once

#include "graphics/font/FontFace.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Render
{

class FontFamily
{
public:
    // The family file cannot be read or names no face that can be; from a
    // stream, also a face that cannot be opened.
    class bad_fontfamily_file
    {
    };

    // Reads the family file at `path` (see Load); throws bad_fontfamily_file.
    explicit FontFamily(std::string const& path);
    // Reads a family from `in`; a face that fails throws bad_fontfamily_file,
    // an empty family is accepted.
    explicit FontFamily(std::istream& in);

    // Reads the family file at `path`. A face that cannot be opened, or
    // whose printable characters do not all load, is one stderr line naming
    // the family file and the face; its line takes the first face that could
    // be read, so the styles keep their places. Throws bad_fontfamily_file
    // when the file cannot be read or no face of it can.
    void Load(std::string const& path);

    // The face at `index`, the last face for an index past the end (a
    // negative index included), null only for a family without faces. The
    // caller may set the face's size fields through the pointer.
    FontFace* operator[](int index) const;

    void SetDeviceResolution(int horizontal, int vertical);

    std::size_t FaceCount() const { return m_Faces.size(); }

private:
    friend std::istream& operator>>(std::istream& in, FontFamily& family);

    // Mutable so that const users can size the shared faces.
    mutable std::vector<FontFace> m_Faces;
};

// Reads a family file; a face that fails to open lets its FontFace exception
// out, after closing the faces opened for earlier lines. The family's list is
// replaced unless the stream went bad.
std::istream& operator>>(std::istream& in, FontFamily& family);

} // namespace Render
