/*
 * Passes the HUD's sound requests to the installed object, or to a silent one while none is set,
 * and swallows what it throws so that a failed sound does not stop the display.
 */
#include "game/hud/HUDSound.h"

#include "platform/InstalledSlot.h"

namespace
{

struct Silence : HUDSound
{
    void PlayHudEffect(std::string const&, double, double, double) override {}
    math::vector<double, 3> ListenerPosition() override { return math::vector<double, 3>(); }
};

using Slot = utility::InstalledSlot<HUDSound, Silence>;

} // namespace

void HUDSound::Install(HUDSound* sound)
{
    Slot::Install(sound);
}

HUDSound& HUDSound::Installed()
{
    return Slot::Installed();
}

void HUDSound::Play(std::string const& name, double x, double y, double z)
{
    try
    {
        Installed().PlayHudEffect(name, x, y, z);
    }
    catch (...)
    {
        // No device or no free source: the display goes on silently.
    }
}

void HUDSound::PlayAtListener(std::string const& name)
{
    math::vector<double, 3> at;
    try
    {
        at = Installed().ListenerPosition();
    }
    catch (...)
    {
        // Without a position the effect is dropped; Play below stands outside the try because it
        // catches for itself.
        return;
    }
    Play(name, at[0], at[1], at[2]);
}
