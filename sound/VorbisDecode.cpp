#include "sound/VorbisDecode.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace Sound
{

namespace
{

size_t ReadMemory(void* out, size_t size, size_t count, void* self)
{
    MemoryOgg& source = *static_cast<MemoryOgg*>(self);
    if (size == 0)
        return 0;
    size_t const left = source.size - source.pos;
    size_t const items = std::min(count, left / size);
    std::memcpy(out, source.data + source.pos, items * size);
    source.pos += items * size;
    return items;
}

int SeekMemory(void* self, ogg_int64_t offset, int whence)
{
    MemoryOgg& source = *static_cast<MemoryOgg*>(self);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(source.pos);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(source.size);
    else if (whence != SEEK_SET)
        return -1;
    ogg_int64_t const target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(source.size))
        return -1;
    source.pos = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* self)
{
    return static_cast<long>(static_cast<MemoryOgg*>(self)->pos);
}

bool IsBigEndian()
{
    unsigned short const probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 0;
}

} // namespace

int OpenMemoryOgg(MemoryOgg& source, OggVorbis_File& stream)
{
    ov_callbacks const callbacks = {&ReadMemory, &SeekMemory, nullptr, &TellMemory};
    return ov_open_callbacks(&source, &stream, nullptr, 0, callbacks);
}

void DecodeWholeStream(OggVorbis_File& stream, std::vector<char>& samples, std::size_t chunk,
                       std::size_t cap)
{
    int const bigEndian = IsBigEndian() ? 1 : 0;
    // Room for the whole stream at once, where it tells its length: grown a
    // piece at a time, a long tune would briefly need twice its size.
    vorbis_info const* const info = ov_info(&stream, -1);
    ogg_int64_t const frames = ov_pcm_total(&stream, -1);
    if (info && info->channels > 0 && frames > 0)
    {
        std::size_t const bytes = static_cast<std::size_t>(frames) * 2 * info->channels;
        samples.reserve(samples.size() + std::min(bytes, cap - std::min(cap, samples.size())));
    }
    std::vector<char> part(chunk);
    int section = 0;
    while (samples.size() < cap)
    {
        std::fill(part.begin(), part.end(), 0);
        std::size_t const want = std::min(chunk, cap - samples.size());
        long const n =
            ov_read(&stream, part.data(), static_cast<int>(want), bigEndian, 2, 1, &section);
        if (n <= 0)
            break;
        samples.insert(samples.end(), part.data(), part.data() + n);
    }
}

bool DecodeOggVorbis(void const* bytes, std::size_t size, std::vector<char>& samples, int& channels,
                     long& rate)
{
    MemoryOgg source = {static_cast<unsigned char const*>(bytes), size, 0};
    OggVorbis_File stream;
    if (OpenMemoryOgg(source, stream) < 0)
        return false;
    vorbis_info const* const info = ov_info(&stream, -1);
    channels = info ? info->channels : 0;
    rate = info ? info->rate : 0;
    DecodeWholeStream(stream, samples);
    ov_clear(&stream);
    return true;
}

bool DecodeForBuffer(void const* bytes, std::size_t size, DecodedSound& sound)
{
    sound = DecodedSound();
    if (!bytes || size == 0)
        return false;
    std::vector<char>& samples = sound.samples;
    int channels = 0;
    long rate = 0;
    if (!DecodeOggVorbis(bytes, size, samples, channels, rate))
        return false;
    if (channels < 1 || rate < 1 || rate > 0x7fffffffL)
        return false;
    sound.format = AL_FORMAT_MONO16;
    if (channels > 1)
    {
        sound.format = AL_FORMAT_STEREO16;
        if (channels > 2)
        {
            // Keep the first two channels of every frame.
            std::size_t const frame = 2 * static_cast<std::size_t>(channels);
            std::size_t const frames = samples.size() / frame;
            for (std::size_t f = 0; f < frames; ++f)
                std::memmove(&samples[4 * f], &samples[frame * f], 4);
            samples.resize(4 * frames);
        }
    }
    std::size_t const frameBytes = channels > 1 ? 4 : 2;
    samples.resize(samples.size() - samples.size() % frameBytes);
    sound.rate = rate;
    return !samples.empty();
}

ALboolean FillBuffer(ALuint buffer, DecodedSound const& sound)
{
    if (sound.samples.empty())
        return AL_FALSE;
    alGetError();
    alBufferData(buffer, sound.format, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size()), static_cast<ALsizei>(sound.rate));
    return alGetError() == AL_NO_ERROR ? AL_TRUE : AL_FALSE;
}

ALboolean WholeFileDecode(ALuint buffer, ALvoid const* bytes, ALint size)
{
    DecodedSound sound;
    if (size <= 0 || !DecodeForBuffer(bytes, static_cast<std::size_t>(size), sound))
        return AL_FALSE;
    return FillBuffer(buffer, sound);
}

bool OggFileEndsWhole(std::string const& path)
{
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    // A page is at most 27 + 255 + 255 * 255 bytes: the last one starts
    // within this many bytes of the end.
    long const window = 27 + 255 + 255 * 255;
    std::vector<unsigned char> tail;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size > 0)
    {
        long const from = size > window ? size - window : 0;
        tail.resize(static_cast<std::size_t>(size - from));
        if (std::fseek(file, from, SEEK_SET) != 0 ||
            std::fread(tail.data(), 1, tail.size(), file) != tail.size())
            tail.clear();
    }
    std::fclose(file);
    // From the end back: the first page header whose page ends exactly at
    // the end of the file is the last page.
    std::size_t const n = tail.size();
    for (std::size_t at = n < 27 ? 0 : n - 27 + 1; at-- > 0;)
    {
        unsigned char const* const page = tail.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            continue;
        std::size_t const segments = page[26];
        if (at + 27 + segments > n)
            continue;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += page[27 + i];
        if (at + length == n)
            return (page[5] & 0x04) != 0;
    }
    return false;
}

} // namespace Sound
