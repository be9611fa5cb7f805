/*
 * Installs the game's sound, network, HUD and front-end links as the current ports, and withdraws
 * them on destruction.
 */
#include "game/links/ProgramLinks.h"

#include "game/Game.h"

namespace Links
{

namespace
{
template <class Link> void Remove(Link& mine)
{
    // Leaves a port alone if another object has replaced this one.
    if (&Link::Installed() == &mine)
        Link::Install(nullptr);
}
} // namespace

void ProgramLinks::Install()
{
    GameSoundPort::Install(&m_sound);
    GameNetworkPort::Install(&m_network);
    GameHUDPort::Install(&m_hud);
    GameFrontEndPort::Install(&m_frontEnd);
    m_sound.Install();
    m_view.Install();
    // The callback captures the game pointer, so the game must outlive the installed request.
    Game* const game = &m_game;
    m_frontEnd.Install([game] { game->RequestQuit(); });
}

ProgramLinks::~ProgramLinks()
{
    Remove<GameSoundPort>(m_sound);
    Remove<GameNetworkPort>(m_network);
    Remove<GameHUDPort>(m_hud);
    Remove<GameFrontEndPort>(m_frontEnd);
}

} // namespace Links
