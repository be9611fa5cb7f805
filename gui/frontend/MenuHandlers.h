// The handlers of the front-end menu pages: page changes, hosting and
// joining, the demo and automatic matches, creating and deleting profiles,
// and quitting. They find their widgets by id when they run and skip the
// ones the loaded pages lack. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace GUI
{

void HandleMainDemoClicked();
void HandleMainSingleClicked();
void HandleMainAutoPlayClicked();
void HandleMainCreditsClicked();
void HandleOptionsClicked();
void HandleDemoBackClicked();
void HandleDemoTomboyClicked();
void HandleDemoGreaserClicked();
void HandleDemoCowboyClicked();
void HandleDemoSchoolgirlClicked();
void HandleCreditsBackClicked();
void HandleProfselBackClicked();
void HandleProfselHostClicked();
void HandleProfselJoinClicked();
void HandleProfselCreateClicked();
void HandleProfselDeleteClicked();
void HandleProfsetupBackClicked();
void HandleProfsetupOKClicked();
void HandleOptionsBackClicked();
void HandleJoinBackClicked();
void HandleJoinIPActivated(std::string const& text);
// Enter in the profile name field: as OK.
void HandleProfsetupNameActivated(std::string const& text);
void HandleJoinJoinClicked();
// Ends the program: through the installed quit request when there is one
// (the game ends at the top of its next frame, outside this click), else
// through the game's clean-up.
void SetGameStateToQuit();
// The quit request is one function, set at start-up by the front end's
// link (game/links/GameFrontEndAdapter.h); null removes it.
void SetQuitRequest(std::function<void()> request);

} // namespace GUI
