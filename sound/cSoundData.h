// The sound of one Ogg Vorbis file in OpenAL buffers.
//
// The sound manager makes, loads, binds and deletes sound data; the game
// reaches it only through the manager and sets nothing on it but the chunk
// size of its music. The class has two forms, chosen when the game is built:
//  - the whole-file form (the default) decodes the whole file in UseFile into
//    one buffer; StreamToBuffer then has nothing to do;
//  - the streamed form (PORCHLARK_STREAMED_SOUND) opens the file as a
//    vorbisfile stream and decodes it chunk by chunk into two buffers, which
//    the sources refill as OpenAL plays them; looping happens here, by going
//    back to the start of the stream.
// UseFile reports failures as message texts (`char const*`) beginning
// "cSoundData::UseFile: ". A UseFile that succeeds replaces the buffers; the
// replaced ones are deleted as soon as no source has them queued any more
// (ReleaseRetiredBuffers, called by the source once it has detached them),
// so reloading music over and over does not grow memory.
//
// Prepare decodes a file ahead into a buffer of its own that the data keeps
// until it goes; a later UseFile of the same path takes that buffer without
// reading or decoding anything, so a tune played in the middle of a match
// costs no frame its decoding. PrepareAhead reads the file at once and
// decodes it on a thread of its own (no OpenAL call is made there), so the
// decoding costs the calling thread nothing; the Prepare or UseFile of that
// path then waits for it if need be and hands the samples to a buffer, the
// same samples a Prepare alone would have made. The streamed form decodes as
// it plays and prepares nothing.
#pragma once

#include "sound/VorbisDecode.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <future>
#include <map>
#include <string>
#include <vector>

namespace Sound
{

class cSoundData
{
public:
    cSoundData();
    ~cSoundData();

    void UseFile(std::string const& path);
    // Decodes `path` ahead for a later UseFile; a path prepared already is
    // left as it is. Fails as UseFile does, keeping nothing.
    void Prepare(std::string const& path);
    // Reads `path` now and starts decoding it apart for a later Prepare or
    // UseFile; a path prepared or being decoded already is left as it is.
    // A file that cannot be read fails as UseFile does, keeping nothing; one
    // that does not decode fails at that later call. Where OpenAL decodes
    // Vorbis itself, nothing is done ahead. The destructor waits for the
    // decoding.
    void PrepareAhead(std::string const& path);
    // Hands the samples of at most one path whose decoding apart has ended
    // to its buffer, as Prepare does, so a caller spreads the hand-overs over
    // its frames; true when it did. Nothing waits. Fails as Prepare does.
    bool PrepareDecoded();
    // The buffers to queue: one (the whole-file form) or two (streamed).
    void buffers(unsigned int*& list, unsigned int& count);
    // Decodes the next chunk into `buffer`; true when the stream has ended.
    // The whole-file form always returns false and does nothing.
    bool StreamToBuffer(unsigned int buffer, bool loop);
    unsigned int bufferSize() const { return mBufferSize; }
    // Below 4096 bytes becomes 4096.
    void setBufferSize(unsigned int n);
    void rewind();

    // The path of the open stream in the streamed form; always empty in the
    // whole-file form.
    std::string const& name() const { return mName; }

    // Deletes those buffers of earlier files that no source holds any more.
    void ReleaseRetiredBuffers();

private:
    cSoundData(cSoundData const&);
    cSoundData& operator=(cSoundData const&);

    void RetireBuffers();
    bool IsPrepared(unsigned int buffer) const;

    OggVorbis_File mOggStream;
    ALenum mFormat;
    vorbis_info* mVorbisInfo;
    std::string mName;
    unsigned int mBufferSize;
    unsigned int mBuffers[2];
    std::vector<unsigned int> mRetired;
    // Buffers decoded ahead by path; never retired while the data lives.
    std::map<std::string, unsigned int> mPrepared;
    // Paths being decoded by PrepareAhead, each with the samples to come.
    std::map<std::string, std::future<DecodedSound>> mDecoding;
};

} // namespace Sound
