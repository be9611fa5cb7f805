#include "gui/FrontEndHooks.h"

namespace GUI
{

FrontEndHooks& FrontEndHooks::Get()
{
    static FrontEndHooks hooks;
    return hooks;
}

namespace
{
void Run(FrontEndHooks::Task task)
{
    if (task)
        task();
}
} // namespace

void StartupHook()
{
    Run(FrontEndHooks::Get().startup);
}

void PopulateProfilesListBox()
{
    Run(FrontEndHooks::Get().populateProfilesListBox);
}

void SelectSelectedProfile()
{
    Run(FrontEndHooks::Get().selectSelectedProfile);
}

void UpdateOptionsPage()
{
    Run(FrontEndHooks::Get().updateOptionsPage);
}

void HandleKeybindingInput()
{
    Run(FrontEndHooks::Get().handleKeybindingInput);
}

} // namespace GUI
