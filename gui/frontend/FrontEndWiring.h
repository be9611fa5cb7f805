// The front end's side of the menu's start-up tasks: after every page file
// the menu loads, StartupHook connects the front-end widgets found by id to
// their handlers (a missing widget, or one of another type, is skipped),
// the profile list is filled and its selected profile marked. In key-binding
// mode the captured event becomes the binding of the clicked button.
// InstallHooks puts these into GUI::FrontEndHooks and the profile selection
// page's statistics labels into Profiles::StatsPage. Main thread only.
#pragma once

#include <string>

namespace FrontEnd
{

void InstallHooks();

void StartupHook();
void PopulateProfilesListBox();
void ClearProfilesListBox();
void SelectSelectedProfile();
void HandleKeybindingInput();

void HandleProfileChosen(std::string const& name);
void HandleProfileKeybindingClicked();
void HandleKeybindingBackClicked();

} // namespace FrontEnd
