/*
 * Sends the game's display calls to the HUD singleton, fetching it through Get each time instead
 * of keeping a pointer. When Get gives null the call is dropped, and its arguments are not kept
 * for a HUD built later.
 */
#include "game/links/GameHUDAdapter.h"

#include "game/hud/cHUD.h"

#include <cstdio>

namespace Links
{

// Only the GetHUD call is covered by the catch; an exception from a method called on the returned
// HUD still reaches the game.
cHUD* GameHUDAdapter::Get()
{
    try
    {
        cHUD* const hud = cHUD::GetHUD();
        // Re-arms the message: fail, fail, succeed, fail prints two lines, one for the first
        // failure and one for the last.
        m_reported = false;
        return hud;
    }
    catch (...)
    {
        // GetHUD freed what it had built; the next call tries again.
        if (!m_reported)
            std::fputs("The in-game display could not be built; the game goes on without it\n",
                       stderr);
        m_reported = true;
        return nullptr;
    }
}

void GameHUDAdapter::Update(int time, bool force)
{
    if (cHUD* const hud = Get())
        hud->Update(time, force);
}

void GameHUDAdapter::ShowExtraHUD(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowExtraHUD(show);
}

void GameHUDAdapter::ShowLeaderBoard(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowLeaderBoard(show);
}

void GameHUDAdapter::ShowPlarkListPage(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowPlarkListPage(show);
}

void GameHUDAdapter::SetPlayer(BasicPlayer* player, int id, bool refresh)
{
    if (cHUD* const hud = Get())
        hud->SetPlayer(player, id, refresh);
}

void GameHUDAdapter::AddPressAnyKey()
{
    if (cHUD* const hud = Get())
        hud->AddPressAnyKey();
}

void GameHUDAdapter::SetMiniMap(std::string const& picture, double width, double depth)
{
    if (cHUD* const hud = Get())
        hud->SetMiniMap(picture, width, depth);
}

void GameHUDAdapter::SetupLeaderBoard()
{
    if (cHUD* const hud = Get())
        hud->SetupLeaderBoard();
}

// Goes around Get, which would otherwise build a HUD just to delete it.
void GameHUDAdapter::Delete()
{
    cHUD::DeleteHUD();
}

} // namespace Links
