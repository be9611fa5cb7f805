// GameFrontEndAdapter: the game's front end on the lobby (gui/frontend/cLobby) and
// the pause and statistics pages.
//
// Install() connects the front-end widgets' handlers to every page file the
// menu loads (so it must come before the first page file) and makes the quit
// button ask the given request, which ends the game at the top of its next
// frame instead of inside the click. CreateLobby makes the lobby singleton;
// the other lobby calls skip while there is none, and DestroyLobby deletes
// it. Main thread only.
#pragma once

#include "game/GamePorts.h"

#include <functional>

namespace Links
{

class GameFrontEndAdapter : public GameFrontEndPort
{
public:
    GameFrontEndAdapter() = default;
    ~GameFrontEndAdapter() override;
    GameFrontEndAdapter(GameFrontEndAdapter const&) = delete;
    GameFrontEndAdapter& operator=(GameFrontEndAdapter const&) = delete;

    void Install(std::function<void()> quitRequest);

    void CreateLobby() override;
    void UpdateLobby() override;
    void FreeLobbyPage() override;
    void RestoreLastState() override;
    void SetPlayerLimit(int limit) override;
    void UpdateStatsPage() override;
    void UpdatePausePage() override;
    void DestroyLobby() override;

private:
    bool m_installed = false;
};

} // namespace Links
