/*
 * Drives the lobby singleton and the pause and statistics pages on behalf of the game. Lobby calls
 * look up the current instance each time and do nothing when there is none, while the two page
 * updates go to GUI functions without that check.
 */
#include "game/links/FrontEndLink.h"

#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"

#include <utility>

namespace Links
{

namespace
{
// Reads the pointer without calling GetLobby, so a routine update cannot bring a lobby into being.
cLobby* Existing()
{
    return cLobby::mInstance;
}
} // namespace

FrontEndLink::~FrontEndLink()
{
    // The flag keeps a link that was never installed from clearing a quit request set by another.
    if (m_installed)
        GUI::SetQuitRequest(nullptr);
}

void FrontEndLink::Install(std::function<void()> quitRequest)
{
    ::FrontEnd::InstallHooks();
    GUI::SetQuitRequest(std::move(quitRequest));
    m_installed = true;
}

void FrontEndLink::CreateLobby()
{
    cLobby::GetLobby();
}

void FrontEndLink::UpdateLobby()
{
    if (cLobby* const lobby = Existing())
        lobby->Update();
}

void FrontEndLink::FreeLobbyPage()
{
    if (cLobby* const lobby = Existing())
        lobby->FreePage();
}

void FrontEndLink::RestoreLastState()
{
    if (cLobby* const lobby = Existing())
        lobby->RestoreLastState();
}

void FrontEndLink::SetPlayerLimit(int limit)
{
    if (cLobby* const lobby = Existing())
        lobby->SetPlayerLimit(limit);
}

void FrontEndLink::UpdateStatsPage()
{
    GUI::UpdateStatsPage();
}

void FrontEndLink::UpdatePausePage()
{
    GUI::UpdatePausePage();
}

void FrontEndLink::DestroyLobby()
{
    cLobby::DestroyLobby();
}

} // namespace Links
