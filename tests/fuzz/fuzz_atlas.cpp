// Any bytes given to the GUI as a picture file and packed into the shared
// texture pages on the null renderer: the picture is packed, or refused and
// the images stay empty; composing, freeing a slot and packing again stay
// inside the pages, and every page and picture goes away afterwards.

#include "InputFile.h"
#include "KeptPages.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBImage.h"
#include "support/SizedWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

FuzzSupport::InputFile const& Picture()
{
    static FuzzSupport::InputFile const file("porchlark-fuzz-atlas", ".img");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    // The page kept between inputs goes before the leak check at exit.
    std::atexit(
        []
        {
            GUI::ZBImage::DeleteAllTextures();
            GUI::ZBImage::DeleteImageCache();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    Picture().Write(data, size);
    using GUI::ZBImage;
    {
        // Three packings of one picture fill a page or spill onto a second
        // one; the later two come from the picture cache.
        auto first = std::make_unique<ZBImage>(Picture().path(), "first", true);
        ZBImage second(Picture().path(), "second", true);
        ZBImage own(Picture().path(), "own", false);
        ZBImage shared(ZBImage::SharedPicture{}, Picture().path());
        // The blank is 40 x 24 pixels: wider than the seeds' 32 x 32 pictures
        // and less high, so composing cuts them one way and not the other. A
        // larger one would only fill and clear more pixels every input.
        ZBImage blank(0.05f, 0.04f, "blank", true);

        // Composing cuts a larger source to the target's own picture.
        blank.draw(own, 0.0f, 0.0f, false, false);
        blank.draw(*first, 0.01f, 0.02f, false, true);
        second.draw(shared, 0.0f, 0.0f, 0.1f, 0.1f, false, true);
        own.draw(second, 0.0f, 0.0f, false, false);

        // A freed slot takes the next packing of the same size.
        first.reset();
        ZBImage third(Picture().path(), "third", true);
        third.draw(blank, 0.0f, 0.0f, false, true);
        third.drawOn();
        blank.drawOn();
        second.reloadTexture();
        if (third.width() < 0 || third.height() < 0 || third.width() > ZBImage::maxWidth() ||
            third.height() > ZBImage::maxHeight())
            std::abort();
    }
    // Pages, pictures and the renderer's call logs would otherwise pile up
    // from one input to the next and hide real leaks.
    FuzzSupport::ReadyPagesForNextInput();
    ZBImage::DeleteImageCache();
    static_cast<Render::NullGraphics*>(Render::Graphics::Instance())->ClearCallLogs();
    return 0;
}
