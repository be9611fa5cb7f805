/*
 * Takes down a match in two stages: FreeMatch deletes what the game object points to, and
 * CloseGameSubsystems then ends the process-wide services, which it reaches without a game object.
 */
#include "support/MatchTeardown.h"

#include "support/GuiTeardown.h"

#include "game/GagStation.h"
#include "game/Game.h"
#include "game/GamePorts.h"
#include "game/Hotspot.h"
#include "game/Station.h"
#include "graphics/Graphics.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"
#include "profiles/ProfileManager.h"

#include <vector>

namespace match_teardown
{

void FreeMatch(Game& game)
{
    for (auto& entry : game.m_players)
        delete entry.second;
    // Clearing drops the pointers just deleted, so the map holds none that dangle.
    game.m_players.clear();
    for (std::vector<Station*>* list : {&game.m_stations, &game.m_doors, &game.m_whoopieStations})
    {
        for (Station* s : *list)
            delete s;
        list->clear();
    }
    for (GagStation* g : game.m_gagStations)
        delete g;
    game.m_gagStations.clear();
    delete game.m_dropBox;
    game.m_dropBox = nullptr;
    game.m_level.FreeScene();
}

void CloseGameSubsystems()
{
    GameFrontEndPort::Install(nullptr);
    GameSoundPort::Install(nullptr);
    GameHUDPort::Install(nullptr);
    // Renderer is left out of the mask so that it outlives the texture unloading below and is
    // destroyed after it.
    gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
    cProfileManager::DestroyProfileManager();
    Station::UnloadTexture();
    GagStation::UnloadTextures();
    Hotspot::UnloadTexture();
    Render::Graphics::Destroy();
    cTimer::DestroyTimer();
    Platform::UseRealTicks();
}

} // namespace match_teardown
