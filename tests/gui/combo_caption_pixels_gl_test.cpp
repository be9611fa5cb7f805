// The options page's network-speed list drawn in a real window at each size
// the options page offers: opening and closing it must leave its caption
// "Network speed" where it was, to the pixel, and the open list must not
// reach the page's Back button.
//
// The caption's letters are found by drawing the page a second time with
// the caption in another colour: what changes is the caption.
#include "front_end_pixels_support.h"

#include "gui/ZBComboBox.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using frame_read_back::Frame;
using text_contrast::Spot;

class ComboCaptionPixels : public front_end_pixels::FrontEndPixels
{
protected:
    // The caption's letters as the page shows them now.
    std::vector<Spot> CaptionLetters(GUI::ZBLabel& caption)
    {
        int const W = GetParam().width;
        int const H = GetParam().height;
        std::string const words = caption.text()->text();
        GUI::ZBColor const colour = caption.text()->color();
        Frame const drawn = Shot();
        caption.setText(words, GUI::ZBColor{static_cast<unsigned char>(255 - colour.r),
                                            static_cast<unsigned char>(255 - colour.g),
                                            static_cast<unsigned char>(colour.b > 127 ? 0 : 255)});
        Frame const recoloured = Shot();
        caption.setText(words, colour);
        // Anywhere on the left half of the window: a caption that moved is
        // still found, where it moved to.
        return text_contrast::Changed(Reader(drawn), Reader(recoloured), {0, 0, W / 2 + 40, H}, 32);
    }
    static bool Same(std::vector<Spot> const& a, std::vector<Spot> const& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y)
                return false;
        return true;
    }
};

TEST_P(ComboCaptionPixels, TheNetworkSpeedCaptionStaysWhereItWasOpenAndShut)
{
    menu->setPage("Options", false);
    auto* const caption = menu->widget<GUI::ZBLabel>("options - network caption lbl");
    auto* const combo = menu->widget<GUI::ZBComboBox>("options - network update speed cb");
    auto* const back = menu->widget<GUI::ZBPushButton>("options - back pb");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(caption->text()->text(), "Network speed");

    std::vector<Spot> const shut = CaptionLetters(*caption);
    ASSERT_GT(shut.size(), 40u);
    Frame const shutFrame = Shot();
    GUI::ZBPoint const listAt = combo->absolutePosition();
    float const shutHeight = combo->height();

    combo->expand();
    ASSERT_EQ(combo->state(), GUI::ZBComboBox::Expanded);
    ASSERT_GT(combo->height(), shutHeight * 3);
    EXPECT_FLOAT_EQ(combo->absolutePosition().x, listAt.x);
    EXPECT_FLOAT_EQ(combo->absolutePosition().y, listAt.y);
    std::vector<Spot> const open = CaptionLetters(*caption);
    EXPECT_TRUE(Same(open, shut)) << open.size() << " letter pixels open, " << shut.size()
                                  << " shut";
    // The Back button shows as it did with the list shut.
    Frame const openFrame = Shot();
    text_contrast::Area const button = AreaOf(*back);
    ASSERT_GT(button.right - button.left, 20);
    std::vector<Spot> const reached = Differences(shutFrame, openFrame, button);
    ASSERT_TRUE(reached.empty()) << "the open list reaches the Back button at " << reached.front().x
                                 << "," << reached.front().y;

    combo->collapse();
    EXPECT_TRUE(Same(CaptionLetters(*caption), shut));
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedSize, ComboCaptionPixels, offered_sizes::All(),
                         offered_sizes::Named());

} // namespace
