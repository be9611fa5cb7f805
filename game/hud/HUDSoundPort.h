// HUDSoundPort: how the HUD's search key display plays its step and fail
// sounds without depending on the sound system.
//
// The game's sound link (game/links/SoundAdapter.h) is installed with Install
// once the sound manager can be had: PlayHudEffect plays a named effect of the
// effect table and ListenerPosition answers the sound listener's location.
// Either may throw (no sound device, no source): Play and PlayAtListener
// then skip that sound and report nothing. While nothing is installed,
// Installed() answers a sound that plays nothing. Not owned; Install(nullptr)
// takes it out again. Main thread only.
#pragma once

#include "platform/Vector.h"

#include <string>

class HUDSoundPort
{
public:
    static void Install(HUDSoundPort* sound);
    static HUDSoundPort& Installed();

    virtual ~HUDSoundPort() = default;
    virtual void PlayHudEffect(std::string const& name, double x, double y, double z) = 0;
    virtual math::vector<double, 3> ListenerPosition() = 0;

    // Plays the named effect once at (x, y, z).
    static void Play(std::string const& name, double x, double y, double z);
    // Plays the named effect once at the listener's own position.
    static void PlayAtListener(std::string const& name);
};
