#include "graphics/font/FontFamily.h"

#include "platform/RegularFile.h"

#include <cstdio>
#include <fstream>
#include <istream>

namespace Render
{

namespace
{

std::string trimmed(std::string const& line)
{
    static char const blanks[] = " \t";
    std::string::size_type const first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    std::string::size_type const last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

// Whether the face draws every printable character: FreeType opens a font
// file cut short or garbled in its outlines, and only a glyph's load shows
// the damage, which would then break the first text set in it.
bool DrawsItsCharacters(FontFace& face)
{
    int const width = face.m_CharWidth;
    int const height = face.m_CharHeight;
    face.m_CharWidth = 64 * 16;
    face.m_CharHeight = 64 * 16;
    bool draws = true;
    try
    {
        for (char c = ' '; c <= '~' && draws; ++c)
            face.LoadGlyph(c);
    }
    catch (FontFace::face_error const&)
    {
        draws = false;
    }
    catch (FontGlyph::null_glyph const&)
    {
        draws = false;
    }
    face.m_CharWidth = width;
    face.m_CharHeight = height;
    return draws;
}

// Reads the family and turns a face's own errors into the family's.
void read_translating(std::istream& in, FontFamily& family)
{
    try
    {
        in >> family;
    }
    catch (FontFace::unknown_font_file_format const&)
    {
        throw FontFamily::bad_fontfamily_file();
    }
    catch (FontFace::bad_face_file const&)
    {
        throw FontFamily::bad_fontfamily_file();
    }
    catch (FontFace::unsupported_font_format const&)
    {
        throw FontFamily::bad_fontfamily_file();
    }
}

} // namespace

FontFamily::FontFamily(std::string const& path)
{
    Load(path);
}

FontFamily::FontFamily(std::istream& in)
{
    read_translating(in, *this);
}

void FontFamily::Load(std::string const& path)
{
    std::ifstream file;
    if (!Platform::OpenRegularFile(path, file, std::ios::in))
        throw bad_fontfamily_file();
    // A face that cannot be read costs its style only: the menu still has
    // words in the others. Each such face is one line, naming both files.
    std::vector<FontFace> read;
    std::vector<int> slots; // per line, its face in `read`; -1: unreadable
    std::string line;
    while (file.good() && std::getline(file, line))
    {
        std::string const name = trimmed(line);
        if (name.empty())
            continue;
        int slot = -1;
        try
        {
            FontFace face(name);
            if (DrawsItsCharacters(face))
            {
                read.push_back(face);
                slot = static_cast<int>(read.size()) - 1;
            }
            else
                face.Close();
        }
        catch (FontFace::unknown_font_file_format const&)
        {
        }
        catch (FontFace::bad_face_file const&)
        {
        }
        catch (FontFace::unsupported_font_format const&)
        {
        }
        slots.push_back(slot);
        if (slot < 0)
            std::fprintf(stderr,
                         "The font family file %s names the face \"%s\", which cannot be "
                         "read; that style is set in another face of the family\n",
                         path.c_str(), name.c_str());
    }
    if (file.bad() || read.empty())
    {
        for (FontFace& face : read)
            face.Close();
        throw bad_fontfamily_file();
    }
    std::vector<FontFace> faces;
    faces.reserve(slots.size());
    for (int const slot : slots)
        faces.push_back(read[slot >= 0 ? static_cast<std::size_t>(slot) : 0]);
    m_Faces.swap(faces);
}

FontFace* FontFamily::operator[](int index) const
{
    if (m_Faces.empty())
        return nullptr;
    std::size_t const at = static_cast<unsigned int>(index);
    if (at < m_Faces.size())
        return &m_Faces[at];
    return &m_Faces.back();
}

void FontFamily::SetDeviceResolution(int horizontal, int vertical)
{
    for (FontFace& face : m_Faces)
    {
        face.m_HorizontalResolution = horizontal;
        face.m_VerticalResolution = vertical;
    }
}

std::istream& operator>>(std::istream& in, FontFamily& family)
{
    std::vector<FontFace> faces;
    faces.reserve(4);
    std::string line;
    while (in.good())
    {
        // A last line without '\n' is still delivered; its read sets eof only.
        if (!std::getline(in, line))
            break;
        std::string const path = trimmed(line);
        if (path.empty())
            continue;
        try
        {
            faces.emplace_back(path);
        }
        catch (...)
        {
            for (FontFace& face : faces)
                face.Close();
            throw;
        }
    }
    if (!in.bad())
        family.m_Faces.swap(faces);
    return in;
}

} // namespace Render
