// A GUI page on the real renderer keeps its pixels on the card alone between
// uploads: what a slot was given is what the card shows, a slot freed while
// the page's pixels are away reads nothing back, and the next slot the page
// hands out there is cleared all the same, as at once in main memory. Pages
// that building a page file changed go to the card with the next frame.
#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"
#include "page_file_support.h"

#include "graphics/Image.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "platform/InputMgr.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using GUI::ZBColor;
using GUI::ZBImage;

class PagePixelsGL : public GlWindowTest
{
protected:
    void TearDown() override
    {
        ZBImage::DeleteAllTextures();
        GlWindowTest::TearDown();
    }

    // The count of pixels of the slot (border included) whose colour is not black.
    static int Painted(ZBImage const& image)
    {
        Render::Texture::Image const* const pixels = image.textureImage();
        if (!pixels || !pixels->m_Data)
            return -1;
        ZBImage::Rectangle const& r = image.textureRect();
        int painted = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
            {
                unsigned char const* const p =
                    pixels->m_Data + (static_cast<std::size_t>(y) * pixels->m_Width + x) * 4;
                painted += (p[0] | p[1] | p[2]) != 0;
            }
        return painted;
    }
};

TEST_F(PagePixelsGL, AFreedSlotOfAPageOnTheCardAloneIsClearWhenGivenOutAgain)
{
    auto first = std::make_unique<ZBImage>(0.05f, 0.05f, "", true);
    ASSERT_TRUE(first->hasTextureImage());
    first->colorFill(ZBColor{200, 100, 50});
    first->AlphaImage(255, true);
    ZBImage::Rectangle const slot = first->textureRect();
    EXPECT_EQ(Painted(*first), slot.w * slot.h);
    m_graphics->RenderScene();

    Render::Texture::OpenGLTexture* const page = m_graphics->FindTexture(first->texture());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->PixelsLetGo());
    // Read back from the card: what the slot was given.
    first->AlphaImage(255, true);
    EXPECT_EQ(Painted(*first), slot.w * slot.h);
    m_graphics->RenderScene();
    EXPECT_TRUE(page->PixelsLetGo());

    first.reset();
    EXPECT_TRUE(page->PixelsLetGo()); // freeing the slot read nothing back

    ZBImage second(0.05f, 0.05f, "", true);
    ASSERT_EQ(second.texture(), page->m_ResourceID);
    ASSERT_TRUE(second.textureRect() == slot);
    EXPECT_EQ(Painted(second), 0);
    second.colorFill(ZBColor{1, 2, 3});
    second.AlphaImage(255, true);
    EXPECT_EQ(Painted(second), slot.w * slot.h);
    m_graphics->RenderScene();
    EXPECT_TRUE(page->PixelsLetGo());
}

TEST_F(PagePixelsGL, PagesThatBuildingAPageFileChangedAreOnTheCardAloneAfterTheNextFrame)
{
    std::string const file = page_test::WritePage(
        "later.xml",
        "<ZBGUI default=\"First\" >\n"
        "<ZBPAGE name=\"First\" >\n<ZBLABEL name=\"first lbl\" images=\"listrow.png\" />\n"
        "</ZBPAGE>\n<ZBPAGE name=\"Later\" >\n"
        "<ZBLABEL name=\"later lbl\" text=\"Later@100#250,250,250\" />\n"
        "</ZBPAGE>\n</ZBGUI>\n");
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    // One page goes on the screen first, as the splash does, and its texture
    // page goes to the card; the rest of the file then fills the room left.
    menu->MakePageAhead(file, "First");
    menu->setPage("First", false);
    menu->draw();
    m_graphics->RenderScene();
    menu->MakeMenu(file);
    GUI::ZBLabel* const later = menu->widget<GUI::ZBLabel>("later lbl");
    ASSERT_TRUE(later && later->pieces().size() == 1u);
    ASSERT_EQ(ZBImage::mRoots.size(), 1u);
    m_graphics->RenderScene();
    Render::Texture::OpenGLTexture* const page =
        m_graphics->FindTexture(ZBImage::mRoots.front()->texture);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->PixelsLetGo());
    // What the page not shown yet composed is on the card.
    EXPECT_GT(Painted(*later->pieces()[0]), 0);
    gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
}

} // namespace
