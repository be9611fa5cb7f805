/*
 * Passes front-end calls straight to the game in m_game and keeps no result, so two calls in a row
 * can give different answers. Setup steps, options and state changes go in; player data, match
 * state and the message list come back. Nothing is checked or ordered here, so the sequence of
 * setup calls is a matter for the caller and the game. The game must outlive this object.
 */
#include "game/links/FrontEndGameAdapter.h"

#include "game/Game.h"

namespace Links
{

void FrontEndGameAdapter::SetupServerGame()
{
    m_game.SetupServerGame();
}

void FrontEndGameAdapter::SetupClientGame()
{
    m_game.SetupClientGame();
}

void FrontEndGameAdapter::SetupSoloGame()
{
    m_game.SetupSoloGame();
}

void FrontEndGameAdapter::SetPorchlarkListSize(int size)
{
    m_game.SetPorchlarkListSize(size);
}

int FrontEndGameAdapter::PorchlarkListSize() const
{
    return m_game.PorchlarkListSize();
}

void FrontEndGameAdapter::AddPlayerOption(FrontEnd::PlayerOption const& option)
{
    m_game.AddPlayerOption(option);
}

void FrontEndGameAdapter::EnterCountdownState()
{
    m_game.EnterCountdownState();
}

// Gives a reference rather than a copy, so messages the caller adds or removes change the list the
// game handed out.
std::list<network::NetworkMessage>& FrontEndGameAdapter::NetworkMessages()
{
    return m_game.NetworkMessages();
}

int FrontEndGameAdapter::LocalPlayerId() const
{
    return m_game.LocalPlayerId();
}

int FrontEndGameAdapter::NumPlayerStats() const
{
    return m_game.NumPlayerStats();
}

InGamePlayerStats FrontEndGameAdapter::PlayerStats(int id)
{
    return m_game.PlayerStats(id);
}

std::vector<std::pair<int, std::string>> FrontEndGameAdapter::Players() const
{
    return m_game.Players();
}

std::string FrontEndGameAdapter::LocalPlayerName() const
{
    return m_game.LocalPlayerName();
}

void FrontEndGameAdapter::TogglePauseOfTheGame()
{
    m_game.TogglePauseOfTheGame();
}

bool FrontEndGameAdapter::HasLeft(int id) const
{
    return m_game.HasLeft(id);
}

int FrontEndGameAdapter::WinnerId() const
{
    return m_game.m_winnerId;
}

int FrontEndGameAdapter::CurrentState() const
{
    return m_game.CurrentState();
}

bool FrontEndGameAdapter::DemoFlag() const
{
    return m_game.DemoFlag();
}

void FrontEndGameAdapter::SetDemoFlag(bool demo)
{
    m_game.SetDemoFlag(demo);
}

std::string FrontEndGameAdapter::MenuPageName() const
{
    return m_game.MenuPageName();
}

void FrontEndGameAdapter::RestartThemeMusic()
{
    m_game.RestartThemeMusic();
}

// Declared [[noreturn]] in the header, so the game's clean-up must not come back here; returning
// from it would be undefined behaviour.
void FrontEndGameAdapter::GameCleanup()
{
    m_game.GameCleanup();
}

} // namespace Links
