// Feeds arbitrary bytes to the font family file reader. Every line names a
// face file that is opened at once; the only way out of the reader is a
// family or bad_fontfamily_file. Faces of a family that did load are asked
// for a glyph each and then closed, so a long run does not pile them up.
#include "graphics/font/FontFamily.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        Render::FontFamily family(in);
        family.SetDeviceResolution(800, 600);
        std::set<FT_Face> opened;
        for (int index = -1; index < 5; ++index)
        {
            Render::FontFace* const face = family[index];
            if (!face)
                continue;
            face->m_CharWidth = 12 * 64;
            try
            {
                (*face)['A'];
                face->KerningX('A', 'V');
            }
            catch (Render::FontFace::face_error const&)
            {
            }
            catch (Render::FontGlyph::null_glyph const&)
            {
            }
            opened.insert(face->m_Face);
        }
        for (std::size_t i = 0; i < family.FaceCount(); ++i)
            opened.insert(family[static_cast<int>(i)]->m_Face);
        for (FT_Face face : opened)
            FT_Done_Face(face);
    }
    catch (Render::FontFamily::bad_fontfamily_file const&)
    {
    }
    return 0;
}
