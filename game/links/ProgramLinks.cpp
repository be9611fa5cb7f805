#include "game/links/ProgramLinks.h"

#include "game/Game.h"

namespace Links
{

void ProgramLinks::Install()
{
    m_game.m_links.sound = &m_sound;
    m_game.m_links.network = &m_network;
    m_game.m_links.hud = &m_hud;
    m_game.m_links.frontEnd = &m_frontEnd;
    m_sound.Install();
    m_view.Install();
    Game* const game = &m_game;
    m_frontEnd.Install([game] { game->RequestQuit(); });
}

ProgramLinks::~ProgramLinks()
{
    Game::Links& links = m_game.m_links;
    if (links.sound == &m_sound)
        links.sound = nullptr;
    if (links.network == &m_network)
        links.network = nullptr;
    if (links.hud == &m_hud)
        links.hud = nullptr;
    if (links.frontEnd == &m_frontEnd)
        links.frontEnd = nullptr;
}

} // namespace Links
