#include "graphics/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Render
{

namespace
{

// The one FreeType library of the program. It is made during static
// initialisation and released during static destruction, which also closes
// every face still open in it.
FT_Library freetype_lib = nullptr;

bool setup()
{
    return FT_Init_FreeType(&freetype_lib) == 0;
}

// FT_Done_FreeType is FT_Done_Library plus the release of the memory manager
// that FT_Init_FreeType made.
void cleanup()
{
    FT_Done_FreeType(freetype_lib);
    freetype_lib = nullptr;
}

class Init
{
public:
    Init()
    {
        if (init_cnt++ == 0)
            setup();
    }
    ~Init()
    {
        if (init_cnt-- == 1)
            cleanup();
    }
    Init(Init const&) = delete;
    Init& operator=(Init const&) = delete;

    static int init_cnt;
};

int Init::init_cnt = 0;

Init initializer;

// Widened with its sign, so bytes above 127 name no character and map to
// glyph 0, the face's missing-glyph shape.
FT_UInt char_index(FT_Face face, char c)
{
    return FT_Get_Char_Index(face, static_cast<FT_ULong>(static_cast<long>(c)));
}

// What the program knows about one open FreeType face, hung on the face itself so that every
// copy of a FontFace sharing the handle sees it, and FreeType frees it when the face closes.
struct FaceState
{
    // The size last set on the face, valid while `sized` holds. Setting a size costs more than
    // loading most glyphs, and a page full of labels asks for the same size thousands of times.
    bool sized = false;
    FT_F26Dot6 width = 0;
    FT_F26Dot6 height = 0;
    FT_UInt horizontal = 0;
    FT_UInt vertical = 0;
};

void release_state(void* object)
{
    FT_Face const face = static_cast<FT_Face>(object);
    delete static_cast<FaceState*>(face->generic.data);
    face->generic.data = nullptr;
}

FaceState& state_of(FT_Face face)
{
    if (!face->generic.data)
    {
        face->generic.data = new FaceState;
        face->generic.finalizer = release_state;
    }
    return *static_cast<FaceState*>(face->generic.data);
}

// Sizes the face unless it already has exactly this size.
bool set_size(FT_Face face, int width, int height, int horizontal, int vertical)
{
    FaceState& state = state_of(face);
    if (state.sized && state.width == width && state.height == height &&
        state.horizontal == static_cast<FT_UInt>(horizontal) &&
        state.vertical == static_cast<FT_UInt>(vertical))
        return true;
    // A refused size may leave the face at any size: ask again next time.
    state.sized = false;
    if (FT_Set_Char_Size(face, width, height, horizontal, vertical) != 0)
        return false;
    state.sized = true;
    state.width = width;
    state.height = height;
    state.horizontal = static_cast<FT_UInt>(horizontal);
    state.vertical = static_cast<FT_UInt>(vertical);
    return true;
}

} // namespace

FontFace::FontFace(std::string const& path)
    : m_HorizontalResolution(100), m_VerticalResolution(100), m_CharWidth(10), m_CharHeight(10),
      m_Face(nullptr)
{
    Load(path);
}

void FontFace::Load(std::string const& path)
{
    if (!freetype_lib)
        throw bad_face_file();
    FT_Face face = nullptr;
    FT_Error const error = FT_New_Face(freetype_lib, path.c_str(), 0, &face);
    if (error == FT_Err_Unknown_File_Format)
        throw unknown_font_file_format();
    if (error != 0)
        throw bad_face_file();
    if (!FT_IS_SCALABLE(face))
    {
        FT_Done_Face(face);
        throw unsupported_font_format();
    }
    m_Face = face;
}

FontGlyph FontFace::Glyph(char c, bool render) const
{
    if (!m_Face)
        throw face_error();
    FT_UInt const index = char_index(m_Face, c);
    if (!set_size(m_Face, m_CharWidth, m_CharHeight, m_HorizontalResolution, m_VerticalResolution))
        throw face_error();
    if (FT_Load_Glyph(m_Face, index, FT_LOAD_DEFAULT) != 0)
        throw face_error();
    if (render && FT_Render_Glyph(m_Face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw face_error();
    return FontGlyph(m_Face->glyph);
}

FontGlyph FontFace::operator[](char c) const
{
    return Glyph(c, true);
}

FontGlyph FontFace::LoadGlyph(char c) const
{
    return Glyph(c, false);
}

void FontFace::Close()
{
    if (m_Face && freetype_lib)
        FT_Done_Face(m_Face);
    m_Face = nullptr;
}

bool FontFace::HasKerning() const
{
    return m_Face && FT_HAS_KERNING(m_Face);
}

int FontFace::KerningX(char left, char right) const
{
    if (!HasKerning())
        return 0;
    FT_Vector kerning;
    if (FT_Get_Kerning(m_Face, char_index(m_Face, left), char_index(m_Face, right),
                       FT_KERNING_DEFAULT, &kerning) != 0)
        return 0;
    return static_cast<int>(kerning.x / 64);
}

} // namespace Render
