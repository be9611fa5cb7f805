/*
 * Passes the menu's front-end tasks on to an installed FrontEndHooks object: each free function
 * asks the slot for the current hooks and makes one virtual call on them, keeping no reference
 * between calls.
 */
#include "gui/FrontEndHooks.h"

#include "platform/InstalledSlot.h"

namespace GUI
{

namespace
{

// Gives the slot a type whose tasks have empty bodies, so a call that reaches it returns without
// effect.
struct NoHooks : FrontEndHooks
{
    void Startup() override {}
    void PopulateProfilesListBox() override {}
    void SelectSelectedProfile() override {}
    void UpdateOptionsPage() override {}
    void HandleKeybindingInput() override {}
};

using Slot = utility::InstalledSlot<FrontEndHooks, NoHooks>;

} // namespace

void FrontEndHooks::Install(FrontEndHooks* hooks)
{
    Slot::Install(hooks);
}

FrontEndHooks& FrontEndHooks::Installed()
{
    return Slot::Installed();
}

void StartupHook()
{
    FrontEndHooks::Installed().Startup();
}

void PopulateProfilesListBox()
{
    FrontEndHooks::Installed().PopulateProfilesListBox();
}

void SelectSelectedProfile()
{
    FrontEndHooks::Installed().SelectSelectedProfile();
}

void UpdateOptionsPage()
{
    FrontEndHooks::Installed().UpdateOptionsPage();
}

void HandleKeybindingInput()
{
    FrontEndHooks::Installed().HandleKeybindingInput();
}

void KeybindingCancelled()
{
    FrontEndHooks::Installed().KeybindingCancelled();
}

} // namespace GUI
