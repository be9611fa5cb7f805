/*
 * Routes the menu's start-up and key-binding calls through one slot to the front end's HooksPort,
 * looked up afresh at every call.
 */
#include "gui/HooksPort.h"

#include "platform/InstalledSlot.h"

namespace GUI
{

namespace
{

// KeybindingCancelled is not overridden here because the base already gives it an empty body; the
// pure virtual tasks need bodies before this type can be created.
struct NoHooks : HooksPort
{
    void Startup() override {}
    void PopulateProfilesListBox() override {}
    void SelectSelectedProfile() override {}
    void UpdateOptionsPage() override {}
    void HandleKeybindingInput() override {}
};

using Slot = utility::InstalledSlot<HooksPort, NoHooks>;

} // namespace

void HooksPort::Install(HooksPort* hooks)
{
    Slot::Install(hooks);
}

HooksPort& HooksPort::Installed()
{
    return Slot::Installed();
}

void StartupHook()
{
    HooksPort::Installed().Startup();
}

void PopulateProfilesListBox()
{
    HooksPort::Installed().PopulateProfilesListBox();
}

void SelectSelectedProfile()
{
    HooksPort::Installed().SelectSelectedProfile();
}

void UpdateOptionsPage()
{
    HooksPort::Installed().UpdateOptionsPage();
}

void HandleKeybindingInput()
{
    HooksPort::Installed().HandleKeybindingInput();
}

void KeybindingCancelled()
{
    HooksPort::Installed().KeybindingCancelled();
}

} // namespace GUI
