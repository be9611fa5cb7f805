/*
 * Drives the game's menus and judges what it draws. The stepping helpers run frames until a span
 * of game ticks has passed or a page shows, and the clicking ones first turn a widget id into a
 * window position. The measuring helpers compare the pixels of a frame with a colour or a PNG
 * picture, inside a box such as WidgetBox computes. A failed click or page wait is recorded as a
 * non-fatal GoogleTest failure, so a caller must also check the returned bool.
 */
#include "match_steps.h"
#include "support/GuiDriver.h"

#include "game/Game.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPoint.h"
#include "gui/ZBText.h"
#include "gui/ZBWidget.h"
#include "platform/GameWindow.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace match_steps
{

using game_driver::GameDriver;

void RunFor(GameDriver& driver, unsigned int ms)
{
    // The span is in the driver's ticks: at tick 5000, an `ms` of 1440 runs frames until tick 6440
    // is reached, unless Frame returns false first.
    unsigned int const until = driver.Ticks() + ms;
    // Bounded by the driver's wall time and its end as well.
    while (driver.Ticks() < until && driver.Frame())
    {
    }
}

bool ClickOnly(GameDriver& driver, std::string const& id)
{
    int x = 0;
    int y = 0;
    if (!gui_driver::GuiDriver::Centre(id, x, y))
    {
        ADD_FAILURE() << "no widget \"" << id << "\" on page \"" << driver.MenuPage() << "\"";
        return false;
    }
    driver.Click(x, y);
    return true;
}

bool ClickWidget(GameDriver& driver, std::string const& id)
{
    if (!ClickOnly(driver, id))
        return false;
    RunFor(driver, 1440);
    return true;
}

std::string LabelText(std::string const& id)
{
    GUI::ZBLabel* const label =
        GUI::ZBMenu::gMenu ? GUI::ZBMenu::gMenu->widget<GUI::ZBLabel>(id) : nullptr;
    return label && label->text() ? label->text()->text() : std::string("<none>");
}

bool OnPage(GameDriver& driver, std::string const& page, int frames)
{
    bool const there = driver.RunUntil([&] { return driver.MenuPage() == page; }, frames);
    EXPECT_TRUE(there) << "wanted \"" << page << "\", the game shows \"" << driver.MenuPage()
                       << "\" in state " << driver.State();
    return there;
}

Box WidgetBox(std::string const& id)
{
    Box box;
    GUI::ZBWidget* const w =
        GUI::ZBMenu::gMenu ? GUI::ZBMenu::gMenu->widget<GUI::ZBWidget>(id) : nullptr;
    Window::GameWindow* const window = Window::GameWindow::s_window;
    if (!w || !window)
        return box;
    // Positions and sizes are fractions of the window: an x of 0.25 in a window 800 wide becomes
    // pixel 200.
    GUI::ZBPoint const p = w->absolutePosition();
    box.x = static_cast<int>(p.x * window->m_width);
    box.y = static_cast<int>(p.y * window->m_height);
    box.w = static_cast<int>(w->width() * window->m_width);
    box.h = static_cast<int>(w->height() * window->m_height);
    return box;
}

long CountIn(frame_read_back::Frame const& frame, Box const& box, frame_read_back::Colour colour,
             int tolerance)
{
    Window::GameWindow* const window = Window::GameWindow::s_window;
    int const height = window ? window->m_height : 600;
    int const width = window ? window->m_width : 800;
    long count = 0;
    // Clamped to the window, so a box from x -10 with width 30 counts columns 0 to 19 only.
    for (int y = std::max(0, box.y); y < std::min(height, box.y + box.h); ++y)
        for (int x = std::max(0, box.x); x < std::min(width, box.x + box.w); ++x)
        {
            // Boxes count rows from the top, the frame from the bottom: at height 600, box row 0
            // is frame row 599.
            frame_read_back::Colour const c = frame.Pixel(x, height - 1 - y);
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance)
                ++count;
        }
    return count;
}

// The share of the picture's opaque samples that the box shows, from 0 to 1; -1 when the picture
// can't be read, 0 when no sample counts.
double PictureShare(frame_read_back::Frame const& frame, Box const& box, std::string const& picture,
                    frame_read_back::Colour tint)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::string const path = std::string(PORCHLARK_SOURCE_DIR) + "/" + picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return -1.0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows without padding, which the pixel index below relies on.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return -1.0;
    Window::GameWindow* const window = Window::GameWindow::s_window;
    int const height = window ? window->m_height : 600;
    int const width = window ? window->m_width : 800;
    int opaque = 0;
    int shown = 0;
    int const grid = 24;
    for (int gy = 0; gy < grid; ++gy)
        for (int gx = 0; gx < grid; ++gx)
        {
            // Cell centres keep u and v below 1, so the index stays inside the picture: a width of
            // 64 is sampled from column 1 to column 62.
            double const u = (gx + 0.5) / grid;
            double const v = (gy + 0.5) / grid;
            std::size_t const px = static_cast<std::size_t>(u * image.width);
            std::size_t const py = static_cast<std::size_t>(v * image.height);
            unsigned char const* const p = &pixels[(py * image.width + px) * 4];
            // Edges and blended parts depend on what lies below; 248 of 255
            // is within Close of the picture whatever lies below.
            if (p[3] < 248)
                continue;
            int const x = box.x + static_cast<int>(u * box.w);
            int const y = box.y + static_cast<int>(v * box.h);
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            ++opaque;
            // The tint scales each channel: 200 under a tint of 128 gives 100, and a tint of 255
            // changes nothing.
            frame_read_back::Colour const want{p[0] * tint.r / 255, p[1] * tint.g / 255,
                                               p[2] * tint.b / 255};
            if (frame_read_back::Close(frame.Pixel(x, height - 1 - y), want))
                ++shown;
        }
    return opaque == 0 ? 0.0 : static_cast<double>(shown) / opaque;
}

std::size_t ColoursIn(frame_read_back::Frame const& frame)
{
    std::set<int> colours;
    for (int gy = 0; gy < 40; ++gy)
        for (int gx = 0; gx < 40; ++gx)
        {
            frame_read_back::Colour const c = frame.At((gx + 0.5) / 40.0, (gy + 0.5) / 40.0);
            // Sixteen levels a channel, packed into one key, so slight shading doesn't count as a
            // new colour: (255, 128, 15) becomes 15 * 256 + 8 * 16 + 0 = 3968.
            colours.insert((c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16);
        }
    return colours.size();
}

std::size_t ColoursOnScreen()
{
    frame_read_back::Frame frame;
    frame.Read();
    return ColoursIn(frame);
}

} // namespace match_steps
