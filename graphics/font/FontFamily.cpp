#include "graphics/font/FontFamily.h"

#include "platform/RegularFile.h"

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
    // A file that cannot be opened leaves the stream failed, so nothing is
    // read and the family ends up empty.
    if (!Platform::IsRegularFile(path))
        throw bad_fontfamily_file();
    std::ifstream file(path.c_str());
    read_translating(file, *this);
    if (m_Faces.empty())
        throw bad_fontfamily_file();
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
