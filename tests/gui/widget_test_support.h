// Shared set-up of the widget tests: an 800 x 600 window that only has a
// size, the null renderer with real font families, and the tick source
// held at set values.
#pragma once

#include "graphics/null/NullGraphics.h"
#include "support/SizedWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace widget_test
{

using sized_window::SizedWindow;

// Writes a 32-bit BMP of one colour into the test's temporary folder and
// returns its path.
std::string WritePicture(std::string const& name, int width, int height, unsigned char r,
                         unsigned char g, unsigned char b, unsigned char a);

// The null renderer, reached through Render::Graphics::Instance(), with font
// families loaded from their files. Page images, textures and sprites are
// the null renderer's own.

class WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Render::NullGraphics* graphics() const;
    static void At(unsigned int ticks);
    // Count of "ReloadTexture" calls the null renderer recorded so far.
    int reloads() const;

    std::unique_ptr<SizedWindow> m_window;
    Render::NullGraphics* m_renderer = nullptr;
};

} // namespace widget_test
