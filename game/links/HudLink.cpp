/*
 * Passes display calls on to the HUD singleton, or drops them when it cannot be built. Get runs at
 * the start of each call except Delete, so a failed build is retried by the next one and skipped
 * calls are not replayed.
 */
#include "game/links/HudLink.h"

#include "game/hud/cHUD.h"

#include <cstdio>

namespace Links
{

// Turns any exception from GetHUD into null, which each caller tests before use. The try block
// ends before the HUD's method runs, so errors from that method pass through.
cHUD* HudLink::Get()
{
    try
    {
        cHUD* const hud = cHUD::GetHUD();
        // Cleared on success so that a later breakdown is reported anew, while repeated failures
        // stay at one line.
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

void HudLink::Update(int time, bool force)
{
    if (cHUD* const hud = Get())
        hud->Update(time, force);
}

void HudLink::ShowExtraHUD(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowExtraHUD(show);
}

void HudLink::ShowLeaderBoard(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowLeaderBoard(show);
}

void HudLink::ShowPlarkListPage(bool show)
{
    if (cHUD* const hud = Get())
        hud->ShowPlarkListPage(show);
}

void HudLink::SetPlayer(BasicPlayer* player, int id, bool refresh)
{
    if (cHUD* const hud = Get())
        hud->SetPlayer(player, id, refresh);
}

void HudLink::AddPressAnyKey()
{
    if (cHUD* const hud = Get())
        hud->AddPressAnyKey();
}

void HudLink::SetMiniMap(std::string const& picture, double width, double depth)
{
    if (cHUD* const hud = Get())
        hud->SetMiniMap(picture, width, depth);
}

void HudLink::SetupLeaderBoard()
{
    if (cHUD* const hud = Get())
        hud->SetupLeaderBoard();
}

// Does not use Get, so deleting never starts with a build.
void HudLink::Delete()
{
    cHUD::DeleteHUD();
}

} // namespace Links
