#include "gui/FrontEndHooks.h"

namespace GUI
{

namespace
{

struct NoHooks : FrontEndHooks
{
    void Startup() override {}
    void PopulateProfilesListBox() override {}
    void SelectSelectedProfile() override {}
    void UpdateOptionsPage() override {}
    void HandleKeybindingInput() override {}
};

FrontEndHooks* s_hooks = nullptr;

} // namespace

void FrontEndHooks::Install(FrontEndHooks* hooks)
{
    s_hooks = hooks;
}

FrontEndHooks& FrontEndHooks::Installed()
{
    static NoHooks none;
    return s_hooks ? *s_hooks : none;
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

} // namespace GUI
