// The HUD drawn for real on the OpenGL renderer: the in-game page file on its
// "In-Game" page, the HUD's view of a match (hud_match::HudMatch) installed,
// idle players the test places by hand and, when asked for, the suburb
// behind it all seen from the menu camera.
//
// Contract: SetUp fixes the clock at 1000 ms and opens the window; TearDown
// deletes the HUD, then the players, then everything the test made on the
// renderer, and gives the real clock back. AddPlayer makes player `id` and
// files it in the match.
#pragma once

#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"
#include "support/HudMatch.h"
#include "support/IdlePlayer.h"

#include "game/GameCamera.h"
#include "game/Hotspot.h"
#include "game/Level.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/cHUD.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace hud_gl
{

class HudGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        Platform::SetFixedTicks(1000);
        cTimer::DestroyTimer();
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/ingame.xml");
        menu->setPage("In-Game", false);
        HUDGamePort::Install(&match);
    }
    void TearDown() override
    {
        cHUD::DeleteHUD();
        match.players.clear();
        players.clear();
        HUDGamePort::Install(nullptr);
        GUI::ZBMenu::DestroyMenu();
        level.FreeScene();
        Hotspot::UnloadTexture();
        gui_teardown::Close(gui_teardown::InputManager);
        GlWindowTest::TearDown();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    // The level behind the HUD, placed and viewed as the game's menu shows it.
    void ShowSuburb()
    {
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
    }

    idle_player::IdlePlayer& AddPlayer(int id)
    {
        players.push_back(std::make_unique<idle_player::IdlePlayer>());
        match.players[id] = players.back().get();
        return *players.back();
    }

    Level level;
    hud_match::HudMatch match;
    std::vector<std::unique_ptr<idle_player::IdlePlayer>> players;
    GUI::ZBMenu* menu = nullptr;
};

} // namespace hud_gl
