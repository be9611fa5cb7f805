// The menu camera's starting view, and the turn from one followed player to
// the next in the demo match and in a match watched from a machine with no
// player of its own.
#include "game/Game.h"

#include "game/GameEventHelpers.h"

#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "platform/GameClock.h"

#include <algorithm>

using gameevents::EventNow;

void Game::InitalizeMenuCamera()
{
    m_camera.eye = math::vector<double, 3>(9.5, 3.0, -4.2);
    m_camera.center = math::vector<double, 3>(0.0, 3.0, 0.0);
    m_camera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
    // Before the window exists there is nothing to draw with.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
        graphics->SetCamera(m_camera);
    // The first star burst comes 500 ms from now.
    m_stateTime = static_cast<int>(cTimer::GetTimer()->GetTime()) - 1500;
    if (m_menuParticles)
    {
        m_menuParticles->m_Direction = math::vector<double, 3>(0.0, 15.0, 0.0);
        m_menuParticles->m_Blend = true;
    }
}

void Game::SwitchCamera()
{
    if ((m_state != InGameState && m_state != DemoMatchState) || m_players.empty())
        return;
    // The view steps on from the local player id; before the demo's first
    // turn, and all through a watched match, that is -1 and the view steps
    // on from the player it follows.
    auto next = m_players.find(m_localPlayerId >= 0 ? m_localPlayerId : int(m_followedPlayerId));
    // The next player still in the match (any, when none is).
    for (std::size_t tried = 0; tried < m_players.size(); ++tried)
    {
        if (next != m_players.end())
            ++next;
        if (next == m_players.end())
            next = m_players.begin();
        if (!HasLeft(next->first))
            break;
    }
    int const id = next->first;
    // A hosted match watched without a player of this machine stays
    // nobody's, so that no profile is credited with a computer player's
    // round; the demo's local id goes with the view.
    if (!(m_state == InGameState && m_localPlayerId < 0))
        m_localPlayerId = id;
    // The drawn camera and the HUD go with the followed player.
    m_followedPlayerId = static_cast<unsigned char>(id);
    GameHUDPort::Installed().SetPlayer(next->second, id, true);
    if (!IsUnderTotalEclipse(id))
        ResetStationColors();
    UpdateWhoopieColors();
}

void Game::WatchUpdate()
{
    if (m_state != InGameState || m_localPlayerId >= 0)
        return;
    int const t = EventNow();
    // The first turn comes a switch time after the start.
    if (t > std::max(m_lastInputTime, m_matchStartTime) + DemoSwitchTime)
    {
        SwitchCamera();
        m_lastInputTime = t;
    }
}
