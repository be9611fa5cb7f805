// Whole-stream Ogg Vorbis decoding with libvorbisfile.
//
// The effect table and the whole-file sound data decode a stream at once into
// one growing block of 16-bit signed samples in the machine's byte order.
// Decoding stops at the end of the stream, at the first decoding error (what
// was read so far is kept) or when kMaxDecodedBytes have been gathered, so
// that no file, however it is made, can make the game allocate without bound.
//
// WholeFileDecode stands in for OpenAL's Vorbis extension where the OpenAL
// library has none: it takes the bytes of a whole file and fills one buffer,
// reporting success as AL_TRUE, the extension's contract. It is
// DecodeForBuffer followed by FillBuffer, so a sound decoded apart and
// handed to a buffer later holds the very same samples.
#pragma once

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Sound
{

// A little over three minutes of 44.1 kHz stereo.
constexpr std::size_t kMaxDecodedBytes = std::size_t(32) << 20;

// Bytes in memory read by vorbisfile through its callbacks. The bytes must
// outlive the stream opened over them.
struct MemoryOgg
{
    unsigned char const* data;
    std::size_t size;
    std::size_t pos;
};

// ov_open_callbacks over `source`; its result (negative on failure, when the
// stream needs no clearing).
int OpenMemoryOgg(MemoryOgg& source, OggVorbis_File& stream);

// Appends the rest of the open stream to `samples`, reading at most `chunk`
// bytes at a time, until the end, an error or `cap` bytes in all.
void DecodeWholeStream(OggVorbis_File& stream, std::vector<char>& samples, std::size_t chunk = 4096,
                       std::size_t cap = kMaxDecodedBytes);

// Decodes the bytes of a whole Ogg Vorbis file. False when vorbisfile refuses
// them; otherwise the samples, the channel count and the rate of the stream.
bool DecodeOggVorbis(void const* bytes, std::size_t size, std::vector<char>& samples, int& channels,
                     long& rate);

// Whether the file at `path` is whole Ogg: page after page from its first
// byte, each complete and with its checksum right, the last one ending the
// file and closing its stream (the end-of-stream flag). False for a file cut
// short, one garbled anywhere, one that is not Ogg at all, one whose Vorbis
// header claims more than eight channels or a rate above 384 kHz, and one
// that cannot be read.
bool OggFileWhole(std::string const& path);

// The same for the `size` bytes of a whole file at `bytes`.
bool OggBytesWhole(void const* bytes, std::size_t size);

// The one line for a tune that is Ogg but not whole: it plays what can be read.
void SayTheTuneIsDamaged(std::string const& path);

// What a buffer is filled with: 16-bit samples in the machine's byte order,
// mono or the first two channels as stereo, whole frames only.
struct DecodedSound
{
    std::vector<char> samples;
    ALenum format = AL_FORMAT_MONO16;
    long rate = 0;
};

// Decodes the `size` bytes of a whole Ogg Vorbis file into what a buffer is
// filled with. False on bytes that are not Ogg Vorbis and on a stream
// without samples. Touches nothing of OpenAL's, so any thread may call it.
bool DecodeForBuffer(void const* bytes, std::size_t size, DecodedSound& sound);

// Fills `buffer` with `sound`; AL_TRUE when OpenAL took it (never for a
// sound without samples). Needs the current context.
ALboolean FillBuffer(ALuint buffer, DecodedSound const& sound);

// The extension's signature: fills `buffer` with the sound of the file whose
// `size` bytes are at `bytes`. Mono stays mono; two or more channels become
// 16-bit stereo from the first two. Fails on bytes that are not Ogg Vorbis, on
// a stream without samples and when OpenAL refuses the data.
ALboolean WholeFileDecode(ALuint buffer, ALvoid const* bytes, ALint size);

} // namespace Sound
