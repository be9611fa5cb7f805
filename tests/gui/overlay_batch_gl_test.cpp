// The overlay's sprites drawn in runs (the renderer's default) show what the
// same sprites drawn one by one show: every page of the shipped page files
// and of the fixture file, read back whole both ways. Only a few rows and
// columns of pixels may differ by a step or two, where the corners placed
// by the batch round otherwise than the driver's own matrix and shift the
// texture filtering. The busiest pages take far fewer draw calls than they
// have sprites.
#include "support/MenuPagesGL.h"
#include "support/PictureDifference.h"

#include "graphics/scene/ScreenObjects.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"
#include "platform/Ticks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace GUI;

class OverlayBatchGL : public menu_pages_gl::MenuPagesGL
{
protected:
    void RestoreRenderer() override { m_graphics->UseSpriteBatching(true); }

    std::vector<unsigned char> Frame(bool batched)
    {
        m_graphics->UseSpriteBatching(batched);
        return DrawnFrame();
    }

    int VisibleSprites() const
    {
        int count = 0;
        for (Render::ScreenObjects const* wrapper : m_graphics->ScreenObjectList())
            if (dynamic_cast<Render::ScreenSpriteObject const*>(wrapper) && wrapper->m_Object &&
                wrapper->m_Object->m_Visible)
                ++count;
        return count;
    }

    // Every page of the file, each drawn one by one and batched.
    void CompareEveryPage(std::string const& file, std::vector<std::string> const& pages)
    {
        menu->MakeMenu(file);
        for (std::string const& name : pages)
        {
            SCOPED_TRACE(file + ", page " + name);
            menu->setPage(name, false);
            ASSERT_NE(menu->current(), nullptr);
            ASSERT_EQ(menu->current()->name(), name);
            std::vector<unsigned char> const single = Frame(false);
            m_graphics->OverlayBatch().ResetDrawCount();
            std::vector<unsigned char> const batched = Frame(true);
            int const draws = m_graphics->OverlayBatch().DrawCount();
            int const sprites = VisibleSprites();

            auto const [differing, largest] = picture_difference::ComparePictures(single, batched);
            // Rounding moves a texel's weight by a step or two on a few rows and columns (8,
            // the renderer tests' tolerance, at most); a sprite drawn out of order, missing or
            // misplaced changes many pixels by far more.
            EXPECT_LE(largest, 8) << differing << " pixels differ";
            EXPECT_LT(differing, 500) << "by up to " << largest;
            EXPECT_LE(draws, sprites);
            drawsOf[name] = {draws, sprites};
        }
    }

    // Per page of the last file: its draw calls and its visible sprites.
    std::map<std::string, std::pair<int, int>> drawsOf;
};

TEST_F(OverlayBatchGL, EveryFrontEndPageLooksTheSameBatched)
{
    CompareEveryPage("resources/gui/frontend.xml",
                     {"Main", "Tollmere", "Demo", "Credits", "Profsel", "Profsetup", "Options",
                      "Join", "Lobby", "Keybinding", "Loading Game", "Loading Initial", "Stats"});
    for (char const* busy : {"Options", "Lobby", "Profsel"})
    {
        auto const [draws, sprites] = drawsOf[busy];
        EXPECT_GT(sprites, 50) << busy;
        EXPECT_LE(draws * 4, sprites) << busy;
    }
}

TEST_F(OverlayBatchGL, EveryInGamePageLooksTheSameBatched)
{
    CompareEveryPage("resources/gui/ingame.xml",
                     {"Countdown", "In-Game", "Pause", "Loading Initial"});
}

TEST_F(OverlayBatchGL, EveryFixtureElementLooksTheSameBatched)
{
    CompareEveryPage("tests/gui/fixtures/pages/every_element.xml", {"Main", "Second"});
}

} // namespace
