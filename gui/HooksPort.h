// GUI::HooksPort: the front end's start-up and key-binding tasks as the
// menu sees them. After every page file it loads, the menu runs
// StartupHook, PopulateProfilesListBox, SelectSelectedProfile and
// UpdateOptionsPage, in that order; in key-binding mode it hands the next
// input event to HandleKeybindingInput, or says KeybindingCancelled when
// Escape ends the capture.
//
// The five functions call the hooks installed with HooksPort::Install
// (not owned; the front end installs its own, see
// gui/frontend/FrontEndWiring.h). While none is installed, Installed()
// answers hooks that do nothing, so the toolkit runs, and its tests link,
// without a front end. Main thread only.
#pragma once

namespace GUI
{

class HooksPort
{
public:
    // Null takes the installed hooks out again.
    static void Install(HooksPort* hooks);
    static HooksPort& Installed();

    virtual ~HooksPort() = default;
    virtual void Startup() = 0;
    virtual void PopulateProfilesListBox() = 0;
    virtual void SelectSelectedProfile() = 0;
    virtual void UpdateOptionsPage() = 0;
    virtual void HandleKeybindingInput() = 0;
    // The capture ended with Escape and nothing was bound.
    virtual void KeybindingCancelled() {}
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
// Tells the front end that a capture ended unbound.
void KeybindingCancelled();

} // namespace GUI
