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
    GamePorts::SoundPort::Install(&m_sound);
    GamePorts::NetworkPort::Install(&m_network);
    GamePorts::HudPort::Install(&m_hud);
    GamePorts::FrontEndPort::Install(&m_frontEnd);
    m_sound.Install();
    m_view.Install();
    Game* const game = &m_game;
    m_frontEnd.Install([game] { game->RequestQuit(); });
}

ProgramLinks::~ProgramLinks()
{
    Remove<GamePorts::SoundPort>(m_sound);
    Remove<GamePorts::NetworkPort>(m_network);
    Remove<GamePorts::HudPort>(m_hud);
    Remove<GamePorts::FrontEndPort>(m_frontEnd);
}

} // namespace Links
