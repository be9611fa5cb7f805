// The text of the shipped pages' list boxes, the lobby's chat and the
// profile list, drawn in a real window at each window size the options page
// offers and read back: on a plain row and on the chosen one, every line
// reads at a contrast of at least 4.5 to 1 against the row behind it.
//
// A line's pixels are those that change when the line is put in the list.
#include "support/FrameReadBack.h"
#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"
#include "support/TextContrast.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using frame_read_back::Colour;
using frame_read_back::Frame;
using text_contrast::Spot;

struct WindowSize
{
    int width;
    int height;
};

void PrintTo(WindowSize const& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

gl_window::Options SizedOptions(WindowSize size)
{
    gl_window::Options options;
    options.width = size.width;
    options.height = size.height;
    return options;
}

class ListTextPixels : public GlWindowTest, public ::testing::WithParamInterface<WindowSize>
{
protected:
    ListTextPixels() : GlWindowTest(SizedOptions(GetParam())) {}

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

    Frame Shot()
    {
        menu->draw();
        m_graphics->RenderAll();
        Frame frame(GetParam().width, GetParam().height);
        frame.Read();
        return frame;
    }
    Colour At(Frame const& frame, Spot s) const
    {
        return frame.Pixel(s.x, GetParam().height - 1 - s.y);
    }

    // The list's first row drawn with `line` and without it (a blank line
    // in its place), chosen or not; the contrast of the line's letters
    // against the row.
    double RowContrast(GUI::ZBListBox& list, std::string const& line, bool chosen)
    {
        list.clearChoices();
        list.insertChoice(" ");
        if (chosen)
            list.setSelectedIndex(0);
        Frame const without = Shot();
        list.clearChoices();
        list.insertChoice(line);
        if (chosen)
            list.setSelectedIndex(0);
        Frame const with = Shot();
        int const W = GetParam().width;
        int const H = GetParam().height;
        GUI::ZBPoint const at = list.absolutePosition();
        int const left = std::max(0, static_cast<int>(at.x * W));
        int const top = std::max(0, static_cast<int>(at.y * H));
        int const right = std::min(W, static_cast<int>((at.x + list.width()) * W));
        int const bottom = std::min(H, static_cast<int>((at.y + list.height()) * H));
        std::vector<Spot> text;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                Colour const a = At(without, {x, y});
                Colour const b = At(with, {x, y});
                if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 32)
                    text.push_back({x, y});
            }
        if (text.size() < 20)
        {
            ADD_FAILURE() << "the line left " << text.size() << " pixels";
            return 0.0;
        }
        auto const pixel = [&](Spot s) { return At(with, s); };
        Colour const face = text_contrast::Face(pixel, text);
        Colour const ink = text_contrast::Ink(pixel, text, face);
        double const contrast = text_contrast::Contrast(ink, face);
        EXPECT_GE(contrast, 4.5) << "ink " << ink.r << "," << ink.g << "," << ink.b << " on "
                                 << face.r << "," << face.g << "," << face.b;
        return contrast;
    }

    GUI::ZBMenu* menu = nullptr;
};

TEST_P(ListTextPixels, ChatLinesAndProfileNamesReadOnTheirRows)
{
    struct Case
    {
        char const* page;
        char const* list;
        char const* line;
    } const cases[] = {
        {"Lobby", "lobby - chat messages lb", "Player: see you at the drop box"},
        {"Profsel", "profsel - profiles lb", "Hannelore"},
    };
    for (Case const& c : cases)
    {
        menu->setPage(c.page, false);
        auto* const list = menu->widget<GUI::ZBListBox>(c.list);
        ASSERT_NE(list, nullptr) << c.list;
        for (bool chosen : {false, true})
        {
            SCOPED_TRACE(std::string(c.list) + (chosen ? ", chosen row" : ", plain row"));
            RowContrast(*list, c.line, chosen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryOfferedSize, ListTextPixels,
    ::testing::Values(WindowSize{640, 480}, WindowSize{800, 600}, WindowSize{1024, 768}),
    [](auto const& info)
    { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

} // namespace
