// The front end's side of the menu's start-up tasks: after every page file
// the menu loads, StartupHook connects the front-end widgets found by id to
// their handlers (a missing widget, or one of another type, is skipped),
// the profile list is filled and its selected profile marked. In key-binding
// mode the captured event becomes the binding of the clicked button; while
// the capture runs, that button and the page's hint say what it waits for,
// and a capture ended with Escape gives the button its binding's name back.
// InstallHooks installs these as the menu's GUI::HooksPort (one static
// set, never deleted) and the profile selection page's statistics labels as
// Profiles::StatsPagePort. Main thread only.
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
void KeybindingCancelled();

void HandleProfileChosen(std::string const& name);
void HandleProfileKeybindingClicked();
void HandleKeybindingBackClicked();

} // namespace FrontEnd
