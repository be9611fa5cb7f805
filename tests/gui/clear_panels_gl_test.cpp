// The frames' empty backgrounds (the boxes' and grids' panels of alpha 0)
// are left out of the overlay, and every page shows exactly the pixels it
// shows with them drawn: every page of the shipped page files and of the
// fixture file, read back whole both ways and compared byte for byte. The
// busiest front-end pages leave out their two large empty panels at least.
#include "support/MenuPagesGL.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace GUI;

class ClearPanelsGL : public menu_pages_gl::MenuPagesGL
{
protected:
    void RestoreRenderer() override { m_graphics->SkipClearSprites(true); }

    std::vector<unsigned char> Frame(bool skipping)
    {
        m_graphics->SkipClearSprites(skipping);
        m_graphics->ResetClearSpritesSkipped();
        return DrawnFrame();
    }

    void CompareEveryPage(std::string const& file, std::vector<std::string> const& pages)
    {
        menu->MakeMenu(file);
        for (std::string const& name : pages)
        {
            SCOPED_TRACE(file + ", page " + name);
            menu->setPage(name, false);
            ASSERT_NE(menu->current(), nullptr);
            std::vector<unsigned char> const drawn = Frame(false);
            EXPECT_EQ(m_graphics->ClearSpritesSkipped(), 0);
            std::vector<unsigned char> const skipped = Frame(true);
            skippedOf[name] = m_graphics->ClearSpritesSkipped();
            std::size_t differing = 0;
            for (std::size_t i = 0; i < drawn.size(); ++i)
                differing += drawn[i] != skipped[i];
            EXPECT_EQ(differing, 0u) << "bytes differ";
        }
    }

    std::map<std::string, int> skippedOf;
};

TEST_F(ClearPanelsGL, EveryFrontEndPageLooksTheSameWithoutItsEmptyPanels)
{
    CompareEveryPage("resources/gui/frontend.xml",
                     {"Main", "Tollmere", "Demo", "Credits", "Profsel", "Profsetup", "Options",
                      "Join", "Lobby", "Keybinding", "Loading Game", "Loading Initial", "Stats"});
    for (char const* busy : {"Main", "Options", "Lobby", "Profsel"})
        EXPECT_GE(skippedOf[busy], 2) << busy;
}

TEST_F(ClearPanelsGL, EveryInGamePageLooksTheSameWithoutItsEmptyPanels)
{
    CompareEveryPage("resources/gui/ingame.xml",
                     {"Countdown", "In-Game", "Pause", "Loading Initial"});
}

TEST_F(ClearPanelsGL, EveryFixtureElementLooksTheSameWithoutItsEmptyPanels)
{
    CompareEveryPage("tests/gui/fixtures/pages/every_element.xml", {"Main", "Second"});
}

} // namespace
