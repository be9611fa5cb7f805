#include "graphics/font/FontFace.h"

#include "platform/RegularFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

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

// The size a face is asked for, as FreeType takes it.
struct SizeKey
{
    FT_F26Dot6 width;
    FT_F26Dot6 height;
    FT_UInt horizontal;
    FT_UInt vertical;
    bool operator<(SizeKey const& o) const
    {
        return std::tie(width, height, horizontal, vertical) <
               std::tie(o.width, o.height, o.horizontal, o.vertical);
    }
    bool operator==(SizeKey const& o) const { return !(*this < o) && !(o < *this); }
};

// One glyph as FreeType gave it, with its own copy of the bitmap.
struct CachedGlyph
{
    std::optional<FontGlyph> glyph;
    std::vector<unsigned char> bitmap;
};

// The glyphs of one size, measured only and rendered, by character byte.
struct SizeGlyphs
{
    CachedGlyph loaded[256];
    CachedGlyph rendered[256];
};

// What the program knows about one open FreeType face, hung on the face itself so that every
// copy of a FontFace sharing the handle sees it, and FreeType frees it when the face closes.
struct FaceState
{
    // The size last set on the face, valid while `sized` holds. Setting a size costs more than
    // loading most glyphs, and a page full of labels asks for the same size thousands of times.
    bool sized = false;
    SizeKey size{};
    // A page loads the same few hundred glyphs thousands of times; FreeType's hinting of each
    // is the dearest part of laying out text. The sizes of a game are few; a face asked for
    // more than MaxSizes of them starts its cache afresh.
    static constexpr std::size_t MaxSizes = 64;
    std::map<SizeKey, std::unique_ptr<SizeGlyphs>> glyphs;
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
bool set_size(FaceState& state, FT_Face face, SizeKey const& size)
{
    if (state.sized && state.size == size)
        return true;
    // A refused size may leave the face at any size: ask again next time.
    state.sized = false;
    if (FT_Set_Char_Size(face, size.width, size.height, size.horizontal, size.vertical) != 0)
        return false;
    state.sized = true;
    state.size = size;
    return true;
}

CachedGlyph& cache_slot(FaceState& state, SizeKey const& size, char c, bool render)
{
    auto found = state.glyphs.find(size);
    if (found == state.glyphs.end())
    {
        if (state.glyphs.size() >= FaceState::MaxSizes)
            state.glyphs.clear();
        found = state.glyphs.emplace(size, std::make_unique<SizeGlyphs>()).first;
    }
    SizeGlyphs& glyphs = *found->second;
    unsigned char const byte = static_cast<unsigned char>(c);
    return render ? glyphs.rendered[byte] : glyphs.loaded[byte];
}

// Keeps a glyph fresh from the slot, its bitmap copied out of FreeType's buffer (rows of
// |pitch| bytes, the top row first in memory only when the pitch is positive).
FontGlyph const& keep(CachedGlyph& slot, FontGlyph const& glyph)
{
    slot.glyph = glyph;
    if (glyph.m_Bitmap && glyph.m_BitmapRows > 0 && glyph.m_Pitch != 0)
    {
        long const pitch = glyph.m_Pitch;
        long const rows = glyph.m_BitmapRows;
        unsigned char const* const lowest =
            pitch > 0 ? glyph.m_Bitmap : glyph.m_Bitmap + pitch * (rows - 1);
        slot.bitmap.assign(lowest, lowest + std::labs(pitch) * rows);
        slot.glyph->m_Bitmap = slot.bitmap.data() + (glyph.m_Bitmap - lowest);
    }
    return *slot.glyph;
}

// A single sfnt face (TrueType, OpenType) names its tables in a directory
// after its 12-byte header: the count the header claims must fit in the
// file. FreeType takes a face whose count is absurd (65535 tables in a
// small file) and quietly keeps what it finds. Other formats are left to
// FreeType.
bool TableDirectoryFits(std::string const& path)
{
    std::FILE* const file = Platform::OpenRegularCFile(path);
    if (!file)
        return false;
    unsigned char header[12];
    bool const read = std::fread(header, 1, sizeof header, file) == sizeof header;
    long const size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    if (!read)
        return true; // too short for an sfnt: FreeType says what it is
    std::uint32_t const version = std::uint32_t(header[0]) << 24 | std::uint32_t(header[1]) << 16 |
                                  std::uint32_t(header[2]) << 8 | header[3];
    bool const sfnt = version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ ||
                      version == 0x74727565u /* true */;
    if (!sfnt)
        return true;
    long const tables = long(header[4]) << 8 | header[5];
    return size >= 12 + 16 * tables;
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
    // FreeType would block on a FIFO as any reader would.
    if (!Platform::IsRegularFile(path))
        throw bad_face_file();
    if (!TableDirectoryFits(path))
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
    FaceState& state = state_of(m_Face);
    SizeKey const size{m_CharWidth, m_CharHeight, static_cast<FT_UInt>(m_HorizontalResolution),
                       static_cast<FT_UInt>(m_VerticalResolution)};
    // Sized even when the glyph is known: kerning is read at the face's current size.
    if (!set_size(state, m_Face, size))
        throw face_error();
    CachedGlyph& slot = cache_slot(state, size, c, render);
    if (slot.glyph)
        return *slot.glyph;
    FT_UInt const index = char_index(m_Face, c);
    if (FT_Load_Glyph(m_Face, index, FT_LOAD_DEFAULT) != 0)
        throw face_error();
    if (render && FT_Render_Glyph(m_Face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw face_error();
    return keep(slot, FontGlyph(m_Face->glyph));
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
