// The streamed form of cSoundData: the file stays open as a vorbisfile
// stream and is decoded chunk by chunk into two buffers that take turns.
#ifdef PORCHLARK_STREAMED_SOUND

#include "sound/cSoundData.h"

#include "platform/RegularFile.h"
#include "sound/SoundLock.h"
#include "sound/VorbisDecode.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace Sound
{

cSoundData::cSoundData() : mFormat(AL_FORMAT_MONO16), mVorbisInfo(nullptr), mBufferSize(0)
{
    mBuffers[0] = mBuffers[1] = 0;
    setBufferSize(16384);
}

cSoundData::~cSoundData()
{
    SoundLock lock;
    if (!mName.empty())
        ov_clear(&mOggStream);
    RetireBuffers();
    ReleaseRetiredBuffers();
}

void cSoundData::buffers(unsigned int*& list, unsigned int& count)
{
    list = &mBuffers[0];
    count = 2;
}

void cSoundData::rewind()
{
    SoundLock lock;
    if (!mName.empty())
        ov_raw_seek(&mOggStream, 0);
}

void cSoundData::UseFile(std::string const& path)
{
    SoundLock lock;
    if (!mName.empty())
        ov_clear(&mOggStream);
    mName.clear();
    mVorbisInfo = nullptr;

    std::FILE* const file = Platform::OpenRegularCFile(path);
    if (!file)
        throw "cSoundData::UseFile: Couldn't open OGG file.";
    // On failure vorbisfile leaves the file to us; on success ov_clear closes it.
    if (ov_open(file, &mOggStream, nullptr, 0) < 0)
    {
        std::fclose(file);
        throw "cSoundData::UseFile: Couldn't open OGG stream!";
    }
    // As in the whole-file form: a tune cut short or garbled plays what
    // vorbisfile can read, and the player is told why it stops or skips.
    if (!OggFileWhole(path))
        SayTheTuneIsDamaged(path);
    mName = path;
    mVorbisInfo = ov_info(&mOggStream, -1);
    mFormat = mVorbisInfo && mVorbisInfo->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    RetireBuffers();
    ReleaseRetiredBuffers();
    alGetError();
    alGenBuffers(2, mBuffers);
    if (alGetError() != AL_NO_ERROR)
    {
        mBuffers[0] = mBuffers[1] = 0;
        throw "cSoundData::UseFile: Error making buffers!";
    }
}

void cSoundData::Prepare(std::string const&)
{
    // Decoded chunk by chunk as it plays: there is nothing to do ahead.
}

void cSoundData::PrepareAhead(std::string const&) {}

bool cSoundData::PrepareDecoded()
{
    return false;
}

bool cSoundData::StreamToBuffer(unsigned int buffer, bool loop)
{
    SoundLock lock;
    if (mName.empty() || buffer == 0 || !alIsBuffer(buffer))
        return false;

    std::vector<char> chunk(mBufferSize);
    unsigned int filled = 0;
    // A looping stream that yields nothing right after going back to its
    // start has no samples at all: that is its end, not a reason to spin.
    bool justWrapped = false;
    int section = 0;
    while (filled < mBufferSize)
    {
        int const want = static_cast<int>(std::min<unsigned int>(mBufferSize - filled, INT_MAX));
        long const n = ov_read(&mOggStream, chunk.data() + filled, want, 0, 2, 1, &section);
        if (n > 0)
        {
            filled += static_cast<unsigned int>(n);
            justWrapped = false;
        }
        else if (loop)
        {
            if (justWrapped || ov_raw_seek(&mOggStream, 0) != 0)
                break;
            justWrapped = true;
        }
        else if (n == 0)
            break;
        else
            throw "cSoundData::StreamToBuffer: Somehow read negative amount of data from OGG!";
    }
    if (filled == 0)
        return true;

    long const rate = mVorbisInfo ? mVorbisInfo->rate : 0;
    alGetError();
    alBufferData(buffer, mFormat, chunk.data(), static_cast<ALsizei>(filled),
                 static_cast<ALsizei>(std::min<long>(rate, INT_MAX)));
    if (alGetError() != AL_NO_ERROR)
        throw "cSoundData::StreamToBuffer: Couldn't buffer streamed data!";
    return filled < mBufferSize;
}

} // namespace Sound

#endif
