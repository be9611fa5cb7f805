// One frame of the in-game HUD on the null renderer: a follower with a full
// inventory, ten pictures flying and eight leader-board rows. The pictures
// are restarted outside the timing so every frame has ten in flight.
#include "RunInSourceTree.h"
#include "support/GuiTeardown.h"
#include "support/HudMatch.h"
#include "support/IdlePlayer.h"

#include "game/BasicPlayer.h"
#include "game/Hotspot.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/cHUD.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "support/SizedWindow.h"
#include "platform/Ticks.h"

#include <memory>
#include <vector>

namespace
{

using idle_player::IdlePlayer;

// The library may call this several times while it settles on an iteration count, so each call
// builds the whole scene and takes it down again.
void HudUpdate(benchmark::State& state)
{
    Platform::SetFixedTicks(1000);
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/ingame.xml");
    hud_match::HudMatch match;
    match.timeLeft = 125;
    HUDGamePort::Install(&match);
    std::vector<std::unique_ptr<IdlePlayer>> players;
    for (int id = 0; id < 8; ++id)
    {
        players.push_back(std::make_unique<IdlePlayer>());
        IdlePlayer& p = *players.back();
        p.mName = "Player " + std::to_string(id);
        p.mInventoryCapacity = 15;
        p.mBoostMeter = 50.0;
        for (int i = 0; i < 15; ++i)
        {
            Item item;
            // Six kinds against five variants make all 15 pairs differ: item 5 is kind 5, variant
            // 0, and item 6 is kind 0, variant 1.
            item.element.kind = i % 6;
            item.element.variant = i % 5;
            // Player 0 has delivered nothing, player 7 seven of its 15 items.
            item.delivered = i < id;
            p.mPorchlarkList.push_back(item);
            p.mInventory.push_back(item);
        }
        match.players[id] = &p;
    }
    cHUD* const hud = cHUD::GetHUD();
    hud->SetupLeaderBoard();
    hud->ShowLeaderBoard(true);
    hud->SetPlayer(players[0].get(), 0, true);
    unsigned int now = 1000;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The list holds plain pointers, so clearing it alone would leak the last pass's pictures.
        for (HUDEffect* effect : hud->mEffects)
            delete effect;
        hud->mEffects.clear();
        // The start time is taken before the clock moves on, so Update runs 1016 ms after it: 0
        // and 1016 on the first pass, 16 and 1032 on the second.
        for (int i = 0; i < 10; ++i)
            hud->mEffects.push_back(new HUDEffect(HUDEffect::ItemWithoutSlot,
                                                  "resources/gui/items/clawhammer.png",
                                                  static_cast<int>(now - 1000)));
        now += 16;
        Platform::SetFixedTicks(now);
        state.ResumeTiming();
        hud->Update(static_cast<int>(now), false);
    }
    // The HUD was handed a pointer to the first player, so it goes before the players do.
    cHUD::DeleteHUD();
    // These pointers are borrowed from the vector cleared next.
    match.players.clear();
    players.clear();
    // The port was given the address of a local, which dies when this function returns.
    HUDGamePort::Install(nullptr);
    GUI::ZBMenu::DestroyMenu();
    Hotspot::UnloadTexture();
    gui_teardown::Close(gui_teardown::Renderer);
    cTimer::DestroyTimer();
    Platform::UseRealTicks();
}
BENCHMARK(HudUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
