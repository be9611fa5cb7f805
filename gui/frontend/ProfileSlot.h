// FrontEnd::ProfileSlot: the profile manager the front end works with.
// Installed() answers the installed manager, or while none is installed the
// game's own (cProfileManager::GetProfileManager); tests install a manager of
// their own file. The manager is not owned; Install(nullptr) restores the
// game's. Main thread only.
#pragma once

class cProfileManager;

namespace FrontEnd
{

class ProfileSlot
{
public:
    static void Install(cProfileManager* manager);
    static cProfileManager& Installed();
};

} // namespace FrontEnd
