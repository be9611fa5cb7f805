// The pause page (the local player's figures of the running match and the
// selected profile's bindings, resume and quit) and the statistics page
// after a match (one row per player, OK back to the menus). Both read the
// game through FrontEnd::FrontEndGamePort::Installed() and skip every label the loaded
// page files lack. Main thread only.
#pragma once

namespace GUI
{

// Never throws; without a selected profile the page stays as it was.
void UpdatePausePage();
// The winner's row (FrontEndGamePort::WinnerId) is set in bold type, every other in
// plain type; the row of a player who left before the end (FrontEndGamePort::HasLeft)
// in grey.
void UpdateStatsPage();
void HandlePauseResumeClicked();
// Queues one PlayerQuit of the local player to everyone, this copy
// included; the match ends when it comes back.
void HandlePauseQuitClicked();
void HandleStatsOKClicked();

} // namespace GUI
