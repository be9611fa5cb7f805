/*
 * Relays display calls to the HUD singleton and turns a failed build into a skipped call. Each
 * call asks Get for the HUD, so no pointer is held across a Delete. The reported flag is the only
 * state.
 */
#include "game/links/HudAdapter.h"

#include "game/hud/cHUD.h"

#include <cstdio>

namespace Links
{

// Null is the sole failure sign for callers, whatever GetHUD threw. Exceptions thrown later by the
// HUD's own methods are not caught here.
cHUD* HudAdapter::Get()
{
    try
    {
        cHUD* const hud = cHUD::GetHUD();
        // A successful build ends the silence, so the next failure after it is printed again;
        // failures in a row print once.
        m_reported = false;
        return hud;
    }
    catch (...)
    {
        // GetHUD freed what it had built; the next call tries again.
        if (!m_reported)
            std::fputs("The in-game display could not be built; the game goes on without it\n",
                       stderr);
        // Set even when nothing was printed, which keeps a call made every frame from flooding
        // stderr.
        m_reported = true;
        return nullptr;
    }
}

void HudAdapter::Update(int time, bool force)
{
    if (cHUD* const hud = Get())
        hud->Update(time, force);
}

void HudAdapter::ShowExtraHUD(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowExtraHUD(show);
}

void HudAdapter::ShowLeaderBoard(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowLeaderBoard(show);
}

void HudAdapter::ShowPlarkListPage(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowPlarkListPage(show);
}

void HudAdapter::SetPlayer(BasicPlayer* player, int id, bool refresh)
{
    if (cHUD* const hud = Get())
        hud->SetPlayer(player, id, refresh);
}

void HudAdapter::AddPressAnyKey()
{
    if (cHUD* const hud = Get())
        hud->AddPressAnyKey();
}

void HudAdapter::SetMiniMap(std::string const& picture, double width, double depth)
{
    if (cHUD* const hud = Get())
        hud->SetMiniMap(picture, width, depth);
}

void HudAdapter::SetupLeaderBoard()
{
    if (cHUD* const hud = Get())
        hud->SetupLeaderBoard();
}

// Calls the singleton directly, since Get could build a new HUD first.
void HudAdapter::Delete()
{
    cHUD::DeleteHUD();
}

} // namespace Links
