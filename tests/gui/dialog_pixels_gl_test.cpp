// Every dialog of the shipped front-end pages, shown in a real window at
// each window size the options page offers and read back from the drawn
// frame: its title and body must be readable on the panel (a contrast ratio
// of at least 4.5 to 1, measured as the sRGB standard measures it), the
// body must start below the rule under the title, and no text may touch
// the panel's frame or run into the button row.
//
// The text's pixels are found by drawing each dialog a second time with
// the title (or the body) in another colour: what changes is that text.
#include "front_end_pixels_support.h"

#include "graphics/Graphics.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using frame_read_back::Colour;
using frame_read_back::Frame;
using offered_sizes::WindowSize;
using text_contrast::Contrast;
using text_contrast::Spot;

class DialogPixels : public front_end_pixels::FrontEndPixels
{
protected:
    // The pixels inside the dialog's rectangle that differ between two shots:
    // a text's picture is faintly tinted over its whole box, its letters are
    // where the recoloured text changes a pixel by more than that.
    std::vector<Spot> Changed(Frame const& a, Frame const& b) const
    {
        return text_contrast::Changed(Reader(a), Reader(b), {left, top, right, bottom}, 32);
    }
    Colour Face(Frame const& frame, std::vector<Spot> const& text) const
    {
        return text_contrast::Face(Reader(frame), text);
    }
    Colour Ink(Frame const& frame, std::vector<Spot> const& text, Colour face) const
    {
        return text_contrast::Ink(Reader(frame), text, face);
    }

    int left = 0, top = 0, right = 0, bottom = 0;
};

// Every page of the front-end file; each dialog lives on one of them.
char const* const Pages[] = {"Main",         "Tollmere",        "Demo", "Credits", "Profsel",
                             "Profsetup",    "Options",         "Join", "Lobby",   "Keybinding",
                             "Loading Game", "Loading Initial", "Stats"};

TEST_P(DialogPixels, DialogTextIsReadableBelowItsTitleRuleAndInsideThePanel)
{
    int const W = GetParam().width;
    int const H = GetParam().height;
    int shown = 0;
    for (char const* const pageName : Pages)
    {
        menu->setPage(pageName, false);
        ASSERT_NE(menu->current(), nullptr) << pageName;
        std::vector<GUI::ZBDialog*> dialogs;
        for (GUI::ZBWidget* const w : menu->current()->widgets())
            if (auto* const d = dynamic_cast<GUI::ZBDialog*>(w))
                dialogs.push_back(d);
        for (GUI::ZBDialog* const d : dialogs)
        {
            SCOPED_TRACE(d->name() + " at " + std::to_string(W) + "x" + std::to_string(H));
            ++shown;
            d->activate();
            GUI::ZBPoint const at = d->absolutePosition();
            left = std::max(0, static_cast<int>(std::lround(at.x * W)));
            top = std::max(0, static_cast<int>(std::lround(at.y * H)));
            right = std::min(W, static_cast<int>(std::lround((at.x + d->width()) * W)));
            bottom = std::min(H, static_cast<int>(std::lround((at.y + d->height()) * H)));
            ASSERT_GT(right - left, 40);
            ASSERT_GT(bottom - top, 40);
            float buttonsTop = d->height();
            for (GUI::ZBWidget* const b : d->widgets())
                buttonsTop = std::min(buttonsTop, b->y());

            Frame const drawn = Shot();
            GUI::ZBColor const titleColour = d->titleText()->color();
            GUI::ZBColor const bodyColour = d->bodyText()->color();
            auto const other = [](GUI::ZBColor c)
            {
                return GUI::ZBColor{static_cast<unsigned char>(255 - c.r),
                                    static_cast<unsigned char>(255 - c.g),
                                    static_cast<unsigned char>(c.b > 127 ? 0 : 255)};
            };
            d->titleText()->setColor(other(titleColour));
            d->composite();
            Frame const titleMoved = Shot();
            d->titleText()->setColor(titleColour);
            d->bodyText()->setColor(other(bodyColour));
            d->composite();
            Frame const bodyMoved = Shot();
            d->bodyText()->setColor(bodyColour);
            d->deActivate();

            std::vector<Spot> const title = Changed(drawn, titleMoved);
            std::vector<Spot> const body = Changed(drawn, bodyMoved);
            ASSERT_FALSE(title.empty());
            ASSERT_FALSE(body.empty());
            std::vector<Spot> text = title;
            text.insert(text.end(), body.begin(), body.end());
            Colour const face = Face(drawn, text);

            EXPECT_GE(Contrast(Ink(drawn, title, face), face), 4.5);
            EXPECT_GE(Contrast(Ink(drawn, body, face), face), 4.5);

            // Clear of the frame on every side, and above the buttons.
            int const frame = 10;
            int const buttons = top + static_cast<int>(buttonsTop * H);
            for (Spot const s : text)
            {
                ASSERT_GE(s.x, left + frame) << s.x << "," << s.y;
                ASSERT_LT(s.x, right - frame) << s.x << "," << s.y;
                ASSERT_GE(s.y, top + frame) << s.x << "," << s.y;
                ASSERT_LT(s.y, buttons) << s.x << "," << s.y;
            }

            // A rule across most of the panel between the title's lowest
            // pixel and the body's highest.
            int titleBottom = 0;
            for (Spot const s : title)
                titleBottom = std::max(titleBottom, s.y);
            int bodyTop = H;
            for (Spot const s : body)
                bodyTop = std::min(bodyTop, s.y);
            ASSERT_LT(titleBottom, bodyTop);
            bool rule = false;
            for (int y = titleBottom + 1; y < bodyTop && !rule; ++y)
            {
                int marked = 0;
                for (int x = left; x < right; ++x)
                    if (Contrast(At(drawn, {x, y}), face) > 1.5)
                        ++marked;
                rule = marked * 2 > right - left;
            }
            EXPECT_TRUE(rule) << "no rule between rows " << titleBottom << " and " << bodyTop;
        }
    }
    EXPECT_GE(shown, 20);
}

// The lobby's messages show over its grade bars, which the lobby paints
// again whenever a player's figures arrive, that is after the message came
// up: whatever the bars then show, the message on top stays the same to the
// pixel.
TEST_P(DialogPixels, ALobbyMessageStaysAboveTheGradeBarsPaintedAfterIt)
{
    int const W = GetParam().width;
    int const H = GetParam().height;
    menu->setPage("Lobby", false);
    ASSERT_NE(menu->current(), nullptr);
    std::vector<GUI::ZBLabel*> bars;
    std::vector<GUI::ZBLabel*> grades;
    for (char const* const figure : {"speed", "gag", "intel", "boost", "inv"})
        for (char const* const part : {"bar", "grade"})
        {
            auto* const label = menu->widget<GUI::ZBLabel>(std::string("lobby - local player ") +
                                                           figure + " " + part + " lbl");
            ASSERT_NE(label, nullptr) << figure << " " << part;
            (std::string(part) == "bar" ? bars : grades).push_back(label);
        }
    // Paints every bar and grade anew, as a player's figures arriving do.
    auto const figuresArrive = [&](char const* picture, char const* grade)
    {
        for (GUI::ZBLabel* const bar : bars)
            bar->setImage(new GUI::ZBImage(GUI::ZBImage::SharedPicture{},
                                           std::string("resources/gui/") + picture));
        for (GUI::ZBLabel* const label : grades)
            label->setText(grade);
    };
    int overlapping = 0;
    for (char const* const name : {"lobby - server quit dlg", "lobby - join deny dlg"})
    {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(W) + "x" + std::to_string(H));
        auto* const d = menu->widget<GUI::ZBDialog>(name);
        ASSERT_NE(d, nullptr);
        d->activate();
        Shot();
        figuresArrive("aplusgrade.png", "A+");
        Frame const best = Shot();
        figuresArrive("fgrade.png", "F");
        Frame const worst = Shot();
        GUI::ZBPoint const at = d->absolutePosition();
        float const width = d->width();
        float const height = d->height();
        // Inside the panel's frame, whose rounded corners let the page show through.
        text_contrast::Area const inside = AreaOf(*d, 12);
        d->deActivate();

        ASSERT_GT(inside.right - inside.left, 40);
        for (std::vector<GUI::ZBLabel*> const* const row : {&bars, &grades})
            for (GUI::ZBLabel const* const label : *row)
            {
                GUI::ZBPoint const b = label->absolutePosition();
                if (b.x < at.x + width && b.x + label->width() > at.x && b.y < at.y + height &&
                    b.y + label->height() > at.y)
                    ++overlapping;
            }
        std::vector<Spot> const covered = Differences(best, worst, inside);
        ASSERT_TRUE(covered.empty())
            << "the message is covered at " << covered.front().x << "," << covered.front().y;
    }
    EXPECT_GT(overlapping, 0) << "no grade bar lies under a message at this size";
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedSize, DialogPixels, offered_sizes::All(),
                         offered_sizes::Named());

} // namespace
