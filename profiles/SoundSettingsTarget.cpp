#include "profiles/SoundSettingsTarget.h"

namespace Profiles
{

namespace
{
cSoundSettingsTarget* s_target = nullptr;
} // namespace

void cSoundSettingsTarget::Install(cSoundSettingsTarget* target)
{
    s_target = target;
}

cSoundSettingsTarget* cSoundSettingsTarget::Installed()
{
    return s_target;
}

} // namespace Profiles
