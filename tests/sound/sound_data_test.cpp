/*
 * Checks how one sound's data is loaded, replaced and released, counting live OpenAL buffers and
 * open files to catch leaks. PORCHLARK_STREAMED_SOUND picks which half is built: without it a file
 * is decoded whole into one buffer, with it two buffers are refilled chunk by chunk from an open
 * stream. The two forms differ in what survives a failed load, so the expectations of one do not
 * carry over to the other. The chunk size and destruction tests at the top hold for both.
 */
#include "SoundTestSupport.h"

#include "support/TemporaryFolder.h"

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

using namespace SoundTest;
using Sound::cSoundData;

namespace
{

class SoundData : public WithSoundMgr
{
};

TEST_F(SoundData, TheChunkSizeIsNeverBelow4096)
{
    EXPECT_EQ(16384u, cSoundData().bufferSize());
    struct
    {
        // `set` is what is asked for and `kept` what is read back: 0 and 4095 are both raised to
        // 4096, while 262144 passes unchanged.
        unsigned int set, kept;
    } const cases[] = {{0, 4096}, {4095, 4096}, {4096, 4096}, {262144, 262144}};
    for (auto const& c : cases)
    {
        cSoundData data;
        data.setBufferSize(c.set);
        EXPECT_EQ(c.kept, data.bufferSize()) << c.set;
    }
}

TEST_F(SoundData, DestroyingDataThatWasNeverLoadedReleasesNothing)
{
    int const before = LiveBuffers();
    {
        cSoundData data;
    }
    EXPECT_EQ(before, LiveBuffers());
}

#ifndef PORCHLARK_STREAMED_SOUND

TEST_F(SoundData, TheWholeFileGoesIntoOneBufferOfItsChannels)
{
    cSoundData data;
    unsigned int* list = nullptr;
    unsigned int count = 0;
    // Before any load the list already has its one entry, with buffer name 0, so a count of 1 does
    // not mean that there is sound to play.
    data.buffers(list, count);
    ASSERT_EQ(1u, count);
    EXPECT_EQ(0u, list[0]);

    struct
    {
        char const* file;
        int channels;
        // Both tones come to 44100 bytes of 16-bit samples: 22050 mono samples of 2 bytes, or
        // 11025 stereo frames of 4.
        int bytes;
    } const cases[] = {{"tone_mono.ogg", 1, 22050 * 2}, {"tone_stereo.ogg", 2, 11025 * 4}};
    for (auto const& c : cases)
    {
        data.UseFile(DataFile(c.file));
        data.buffers(list, count);
        ASSERT_EQ(1u, count);
        EXPECT_EQ(c.channels, BufferChannels(list[0])) << c.file;
        EXPECT_EQ(c.bytes, BufferSize(list[0])) << c.file;
        // In this form the name stays empty even after a successful load; the streamed form
        // returns the path instead.
        EXPECT_EQ("", data.name());
        // With the whole file in the buffer there is nothing to refill: both calls return false
        // and the buffer keeps its size.
        EXPECT_FALSE(data.StreamToBuffer(list[0], false));
        EXPECT_FALSE(data.StreamToBuffer(list[0], true));
        EXPECT_EQ(c.bytes, BufferSize(list[0]));
    }
}

TEST_F(SoundData, AFailedOpenKeepsTheSoundLoadedBefore)
{
    cSoundData data;
    data.UseFile(DataFile("tone_mono.ogg"));
    unsigned int* list = nullptr;
    unsigned int count = 0;
    data.buffers(list, count);
    // The buffer's name is kept as a number because the list is fetched again after the failures;
    // an equal name and size show that the old sound was neither replaced nor emptied.
    unsigned int const loaded = list[0];
    EXPECT_THROW(data.UseFile("nope.ogg"), char const*);
    EXPECT_THROW(data.UseFile(DataFile("empty.ogg")), char const*);
    data.buffers(list, count);
    EXPECT_EQ(loaded, list[0]);
    EXPECT_EQ(22050 * 2, BufferSize(list[0]));
}

// Unlike a missing or empty file, bytes that are read but cannot be decoded cost the sound loaded
// before: its 44100 bytes are gone and a valid buffer of size 0 stands in its place.
TEST_F(SoundData, RejectedBytesLeaveANewEmptyBuffer)
{
    cSoundData data;
    data.UseFile(DataFile("tone_mono.ogg"));
    try
    {
        data.UseFile(DataFile("notogg.ogg"));
        FAIL() << "the bytes were not refused";
    }
    catch (char const* text)
    {
        EXPECT_STREQ("cSoundData::UseFile: alutLoadVorbis failed!", text);
    }
    unsigned int* list = nullptr;
    unsigned int count = 0;
    data.buffers(list, count);
    EXPECT_TRUE(alIsBuffer(list[0]));
    EXPECT_EQ(0, BufferSize(list[0]));
}

TEST_F(SoundData, FilesDecodedApartAreHandedOverOneACallAndNeedTheirFilesNoMore)
{
    temporary_folder::TemporaryFolder const folder("porchlark-sound");
    ASSERT_FALSE(folder.Path().empty());
    struct
    {
        char const* file;
        int channels;
        int bytes;
    } const cases[] = {{"tone_mono.ogg", 1, 22050 * 2}, {"tone_stereo.ogg", 2, 11025 * 4}};
    int const before = LiveBuffers();
    {
        // The inner scope destroys the data before the last count, so buffers made for prepared
        // files must be released with it.
        cSoundData data;
        for (auto const& c : cases)
        {
            std::string const copy = folder.Path() + "/" + c.file;
            std::ifstream in(DataFile(c.file), std::ios::binary);
            // The unnamed output stream closes at the end of this statement, so the copy is
            // complete before it is prepared.
            std::ofstream(copy, std::ios::binary) << in.rdbuf();
        }
        for (auto const& c : cases)
            data.PrepareAhead(folder.Path() + "/" + c.file);
        // The copies go before anything is handed over, which shows that PrepareAhead has already
        // read the bytes it needs.
        for (auto const& c : cases)
            std::remove((folder.Path() + "/" + c.file).c_str());

        int handed = 0;
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Each true from PrepareDecoded counts as one finished file and false means none is ready
        // yet, hence the short sleep. The 30 second deadline turns a decode that never ends into a
        // failed count instead of a hang.
        while (handed < 2 && std::chrono::steady_clock::now() < deadline)
            if (data.PrepareDecoded())
                ++handed;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(2, handed);
        EXPECT_FALSE(data.PrepareDecoded());
        for (auto const& c : cases)
        {
            data.UseFile(folder.Path() + "/" + c.file);
            unsigned int* list = nullptr;
            unsigned int count = 0;
            data.buffers(list, count);
            ASSERT_EQ(1u, count);
            EXPECT_EQ(c.channels, BufferChannels(list[0])) << c.file;
            EXPECT_EQ(c.bytes, BufferSize(list[0])) << c.file;
        }

        // Bytes that do not decode fail where they are asked for.
        data.PrepareAhead(DataFile("notogg.ogg"));
        EXPECT_THROW(data.UseFile(DataFile("notogg.ogg")), char const*);
        // A missing file is refused by PrepareAhead itself, whereas undecodable bytes pass it and
        // throw only from UseFile.
        EXPECT_THROW(data.PrepareAhead("nope.ogg"), char const*);
    }
    EXPECT_EQ(before, LiveBuffers());
}

#else

// Bytes of PCM the stream of a fixture decodes to, as vorbisfile counts them.
long PcmBytes(std::string const& file)
{
    OggVorbis_File stream;
    if (ov_fopen(file.c_str(), &stream) != 0)
        return -1;
    // The total counts samples per channel, so it is multiplied by 2 bytes and by the channels:
    // 22050 * 2 * 1 = 44100 for the mono tone. It must be read before ov_clear, which also closes
    // the file.
    long const bytes =
        static_cast<long>(ov_pcm_total(&stream, -1)) * 2 * ov_info(&stream, -1)->channels;
    ov_clear(&stream);
    return bytes;
}

// Gives each test a fresh stream object with 16384-byte chunks, set explicitly because the sizes
// expected below are worked out from it. The spare buffer and the data are released before the
// base tear-down runs.
class StreamedData : public SoundData
{
protected:
    void SetUp() override
    {
        SoundData::SetUp();
        data.reset(new cSoundData());
        data->setBufferSize(16384);
    }
    void TearDown() override
    {
        if (spare)
            alDeleteBuffers(1, &spare);
        data.reset();
        SoundData::TearDown();
    }
    // Makes the buffer on first use and returns the same one for the rest of the test; 0 means
    // none was made, so tear-down has nothing to delete.
    unsigned int Spare()
    {
        if (!spare)
            alGenBuffers(1, &spare);
        return spare;
    }
    std::unique_ptr<cSoundData> data;
    ALuint spare = 0;
};

TEST_F(StreamedData, AStreamHasTwoBuffersOnceOpen)
{
    unsigned int* list = nullptr;
    unsigned int count = 0;
    data->buffers(list, count);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(0u, list[0]);
    EXPECT_EQ(0u, list[1]);
    data->UseFile(DataFile("tone_mono.ogg"));
    data->buffers(list, count);
    ASSERT_EQ(2u, count);
    EXPECT_TRUE(alIsBuffer(list[0]));
    EXPECT_TRUE(alIsBuffer(list[1]));
    EXPECT_NE(list[0], list[1]);
    EXPECT_EQ(DataFile("tone_mono.ogg"), data->name());
}

TEST_F(StreamedData, RefillsWithoutAStreamOrIntoANonBufferDoNothing)
{
    unsigned int const buffer = Spare();
    EXPECT_FALSE(data->StreamToBuffer(buffer, false));
    EXPECT_EQ(0, BufferSize(buffer));
    data->UseFile(DataFile("tone_mono.ogg"));
    // The offset gives a name that no buffer has. False here means only that the end was not
    // reached, not that anything was written.
    EXPECT_FALSE(data->StreamToBuffer(buffer + 1000, false));
    EXPECT_FALSE(data->StreamToBuffer(buffer + 1000, true));
}

TEST_F(StreamedData, ChunksAreFullUntilTheEndAndNothingComesAfterIt)
{
    std::string const file = DataFile("tone_mono.ogg");
    long const total = PcmBytes(file);
    ASSERT_EQ(44100, total);
    data->UseFile(file);
    unsigned int const buffer = Spare();
    // True means the stream has ended. Of 44100 bytes two refills take 16384 each, and the third
    // gets the last 11332 and returns true.
    EXPECT_FALSE(data->StreamToBuffer(buffer, false));
    EXPECT_EQ(16384, BufferSize(buffer));
    EXPECT_FALSE(data->StreamToBuffer(buffer, false));
    EXPECT_TRUE(data->StreamToBuffer(buffer, false));
    EXPECT_EQ(total - 2 * 16384, BufferSize(buffer));

    ALuint untouched = 0;
    alGenBuffers(1, &untouched);
    EXPECT_TRUE(data->StreamToBuffer(untouched, false));
    EXPECT_EQ(0, BufferSize(untouched));
    alDeleteBuffers(1, &untouched);
}

TEST_F(StreamedData, ALoopingRefillNearTheEndWrapsToTheStart)
{
    long const total = PcmBytes(DataFile("tone_mono.ogg"));
    data->UseFile(DataFile("tone_mono.ogg"));
    unsigned int const buffer = Spare();
    data->StreamToBuffer(buffer, false);
    data->StreamToBuffer(buffer, false);
    // Only 11332 bytes are left here, so the looping refill takes 5052 more from the start to fill
    // its chunk and does not report an end.
    EXPECT_FALSE(data->StreamToBuffer(buffer, true));
    EXPECT_EQ(16384, BufferSize(buffer));
    // The wrap took the start of the stream: what is left is the stream less
    // the part of that chunk that came from its start.
    long const left = total - (3 * 16384 - total);
    // With 5052 bytes already used, 39048 are left: two full chunks of 16384 and a last one of
    // 6280.
    EXPECT_FALSE(data->StreamToBuffer(buffer, false));
    EXPECT_FALSE(data->StreamToBuffer(buffer, false));
    EXPECT_TRUE(data->StreamToBuffer(buffer, false));
    EXPECT_EQ(left - 2 * 16384, BufferSize(buffer));
}

TEST_F(StreamedData, AStreamWithoutSamplesEndsEvenWhenLooping)
{
    data->UseFile(DataFile("noaudio.ogg"));
    unsigned int const buffer = Spare();
    // With no samples to find, wrapping to the start again and again would never fill the chunk,
    // so the end must be reported even when looping.
    EXPECT_TRUE(data->StreamToBuffer(buffer, true));
    EXPECT_TRUE(data->StreamToBuffer(buffer, false));
    EXPECT_EQ(0, BufferSize(buffer));
}

TEST_F(StreamedData, OneChannelIsMonoAndTwoAreStereo)
{
    struct
    {
        char const* file;
        int channels;
    } const cases[] = {{"tone_mono.ogg", 1}, {"tone_stereo.ogg", 2}};
    for (auto const& c : cases)
    {
        data->UseFile(DataFile(c.file));
        unsigned int const buffer = Spare();
        data->StreamToBuffer(buffer, false);
        EXPECT_EQ(c.channels, BufferChannels(buffer)) << c.file;
    }
}

TEST_F(StreamedData, ANonOggFileClosesTheStreamOpenBefore)
{
    data->UseFile(DataFile("tone_mono.ogg"));
    int const files = OpenFiles();
    try
    {
        data->UseFile(DataFile("notogg.ogg"));
        FAIL() << "the file was not refused";
    }
    catch (char const* text)
    {
        EXPECT_STREQ("cSoundData::UseFile: Couldn't open OGG stream!", text);
    }
    EXPECT_EQ("", data->name());
    // One file fewer than before: the old stream was closed and the refused file was not left open
    // either.
    EXPECT_EQ(files - 1, OpenFiles());
    EXPECT_FALSE(data->StreamToBuffer(Spare(), false));
}

TEST_F(StreamedData, ASecondFileReplacesTheFirstStream)
{
    data->UseFile(DataFile("tone_mono.ogg"));
    int const files = OpenFiles();
    data->UseFile(DataFile("tone_stereo.ogg"));
    // The count stays the same because the first file is closed when the second takes its place.
    EXPECT_EQ(files, OpenFiles());
    unsigned int const buffer = Spare();
    data->StreamToBuffer(buffer, false);
    EXPECT_EQ(2, BufferChannels(buffer));
}

#endif

} // namespace
