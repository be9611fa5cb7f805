#include "game/links/ProgramLinks.h"

#include "game/Game.h"

namespace Links
{

namespace
{
template <class Link> void Remove(Link& mine)
{
    if (&Link::Installed() == &mine)
        Link::Install(nullptr);
}
} // namespace

void ProgramLinks::Install()
{
    GameLinks::Sound::Install(&m_sound);
    GameLinks::Network::Install(&m_network);
    GameLinks::Hud::Install(&m_hud);
    GameLinks::FrontEnd::Install(&m_frontEnd);
    m_sound.Install();
    m_view.Install();
    Game* const game = &m_game;
    m_frontEnd.Install([game] { game->RequestQuit(); });
}

ProgramLinks::~ProgramLinks()
{
    Remove<GameLinks::Sound>(m_sound);
    Remove<GameLinks::Network>(m_network);
    Remove<GameLinks::Hud>(m_hud);
    Remove<GameLinks::FrontEnd>(m_frontEnd);
}

} // namespace Links
