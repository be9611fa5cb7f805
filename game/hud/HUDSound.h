// HUDSound: how the HUD's search key display plays its step and fail
// sounds without depending on the sound system.
//
// The game sets the player once the sound manager exists, typically with a
// function that calls Sound::cStaticSound::Instance()->PlaySound(name, x, y,
// z, false), and the listener with one that returns the sound manager's
// listener location. Either function may throw (no sound device, no source):
// that sound is then skipped and nothing is reported. While none is set,
// nothing is played. Main thread only.
#pragma once

#include "platform/Vector.h"

#include <functional>
#include <string>

namespace HUDSound
{

typedef std::function<void(std::string const& name, double x, double y, double z)> Player;
typedef std::function<math::vector<double, 3>()> Listener;

void SetPlayer(Player player);
void SetListener(Listener listener);

// Plays the named effect once at (x, y, z).
void Play(std::string const& name, double x, double y, double z);
// Plays the named effect once at the listener's own position.
void PlayAtListener(std::string const& name);

} // namespace HUDSound
