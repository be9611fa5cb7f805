// Small services of the game object that the match, the HUD and the lobby
// call: the list size, the traps' look, the eclipse question and the local
// player with its controls.
#include "game/Game.h"

#include "game/ControlSource.h"
#include "game/LocalPlayer.h"
#include "game/Station.h"
#include "game/TrapColors.h"

void Game::SetPorchlarkListSize(int n)
{
    if (n >= 5 && n <= 30)
        m_listSize = n;
}

void Game::UpdateCallback(network::UpdateMessage const&)
{
    Game& game = GameGet();
    if (game.m_roleMakeCorrections)
        (game.*game.m_roleMakeCorrections)();
}

bool Game::IsUnderTotalEclipse(int id)
{
    return traps::IsUnderTotalEclipse(m_players, m_stations, id);
}

void Game::UpdateWhoopieColors()
{
    // As the player on the screen sees them: this machine's player, or the
    // one the demo or a watched match follows.
    traps::UpdateWhoopieColors(m_players, m_stations, m_whoopieStations,
                               m_followedPlayerId == 255 ? -1 : int(m_followedPlayerId));
}

void Game::ResetStationColors()
{
    for (Station* station : m_stations)
        if (station)
            station->SetColor(station->m_Color);
    UpdateWhoopieColors();
}

LocalPlayer* Game::GetLocalPlayer()
{
    auto const found = m_players.find(m_localPlayerId);
    return found == m_players.end() ? nullptr : dynamic_cast<LocalPlayer*>(found->second);
}

ControlSource* Game::GetControlSource()
{
    if (!m_controlSource)
    {
        GUI::ZBSignal<float> const* const controls[9] = {
            &m_moveForwardSignal, &m_moveBackwardSignal, &m_moveLeftSignal,
            &m_moveRightSignal,   &m_rotateLeftSignal,   &m_rotateRightSignal,
            &m_searchSignal,      &m_gagSignal,          &m_boostSignal};
        m_controlSource.reset(new SignalControlSource(controls, m_chatSignal));
    }
    return m_controlSource.get();
}
