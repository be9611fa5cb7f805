/*
 * Carries the game's music, effects and listener calls to the sound manager, which is asked for
 * afresh rather than kept, since it may be missing. Calls that start or prepare music go through
 * WithMusicMade, which makes the one source and data on first need, runs the step and turns a
 * thrown failure into a stderr line. The two ids are reached through pointers, to the adapter's
 * own ints until MakeMusic supplies others, and m_musicMade tells whether they are real. Shutdown
 * puts the music back to unmade but keeps the two gains.
 */
#include "game/links/SoundAdapter.h"

#include "game/hud/HUDSoundPort.h"
#include "sound/SilentSound.h"
#include "sound/cSoundMgr.h"
#include "sound/cStaticSound.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Links
{

SoundAdapter::~SoundAdapter()
{
    // Each port is cleared only while it still points here, so a target installed later by other
    // code stays in place.
    if (Profiles::SoundSettingsPort::InstalledOrNull() == this)
        Profiles::SoundSettingsPort::Install(nullptr);
    if (&HUDSoundPort::Installed() == this)
        HUDSoundPort::Install(nullptr);
}

void SoundAdapter::Install()
{
    Profiles::SoundSettingsPort::Install(this);
    HUDSoundPort::Install(this);
}

bool SoundAdapter::Available()
{
    return ::Sound::SoundMgrOrNull() != nullptr;
}

namespace
{
// The frame's lines for a music step that failed.
template <class Step> void ReportingMusicFailures(Step const& step)
{
    // A thrown string literal arrives as char const*, not as std::string, so both have a handler.
    // The catch-all must stay last; with it, nothing a step throws gets past this function.
    try
    {
        step();
    }
    catch (std::string const& reason)
    {
        std::fprintf(stderr, "Error updating sound streams because '%s'\n", reason.c_str());
    }
    catch (char const* reason)
    {
        // A null pointer can be thrown too, and %s must not be given one.
        std::fprintf(stderr, "Error updating sound streams because '%s'\n", reason ? reason : "");
    }
    catch (::Sound::NO_SOUND const&)
    {
        std::fputs("Error updating sound streams because there is no sound\n", stderr);
    }
    catch (::Sound::NO_SOUND_DATA const&)
    {
        std::fputs("Error updating sound streams because a sound data could not be aquired\n",
                   stderr);
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        std::fputs("Error updating sound streams because a sound source could not be aquired\n",
                   stderr);
    }
    catch (...)
    {
        std::fputs("Error updating sound streams for an unknown reason\n", stderr);
    }
}
} // namespace

void SoundAdapter::MakeMusicOn(::Sound::cSoundMgr& manager)
{
    // Makes repeated calls cheap: every music step comes through here, but the source and data are
    // added once until Shutdown clears the flag.
    if (m_musicMade)
        return;
    *m_musicSource = manager.AddSoundSource();
    *m_musicData = manager.AddSoundData();
    // Set only after both ids have arrived, so a failed add is tried again by the next music call,
    // and before ApplyVolumes, which leaves the music source alone while the flag is false.
    m_musicMade = true;
    manager.GetSoundData(*m_musicData)->setBufferSize(MusicChunk);
    ApplyVolumes(manager);
}

// Making the music and running the step share one guarded call, so when the making throws, the
// step is skipped and one line is printed. The step may therefore rely on both ids being real.
template <class Step> void SoundAdapter::WithMusicMade(Step const& step)
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        return;
    ReportingMusicFailures(
        [&]
        {
            MakeMusicOn(*manager);
            step(*manager);
        });
}

void SoundAdapter::MakeMusic(int& source, int& data)
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        return;
    // The ids must be copied before the pointers move, or they would be lost. If PlayMusic already
    // made source 3 and data 5 in the adapter's own ints, the caller's ints become 3 and 5 and
    // MakeMusicOn then adds nothing.
    if (m_musicMade)
    {
        source = *m_musicSource;
        data = *m_musicData;
    }
    // From here on the ids live in the caller's ints, which are read by later music calls and
    // written by Shutdown. They must outlive that use, and the caller must not change them.
    m_musicSource = &source;
    m_musicData = &data;
    ReportingMusicFailures([&] { MakeMusicOn(*manager); });
}

void SoundAdapter::PlayMusic(std::string const& file, bool looping)
{
    // Passing the address is fine because StartMusic runs its step before it returns.
    StartMusic(file, &looping, false);
}

void SoundAdapter::RestartMusic(std::string const& file)
{
    // The null leaves the source's looping as it stands, so a restart after StopMusic, which
    // clears looping, plays the tune once.
    StartMusic(file, nullptr, true);
}

void SoundAdapter::StartMusic(std::string const& file, bool const* looping, bool stopFirst)
{
    WithMusicMade(
        [&](::Sound::cSoundMgr& manager)
        {
            // Stopping first means that a load which then throws leaves the old tune stopped;
            // without stopFirst the status is not touched here until the new tune is bound.
            if (stopFirst)
                manager.GetSoundSource(*m_musicSource)->setStatus(::Sound::cSoundSource::STOPPED);
            manager.LoadDataFromFile(file, *m_musicData);
            manager.BindDataToSource(*m_musicData, *m_musicSource);
            ::Sound::cSoundSource* const source = manager.GetSoundSource(*m_musicSource);
            source->setStatus(::Sound::cSoundSource::PLAYING);
            if (looping)
                source->setLooping(*looping);
        });
}

void SoundAdapter::PrepareMusicWith(PrepareCall prepare, std::string const& file)
{
    // The data id is read inside the step, after MakeMusicOn, since before that it may not be a
    // real one.
    WithMusicMade([&](::Sound::cSoundMgr& manager) { (manager.*prepare)(file, *m_musicData); });
}

void SoundAdapter::PrepareMusic(std::string const& file)
{
    PrepareMusicWith(&::Sound::cSoundMgr::PrepareDataFromFile, file);
}

void SoundAdapter::PrepareMusicAhead(std::string const& file)
{
    PrepareMusicWith(&::Sound::cSoundMgr::PrepareDataAheadFromFile, file);
}

void SoundAdapter::StopMusic()
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager || !m_musicMade)
        return;
    try
    {
        ::Sound::cSoundSource* const source = manager->GetSoundSource(*m_musicSource);
        source->setStatus(::Sound::cSoundSource::STOPPED);
        source->setLooping(false);
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        // The music's source is gone already, so nothing is left playing.
    }
}

bool SoundAdapter::MusicStopped()
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    // Without a device or music the answer is true, so a caller waiting for a tune to end is not
    // kept waiting.
    if (!manager || !m_musicMade)
        return true;
    try
    {
        return manager->GetSoundSource(*m_musicSource)->status() == ::Sound::cSoundSource::STOPPED;
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        return true;
    }
}

bool SoundAdapter::UpdateStreams()
{
    if (::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull())
    {
        // Before the music is made there is no real data id to hand over. A failure here is only
        // reported, and the result stays true because it speaks of the device, not of the tune.
        if (m_musicMade)
            ReportingMusicFailures([&] { manager->PrepareDecodedData(*m_musicData); });
        return true;
    }
    // The sound manager has said in its one line that there is no device.
    return false;
}

void SoundAdapter::PlayEffect(std::string const& name, float x, float y, float z)
{
    ::Sound::PlayEffect(name, x, y, z);
}

void SoundAdapter::PrepareEffects()
{
    ::Sound::MakeEffectTable();
}

void SoundAdapter::PlaceListener(float const eye[3], float const forward[3], float const up[3])
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        return;
    ::Sound::cSoundLocation const location(eye[0], eye[1], eye[2]);
    manager->listener().setLocation(location);
    manager->listener().setOrientation(
        ::Sound::cSoundOrientation(::Sound::cSoundLocation(forward[0], forward[1], forward[2]),
                                   ::Sound::cSoundLocation(up[0], up[1], up[2])));
    if (!m_musicMade)
        return;
    try
    {
        // The music source moves with the listener, so the distance between them stays zero
        // wherever the eye goes.
        manager->GetSoundSource(*m_musicSource)->setLocation(location);
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        std::fputs("Error getting a sound source in GameUpdate setting the location of it\n",
                   stderr);
    }
}

void SoundAdapter::Shutdown()
{
    // The ports are cleared before the sound objects are destroyed, so that the profiles and the
    // HUD no longer call in here by then.
    if (Profiles::SoundSettingsPort::InstalledOrNull() == this)
        Profiles::SoundSettingsPort::Install(nullptr);
    if (&HUDSoundPort::Installed() == this)
        HUDSoundPort::Install(nullptr);
    try
    {
        ::Sound::cStaticSound::DestroyInstance();
        ::Sound::cSoundMgr::DeleteSoundMgr();
        ::Sound::cListener::DeleteListener();
    }
    catch (...)
    {
        // The clean-up ends the program whatever the sound layer says.
    }
    *m_musicSource = -1;
    *m_musicData = -1;
    // The caller's ints have just been set to -1; pointing back at the adapter's own ints means a
    // later call no longer touches memory the caller may have released.
    m_musicSource = &m_ownSource;
    m_musicData = &m_ownData;
    *m_musicSource = -1;
    *m_musicData = -1;
    m_musicMade = false;
}

void SoundAdapter::PlayHudEffect(std::string const& name, double x, double y, double z)
{
    PlayEffect(name, float(x), float(y), float(z));
}

math::vector<double, 3> SoundAdapter::ListenerPosition()
{
    // No device: the HUD skips the sound that asked.
    if (!::Sound::SoundMgrOrNull())
        throw ::Sound::NO_SOUND();
    ::Sound::cSoundLocation const at = ::Sound::cListener::GetListener().location();
    return math::vector<double, 3>(at.x, at.y, at.z);
}

void SoundAdapter::ApplyVolumes(::Sound::cSoundMgr& manager)
{
    // With effects at 0.5 and music at 0.25, the listener gets 0.5, the effects a share of 1.0 and
    // the music 0.5, which multiplies back to 0.25. When both are 0 the share is 0, which avoids
    // dividing by zero.
    float const loudest = std::max(m_effectsGain, m_musicGain);
    auto const share = [loudest](float gain) { return loudest > 0.0f ? gain / loudest : 0.0f; };
    manager.listener().setGlobalVolume(loudest);
    ::Sound::cStaticSound::SetVolume(share(m_effectsGain));
    if (!m_musicMade)
        return;
    try
    {
        manager.GetSoundSource(*m_musicSource)->setVolume(share(m_musicGain));
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        // No music source left to set.
    }
}

void SoundAdapter::SetGlobalVolume(float gain)
{
    // Negative gains count as 0. The gain is stored before the device check, so even when this
    // throws, MakeMusicOn applies it once the music is made.
    m_effectsGain = gain < 0.0f ? 0.0f : gain;
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        throw ::Sound::NO_SOUND();
    ApplyVolumes(*manager);
}

void SoundAdapter::SetMusicVolume(float gain)
{
    // Changing the music gain can change the louder of the two, so ApplyVolumes sets the effects'
    // share again as well.
    m_musicGain = gain < 0.0f ? 0.0f : gain;
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        throw ::Sound::NO_SOUND();
    ApplyVolumes(*manager);
}

} // namespace Links
