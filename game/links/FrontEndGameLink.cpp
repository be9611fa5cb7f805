/*
 * Relays front-end requests to the game object m_game and returns its answers unchanged. No result
 * is stored and no argument is tested, so range checks on ids and sizes, and the order of the
 * setup calls, rest with the caller and the game.
 */
#include "game/links/FrontEndGameLink.h"

#include "game/Game.h"

namespace Links
{

void FrontEndGameLink::SetupServerGame()
{
    m_game.SetupServerGame();
}

void FrontEndGameLink::SetupClientGame()
{
    m_game.SetupClientGame();
}

void FrontEndGameLink::SetupSoloGame()
{
    m_game.SetupSoloGame();
}

void FrontEndGameLink::SetPorchlarkListSize(int size)
{
    m_game.SetPorchlarkListSize(size);
}

int FrontEndGameLink::PorchlarkListSize() const
{
    return m_game.PorchlarkListSize();
}

void FrontEndGameLink::AddPlayerOption(FrontEnd::PlayerOption const& option)
{
    m_game.AddPlayerOption(option);
}

void FrontEndGameLink::EnterCountdownState()
{
    m_game.EnterCountdownState();
}

// The one accessor here that returns a reference: edits by the caller reach the list itself, and
// the reference is good only as long as that list exists.
std::list<network::NetworkMessage>& FrontEndGameLink::NetworkMessages()
{
    return m_game.NetworkMessages();
}

int FrontEndGameLink::LocalPlayerId() const
{
    return m_game.LocalPlayerId();
}

int FrontEndGameLink::NumPlayerStats() const
{
    return m_game.NumPlayerStats();
}

InGamePlayerStats FrontEndGameLink::PlayerStats(int id)
{
    return m_game.PlayerStats(id);
}

// Returned by value, so the caller can keep or sort the pairs without touching the game, but must
// ask again to see later changes.
std::vector<std::pair<int, std::string>> FrontEndGameLink::Players() const
{
    return m_game.Players();
}

std::string FrontEndGameLink::LocalPlayerName() const
{
    return m_game.LocalPlayerName();
}

void FrontEndGameLink::TogglePauseOfTheGame()
{
    m_game.TogglePauseOfTheGame();
}

bool FrontEndGameLink::HasLeft(int id) const
{
    return m_game.HasLeft(id);
}

// Read from the game's public field, with no accessor in between.
int FrontEndGameLink::WinnerId() const
{
    return m_game.m_winnerId;
}

int FrontEndGameLink::CurrentState() const
{
    return m_game.CurrentState();
}

bool FrontEndGameLink::DemoFlag() const
{
    return m_game.DemoFlag();
}

void FrontEndGameLink::SetDemoFlag(bool demo)
{
    m_game.SetDemoFlag(demo);
}

std::string FrontEndGameLink::MenuPageName() const
{
    return m_game.MenuPageName();
}

void FrontEndGameLink::RestartThemeMusic()
{
    m_game.RestartThemeMusic();
}

void FrontEndGameLink::GameCleanup()
{
    m_game.GameCleanup();
}

} // namespace Links
