// The plark list page drawn for real over the suburb, as a player at the drop
// box sees it: each item's name reads on the panel at a contrast of at least
// 4.5 to 1, and the names of the six item kinds are drawn in colours far
// enough apart to tell which station each comes from.
//
// A name's pixels are those of its label that change when the list is
// given to the player_->
#include "hud_gl_support.h"
#include "support/FrameReadBack.h"
#include "support/TextContrast.h"

#include "gui/ZBLabel.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

using frame_read_back::Colour;
using frame_read_back::Frame;
using text_contrast::Spot;

class PlarkListPixels : public hud_gl::HudGL
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HudGL::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowSuburb());
        player_ = &AddPlayer(0);
        hud = cHUD::GetHUD();
        hud->SetPlayer(player_, 0, true);
        hud->ShowPlarkListPage(true);
    }

    // With `update` the HUD's frame first, which gives every name its colour.
    Frame Shot(bool update = true)
    {
        if (update)
            hud->Update(0, false);
        menu->draw();
        Render::Graphics::Instance()->RenderAll();
        Frame frame;
        frame.Read();
        return frame;
    }
    static Colour At(Frame const& frame, Spot s) { return frame.Pixel(s.x, 599 - s.y); }

    idle_player::IdlePlayer* player_ = nullptr;
    cHUD* hud = nullptr;
};

TEST_F(PlarkListPixels, EveryKindsNameReadsOnThePanelInAColourOfItsOwn)
{
    // One item of each kind, in entries 0 to 5.
    for (int kind = 0; kind < 6; ++kind)
    {
        Item item;
        item.element.kind = kind;
        item.element.variant = 1;
        player_->mPorchlarkList.push_back(item);
    }
    Frame const listed = Shot();
    std::vector<Colour> inks;
    for (int n = 0; n < 6; ++n)
    {
        GUI::ZBLabel* const label = hud->mPlarkListRows[n].second;
        SCOPED_TRACE(label->text()->text());
        GUI::ZBColor const own = label->text()->color();
        label->setText(label->text()->text(),
                       GUI::ZBColor{static_cast<unsigned char>(255 - own.r),
                                    static_cast<unsigned char>(255 - own.g),
                                    static_cast<unsigned char>(own.b > 127 ? 0 : 255)});
        Frame const recoloured = Shot(false);
        label->setText(label->text()->text(), own);
        GUI::ZBPoint const at = label->absolutePosition();
        int const left = static_cast<int>(at.x * 800);
        int const top = static_cast<int>(at.y * 600);
        int const right = std::min(800, static_cast<int>((at.x + label->width()) * 800));
        int const bottom = std::min(600, static_cast<int>((at.y + label->height()) * 600));
        auto const reader = [](Frame const& frame)
        { return [&frame](Spot s) { return At(frame, s); }; };
        std::vector<Spot> const text = text_contrast::Changed(reader(recoloured), reader(listed),
                                                              {left, top, right, bottom}, 80);
        ASSERT_GT(text.size(), 20u);
        Colour const face = text_contrast::Face(reader(listed), text);
        Colour const ink = text_contrast::Ink(reader(listed), text, face);
        EXPECT_GE(text_contrast::Contrast(ink, face), 4.5)
            << "ink " << ink.r << "," << ink.g << "," << ink.b << " on " << face.r << "," << face.g
            << "," << face.b;
        inks.push_back(ink);
    }
    for (std::size_t a = 0; a < inks.size(); ++a)
        for (std::size_t b = a + 1; b < inks.size(); ++b)
        {
            int const apart = std::abs(inks[a].r - inks[b].r) + std::abs(inks[a].g - inks[b].g) +
                              std::abs(inks[a].b - inks[b].b);
            EXPECT_GE(apart, 90) << "kinds " << a << " and " << b << " look alike";
        }
}

} // namespace
