/*
 * Both functions go through one InstalledSlot for ProfileGamePort, so a lookup finds the link that
 * Install was given.
 */
#include "profiles/ProfileGamePort.h"

#include "platform/InstalledSlot.h"

namespace Profiles
{

namespace
{
using Slot = utility::InstalledSlot<ProfileGamePort>;
} // namespace

void ProfileGamePort::Install(ProfileGamePort* game)
{
    Slot::Install(game);
}

ProfileGamePort* ProfileGamePort::InstalledOrNull()
{
    return Slot::Get();
}

} // namespace Profiles
