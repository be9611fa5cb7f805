/*
 * Passes front-end requests on to the lobby and the stats and pause pages. Install sets the hooks
 * and the quit request, and the destructor takes that request back. Lobby calls do nothing while
 * no lobby exists.
 */
#include "game/links/FrontEndAdapter.h"

#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"

#include <utility>

namespace Links
{

namespace
{
// Reads the instance directly, so an update or a page release never goes through GetLobby, the
// call CreateLobby uses.
cLobby* Existing()
{
    return cLobby::mInstance;
}
} // namespace

FrontEndAdapter::~FrontEndAdapter()
{
    // An adapter that was never installed leaves the current quit request alone.
    if (m_installed)
        GUI::SetQuitRequest(nullptr);
}

void FrontEndAdapter::Install(std::function<void()> quitRequest)
{
    FrontEnd::InstallHooks();
    GUI::SetQuitRequest(std::move(quitRequest));
    m_installed = true;
}

void FrontEndAdapter::CreateLobby()
{
    cLobby::GetLobby();
}

void FrontEndAdapter::UpdateLobby()
{
    if (cLobby* const lobby = Existing())
        lobby->Update();
}

void FrontEndAdapter::FreeLobbyPage()
{
    if (cLobby* const lobby = Existing())
        lobby->FreePage();
}

void FrontEndAdapter::RestoreLastState()
{
    if (cLobby* const lobby = Existing())
        lobby->RestoreLastState();
}

void FrontEndAdapter::SetPlayerLimit(int limit)
{
    if (cLobby* const lobby = Existing())
        lobby->SetPlayerLimit(limit);
}

void FrontEndAdapter::UpdateStatsPage()
{
    GUI::UpdateStatsPage();
}

void FrontEndAdapter::UpdatePausePage()
{
    GUI::UpdatePausePage();
}

void FrontEndAdapter::DestroyLobby()
{
    cLobby::DestroyLobby();
}

} // namespace Links
