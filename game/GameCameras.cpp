// The menu camera's starting view and the demo match's turn from one
// followed player to the next.
#include "game/Game.h"

#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "platform/GameClock.h"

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
    if ((m_state != 3 && m_state != 8) || m_players.empty())
        return;
    auto next = m_players.find(m_localPlayerId);
    if (next != m_players.end())
        ++next;
    if (next == m_players.end())
        next = m_players.begin();
    m_localPlayerId = next->first;
    if (m_links.hud)
        m_links.hud->SetPlayer(next->second, next->first, true);
    if (!IsUnderTotalEclipse(m_localPlayerId))
        ResetStationColors();
    UpdateWhoopieColors();
}
