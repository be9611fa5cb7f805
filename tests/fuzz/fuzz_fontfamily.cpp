// Feeds arbitrary bytes to the font family file reader. Every line names a
// face file that is opened at once; the only way out of the reader is a
// family or bad_fontfamily_file. Faces of a family that did load are asked
// for a glyph each and then closed, so a long run does not pile them up.
//
// The same bytes then stand as the game's family file, in a folder of the
// target's own whose resources/fonts/ links the shipped faces, and go the
// way the game's start takes them: the family check, then the menu's first
// label and a label with words. Nothing may escape from a label built on a
// family that passed the check.
#include "graphics/font/FontFamily.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBText.h"
#include "support/SizedWindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace
{
// The folder the labels' family file is written to, made once beside the
// working directory it was made from: its resources/fonts/ links the
// shipped faces and its tests/ the tests' folder, so face lines of the
// corpus name the same files there.
struct LabelsFolder
{
    std::string home;
    std::string own;
};

LabelsFolder const* TheLabelsFolder()
{
    static LabelsFolder const* const folder = []() -> LabelsFolder const*
    {
        char here[4096];
        char made[] = "/tmp/fuzz_fontfamily-XXXXXX";
        if (!getcwd(here, sizeof here) || !mkdtemp(made))
            return nullptr;
        std::string const home = here, own = made;
        std::string const fonts = own + "/resources/fonts";
        if (mkdir((own + "/resources").c_str(), 0700) != 0 || mkdir(fonts.c_str(), 0700) != 0 ||
            symlink((home + "/tests").c_str(), (own + "/tests").c_str()) != 0)
            return nullptr;
        for (char const* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                 "DejaVuSans-BoldOblique.ttf"})
            if (symlink((home + "/resources/fonts/" + face).c_str(),
                        (fonts + "/" + face).c_str()) != 0)
                return nullptr;
        return new LabelsFolder{home, own};
    }();
    return folder;
}

void BuildTheMenusLabels(std::string const& bytes)
{
    LabelsFolder const* const folder = TheLabelsFolder();
    if (!folder || chdir(folder->own.c_str()) != 0)
        return;
    static sized_window::SizedWindow window(800, 600);
    if (!Render::GraphicsOrNull())
        Render::NullGraphics::Create();
    Render::Graphics::Instance()->ClearFontFamilies();
    std::ofstream(GUI::ZBText::defaultFontFamily(), std::ios::binary) << bytes;
    if (GUI::ZBText::defaultFamilyLoads())
    {
        GUI::ZBLabel tooltip(nullptr, "", nullptr, nullptr);
        GUI::ZBLabel words(nullptr, "words",
                           new GUI::ZBText("Porchlark AV", GUI::ZBText::defaultFontFamily(),
                                           GUI::ZBColor{26, 20, 40}, 120, 120),
                           nullptr);
        tooltip.width();
        words.width();
    }
    // The labels' pictures sit on shared texture pages until these go, as
    // at the game's end; otherwise every input would add to them.
    GUI::ZBImage::DeleteAllTextures();
    if (chdir(folder->home.c_str()) != 0)
        std::abort();
}
} // namespace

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
    BuildTheMenusLabels(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
