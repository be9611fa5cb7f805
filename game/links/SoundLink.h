// SoundLink: the game's music, effects and listener on the sound manager
// (sound/), and the target the profile settings send the effects volume to.
//
// Contract:
// - Available() is true while a sound manager can be had. Without an audio
//   device it is false (the device is tried again only every few seconds,
//   see sound/SilentSound.h) and every other call does nothing: the game
//   runs silent and never ends for want of sound.
// - The music has one source and one sound data, made on the first
//   PlayMusic and kept until Shutdown; each tune is decoded in chunks of
//   MusicChunk bytes.
// - No call lets a sound failure out.
// - While installed as the settings target (Install), the profiles' volume
//   goes to the listener's global gain; Shutdown takes it out again, as the
//   HUD's sound.
// Main thread only.
#pragma once

#include "game/GameLinks.h"
#include "game/hud/HUDSound.h"
#include "profiles/SoundSettingsTarget.h"

namespace Links
{

class SoundLink : public GameLinks::Sound, public Profiles::cSoundSettingsTarget, public HUDSound
{
public:
    static constexpr unsigned int MusicChunk = 262144;

    SoundLink() = default;
    ~SoundLink() override;
    SoundLink(SoundLink const&) = delete;
    SoundLink& operator=(SoundLink const&) = delete;

    // Installs itself as the profiles' sound-settings target and the HUD's
    // sound.
    void Install();

    bool Available() override;
    void PlayMusic(std::string const& file, bool looping) override;
    void StopMusic() override;
    bool MusicStopped() override;
    // False, with one stderr line, while no sound device is open.
    bool UpdateStreams() override;
    void PlayEffect(std::string const& name, float x, float y, float z) override;
    void PlaceListener(float const eye[3], float const forward[3], float const up[3]) override;
    // Destroys the effect table, the sound manager and the listener, and
    // stops being the settings target.
    void Shutdown() override;

    void SetGlobalVolume(float gain) override;

    // The HUD's search sounds: PlayEffect at (x, y, z); the listener's
    // location, throwing Sound::NO_SOUND without a device.
    void PlayHudEffect(std::string const& name, double x, double y, double z) override;
    math::vector<double, 3> ListenerPosition() override;

    int MusicSource() const { return m_musicSource; }
    int MusicData() const { return m_musicData; }

private:
    int m_musicSource = -1;
    int m_musicData = -1;
};

} // namespace Links
