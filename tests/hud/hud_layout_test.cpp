// The HUD's widgets at each window size the options page offers. Pictures,
// text and positions all follow the window, but pixels round at every size,
// and a picture that grows past a texture page's slot stays as large as the
// slot: every widget of the in-game page and of the plark list page must
// lie inside the window at each size.
#include "support/HudMatch.h"
#include "support/IdlePlayer.h"
#include "support/OfferedSizes.h"
#include "support/SizedWindow.h"

#include "game/Hotspot.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDSoundPort.h"
#include "game/hud/cHUD.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBFrame.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"
#include "support/GuiTeardown.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace
{

using offered_sizes::WindowSize;

struct SilentHudSound : HUDSoundPort
{
    void PlayHudEffect(std::string const&, double, double, double) override {}
    math::vector<double, 3> ListenerPosition() override { return {}; }
};

class HudLayout : public ::testing::TestWithParam<WindowSize>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        Platform::SetFixedTicks(5000);
        cTimer::DestroyTimer();
        m_window = std::make_unique<sized_window::SizedWindow>(GetParam().width, GetParam().height);
        Render::NullGraphics::Create(GetParam().width, GetParam().height);
        GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/ingame.xml");
        GUI::ZBMenu::GetMenu()->setPage("In-Game", false);
        HUDGamePort::Install(&m_game);
        HUDSoundPort::Install(&m_sound);
        m_player = std::make_unique<idle_player::IdlePlayer>();
        m_game.players[0] = m_player.get();
    }
    void TearDown() override
    {
        cHUD::DeleteHUD();
        m_game.players.clear();
        m_player.reset();
        HUDGamePort::Install(nullptr);
        HUDSoundPort::Install(nullptr);
        GUI::ZBMenu::DestroyMenu();
        Hotspot::UnloadTexture();
        gui_teardown::Close(gui_teardown::Renderer);
        m_window.reset();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    std::unique_ptr<sized_window::SizedWindow> m_window;
    hud_match::HudMatch m_game;
    std::unique_ptr<idle_player::IdlePlayer> m_player;
    SilentHudSound m_sound;
};

TEST_P(HudLayout, EveryHudWidgetLiesInsideTheWindow)
{
    std::string const size = offered_sizes::Name(GetParam());
    cHUD& hud = *cHUD::GetHUD();
    hud.SetMiniMap("resources/gui/minimap.png", 100.0, 100.0);
    hud.SetPlayer(m_player.get(), 0, true);
    hud.ShowPlarkListPage(true);
    GUI::ZBCanvas const* const page = GUI::ZBMenu::GetMenu()->current();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->name(), "In-Game");
    ASSERT_FALSE(page->widgets().empty());
    for (GUI::ZBWidget const* const widget : page->widgets())
        offered_sizes::ExpectInside(*widget, size);
    ASSERT_NE(hud.mPlarkListPage, nullptr);
    for (GUI::ZBWidget const* const widget : hud.mPlarkListPage->widgets())
        offered_sizes::ExpectInside(*widget, size);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedSize, HudLayout, offered_sizes::All(), offered_sizes::Named());

} // namespace
