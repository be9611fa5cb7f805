/*
 * Connects the game, the profile settings and the HUD to the sound manager, with one source and
 * one data for all music. PlayMusic makes that pair on first use, and a negative m_musicSource
 * marks it as not made, which StopMusic, MusicStopped and PlaceListener check before touching the
 * source. Install hands the HUD two callbacks and the profiles a target; Shutdown withdraws them,
 * destroys the sound objects and resets the ids.
 */
#include "game/links/SoundLink.h"

#include "game/hud/HUDSound.h"
#include "sound/SilentSound.h"
#include "sound/cSoundMgr.h"
#include "sound/cStaticSound.h"

#include <cstdio>

namespace Links
{

SoundLink::~SoundLink()
{
    // Clears the target only if it is still this link, so one installed later by other code is
    // kept.
    if (Profiles::cSoundSettingsTarget::Installed() == this)
        Profiles::cSoundSettingsTarget::Install(nullptr);
}

void SoundLink::Install()
{
    Profiles::cSoundSettingsTarget::Install(this);
    // The callback holds this, so it may be called only while the link exists; Shutdown removes
    // it. The HUD's doubles are narrowed to the floats that PlayEffect takes.
    HUDSound::SetPlayer([this](std::string const& name, double x, double y, double z)
                        { PlayEffect(name, float(x), float(y), float(z)); });
    HUDSound::SetListener(
        []
        {
            // No device: the HUD skips the sound that asked.
            if (!::Sound::SoundMgrOrNull())
                throw ::Sound::NO_SOUND();
            ::Sound::cSoundLocation const at = ::Sound::cListener::GetListener().location();
            return math::vector<double, 3>(at.x, at.y, at.z);
        });
}

bool SoundLink::Available()
{
    return ::Sound::SoundMgrOrNull() != nullptr;
}

void SoundLink::PlayMusic(std::string const& file, bool looping)
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        return;
    try
    {
        // The starting id of -1 leads in here once; later tunes reuse the same pair until Shutdown
        // sets the id back to -1.
        if (m_musicSource < 0)
        {
            m_musicSource = manager->AddSoundSource();
            m_musicData = manager->AddSoundData();
            manager->GetSoundData(m_musicData)->setBufferSize(MusicChunk);
        }
        // The order matters: the tune is loaded into the data, the data bound to the source, and
        // only then is the source set playing. A load that throws skips the rest, so the new tune
        // is not started.
        manager->LoadDataFromFile(file, m_musicData);
        manager->BindDataToSource(m_musicData, m_musicSource);
        ::Sound::cSoundSource* const source = manager->GetSoundSource(m_musicSource);
        source->setStatus(::Sound::cSoundSource::PLAYING);
        source->setLooping(looping);
    }
    catch (::Sound::NO_SOUND_DATA const&)
    {
        std::fputs("Error playing music because a sound data could not be aquired\n", stderr);
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        std::fputs("Error playing music because a sound source could not be aquired\n", stderr);
    }
    catch (char const* reason)
    {
        std::fprintf(stderr, "Error playing music because '%s'\n", reason);
    }
}

void SoundLink::StopMusic()
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager || m_musicSource < 0)
        return;
    try
    {
        ::Sound::cSoundSource* const source = manager->GetSoundSource(m_musicSource);
        source->setStatus(::Sound::cSoundSource::STOPPED);
        // Looping is cleared as well, so the source does not keep the last tune's setting.
        source->setLooping(false);
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        // The music's source is gone already, so nothing is left playing.
    }
}

bool SoundLink::MusicStopped()
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    // No device and no music yet both count as stopped, as does a source that is gone, so waiting
    // for the music to end cannot hang on them.
    if (!manager || m_musicSource < 0)
        return true;
    try
    {
        return manager->GetSoundSource(m_musicSource)->status() == ::Sound::cSoundSource::STOPPED;
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        return true;
    }
}

void SoundLink::PlayEffect(std::string const& name, float x, float y, float z)
{
    ::Sound::PlayEffect(name, x, y, z);
}

void SoundLink::PlaceListener(float const eye[3], float const forward[3], float const up[3])
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    if (!manager)
        return;
    ::Sound::cSoundLocation const location(eye[0], eye[1], eye[2]);
    manager->listener().setLocation(location);
    manager->listener().setOrientation(
        ::Sound::cSoundOrientation(::Sound::cSoundLocation(forward[0], forward[1], forward[2]),
                                   ::Sound::cSoundLocation(up[0], up[1], up[2])));
    // The listener is placed even before any music exists; only the step below needs a source.
    if (m_musicSource < 0)
        return;
    try
    {
        // Keeping the music source at the eye holds its distance from the listener at zero as the
        // view moves.
        manager->GetSoundSource(m_musicSource)->setLocation(location);
    }
    catch (::Sound::NO_SOUND_SOURCE const&)
    {
        std::fputs("Error getting a sound source in GameUpdate setting the location of it\n",
                   stderr);
    }
}

void SoundLink::Shutdown()
{
    // The target and both callbacks go before the sound objects, so that nothing installed here is
    // called while those are being destroyed.
    if (Profiles::cSoundSettingsTarget::Installed() == this)
        Profiles::cSoundSettingsTarget::Install(nullptr);
    HUDSound::SetPlayer(nullptr);
    HUDSound::SetListener(nullptr);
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
    // A negative source id makes the other music calls treat the music as not made.
    m_musicSource = -1;
    m_musicData = -1;
}

void SoundLink::SetGlobalVolume(float gain)
{
    ::Sound::cSoundMgr* const manager = ::Sound::SoundMgrOrNull();
    // The gain is not stored here, so the throw tells the caller that it was not applied and would
    // have to be sent again.
    if (!manager)
        throw ::Sound::NO_SOUND();
    manager->listener().setGlobalVolume(gain);
}

} // namespace Links
