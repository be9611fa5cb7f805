#include "sound/VorbisDecode.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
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

namespace
{
// The Ogg page checksum: CRC-32, polynomial 0x04c11db7, no reflection, no
// final inversion, over the page with its checksum field taken as 0.
std::uint32_t PageChecksum(unsigned char const* page, std::size_t length)
{
    static std::uint32_t const* const table = []
    {
        static std::uint32_t entries[256];
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            entries[i] = r;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        unsigned char const byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// The 32-bit little-endian number at `bytes`, as Ogg and Vorbis store them.
std::uint32_t LittleEndian32(unsigned char const* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// The stream's first packet, the Vorbis identification header, claims a
// channel count and a sample rate the game can play: at most eight channels
// (the Vorbis channel layouts; the game keeps the first two) and a rate up to
// 384 kHz. A garbled or absurd claim (255 channels at 2^31 - 1 Hz) makes the
// file not whole rather than a sound OpenAL is asked to make of it.
bool PlayableIdentification(unsigned char const* packet, std::size_t size)
{
    if (size < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return false;
    unsigned const channels = packet[11];
    std::uint32_t const rate = LittleEndian32(packet + 12);
    return channels >= 1 && channels <= 8 && rate >= 1 && rate <= 384000;
}
} // namespace

void SayTheTuneIsDamaged(std::string const& path)
{
    std::fprintf(stderr, "The music file %s is cut short or damaged; it plays what can be read\n",
                 path.c_str());
}

bool OggFileWhole(std::string const& path)
{
    std::FILE* const file = Platform::OpenRegularCFile(path);
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    {
        if (bytes.size() + got > kMaxDecodedBytes)
        {
            std::fclose(file);
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    return OggBytesWhole(bytes.data(), bytes.size());
}

bool OggBytesWhole(void const* bytes, std::size_t size)
{
    // Page after page from the first byte: each whole, its checksum right;
    // the last ends the file and closes the stream.
    unsigned char const* const data = static_cast<unsigned char const*>(bytes);
    std::size_t at = 0;
    bool closed = false;
    while (at < size)
    {
        unsigned char const* const page = data + at;
        std::size_t const left = size - at;
        if (left < 27 || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            return false;
        std::size_t const segments = page[26];
        if (left < 27 + segments)
            return false;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += page[27 + i];
        if (length > left)
            return false;
        if (PageChecksum(page, length) != LittleEndian32(page + 22))
            return false;
        closed = (page[5] & 0x04) != 0;
        if (at == 0 && !PlayableIdentification(page + 27 + segments, length - 27 - segments))
            return false;
        at += length;
    }
    return closed;
}

} // namespace Sound
