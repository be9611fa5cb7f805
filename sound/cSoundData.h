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
// costs no frame its decoding. The streamed form decodes as it plays and
// prepares nothing.
#pragma once

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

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
};

} // namespace Sound
