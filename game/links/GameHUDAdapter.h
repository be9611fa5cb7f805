// GameHUDAdapter: the game's in-game display on the HUD singleton (game/hud/cHUD).
//
// Every call but Delete reaches the HUD through cHUD::GetHUD, so the first
// use after Delete builds a new HUD. A HUD that cannot be built (no
// renderer, a missing particle picture) is skipped: the game goes on
// without it, says so in one stderr line until a build succeeds again, and
// the next call tries again. Main thread only.
#pragma once

#include "game/GamePorts.h"

class cHUD;

namespace Links
{

class GameHUDAdapter : public GameHUDPort
{
public:
    void Update(int time, bool force) override;
    void ShowExtraHUD(bool show) override;
    void ShowLeaderBoard(bool show) override;
    void ShowPlarkListPage(bool show) override;
    void SetPlayer(BasicPlayer* player, int id, bool refresh) override;
    void AddPressAnyKey() override;
    void SetMiniMap(std::string const& picture, double width, double depth) override;
    void SetupLeaderBoard() override;
    void Delete() override;

private:
    // The HUD, built when needed; null when it cannot be built.
    cHUD* Get();
    bool m_reported = false;
};

} // namespace Links
