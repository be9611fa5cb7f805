#include "sound/SilentSound.h"

#include "platform/Ticks.h"
#include "sound/cSoundMgr.h"
#include "sound/cStaticSound.h"

namespace Sound
{

namespace
{
bool gFailed = false;
unsigned int gFailedAt = 0;
} // namespace

void ResetSoundRetry()
{
    gFailed = false;
}

cSoundMgr* SoundMgrOrNull()
{
    if (gFailed && Platform::GetTicks() - gFailedAt < kSoundRetryMs)
        return nullptr;
    try
    {
        cSoundMgr* const manager = cSoundMgr::GetSoundMgrPtr();
        gFailed = false;
        return manager;
    }
    catch (NO_SOUND const&)
    {
        gFailed = true;
        gFailedAt = Platform::GetTicks();
        return nullptr;
    }
}

void PlayEffect(std::string const& name, double x, double y, double z)
{
    if (!SoundMgrOrNull())
        return;
    try
    {
        cStaticSound::Instance()->PlaySound(name, x, y, z, false);
    }
    catch (char const*)
    {
        // No pool could be made: the effect is skipped and the next one
        // tries again.
    }
}

bool MakeEffectTable()
{
    if (!SoundMgrOrNull())
        return false;
    try
    {
        cStaticSound::Instance();
        return true;
    }
    catch (char const*)
    {
        // No pool could be made: the first effect tries again.
        return false;
    }
}

} // namespace Sound
