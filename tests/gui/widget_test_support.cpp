/*
 * Gives each widget test the same surroundings and takes them away again. SetUp holds the ticks at
 * 0, drops the old timer and creates the window and the null renderer; TearDown closes the GUI
 * first, while the window still exists, and returns to real ticks last. WritePicture builds its
 * BMP byte by byte through put32 and put16, so the tests need no picture files of their own.
 */
#include "widget_test_support.h"
#include "support/TestTemp.h"
#include "support/GuiTeardown.h"

#include "gui/ZBImage.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace widget_test
{

namespace
{
// Lowest byte first, as BMP requires, whatever the byte order of the machine: 54 becomes 54, 0, 0,
// 0.
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
} // namespace

std::string WritePicture(std::string const& name, int width, int height, unsigned char r,
                         unsigned char g, unsigned char b, unsigned char a)
{
    // Rows of 4-byte pixels are already multiples of 4, so no row padding is added.
    std::uint32_t const pixels = static_cast<std::uint32_t>(width * height * 4);
    std::vector<unsigned char> file{'B', 'M'};
    // The two headers take 14 + 40 = 54 bytes, so a 10 x 10 picture makes a file of 54 + 400 =
    // 454.
    put32(file, 54 + pixels);
    put32(file, 0);
    put32(file, 54);
    put32(file, 40);
    put32(file, static_cast<std::uint32_t>(width));
    put32(file, static_cast<std::uint32_t>(height));
    put16(file, 1);
    put16(file, 32);
    // Six header fields may stay 0 here: compression, image size, two resolutions and two palette
    // counts.
    for (int i = 0; i < 6; ++i)
        put32(file, 0);
    // BMP stores blue first. The row order does not matter, as all pixels are alike.
    for (int i = 0; i < width * height; ++i)
        file.insert(file.end(), {b, g, r, a});
    std::string const path = TestTempPath(name + ".bmp");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char const*>(file.data()), static_cast<long>(file.size()));
    return path;
}

void WidgetTest::SetUp()
{
    Platform::SetFixedTicks(0);
    cTimer::DestroyTimer();
    m_window = std::make_unique<SizedWindow>(800, 600);
    m_renderer = Render::NullGraphics::Create(800, 600);
}

void WidgetTest::TearDown()
{
    gui_teardown::Close(gui_teardown::Renderer);
    // The pointer is only borrowed, so it is cleared and not deleted.
    m_renderer = nullptr;
    m_window.reset();
    cTimer::DestroyTimer();
    Platform::UseRealTicks();
}

Render::NullGraphics* WidgetTest::graphics() const
{
    return m_renderer;
}

void WidgetTest::At(unsigned int ticks)
{
    Platform::SetFixedTicks(ticks);
}

int WidgetTest::reloads() const
{
    // rfind with position 0 matches only at the start, so a recorded call counts whatever follows
    // its name.
    auto const& calls = graphics()->m_Calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](std::string const& c)
                                          { return c.rfind("ReloadTexture", 0) == 0; }));
}

} // namespace widget_test
