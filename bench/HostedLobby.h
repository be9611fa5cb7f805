// The real game's way from "Main" to a hosted lobby, for the benchmarks that
// host a lobby or a match through GameDriver: the window 800x600 (the
// match's too), ports the system picks so nothing else on the machine is in
// the way, then the main page's single-player button and the profile page's
// host button, clicked as a person clicks them.
//
// Contract: HostLobby returns an empty text once the lobby page shows, else
// what stopped it. OpenRowsForPeople turns the lobby's computer players'
// rows back into open ones and opens `rows` rows for people to join.
#pragma once

#include "support/GameDriver.h"
#include "support/MenuClick.h"

#include "gui/frontend/Lobby.h"
#include "gui/frontend/ProfileSlot.h"
#include "profiles/ProfileManager.h"

#include <string>

namespace hosted_lobby
{

inline std::string HostLobby(game_driver::GameDriver& driver)
{
    if (!driver.RunUntil([&] { return driver.MenuPage() == "Main"; }, 120))
        return "the game never showed \"Main\"";
    FrontEnd::ProfileSlot::Installed().SetResolution(cProfileManager::MEDIUM);
    FrontEnd::ProfileSlot::Installed().SetNetworkHostPort(0);
    FrontEnd::ProfileSlot::Installed().SetNetworkUDPPort(0);
    if (!menu_click::ClickWidget(driver, "main - single pb") ||
        !menu_click::ClickWidget(driver, "profsel - host pb") || driver.MenuPage() != "Lobby")
        return "the lobby did not open (page \"" + driver.MenuPage() + "\")";
    return std::string();
}

inline void OpenRowsForPeople(int rows)
{
    cLobby* const lobby = cLobby::GetLobby();
    for (int row = 1; row < cLobby::NumSlots; ++row)
        if (lobby->slot(row).mKind == cLobby::ComputerSlot)
            lobby->Boot(row);
    for (int i = 0; i < rows; ++i)
        lobby->HandleOpenSlot();
}

} // namespace hosted_lobby
