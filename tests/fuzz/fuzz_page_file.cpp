// Feeds arbitrary bytes to the page file loader as a page file and builds
// whatever it describes on the null renderer with the game's real fonts and
// skins (run from the repository root). The loader must report bad files on
// stderr or let a widget's own exception out, never crash, hang or leak.

#include "InputFile.h"
#include "KeptPages.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "support/SizedWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

FuzzSupport::InputFile const& Page()
{
    static FuzzSupport::InputFile const file("porchlark-fuzz-page-file", ".xml");
    return file;
}

constexpr std::size_t kLargestPage = 2048;

// How many decoded pictures stay between inputs: those of the fixture page
// file, every default skin among them, loaded once at start.
std::size_t sKeptPictures = 0;
std::vector<std::unique_ptr<GUI::ZBImage>> sSkinHolders;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    {
        GUI::ZBGUIFile warm("tests/gui/fixtures/pages/every_element.xml");
        warm.MakeMenu();
    }
    // The widgets' own default skins too, for those the fixture gives
    // pictures of its own: a list box or line edit of an input would
    // otherwise decode its defaults afresh every time.
    std::vector<std::string> skins;
    for (auto const& entry : std::filesystem::directory_iterator("resources/gui"))
        if (entry.path().filename().string().rfind("ZB", 0) == 0 &&
            entry.path().extension() == ".png")
            skins.push_back(entry.path().string());
    for (std::string const& skin : skins)
        GUI::ZBImage(skin, "", false);
    GUI::ZBImage::DeleteAllTextures();
    sKeptPictures = GUI::ZBImage::mImageCache.size();
    // One holder per picture keeps the widgets' shared default skins alive
    // between inputs; otherwise every input would copy each skin afresh,
    // pixel by pixel, when its first button is made.
    for (GUI::ZBImage::ImageCacheEntry const* entry : GUI::ZBImage::mImageCache)
        if (entry->image)
            sSkinHolders.push_back(
                std::make_unique<GUI::ZBImage>(GUI::ZBImage::SharedPicture{}, entry->name));
    // The kept pictures go before the leak check at exit.
    std::atexit(
        []
        {
            sSkinHolders.clear();
            GUI::ZBImage::DeleteAllTextures();
            GUI::ZBImage::DeleteImageCache();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // The seeds each hold one part of the fixture's widgets in under 1.5 KB;
    // a longer file only builds more widgets of the kinds a short one has,
    // at a few milliseconds each under the sanitizers.
    if (size > kLargestPage)
        return 0;
    Page().Write(data, size);
    try
    {
        GUI::ZBGUIFile file(Page().path());
        file.MakeMenu();
        for (GUI::ZBCanvas* page : file.pages())
            if (page)
                file.page(page->name());
    }
    catch (...)
    {
        // The menu drops such a file whole; so do we.
    }
    // Texture pages, the renderer's call logs and the pictures (or names of
    // missing ones) an input brought would otherwise pile up from one input
    // to the next, and libFuzzer would take that for a leak and stop looking
    // for real ones.
    FuzzSupport::ReadyPagesForNextInput();
    auto& cache = GUI::ZBImage::mImageCache;
    while (cache.size() > sKeptPictures)
    {
        Render::Graphics::Instance()->DeleteImage(cache.back()->image);
        delete cache.back();
        cache.pop_back();
    }
    static_cast<Render::NullGraphics*>(Render::Graphics::Instance())->ClearCallLogs();
    return 0;
}
