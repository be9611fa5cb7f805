#include "sound/cSoundData.h"

#include "platform/RegularFile.h"
#include "sound/SoundLock.h"
#include "sound/VorbisDecode.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <system_error>

namespace Sound
{

namespace
{

// Files larger than this are refused like memory that cannot be had; no
// sound of the game comes near it.
constexpr long kMaxFileBytes = 64L << 20;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

void cSoundData::setBufferSize(unsigned int n)
{
    SoundLock lock;
    mBufferSize = n < 4096 ? 4096 : n;
}

void cSoundData::RetireBuffers()
{
    for (unsigned int& buffer : mBuffers)
    {
        if (buffer != 0 && !IsPrepared(buffer))
            mRetired.push_back(buffer);
        buffer = 0;
    }
}

bool cSoundData::IsPrepared(unsigned int buffer) const
{
    for (auto const& entry : mPrepared)
        if (entry.second == buffer)
            return true;
    return false;
}

void cSoundData::ReleaseRetiredBuffers()
{
    SoundLock lock;
    std::vector<unsigned int> kept;
    for (unsigned int const buffer : mRetired)
    {
        if (!alIsBuffer(buffer))
            continue;
        // OpenAL refuses to delete a buffer that a source still holds.
        alGetError();
        alDeleteBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR)
            kept.push_back(buffer);
    }
    mRetired.swap(kept);
}

#ifndef PORCHLARK_STREAMED_SOUND

cSoundData::cSoundData() : mFormat(AL_FORMAT_MONO16), mVorbisInfo(nullptr), mBufferSize(0)
{
    mBuffers[0] = mBuffers[1] = 0;
    setBufferSize(16384);
}

cSoundData::~cSoundData()
{
    SoundLock lock;
    RetireBuffers();
    for (auto const& entry : mPrepared)
        mRetired.push_back(entry.second);
    mPrepared.clear();
    ReleaseRetiredBuffers();
}

void cSoundData::buffers(unsigned int*& list, unsigned int& count)
{
    list = &mBuffers[0];
    count = 1;
}

bool cSoundData::StreamToBuffer(unsigned int, bool)
{
    return false;
}

void cSoundData::rewind() {}

namespace
{

typedef ALboolean (*VorbisLoader)(ALuint, ALvoid const*, ALint);

VorbisLoader Loader()
{
    VorbisLoader const loader =
        reinterpret_cast<VorbisLoader>(alGetProcAddress("alutLoadVorbis_LOKI"));
    return loader ? loader : &WholeFileDecode;
}

// The whole file's bytes; `length` their count.
std::unique_ptr<unsigned char[]> ReadWholeFile(std::string const& path, long& length)
{
    std::unique_ptr<std::FILE, FileCloser> file(Platform::OpenRegularCFile(path));
    if (!file)
        throw "cSoundData::UseFile: Couldn't open OGG file.";
    length = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        throw "cSoundData::UseFile: Reading in the whole file failed!";
    if (length > kMaxFileBytes)
        throw "cSoundData::UseFile: No more memory!";
    std::unique_ptr<unsigned char[]> bytes(
        new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1]);
    if (!bytes)
        throw "cSoundData::UseFile: No more memory!";
    if (length == 0 || std::fread(bytes.get(), 1, static_cast<size_t>(length), file.get()) !=
                           static_cast<size_t>(length))
        throw "cSoundData::UseFile: Reading in the whole file failed!";
    // A tune cut short or garbled still decodes what vorbisfile can read;
    // the player hears it stop or skip and should know why. Bytes that are
    // not Ogg at all fail later with their own line.
    std::size_t const size = static_cast<std::size_t>(length);
    if (size >= 4 && std::memcmp(bytes.get(), "OggS", 4) == 0 && !OggBytesWhole(bytes.get(), size))
        SayTheTuneIsDamaged(path);
    return bytes;
}

// A new buffer that `fill` gave its samples, for the prepared list; on a
// failure the buffer is gone again and the text thrown says which step failed.
template <typename Fill> ALuint FilledBuffer(Fill const& fill)
{
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        throw "cSoundData::UseFile: Error making buffers!";
    if (fill(buffer) != AL_TRUE)
    {
        alDeleteBuffers(1, &buffer);
        throw "cSoundData::UseFile: alutLoadVorbis failed!";
    }
    return buffer;
}

} // namespace

void cSoundData::UseFile(std::string const& path)
{
    SoundLock lock;
    mName.clear();
    if (mDecoding.count(path))
        Prepare(path);
    auto const prepared = mPrepared.find(path);
    if (prepared != mPrepared.end())
    {
        RetireBuffers();
        ReleaseRetiredBuffers();
        mBuffers[0] = prepared->second;
        return;
    }

    VorbisLoader const loader = Loader();
    long length = 0;
    std::unique_ptr<unsigned char[]> const bytes = ReadWholeFile(path, length);

    RetireBuffers();
    ReleaseRetiredBuffers();
    // A refused file still leaves the data a new, empty buffer.
    alGetError();
    alGenBuffers(1, &mBuffers[0]);
    if (alGetError() != AL_NO_ERROR)
        throw "cSoundData::UseFile: Error making buffers!";
    if (loader(mBuffers[0], bytes.get(), static_cast<ALint>(length)) != AL_TRUE)
        throw "cSoundData::UseFile: alutLoadVorbis failed!";
}

void cSoundData::Prepare(std::string const& path)
{
    SoundLock lock;
    if (mPrepared.count(path))
        return;
    auto const decoding = mDecoding.find(path);
    if (decoding != mDecoding.end())
    {
        DecodedSound const sound = decoding->second.get();
        mDecoding.erase(decoding);
        mPrepared[path] =
            FilledBuffer([&sound](ALuint buffer) { return FillBuffer(buffer, sound); });
        return;
    }
    VorbisLoader const loader = Loader();
    long length = 0;
    std::unique_ptr<unsigned char[]> const bytes = ReadWholeFile(path, length);
    mPrepared[path] = FilledBuffer(
        [&](ALuint buffer) { return loader(buffer, bytes.get(), static_cast<ALint>(length)); });
}

bool cSoundData::PrepareDecoded()
{
    SoundLock lock;
    for (auto const& decoding : mDecoding)
        if (decoding.second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        {
            std::string const path = decoding.first;
            Prepare(path);
            return true;
        }
    return false;
}

void cSoundData::PrepareAhead(std::string const& path)
{
    SoundLock lock;
    if (mPrepared.count(path) || mDecoding.count(path) || Loader() != &WholeFileDecode)
        return;
    long length = 0;
    std::unique_ptr<unsigned char[]> bytes = ReadWholeFile(path, length);
    try
    {
        mDecoding[path] = std::async(
            std::launch::async,
            [bytes = std::move(bytes), length]
            {
                DecodedSound sound;
                if (!DecodeForBuffer(bytes.get(), static_cast<std::size_t>(length), sound))
                    sound.samples.clear();
                return sound;
            });
    }
    catch (std::system_error const&)
    {
        // No thread to be had: the tune is decoded when it is prepared.
        mDecoding.erase(path);
    }
}

#endif

} // namespace Sound
