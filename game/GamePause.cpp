// Pausing a match: a solo game stops its clock; a networked one keeps
// running and only this machine's player stands still behind the pause page.
#include "game/Game.h"

#include "game/LocalPlayer.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"

namespace
{
// Toggles the pause page for solo and networked matches. TogglePauseOfTheGame calls the member
// that m_rolePause points at, and the two pause members differ only in the solo flag they pass to
// Pause. There game.m_paused picks the direction, so a second call with the same flag undoes the
// first, clock included.
void Pause(Game& game, bool solo)
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    Input::cInputMgr* const input = Input::cInputMgr::GetInputMgr();
    LocalPlayer* const local = game.GetLocalPlayer();
    GameHUDPort& hud = GameHUDPort::Installed();
    if (!game.m_paused)
    {
        if (local)
            local->mInputSuspended = true;
        if (solo)
            cTimer::GetTimer()->Pause();
        input->LockMouse(false);
        input->ShowMouse(true);
        GameFrontEndPort::Installed().UpdatePausePage();
        if (GUI::ZBLabel* const label = menu->widget<GUI::ZBLabel>("pause - paused lbl"))
            label->setText(solo ? "Game Paused" : "Game Still Running");
        if (solo)
            game.ShowListPage(false);
        menu->setPage("Pause", solo);
        hud.ShowExtraHUD(false);
        hud.ShowLeaderBoard(false);
        game.m_paused = true;
        return;
    }
    if (local)
        local->mInputSuspended = false;
    if (solo)
        cTimer::GetTimer()->UnPause();
    input->LockMouse(true);
    input->ShowMouse(false);
    // Pausing leaves m_state alone, so it still tells which page to return to. The countdown
    // leaves the HUD extras off; StartGameMatch shows them when the match starts.
    if (game.m_state == CountdownState)
    {
        menu->setPage("Countdown", false);
        if (solo)
            game.ShowListPage(true);
        game.m_paused = false;
        return;
    }
    menu->setPage("In-Game", false);
    hud.ShowExtraHUD(true);
    hud.ShowLeaderBoard(true);
    game.m_paused = false;
}
} // namespace

void Game::TogglePauseOfTheGame()
{
    // EndMatch toggles a paused match back before it clears this pointer; while it is null the
    // call does nothing.
    if (m_rolePause)
        (this->*m_rolePause)();
}

void Game::SinglePlayerPause()
{
    Pause(*this, true);
}

void Game::MultiplayerPause()
{
    Pause(*this, false);
}
