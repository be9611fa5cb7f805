// The table of named sound effects.
//
// Thirty effect names map to Ogg Vorbis files under SFXPATH and MUSICPATH.
// PlaySound decodes the named file whole into a new OpenAL buffer and starts
// it at a point of the level on the first free source of a pool of ten that
// the table owns; nothing is cached between calls. Distance attenuation is
// OpenAL's inverse-distance model, selected when the table is built. The
// streamed form (PORCHLARK_STREAMED_SOUND) also gives each effect a gain that
// falls with its distance from the listener (EffectGain).
//
// Making the table checks that each file ends whole: one that is cut short
// (it plays what it holds) or is not Ogg Vorbis is one stderr line naming it.
//
// The table needs the context that the sound manager made current and must
// be destroyed before the manager is. PlaySound lets no failure out: each is
// one stderr line "Failed to play sound; reason: ..."; with all ten sources
// busy the effect is dropped silently. Instance throws the message text
// "Error making source" (a `char const*`) when the pool cannot be made, for
// instance when there is no sound device; PlayEffect of sound/SilentSound.h
// catches it for callers that want to run on silent.
#pragma once

#include "sound/cListener.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Sound
{

extern std::string const MUSICPATH;
extern std::string const SFXPATH;

class cStaticSound
{
public:
    static cStaticSound* Instance();
    static void DestroyInstance();

    void PlaySound(std::string const& name, double x, double y, double z, bool loop);
    // Stops the entry's source, deletes it and the entry's buffer.
    void FreePair(std::pair<unsigned int, unsigned int>& entry);

    // The pool: an OpenAL source and the buffer it was last given (0: none).
    std::vector<std::pair<unsigned int, unsigned int>> const& pool() const { return mPool; }
    std::map<std::string, std::string> const& effects() const { return mSoundMap; }

    // The gain of an effect at (x, y, z) heard at `listener`: 1 within 1e-5,
    // otherwise 1 / (3 log10 d) held within [0, 1], so an effect closer than
    // one unit (but not at the listener) is silent.
    static float EffectGain(cSoundLocation const& listener, double x, double y, double z);

    // The effects' own volume as a gain (1 at first, never below 0), on top
    // of the listener's: every effect started after the call plays with it.
    // Kept while no table exists.
    static void SetVolume(float gain);
    static float Volume();

private:
    cStaticSound();
    ~cStaticSound();
    cStaticSound(cStaticSound const&);
    cStaticSound& operator=(cStaticSound const&);

    std::vector<std::pair<unsigned int, unsigned int>> mPool;
    std::map<std::string, std::string> mSoundMap;

    static cStaticSound* mInstance;
    static float mVolume;
};

} // namespace Sound
