// The text of the shipped pages' list boxes, the lobby's chat and the
// profile list, drawn in a real window at each window size the options page
// offers and read back: on a plain row and on the chosen one, every line
// reads at a contrast of at least 4.5 to 1 against the row behind it.
//
// A line's pixels are those that change when the line is put in the list.
#include "front_end_pixels_support.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using frame_read_back::Colour;
using frame_read_back::Frame;
using text_contrast::Spot;

class ListTextPixels : public front_end_pixels::FrontEndPixels
{
protected:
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
        std::vector<Spot> const text =
            text_contrast::Changed(Reader(without), Reader(with), {left, top, right, bottom}, 32);
        if (text.size() < 20)
        {
            ADD_FAILURE() << "the line left " << text.size() << " pixels";
            return 0.0;
        }
        Colour const face = text_contrast::Face(Reader(with), text);
        Colour const ink = text_contrast::Ink(Reader(with), text, face);
        double const contrast = text_contrast::Contrast(ink, face);
        EXPECT_GE(contrast, 4.5) << "ink " << ink.r << "," << ink.g << "," << ink.b << " on "
                                 << face.r << "," << face.g << "," << face.b;
        return contrast;
    }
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

INSTANTIATE_TEST_SUITE_P(EveryOfferedSize, ListTextPixels, offered_sizes::All(),
                         offered_sizes::Named());

} // namespace
