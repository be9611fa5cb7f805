/*
 * Hands the HUD's sounds to whatever sound link is installed, with a silent one as the default,
 * and turns any exception on the way into a skipped sound.
 */
#include "game/hud/HUDSoundPort.h"

#include "platform/InstalledSlot.h"

namespace
{

struct Silence : HUDSoundPort
{
    void PlayHudEffect(std::string const&, double, double, double) override {}
    math::vector<double, 3> ListenerPosition() override { return math::vector<double, 3>(); }
};

using Slot = utility::InstalledSlot<HUDSoundPort, Silence>;

} // namespace

void HUDSoundPort::Install(HUDSoundPort* sound)
{
    Slot::Install(sound);
}

HUDSoundPort& HUDSoundPort::Installed()
{
    return Slot::Installed();
}

void HUDSoundPort::Play(std::string const& name, double x, double y, double z)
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

void HUDSoundPort::PlayAtListener(std::string const& name)
{
    // The position is fetched in its own try block, so a failure there skips the effect instead of
    // playing it at a made-up place.
    math::vector<double, 3> at;
    try
    {
        at = Installed().ListenerPosition();
    }
    catch (...)
    {
        return;
    }
    Play(name, at[0], at[1], at[2]);
}
