// FrontEnd::Profiles: the profile manager the front end works with: the
// game's own (cProfileManager::GetProfileManager) unless a test installed
// a manager of its own file. Main thread only.
#pragma once

class cProfileManager;

namespace FrontEnd
{

cProfileManager* Profiles();
// Null restores the game's manager.
void SetProfiles(cProfileManager* manager);

} // namespace FrontEnd
