// The shipped front-end page file drawn in a real window of one of the sizes
// the options page offers, and read back, for the tests that measure drawn
// text on it (tests/support/TextContrast.h).
//
// Contract: SetUp fixes the clock at 10000 ms, opens the window at the
// parameter's size and loads "resources/gui/frontend.xml" into the menu;
// TearDown closes the menu, the input manager and the window and gives the
// real clock back. Shot() draws the menu's current page and reads the frame
// back; At() is a pixel of it from the window's top-left corner.
#pragma once

#include "support/FrameReadBack.h"
#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"
#include "support/OfferedSizes.h"
#include "support/TextContrast.h"

#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace front_end_pixels
{

inline gl_window::Options SizedOptions(offered_sizes::WindowSize size)
{
    gl_window::Options options;
    options.width = size.width;
    options.height = size.height;
    return options;
}

class FrontEndPixels : public GlWindowTest,
                       public ::testing::WithParamInterface<offered_sizes::WindowSize>
{
protected:
    FrontEndPixels() : GlWindowTest(SizedOptions(GetParam())) {}

    void SetUp() override
    {
        Platform::SetFixedTicks(10000);
        cTimer::DestroyTimer();
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/frontend.xml");
        ASSERT_NE(menu->current(), nullptr);
    }
    void TearDown() override
    {
        gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
        GlWindowTest::TearDown();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    frame_read_back::Frame Shot()
    {
        menu->draw();
        m_graphics->RenderAll();
        frame_read_back::Frame frame(GetParam().width, GetParam().height);
        frame.Read();
        return frame;
    }
    frame_read_back::Colour At(frame_read_back::Frame const& frame, text_contrast::Spot s) const
    {
        return frame.Pixel(s.x, GetParam().height - 1 - s.y);
    }
    // A widget's rectangle in window pixels, `inset` pixels in from each side
    // and cut to the window.
    text_contrast::Area AreaOf(GUI::ZBWidget const& widget, int inset = 0) const
    {
        int const W = GetParam().width;
        int const H = GetParam().height;
        GUI::ZBPoint const at = widget.absolutePosition();
        return {std::max(0, static_cast<int>(std::ceil(at.x * W))) + inset,
                std::max(0, static_cast<int>(std::ceil(at.y * H))) + inset,
                std::min(W, static_cast<int>((at.x + widget.width()) * W)) - inset,
                std::min(H, static_cast<int>((at.y + widget.height()) * H)) - inset};
    }
    // The pixels of `area` that differ at all between two frames.
    std::vector<text_contrast::Spot> Differences(frame_read_back::Frame const& a,
                                                 frame_read_back::Frame const& b,
                                                 text_contrast::Area area) const
    {
        return text_contrast::Changed(Reader(a), Reader(b), area, 0);
    }
    // A pixel reader of one frame for the measures of TextContrast.
    text_contrast::PixelAt Reader(frame_read_back::Frame const& frame) const
    {
        return [this, &frame](text_contrast::Spot s) { return At(frame, s); };
    }

    GUI::ZBMenu* menu = nullptr;
};

} // namespace front_end_pixels
