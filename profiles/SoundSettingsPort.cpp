/*
 * Keeps the installed sound target in one InstalledSlot for this type, which both static functions
 * go through.
 */
#include "profiles/SoundSettingsPort.h"

#include "platform/InstalledSlot.h"

namespace Profiles
{

namespace
{
using Slot = utility::InstalledSlot<SoundSettingsPort>;
} // namespace

void SoundSettingsPort::Install(SoundSettingsPort* target)
{
    Slot::Install(target);
}

SoundSettingsPort* SoundSettingsPort::InstalledOrNull()
{
    return Slot::Get();
}

} // namespace Profiles
