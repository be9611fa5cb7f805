#include "game/hud/HUDSound.h"

namespace
{

struct Silence : HUDSound
{
    void PlayHudEffect(std::string const&, double, double, double) override {}
    math::vector<double, 3> ListenerPosition() override { return math::vector<double, 3>(); }
};

HUDSound* s_sound = nullptr;

} // namespace

void HUDSound::Install(HUDSound* sound)
{
    s_sound = sound;
}

HUDSound& HUDSound::Installed()
{
    static Silence none;
    return s_sound ? *s_sound : none;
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
        return;
    }
    Play(name, at[0], at[1], at[2]);
}
