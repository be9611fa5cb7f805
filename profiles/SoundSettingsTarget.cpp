/*
 * Holds the installed target in an InstalledSlot of its own type, separate from the slot of
 * SoundSettingsPort.
 */
#include "profiles/SoundSettingsTarget.h"

#include "platform/InstalledSlot.h"

namespace Profiles
{

namespace
{
using Slot = utility::InstalledSlot<cSoundSettingsTarget>;
} // namespace

void cSoundSettingsTarget::Install(cSoundSettingsTarget* target)
{
    Slot::Install(target);
}

cSoundSettingsTarget* cSoundSettingsTarget::Installed()
{
    return Slot::Get();
}

} // namespace Profiles
