/*
 * Connects the game to the lobby singleton and the match pages, and holds only the flag that says
 * whether Install ran. The lobby pointer is fetched anew for each call and never stored, so
 * destroying the lobby leaves no stale pointer here.
 */
#include "game/links/GameFrontEndAdapter.h"

#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"

#include <utility>

namespace Links
{

namespace
{
cLobby* Existing()
{
    return cLobby::mInstance;
}
} // namespace

GameFrontEndAdapter::~GameFrontEndAdapter()
{
    // Drops the stored callback, which may refer to objects that end along with this one. An
    // adapter that was never installed leaves the current request alone.
    if (m_installed)
        GUI::SetQuitRequest(nullptr);
}

void GameFrontEndAdapter::Install(std::function<void()> quitRequest)
{
    FrontEnd::InstallHooks();
    GUI::SetQuitRequest(std::move(quitRequest));
    // Set last, so if a step above throws, the destructor does not clear a request this adapter
    // failed to set.
    m_installed = true;
}

void GameFrontEndAdapter::CreateLobby()
{
    cLobby::GetLobby();
}

void GameFrontEndAdapter::UpdateLobby()
{
    if (cLobby* const lobby = Existing())
        lobby->Update();
}

void GameFrontEndAdapter::FreeLobbyPage()
{
    if (cLobby* const lobby = Existing())
        lobby->FreePage();
}

void GameFrontEndAdapter::RestoreLastState()
{
    if (cLobby* const lobby = Existing())
        lobby->RestoreLastState();
}

void GameFrontEndAdapter::SetPlayerLimit(int limit)
{
    if (cLobby* const lobby = Existing())
        lobby->SetPlayerLimit(limit);
}

void GameFrontEndAdapter::UpdateStatsPage()
{
    GUI::UpdateStatsPage();
}

void GameFrontEndAdapter::UpdatePausePage()
{
    GUI::UpdatePausePage();
}

void GameFrontEndAdapter::DestroyLobby()
{
    cLobby::DestroyLobby();
}

} // namespace Links
