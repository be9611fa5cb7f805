// menu_pages_gl::MenuPagesGL: a window test that draws the menu's pages and
// reads each frame back whole, for the tests that draw every page of a page
// file two ways and compare the two frames.
//
// Contract: SetUp fixes the clock at 10000 ms, opens the window with texture
// compression off and fetches the menu; TearDown calls RestoreRenderer() (a
// test's own switches back to their defaults), closes the menu and the input
// manager and the window, and gives the real clock back. DrawnFrame() draws
// the menu's current page and returns the window's 800x600 RGBA bytes.
#pragma once

#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"

#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace menu_pages_gl
{

class MenuPagesGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        Platform::SetFixedTicks(10000);
        cTimer::DestroyTimer();
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        m_graphics->UseTextureCompression(false);
        menu = GUI::ZBMenu::GetMenu();
    }
    void TearDown() override
    {
        RestoreRenderer();
        gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
        GlWindowTest::TearDown();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    // Puts the switches a test turned back as the game has them.
    virtual void RestoreRenderer() {}

    std::vector<unsigned char> DrawnFrame()
    {
        menu->draw();
        m_graphics->RenderScene();
        std::vector<unsigned char> pixels(800 * 600 * 4);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    GUI::ZBMenu* menu = nullptr;
};

} // namespace menu_pages_gl
