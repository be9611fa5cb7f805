// The overlay's two shortcuts for the menus' panels, each checked against the
// frame drawn without it, on every page of the shipped page files and of the
// fixture file, over a backdrop of many colours, read back whole and compared
// byte for byte:
// - the frames' empty backgrounds (the boxes' and grids' panels of alpha 0)
//   are left out of the overlay; the busiest front-end pages leave out their
//   two large empty panels at least;
// - the panels of one colour (a box's see-through fill) are drawn untextured
//   in that colour; the main menu's panel is one of them.
#include "support/MenuPagesGL.h"

#include "graphics/opengl/OpenGLGraphics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace GUI;
using Render::Texture::SpriteObject;

enum class Shortcut
{
    LeaveOutEmptyPanels,
    DrawOneColourPanelsFlat
};

class ClearPanelsGL : public menu_pages_gl::MenuPagesGL
{
protected:
    void RestoreRenderer() override
    {
        m_graphics->SkipClearSprites(true);
        m_graphics->DrawOneColourSpritesFlat(true);
        if (backdrop)
            m_graphics->DeleteObject(backdrop);
    }

    // A window-sized picture under every page, so that the panels blend over
    // many colours.
    void AddBackdrop()
    {
        Render::Texture::Image* const image = m_graphics->CreateImage(128, 128, 32);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                unsigned char* const pixel = image->m_Data + (y * 128 + x) * 4;
                pixel[0] = static_cast<unsigned char>(x * 2);
                pixel[1] = static_cast<unsigned char>(y * 2);
                pixel[2] = static_cast<unsigned char>(x * 5 + y * 3);
                pixel[3] = 255;
            }
        backdrop = m_graphics->CreateSpriteObject(
            m_graphics->CreateTexture(image, false, true, false), true);
        backdrop->SetScale(math::vector<double, 3>(8.0, 8.0, 1.0));
        backdrop->m_Position[2] = -1e6;
        backdrop->SetScreenPosition(0, 0);
        backdrop->m_Visible = true;
        m_graphics->UpdateScreenSprites();
    }

    std::vector<unsigned char> Frame(Shortcut shortcut, bool on)
    {
        if (shortcut == Shortcut::LeaveOutEmptyPanels)
            m_graphics->SkipClearSprites(on);
        else
            m_graphics->DrawOneColourSpritesFlat(on);
        m_graphics->ResetClearSpritesSkipped();
        m_graphics->ResetFlatSpritesDrawn();
        std::vector<unsigned char> frame = DrawnFrame();
        taken = shortcut == Shortcut::LeaveOutEmptyPanels ? m_graphics->ClearSpritesSkipped()
                                                          : m_graphics->FlatSpritesDrawn();
        return frame;
    }

    // The sprites each page took the shortcut for.
    std::map<std::string, int> CompareEveryPage(Shortcut shortcut, std::string const& file,
                                                std::vector<std::string> const& pages)
    {
        menu->MakeMenu(file);
        AddBackdrop();
        std::map<std::string, int> takenOf;
        for (std::string const& name : pages)
        {
            SCOPED_TRACE(file + ", page " + name);
            menu->setPage(name, false);
            EXPECT_NE(menu->current(), nullptr);
            if (!menu->current())
                continue;
            std::vector<unsigned char> const drawn = Frame(shortcut, false);
            EXPECT_EQ(taken, 0);
            std::vector<unsigned char> const shortened = Frame(shortcut, true);
            takenOf[name] = taken;
            std::size_t differing = 0;
            for (std::size_t i = 0; i < drawn.size(); ++i)
                differing += drawn[i] != shortened[i];
            EXPECT_EQ(differing, 0u) << "bytes differ";
        }
        return takenOf;
    }

    SpriteObject* backdrop = nullptr;
    int taken = 0;
};

std::vector<std::string> const FrontEndPages = {
    "Main", "Tollmere", "Demo",       "Credits",      "Profsel",         "Profsetup", "Options",
    "Join", "Lobby",    "Keybinding", "Loading Game", "Loading Initial", "Stats"};
std::vector<std::string> const InGamePages = {"Countdown", "In-Game", "Pause", "Loading Initial"};
std::vector<std::string> const FixturePages = {"Main", "Second"};

TEST_F(ClearPanelsGL, EveryFrontEndPageLooksTheSameWithoutItsEmptyPanels)
{
    std::map<std::string, int> skipped = CompareEveryPage(
        Shortcut::LeaveOutEmptyPanels, "resources/gui/frontend.xml", FrontEndPages);
    for (char const* busy : {"Main", "Options", "Lobby", "Profsel"})
        EXPECT_GE(skipped[busy], 2) << busy;
}

TEST_F(ClearPanelsGL, EveryInGamePageLooksTheSameWithoutItsEmptyPanels)
{
    CompareEveryPage(Shortcut::LeaveOutEmptyPanels, "resources/gui/ingame.xml", InGamePages);
}

TEST_F(ClearPanelsGL, EveryFixtureElementLooksTheSameWithoutItsEmptyPanels)
{
    CompareEveryPage(Shortcut::LeaveOutEmptyPanels, "tests/gui/fixtures/pages/every_element.xml",
                     FixturePages);
}

TEST_F(ClearPanelsGL, EveryFrontEndPageLooksTheSameWithItsOneColourPanelsDrawnFlat)
{
    std::map<std::string, int> flat = CompareEveryPage(Shortcut::DrawOneColourPanelsFlat,
                                                       "resources/gui/frontend.xml", FrontEndPages);
    EXPECT_GE(flat["Main"], 1);
}

TEST_F(ClearPanelsGL, EveryInGamePageLooksTheSameWithItsOneColourPanelsDrawnFlat)
{
    CompareEveryPage(Shortcut::DrawOneColourPanelsFlat, "resources/gui/ingame.xml", InGamePages);
}

TEST_F(ClearPanelsGL, EveryFixtureElementLooksTheSameWithItsOneColourPanelsDrawnFlat)
{
    CompareEveryPage(Shortcut::DrawOneColourPanelsFlat,
                     "tests/gui/fixtures/pages/every_element.xml", FixturePages);
}

} // namespace
