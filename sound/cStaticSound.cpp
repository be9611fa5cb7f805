/*
 * Plays short effects by name: the constructor builds the name-to-file map and a fixed pool of
 * OpenAL sources, and PlaySound decodes a file into a fresh buffer and hands it to the first idle
 * source. A pool entry owns its source and the last buffer given to it, which is freed when the
 * source is reused or the table destroyed. The instance, the pool and the volume are shared state,
 * changed under SoundLock. An OpenAL context must be current from the first Instance call until
 * DestroyInstance.
 */
#include "sound/cStaticSound.h"

#include "game/model/GagCatalogue.h"
#include "platform/RegularFile.h"
#include "sound/SoundLock.h"
#include "sound/VorbisDecode.h"
#include "sound/cSoundMgr.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace Sound
{

// Both end in a slash because file names are appended to them as they stand.
std::string const MUSICPATH = "resources/audio/music/";
std::string const SFXPATH = "resources/audio/effects/";

cStaticSound* cStaticSound::mInstance = nullptr;
float cStaticSound::mVolume = 1.0f;

namespace
{

constexpr unsigned int kPoolSize = 10;

// Decodes the effect file at `path` into `buffer`; the failure's text, or
// null. The stream and the file are closed on every path.
char const* LoadEffect(std::string const& path, ALuint buffer)
{
    std::FILE* const file = Platform::OpenRegularCFile(path);
    if (!file)
        return "Couldn't open OGG file";
    OggVorbis_File stream;
    // When ov_open fails, the file still belongs to the caller and is closed here. Once it
    // succeeds, the stream owns the file and ov_clear closes it, so a further fclose would close
    // it twice.
    if (ov_open(file, &stream, nullptr, 0) < 0)
    {
        std::fclose(file);
        return "Couldn't open OGG stream";
    }
    // The info belongs to the stream, so format and rate are taken from it before ov_clear. OpenAL
    // places only mono buffers in space; a stereo effect ignores its position.
    vorbis_info const* const info = ov_info(&stream, -1);
    ALenum const format = info && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    long const rate = info ? info->rate : 0;
    std::vector<char> samples;
    DecodeWholeStream(stream, samples, 4096);
    ov_clear(&stream);

    // OpenAL keeps an error until it is read, so an old one is cleared first and the check below
    // judges this upload alone.
    alGetError();
    // The size is in bytes: one second of 44100 Hz stereo at 2 bytes a sample is 176400. OpenAL
    // copies the samples, so the vector may go when the function returns. The rate is capped
    // because long can be wider than ALsizei.
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size()),
                 static_cast<ALsizei>(rate > INT_MAX ? INT_MAX : rate));
    if (alGetError() != AL_NO_ERROR)
        return "Couldn't buffer streamed data";
    return nullptr;
}

} // namespace

// If the constructor throws, mInstance stays null and the next call tries to build the table
// again.
cStaticSound* cStaticSound::Instance()
{
    SoundLock lock;
    if (!mInstance)
        mInstance = new cStaticSound();
    return mInstance;
}

void cStaticSound::DestroyInstance()
{
    SoundLock lock;
    delete mInstance;
    // Cleared so that a later Instance call builds a new table instead of returning the deleted
    // one. The volume is static and carries over.
    mInstance = nullptr;
}

// Entries start as (0, 0), meaning no source and no buffer; the cleanup after a failed start
// relies on this to tell made entries from untouched ones.
cStaticSound::cStaticSound() : mPool(kPoolSize, std::make_pair(0u, 0u))
{
    struct Effect
    {
        char const* name;
        std::string const& folder;
        char const* file;
    };
    Effect const table[] = {
        {"Rockabilly", MUSICPATH, "Vizidazav.ogg"},
        {"Rirododo2.0", MUSICPATH, "Rirododo2.0.ogg"},
        {"Drop Off", SFXPATH, "dropoff.ogg"},
        {"Collect Item", SFXPATH, "collectitem.ogg"},
        {"Collect Gold Item", SFXPATH, "collectgolditem.ogg"},
        {"Win Round", SFXPATH, "winround.ogg"},
        {"Run Out Of Boost", SFXPATH, "runoutofboost.ogg"},
        {"Knock On TOT", SFXPATH, "knockontot.ogg"},
        {"Trick", SFXPATH, "trick.ogg"},
        {"Treat", SFXPATH, "treat.ogg"},
        {"Collect Last Item", SFXPATH, "collectlastitem.ogg"},
        {"Other Collect Last Item", SFXPATH, "othercollectlastitem.ogg"},
        {"Search Sequence Fail", SFXPATH, "searchsequencefail.ogg"},
        {"Game Start", SFXPATH, "gamestart.ogg"},
        {"Countdown Number Change", SFXPATH, "countdownchange.ogg"},
        {"Pick Up Gag", SFXPATH, "pickupgag.ogg"},
        {"Search Sequence 0", SFXPATH, "searchsequence0.ogg"},
        {"Search Sequence 1", SFXPATH, "searchsequence1.ogg"},
        {"Search Sequence 2", SFXPATH, "searchsequence2.ogg"},
        {"Search Sequence 3", SFXPATH, "searchsequence3.ogg"},
        {"Search Sequence 4", SFXPATH, "searchsequence4.ogg"},
        {"Search Sequence 5", SFXPATH, "searchsequence5.ogg"},
        {"Search Sequence 6", SFXPATH, "searchsequence6.ogg"},
        {"Search Sequence 7", SFXPATH, "searchsequence7.ogg"},
        {"Search Sequence 8", SFXPATH, "searchsequence8.ogg"},
    };
    // "Trick", for instance, maps to "resources/audio/effects/trick.ogg".
    for (Effect const& effect : table)
        mSoundMap[effect.name] = effect.folder + effect.file;
    // Each gag's hit sound is named in its catalogue row.
    for (GagRow const& gag : GagCatalogue)
        mSoundMap[gag.hitSound] = SFXPATH + gag.hitSoundFile;

    for (auto& entry : mPool)
    {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        // A name enters the pool only after this check. If the third source fails, the first two
        // entries are freed and the other eight, still 0, are skipped.
        if (alGetError() != AL_NO_ERROR)
        {
            // The destructor will not run: give back what was made.
            for (auto& made : mPool)
                if (made.first != 0)
                    FreePair(made);
            throw "Error making source";
        }
        entry.first = source;
    }
    // The model belongs to the context, not to this pool, so it governs the manager's music
    // sources as well.
    alDistanceModel(AL_INVERSE_DISTANCE);

    // A file cut short still plays what it holds, so say which one it is
    // here, once; a missing one is said whenever it is played. A directory
    // or a FIFO in an effect's place is refused, and said here too.
    for (auto const& effect : mSoundMap)
    {
        // The two match tunes play from this table too.
        char const* const kind = effect.second.compare(0, MUSICPATH.size(), MUSICPATH) == 0
                                     ? "The tune file "
                                     : "The sound effect file ";
        // Only a regular file is handed to OggFileWhole. A path with nothing at it meets neither
        // condition and passes without a line here.
        bool const regular = Platform::IsRegularFile(effect.second);
        if (Platform::IsThereButNotRegular(effect.second))
            std::cerr << kind << effect.second << " cannot be read ("
                      << Platform::WhyNotReadable(effect.second) << "); it stays silent"
                      << std::endl;
        else if (regular && !OggFileWhole(effect.second))
            std::cerr << kind << effect.second
                      << " is cut short, damaged or not Ogg Vorbis; it plays what can be read, "
                         "if anything"
                      << std::endl;
    }
}

// A constructor that throws never leads here, so every entry has a source.
cStaticSound::~cStaticSound()
{
    for (auto& entry : mPool)
        FreePair(entry);
}

void cStaticSound::FreePair(std::pair<unsigned int, unsigned int>& entry)
{
    SoundLock lock;
    alSourceStop(entry.first);
    // The source goes before its buffer, since OpenAL refuses to delete a buffer that is still
    // attached. Both names are then zeroed, so the entry reads as empty.
    alDeleteSources(1, &entry.first);
    if (entry.second != 0)
        alDeleteBuffers(1, &entry.second);
    entry.first = 0;
    entry.second = 0;
}

float cStaticSound::EffectGain(cSoundLocation const& listener, double x, double y, double z)
{
    double const dx = static_cast<double>(listener.x) - x;
    double const dy = static_cast<double>(listener.y) - y;
    double const dz = static_cast<double>(listener.z) - z;
    float const d = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // Keeps log10 away from 0, where it has no finite value.
    if (d < 1e-5)
        return 1.0f;
    // Distance 10 gives 1/3 and 100 gives 1/6. At 2 the result is about 1.11 and is cut to 1, as
    // happens up to about 2.15; at exactly 1 the division by zero gives infinity, also cut to 1.
    // At 0.5 the logarithm is negative, and the result is raised to 0.
    float gain = 1.0f / (3.0f * std::log10(d));
    if (gain > 1.0f)
        gain = 1.0f;
    if (gain < 0.0f)
        gain = 0.0f;
    return gain;
}

void cStaticSound::SetVolume(float gain)
{
    SoundLock lock;
    mVolume = gain < 0.0f ? 0.0f : gain;
}

float cStaticSound::Volume()
{
    return mVolume;
}

// The new buffer belongs to this call until a pool entry takes it, so every exit before that has
// to delete it. Decoding comes before the search for a source, and the lock is held throughout, so
// a streaming pass waits meanwhile.
void cStaticSound::PlaySound(std::string const& name, double x, double y, double z, bool loop)
{
    SoundLock lock;
    char const* failure = nullptr;
    ALuint buffer = 0;
    auto const effect = mSoundMap.find(name);
    if (effect == mSoundMap.end())
        failure = "Sound not found";
    else
    {
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
        {
            // Zero marks that there is no buffer, so the failure exit below deletes nothing.
            buffer = 0;
            failure = "Error making buffer";
        }
        else
            failure = LoadEffect(effect->second, buffer);
    }
    if (failure)
    {
        if (buffer != 0)
            alDeleteBuffers(1, &buffer);
        std::cerr << "Failed to play sound; reason: " << failure << std::endl;
        return;
    }

    for (auto& entry : mPool)
    {
        // Starts as playing so that a source whose state cannot be read counts as busy. A paused
        // source counts as busy too; AL_INITIAL is one that has never played.
        ALint state = AL_PLAYING;
        alGetSourcei(entry.first, AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED && state != AL_INITIAL)
            continue;
        // Attaching the new buffer releases the old one, which OpenAL would not delete while the
        // source still held it.
        alSourcei(entry.first, AL_BUFFER, static_cast<ALint>(buffer));
        if (entry.second != 0)
            alDeleteBuffers(1, &entry.second);
        entry.second = buffer;
        alSource3f(entry.first, AL_POSITION, static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(z));
        if (loop)
            alSourcei(entry.first, AL_LOOPING, AL_TRUE);
#ifdef PORCHLARK_STREAMED_SOUND
        // Stays 1 if GetSoundMgr throws, as the assignment below is then never reached.
        float gain = 1.0f;
        try
        {
            gain = EffectGain(cSoundMgr::GetSoundMgr().listener().location(), x, y, z);
        }
        catch (NO_SOUND const&)
        {
            // Without a sound device there is no listener to weaken the effect
            // by distance: it plays at full gain.
        }
        // Distance and volume multiply: 100 units away at volume 0.5 gives 1/6 * 0.5, about 0.083.
        alSourcef(entry.first, AL_GAIN, gain * mVolume);
#else
        // In this form any weakening by distance is left to OpenAL's own model.
        alSourcef(entry.first, AL_GAIN, mVolume);
#endif
        alSourcePlay(entry.first);
        return;
    }
    // Every source is busy: the effect is dropped, and so is its buffer.
    alDeleteBuffers(1, &buffer);
}

} // namespace Sound
