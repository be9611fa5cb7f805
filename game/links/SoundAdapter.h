// SoundAdapter: the game's music, effects and listener on the sound manager
// (sound/), and the target the profile settings send the two volumes to.
//
// Contract:
// - Available() is true while a sound manager can be had. Without an audio
//   device it is false (the device is tried again only every few seconds,
//   see sound/SilentSound.h) and every other call does nothing: the game
//   runs silent and never ends for want of sound. The sound manager says so
//   in one stderr line, and again only once a device has come and gone.
// - The music has one source and one sound data, made by MakeMusic (or the
//   first PlayMusic) and kept until Shutdown; their ids live in the ints
//   MakeMusic was given, else in the link. Each tune is decoded in chunks of
//   MusicChunk bytes; a tune given to PrepareMusic is decoded there, once,
//   and kept with the music's data, so playing it later decodes nothing; one
//   given to PrepareMusicAhead is read there and decoded on a thread of its
//   own, and its PrepareMusic then only hands the samples over. A music call that fails
//   says one of the frame's "Error updating sound streams because ..." lines.
// - No call lets a sound failure out.
// - The effects volume applies to the effects alone and the music volume to
//   the music alone: the listener carries the louder of the two and each
//   kind of sound the ratio of its own to that, so a 0 for one leaves the
//   other as it was. Both are kept while there is no device and applied
//   once the music source and the effect table exist.
// - While installed as the settings target (Install), the profiles'
//   volumes come here; Shutdown takes it out again, as the HUD's sound.
// Main thread only.
#pragma once

#include "game/GamePorts.h"
#include "game/hud/HUDSoundPort.h"
#include "profiles/SoundSettingsPort.h"

namespace Sound
{
class cSoundMgr;
}

namespace Links
{

class SoundAdapter : public GameSoundPort, public Profiles::SoundSettingsPort, public HUDSoundPort
{
public:
    static constexpr unsigned int MusicChunk = 262144;

    SoundAdapter() = default;
    ~SoundAdapter() override;
    SoundAdapter(SoundAdapter const&) = delete;
    SoundAdapter& operator=(SoundAdapter const&) = delete;

    // Installs itself as the profiles' sound-settings target and the HUD's
    // sound.
    void Install();

    bool Available() override;
    void MakeMusic(int& source, int& data) override;
    void PlayMusic(std::string const& file, bool looping) override;
    void RestartMusic(std::string const& file) override;
    void PrepareMusic(std::string const& file) override;
    void PrepareMusicAhead(std::string const& file) override;
    void StopMusic() override;
    bool MusicStopped() override;
    // False while no sound device is open (the sound manager has said so).
    // With a device, hands one tune
    // whose decoding apart has ended to the music's data, so the tunes
    // prepared ahead are ready, one a frame, before anything asks for them.
    bool UpdateStreams() override;
    void PlayEffect(std::string const& name, float x, float y, float z) override;
    // The effect table, made now when a device is open.
    void PrepareEffects() override;
    void PlaceListener(float const eye[3], float const forward[3], float const up[3]) override;
    // Destroys the effect table, the sound manager and the listener, and
    // stops being the settings target.
    void Shutdown() override;

    // The effects volume and the music volume as gains (1.0 is full). Both
    // throw Sound::NO_SOUND without a device, having kept the gain.
    void SetGlobalVolume(float gain) override;
    void SetMusicVolume(float gain) override;

    // The HUD's search sounds: PlayEffect at (x, y, z); the listener's
    // location, throwing Sound::NO_SOUND without a device.
    void PlayHudEffect(std::string const& name, double x, double y, double z) override;
    math::vector<double, 3> ListenerPosition() override;

    int MusicSource() const { return *m_musicSource; }
    int MusicData() const { return *m_musicData; }

private:
    // Makes the source and data on `manager` when they are not made yet.
    void MakeMusicOn(::Sound::cSoundMgr& manager);
    // With a sound device: makes the music (MakeMusicOn), then runs
    // `step(manager)`; a failure of either is the frame's lines.
    template <class Step> void WithMusicMade(Step const& step);
    // Loads `file` into the music source and plays it, looping as
    // `looping` says, or as the source did when it is null; with `stopFirst`
    // the source is stopped before the load.
    void StartMusic(std::string const& file, bool const* looping, bool stopFirst);
    // Makes the music's source and data if need be, then has the manager
    // prepare the tune in one of its two ways.
    using PrepareCall = void (::Sound::cSoundMgr::*)(std::string const&, int);
    void PrepareMusicWith(PrepareCall prepare, std::string const& file);
    // The listener's gain, the music source's and the effect table's from
    // the two volumes.
    void ApplyVolumes(::Sound::cSoundMgr& manager);

    int m_ownSource = -1;
    int m_ownData = -1;
    int* m_musicSource = &m_ownSource;
    int* m_musicData = &m_ownData;
    bool m_musicMade = false;
    float m_effectsGain = 1.0f;
    float m_musicGain = 1.0f;
};

} // namespace Links
