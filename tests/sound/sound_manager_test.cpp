/*
 * Exercises the manager that hands out integer ids for sound data and sound sources, loads files
 * into the data and binds data to sources. The tests follow an id through its life: adding,
 * loading, binding, playing, unloading, and use after it is gone. Look-ups throw on an unknown id,
 * while a file that cannot be loaded is reported as a line on stderr and does not throw. Counts of
 * live sources, buffers and open files show whether everything was given back.
 */
#include "SoundTestSupport.h"

#include <AL/al.h>
#include <gmock/gmock.h>

using namespace SoundTest;
using Sound::cSoundMgr;
using Sound::cSoundSource;

namespace
{

class SoundManager : public WithSoundMgr
{
};

TEST_F(SoundManager, IdsStartAtZeroForDataAndSourcesAndAreNeverGivenTwice)
{
    // Data and sources count separately, so both begin at 0 and an id alone does not tell which
    // kind it names.
    EXPECT_EQ(0, mgr().AddSoundData());
    EXPECT_EQ(0, mgr().AddSoundSource());
    EXPECT_EQ(1, mgr().AddSoundData());
    EXPECT_EQ(1, mgr().AddSoundSource());
    mgr().AddSoundSource();
    EXPECT_EQ(3, mgr().AddSoundSource());

    mgr().UnloadSoundSource(3);
    EXPECT_THROW(mgr().GetSoundSource(3), Sound::NO_SOUND_SOURCE);
    // Id 3 was just unloaded; giving it out again would let an old holder of the id reach a
    // stranger's source.
    EXPECT_NE(3, mgr().AddSoundSource());

    mgr().UnloadSoundData(1);
    EXPECT_THROW(mgr().GetSoundData(1), Sound::NO_SOUND_DATA);
    // Unloading the same id twice is ignored, and the next data still gets 2 rather than the freed
    // 1.
    mgr().UnloadSoundData(1);
    EXPECT_EQ(2, mgr().AddSoundData());
}

TEST_F(SoundManager, UnknownIdsThrowFromLookUpsAndAreIgnoredByTheRest)
{
    int const data = mgr().AddSoundData();
    int const source = mgr().AddSoundSource();
    EXPECT_THROW(mgr().GetSoundData(data + 7), Sound::NO_SOUND_DATA);
    EXPECT_THROW(mgr().GetSoundSource(source + 7), Sound::NO_SOUND_SOURCE);
    EXPECT_THROW(mgr().LoadDataFromFile(DataFile("tone_mono.ogg"), data + 7), Sound::NO_SOUND_DATA);

    mgr().LoadDataFromFile(DataFile("tone_mono.ogg"), data);
    EXPECT_NO_THROW(mgr().BindDataToSource(data, source + 7));
    EXPECT_NO_THROW(mgr().BindDataToSource(data + 7, source));
    // A bind with one unknown id must do nothing at all, so the valid source still has no data.
    EXPECT_EQ(nullptr, mgr().GetSoundSource(source)->data());
    EXPECT_NO_THROW(mgr().UnbindSource(source + 7));
    EXPECT_NO_THROW(mgr().UnloadSoundSource(source + 7));
    EXPECT_NO_THROW(mgr().UnloadSoundData(data + 7));
}

TEST_F(SoundManager, ANewManagerAfterDeleteStartsItsIdsAgain)
{
    mgr().AddSoundData();
    mgr().AddSoundSource();
    cSoundMgr::DeleteSoundMgr();
    // The second delete finds no manager and must do no harm. The next mgr() call makes a new one,
    // so nothing taken from the old manager may be used after this point.
    cSoundMgr::DeleteSoundMgr();
    EXPECT_EQ(0, mgr().AddSoundData());
    EXPECT_EQ(0, mgr().AddSoundSource());
}

TEST_F(SoundManager, UnloadingGivesBackEverySourceAndBufferItMade)
{
    int const sources = LiveSources();
    int const buffers = LiveBuffers();
    for (int i = 0; i < 3; ++i)
    {
        int const data = mgr().AddSoundData();
        mgr().LoadDataFromFile(DataFile("tone_stereo.ogg"), data);
        mgr().BindDataToSource(data, mgr().AddSoundSource());
        // The loop index serves as the source id, which works because this manager has handed out
        // no ids before and counts from 0.
        mgr().GetSoundSource(i)->setStatus(cSoundSource::PLAYING);
    }
    EXPECT_EQ(sources + 3, LiveSources());
    for (int i = 0; i < 3; ++i)
    {
        // The sources are unloaded while they may still be playing, and each before the data it is
        // bound to.
        mgr().UnloadSoundSource(i);
        mgr().UnloadSoundData(i);
    }
    EXPECT_EQ(sources, LiveSources());
    EXPECT_EQ(buffers, LiveBuffers());
}

// A file that must be refused and the reason expected after "because" in the manager's line. The
// reasons differ between the two builds, hence the two tables.
struct FailedLoad
{
    char const* file;
    char const* text;
};

#ifdef PORCHLARK_STREAMED_SOUND
FailedLoad const kFailedLoads[] = {
    {"nope.ogg", "cSoundData::UseFile: Couldn't open OGG file."},
    {"empty.ogg", "cSoundData::UseFile: Couldn't open OGG stream!"},
    {"notogg.ogg", "cSoundData::UseFile: Couldn't open OGG stream!"},
};
#else
FailedLoad const kFailedLoads[] = {
    {"nope.ogg", "cSoundData::UseFile: Couldn't open OGG file."},
    {"empty.ogg", "cSoundData::UseFile: Reading in the whole file failed!"},
    {"notogg.ogg", "cSoundData::UseFile: alutLoadVorbis failed!"},
    {"noaudio.ogg", "cSoundData::UseFile: alutLoadVorbis failed!"},
};
#endif

TEST_F(SoundManager, AFailedLoadWritesOneLineNamingThePathAndTheReason)
{
    int const data = mgr().AddSoundData();
    for (FailedLoad const& load : kFailedLoads)
    {
        // The missing file is passed as a bare name and the others as fixture paths; the line must
        // repeat the path exactly as given.
        std::string const path =
            std::string(load.file) == "nope.ogg" ? "nope.ogg" : DataFile(load.file);
        int const files = OpenFiles();
        std::string const said = StderrOf([&] { mgr().LoadDataFromFile(path, data); });
        EXPECT_EQ("cSoundMgr::LoadDataFromFile: Couldn't UseFile " + path + " because " +
                      load.text + "\n",
                  said);
        // The same number of open files as before shows that a refused file is closed again.
        EXPECT_EQ(files, OpenFiles()) << load.file;
    }
}

TEST_F(SoundManager, ATruncatedFileLoadsWhatItHolds)
{
    int const data = mgr().AddSoundData();
    EXPECT_EQ("The music file " + DataFile("truncated.ogg") +
                  " is cut short or damaged; it plays what can be read\n",
              StderrOf([&] { mgr().LoadDataFromFile(DataFile("truncated.ogg"), data); }));
    unsigned int* list = nullptr;
    unsigned int count = 0;
    mgr().GetSoundData(data)->buffers(list, count);
    ASSERT_TRUE(alIsBuffer(list[0]));
}

TEST_F(SoundManager, UnloadingDataUnbindsOnlyTheSourcesThatUseIt)
{
    int const first = mgr().AddSoundData();
    int const second = mgr().AddSoundData();
    mgr().LoadDataFromFile(DataFile("tone_mono.ogg"), first);
    mgr().LoadDataFromFile(DataFile("tone_stereo.ogg"), second);
    int const playing = mgr().AddSoundSource();
    int const other = mgr().AddSoundSource();
    mgr().BindDataToSource(first, playing);
    mgr().BindDataToSource(second, other);
    mgr().GetSoundSource(playing)->setStatus(cSoundSource::PLAYING);

    // The data is unloaded while its source is playing, so the manager has to stop that source and
    // take the buffers off it first: OpenAL refuses to delete a buffer that is still attached to a
    // source.
    mgr().UnloadSoundData(first);

    cSoundSource* const unbound = mgr().GetSoundSource(playing);
    EXPECT_EQ(nullptr, unbound->data());
    EXPECT_EQ(cSoundSource::STOPPED, unbound->status());
    ALint queued = -1;
    alGetSourcei(unbound->alSource(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(0, queued);
    // The other source must keep its own data, so only users of the unloaded data may be unbound.
    EXPECT_EQ(mgr().GetSoundData(second), mgr().GetSoundSource(other)->data());
}

TEST_F(SoundManager, BindingNewDataToAStoppedSourceLeavesItStoppedUntilPlayed)
{
    int const data = mgr().AddSoundData();
    int const source = mgr().AddSoundSource();
    mgr().LoadDataFromFile(DataFile("tone_mono.ogg"), data);
    mgr().BindDataToSource(data, source);
    cSoundSource* const s = mgr().GetSoundSource(source);
    EXPECT_EQ(cSoundSource::STOPPED, s->status());
    s->setStatus(cSoundSource::PLAYING);
    EXPECT_EQ(cSoundSource::PLAYING, s->status());
    ALint state = 0;
    alGetSourcei(s->alSource(), AL_SOURCE_STATE, &state);
    // OpenAL's own state is asked as well, so a status that is merely remembered would not be
    // enough.
    EXPECT_EQ(AL_PLAYING, state);
}

// The game's music rotation: stop, load the next tune over the same data,
// bind again, play. The buffers of the tunes before must not pile up.
TEST_F(SoundManager, TwentyMusicRotationsKeepTheBufferCountFlat)
{
    int const music = mgr().AddSoundSource();
    int const data = mgr().AddSoundData();
    mgr().GetSoundData(data)->setBufferSize(262144);
    // Taken before the first load, when the data has no buffers yet, so each rotation may add just
    // the ones that its list reports.
    int const before = LiveBuffers();
    std::string const tunes[] = {DataFile("tone_mono.ogg"), DataFile("tone_stereo.ogg")};
    for (int rotation = 0; rotation < 20; ++rotation)
    {
        cSoundSource* const source = mgr().GetSoundSource(music);
        source->setStatus(cSoundSource::STOPPED);
        // From the second rotation on, the data is still bound to the music source when it is
        // reloaded, so the old buffers must come off the source to be freed.
        mgr().LoadDataFromFile(tunes[rotation % 2], data);
        mgr().BindDataToSource(data, music);
        source->setStatus(cSoundSource::PLAYING);
        unsigned int* list = nullptr;
        unsigned int count = 0;
        mgr().GetSoundData(data)->buffers(list, count);
        // The count is checked in every round and not only at the end, so a leak is named with the
        // rotation where it starts.
        EXPECT_EQ(before + static_cast<int>(count), LiveBuffers()) << "rotation " << rotation;
    }
}

} // namespace
