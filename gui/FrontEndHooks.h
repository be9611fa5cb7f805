// GUI::FrontEndHooks: the front end's start-up and key-binding tasks as the
// menu sees them. After every page file it loads, the menu runs
// StartupHook, PopulateProfilesListBox, SelectSelectedProfile and
// UpdateOptionsPage, in that order; in key-binding mode it hands the next
// input event to HandleKeybindingInput.
//
// The five functions call what the front end has put into
// FrontEndHooks::Get(); an entry left null does nothing, so the toolkit
// runs, and its tests link, without a front end. Main thread only.
#pragma once

namespace GUI
{

struct FrontEndHooks
{
    using Task = void (*)();

    Task startup = nullptr;
    Task populateProfilesListBox = nullptr;
    Task selectSelectedProfile = nullptr;
    Task updateOptionsPage = nullptr;
    Task handleKeybindingInput = nullptr;

    // The one set of hooks of the program.
    static FrontEndHooks& Get();
};

// Connects the front end's handlers to the widgets of the page files.
void StartupHook();
// Fills "profsel - profiles lb" with the profiles' names.
void PopulateProfilesListBox();
// Selects the selected profile in that list box and refreshes the options.
void SelectSelectedProfile();
// Sets the options page from the current settings.
void UpdateOptionsPage();
// Stores the menu's last input as the binding of the focused key button.
void HandleKeybindingInput();

} // namespace GUI
