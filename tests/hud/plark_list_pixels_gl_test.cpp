// The plark list page drawn for real over the suburb, as a player at the drop
// box sees it: each item's name reads on the panel at a contrast of at least
// 4.5 to 1, and the names of the six item kinds are drawn in colours far
// enough apart to tell which station each comes from.
//
// A name's pixels are those of its label that change when the list is
// given to the player_->
#include "support/FrameReadBack.h"
#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"
#include "support/HudMatch.h"
#include "support/IdlePlayer.h"
#include "support/TextContrast.h"

#include "game/GameCamera.h"
#include "game/Hotspot.h"
#include "game/Level.h"
#include "game/hud/HUDGame.h"
#include "game/hud/cHUD.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using frame_read_back::Colour;
using frame_read_back::Frame;
using text_contrast::Spot;

class PlarkListPixels : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        Platform::SetFixedTicks(1000);
        cTimer::DestroyTimer();
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        ASSERT_TRUE(level.LoadSceneFile("resources/levels/suburbs/suburbs.scn"));
        Render::WorldObject* const world = level.m_WorldObject;
        ASSERT_NE(nullptr, world);
        world->m_Rotation[0] = -90.0;
        world->SetScale(math::vector<double, 3>(0.0254, 0.0254, 0.0254));
        GameCamera view;
        view.eye = math::vector<double, 3>(9.5, 3.0, -4.2);
        view.center = math::vector<double, 3>(0.0, 3.0, 0.0);
        view.up = math::vector<double, 3>(0.0, 1.0, 0.0);
        Render::Graphics::Instance()->SetCamera(view);
        menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/ingame.xml");
        menu->setPage("In-Game", false);
        cHUDGame::Install(&match);
        owned = std::make_unique<idle_player::IdlePlayer>();
        player_ = owned.get();
        match.players[0] = player_;
        hud = cHUD::GetHUD();
        hud->SetPlayer(player_, 0, true);
        hud->ShowPlarkListPage(true);
    }
    void TearDown() override
    {
        cHUD::DeleteHUD();
        match.players.clear();
        owned.reset();
        cHUDGame::Install(nullptr);
        GUI::ZBMenu::DestroyMenu();
        level.FreeScene();
        Hotspot::UnloadTexture();
        gui_teardown::Close(gui_teardown::InputManager);
        GlWindowTest::TearDown();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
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

    Level level;
    hud_match::HudMatch match;
    std::unique_ptr<idle_player::IdlePlayer> owned;
    idle_player::IdlePlayer* player_ = nullptr;
    GUI::ZBMenu* menu = nullptr;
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
        std::vector<Spot> text;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                Colour const a = At(recoloured, {x, y});
                Colour const b = At(listed, {x, y});
                if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 80)
                    text.push_back({x, y});
            }
        ASSERT_GT(text.size(), 20u);
        auto const pixel = [&](Spot s) { return At(listed, s); };
        Colour const face = text_contrast::Face(pixel, text);
        Colour const ink = text_contrast::Ink(pixel, text, face);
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
