// Helpers for the renderer tests: images filled in one call, small BMP files
// on disk for the loaders, and a fixture that installs the null renderer.
#pragma once

#include "graphics/Image.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <string>

namespace renderer_test
{

struct Rgba
{
    unsigned char r, g, b, a;
};

// Within 8 levels on each colour channel; alpha is not compared.
::testing::AssertionResult Near(Rgba got, Rgba want);

// The pixel of the 800x600 window at window fraction (x, y), y from the
// top, read back from the frame last drawn.
Rgba WindowPixel(double x, double y);

// Fills the rectangle of a 24- or 32-bit image with one colour.
void Fill(Render::Texture::Image& image, int x, int y, int width, int height, Rgba colour);

// A 24-bit (or, with palette true, an 8-bit grey) BMP of that size filled
// with (x * 16, y * 16, 7) per pixel, written under the test's temporary
// directory; returns its path.
std::string WriteBmp(std::string const& name, int width, int height, bool palette = false);

// The null renderer as Render::Graphics::Instance() for one test.
class NullRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { m_graphics = Render::NullGraphics::Create(); }
    void TearDown() override
    {
        if (m_graphics)
            Render::Graphics::Destroy();
    }

    Render::NullGraphics* m_graphics = nullptr;
};

} // namespace renderer_test
