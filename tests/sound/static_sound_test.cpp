/*
 * Checks the table of named effects and its pool of ten OpenAL sources: names and paths,
 * complaints about bad files, reuse and release of sources and buffers, and gain by distance.
 * Effects are played by name through the fixture, which returns what the call wrote to stderr. The
 * paths are relative, so the working directory decides which tree of files is used. The table is a
 * single instance built on first use, and tests that need a fresh build destroy it first. Leaks
 * are found by counting live sources, buffers and open files before and after.
 */
#include "SoundTestSupport.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace SoundTest;
using Sound::cStaticSound;

namespace
{

// The effects play from the game's resources, found from the top of the tree.
class EffectTable : public WithSoundMgr
{
protected:
    EffectTable() : here(PORCHLARK_SOURCE_DIR) {}
    cStaticSound& table() { return *cStaticSound::Instance(); }
    // An empty result means that nothing was complained about, not that a sound started: a full
    // pool also drops the effect without a word.
    std::string Play(std::string const& name, bool loop = false, double x = 0, double y = 0,
                     double z = 0)
    {
        return StderrOf([&] { table().PlaySound(name, x, y, z, loop); });
    }
    // The pool entry that holds `buffer`, or null.
    std::pair<unsigned int, unsigned int> const*
    EntryWithNewestBuffer(std::vector<unsigned int> const& before)
    {
        // An entry pairs a source with its buffer, 0 standing for none. The caller takes `before`
        // just ahead of the play, so a buffer missing from it belongs to that play.
        for (auto const& entry : table().pool())
            if (entry.second != 0 &&
                std::find(before.begin(), before.end(), entry.second) == before.end())
                return &entry;
        return nullptr;
    }
    // Keeps the pool's order and the zeros, so two results can be compared entry by entry.
    std::vector<unsigned int> PoolBuffers()
    {
        std::vector<unsigned int> buffers;
        for (auto const& entry : table().pool())
            buffers.push_back(entry.second);
        return buffers;
    }
    // Goes straight to OpenAL without telling the table, which has to notice the freed sources
    // itself. The buffers stay in their entries until a source is used again.
    void StopAll()
    {
        for (auto const& entry : table().pool())
            alSourceStop(entry.first);
    }
    InDirectory here;
};

TEST_F(EffectTable, EveryEffectNamesItsFile)
{
    auto const& effects = table().effects();
    EXPECT_EQ(30u, effects.size());
    // Paths cannot be worked out from names: Countdown Number Change loses a word in its file
    // name, and Rockabilly plays Vizidazav.ogg.
    struct
    {
        char const* name;
        char const* path;
    } const cases[] = {
        {"Rockabilly", "resources/audio/music/Vizidazav.ogg"},
        {"Rirododo2.0", "resources/audio/music/Rirododo2.0.ogg"},
        {"Drop Off", "resources/audio/effects/dropoff.ogg"},
        {"Countdown Number Change", "resources/audio/effects/countdownchange.ogg"},
        {"Other Collect Last Item", "resources/audio/effects/othercollectlastitem.ogg"},
        {"Knock On TOT", "resources/audio/effects/knockontot.ogg"},
        {"Search Sequence 8", "resources/audio/effects/searchsequence8.ogg"},
        {"Whippersnapper Hit", "resources/audio/effects/whippersnapperhit.ogg"},
        {"Cream Pie Hit", "resources/audio/effects/creampiehit.ogg"},
        {"Whoopie Cushion Hit", "resources/audio/effects/whoopiecushionhit.ogg"},
        {"Bag Of Coal Hit", "resources/audio/effects/bagofcoalhit.ogg"},
        {"Snake Can Hit", "resources/audio/effects/snakecanhit.ogg"},
    };
    for (auto const& c : cases)
    {
        ASSERT_EQ(1u, effects.count(c.name)) << c.name;
        EXPECT_EQ(c.path, effects.at(c.name));
    }
    EXPECT_EQ(0u, effects.count("Search Sequence 9"));
    EXPECT_EQ(10u, table().pool().size());
}

// Every file the table and the music rotation name decodes through the
// game's own loaders: the effect table's and the sound data's.
TEST_F(EffectTable, EveryEffectAndTunePlaysWithoutAComplaint)
{
    for (auto const& effect : table().effects())
    {
        // There are 30 effects for ten sources. Without the stop a later effect could find no free
        // source, be dropped silently and pass without having been played.
        StopAll();
        EXPECT_EQ("", Play(effect.first)) << effect.first;
        struct stat info;
        EXPECT_EQ(0, stat(effect.second.c_str(), &info)) << effect.second;
    }
    int const data = mgr().AddSoundData();
    for (char const* tune :
         {"PorchlarkTheme.ogg", "UnderTheSea.ogg", "Vizidazav.ogg", "Rirododo2.0.ogg"})
    {
        std::string const path = Sound::MUSICPATH + tune;
        EXPECT_EQ("", StderrOf([&] { mgr().LoadDataFromFile(path, data); })) << tune;
        unsigned int* list = nullptr;
        unsigned int count = 0;
        mgr().GetSoundData(data)->buffers(list, count);
        EXPECT_TRUE(alIsBuffer(list[0])) << tune;
    }
}

TEST_F(EffectTable, ANameMustMatchInCaseAndBlanks)
{
    int const buffers = LiveBuffers();
    // Near misses of "Drop Off" in case and blanks, then the empty name. Each is refused by name
    // and must leave no buffer behind.
    for (char const* name : {"drop off", "Drop off", "Drop Off ", "DropOff", ""})
    {
        EXPECT_EQ("Failed to play sound; reason: Sound not found\n", Play(name))
            << '"' << name << '"';
        EXPECT_EQ(buffers, LiveBuffers());
    }
}

// Effect files that are missing or broken, in a tree of their own.
TEST_F(EffectTable, ABrokenEffectFileIsReportedAndLeavesNothingBehind)
{
    std::string const root = MakeTempDirectory("effects");
    // mkdir makes one level at a time, so the parents come first.
    mkdir((root + "/resources").c_str(), 0700);
    mkdir((root + "/resources/audio").c_str(), 0700);
    mkdir((root + "/resources/audio/effects").c_str(), 0700);
    std::string const fx = root + "/resources/audio/effects/";
    std::ifstream notOgg(DataFile("notogg.ogg"));
    std::ofstream(fx + "collectitem.ogg") << notOgg.rdbuf();
    // Opening and closing the stream at once leaves a file of zero bytes.
    std::ofstream(fx + "treat.ogg");
    std::ifstream noAudio(DataFile("noaudio.ogg"), std::ios::binary);
    std::ofstream(fx + "trick.ogg", std::ios::binary) << noAudio.rdbuf();
    std::ifstream cut(DataFile("truncated.ogg"), std::ios::binary);
    std::ofstream(fx + "knockontot.ogg", std::ios::binary) << cut.rdbuf();

    InDirectory inside(root);
    // Building the table may itself write about damaged files. Doing it here keeps those lines out
    // of the text of the first Play, and the pool out of the counts below.
    table();
    int const buffers = LiveBuffers();
    int const files = OpenFiles();
    // Nothing was written as dropoff.ogg, so that one fails at opening the file. The other two
    // files exist but hold no Ogg stream, and fail one step later.
    struct
    {
        char const* name;
        char const* said;
    } const cases[] = {
        {"Drop Off", "Failed to play sound; reason: Couldn't open OGG file\n"},
        {"Collect Item", "Failed to play sound; reason: Couldn't open OGG stream\n"},
        {"Treat", "Failed to play sound; reason: Couldn't open OGG stream\n"},
    };
    for (auto const& c : cases)
    {
        EXPECT_EQ(c.said, Play(c.name)) << c.name;
        EXPECT_EQ(buffers, LiveBuffers()) << c.name;
        EXPECT_EQ(files, OpenFiles()) << c.name;
    }
    // A stream without samples (an empty buffer, which OpenAL takes) and one
    // cut short play what they hold.
    for (char const* name : {"Trick", "Knock On TOT"})
    {
        StopAll();
        EXPECT_EQ("", Play(name)) << name;
        // Only open files are compared here, since an effect that plays rightly keeps its buffer
        // in the pool.
        EXPECT_EQ(files, OpenFiles()) << name;
    }
}

// The Ogg page checksum (CRC-32, polynomial 0x04c11db7, unreflected) of a
// page, its own checksum field taken as 0.
std::uint32_t OggPageChecksum(std::string const& page)
{
    // Ogg starts the sum at zero and does not invert it at the end, unlike the CRC-32 of zip
    // files.
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        // Bytes 22 to 25 of the page header are the checksum field itself.
        std::uint32_t byte = i >= 22 && i < 26 ? 0 : static_cast<unsigned char>(page[i]);
        // Bits are taken highest first, so the byte enters at the top. From a zero sum, a byte of
        // 1 gives 0x01000000, reaches 0x80000000 after seven shifts, and the eighth leaves
        // 0x04c11db7.
        crc ^= byte << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Making the table names each effect file that is cut short, damaged or
// absurd in its header, once; playing
// it then says nothing more. Whole and missing files are not named there.
TEST_F(EffectTable, MakingTheTableNamesEachFileCutShort)
{
    std::string const root = MakeTempDirectory("cut-effects");
    mkdir((root + "/resources").c_str(), 0700);
    mkdir((root + "/resources/audio").c_str(), 0700);
    mkdir((root + "/resources/audio/effects").c_str(), 0700);
    // Kept relative because it is joined to both the shipped tree and the temporary one, and is
    // matched against the paths in the messages.
    std::string const fx = "resources/audio/effects/";
    auto const bytes = [](std::string const& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string const shipped = std::string(PORCHLARK_SOURCE_DIR) + "/" + fx;
    std::string const drop = bytes(shipped + "dropoff.ogg");
    std::string const win = bytes(shipped + "winround.ogg");
    // A file that could not be read comes back as an empty string, and the cuts below would then
    // prove nothing.
    ASSERT_GT(drop.size(), 1000u);
    // Cuts of different depth: half a file, a file short of its last byte, and 40 bytes, which end
    // inside the first page before the 30-byte Vorbis identification header is complete.
    struct
    {
        char const* file;
        std::string bytes;
    } const cut[] = {
        {"dropoff.ogg", drop.substr(0, drop.size() / 2)},
        {"winround.ogg", win.substr(0, win.size() - 1)},
        {"treat.ogg", bytes(DataFile("truncated.ogg"))},
        {"trick.ogg", drop.substr(0, 40)},
    };
    for (auto const& c : cut)
        std::ofstream(root + "/" + fx + c.file, std::ios::binary) << c.bytes;
    std::ofstream(root + "/" + fx + "collectitem.ogg", std::ios::binary) << drop;
    // A whole file whose header claims 255 channels at 2^31 - 1 Hz, its
    // page checksum made right again.
    std::string absurd = drop;
    // An Ogg page header has 27 fixed bytes, the last of which counts the segment lengths that
    // follow. With one segment the packet starts at 28.
    std::size_t const packet = 27 + static_cast<unsigned char>(absurd[26]);
    // In the Vorbis identification header the type byte, the word "vorbis" and a four-byte version
    // come first, which puts the channel count at 11 and the sample rate at 12 to 15.
    absurd[packet + 11] = static_cast<char>(255);
    // The rate is little-endian: ff ff ff 7f reads as 0x7fffffff.
    for (int i = 0; i < 4; ++i)
        absurd[packet + 12 + i] = static_cast<char>(i == 3 ? 0x7f : 0xff);
    // The segment lengths add up to the body of the page, so one segment of 30 bytes gives 28 + 30
    // = 58.
    std::size_t pageLength = packet;
    for (std::size_t i = 0; i < static_cast<unsigned char>(absurd[26]); ++i)
        pageLength += static_cast<unsigned char>(absurd[27 + i]);
    // With a wrong checksum the page would be discarded as damaged, and the absurd header would
    // never be looked at.
    std::uint32_t const crc = OggPageChecksum(absurd.substr(0, pageLength));
    for (int i = 0; i < 4; ++i)
        absurd[22 + i] = static_cast<char>(crc >> (8 * i));
    std::ofstream(root + "/" + fx + "gamestart.ogg", std::ios::binary) << absurd;
    // A match tune plays from the table too, and is called a tune.
    mkdir((root + "/resources/audio/music").c_str(), 0700);
    std::ofstream(root + "/resources/audio/music/Vizidazav.ogg", std::ios::binary)
        << drop.substr(0, drop.size() / 2);

    InDirectory inside(root);
    // Files are examined while the table is being built. A table left standing would simply be
    // handed back, and nothing would be said.
    cStaticSound::DestroyInstance();
    std::string const said = StderrOf([] { cStaticSound::Instance(); });
    // One line for each of the four cut effects, one for the absurd header and one for the tune.
    // The whole collectitem.ogg and the many missing files add none.
    EXPECT_EQ(6, std::count(said.begin(), said.end(), '\n')) << said;
    for (auto const& c : cut)
        EXPECT_NE(std::string::npos, said.find(fx + c.file + " ")) << c.file << "\n" << said;
    EXPECT_NE(std::string::npos, said.find("The sound effect file " + fx + "gamestart.ogg "))
        << said;
    EXPECT_NE(std::string::npos,
              said.find("The tune file resources/audio/music/Vizidazav.ogg is cut short"))
        << said;
    EXPECT_EQ(std::string::npos, said.find("collectitem.ogg")) << said;
    EXPECT_EQ(std::string::npos, said.find("knockontot.ogg")) << said;
    EXPECT_EQ("", Play("Treat"));
    cStaticSound::DestroyInstance();
}

TEST_F(EffectTable, MonoAndStereoFilesGetTheirOwnFormats)
{
    struct
    {
        char const* name;
        int channels;
    } const cases[] = {{"Collect Item", 1}, {"Win Round", 2}, {"Drop Off", 1}};
    for (auto const& c : cases)
    {
        // The snapshot lets the entry just used be found without assuming which source the pool
        // picks.
        std::vector<unsigned int> const before = PoolBuffers();
        EXPECT_EQ("", Play(c.name));
        auto const* entry = EntryWithNewestBuffer(before);
        ASSERT_NE(nullptr, entry) << c.name;
        EXPECT_EQ(c.channels, BufferChannels(entry->second)) << c.name;
        ALint bits = 0;
        alGetBufferi(entry->second, AL_BITS, &bits);
        EXPECT_EQ(16, bits);
        ALint state = 0;
        alGetSourcei(entry->first, AL_SOURCE_STATE, &state);
        EXPECT_EQ(AL_PLAYING, state);
    }
}

TEST_F(EffectTable, TheTableSelectsTheInverseDistanceModelEachTimeItIsBuilt)
{
    table();
    EXPECT_EQ(AL_INVERSE_DISTANCE, alGetInteger(AL_DISTANCE_MODEL));
    // The second call finds no table and must do nothing.
    cStaticSound::DestroyInstance();
    cStaticSound::DestroyInstance();
    // Changes the model on purpose, so that the setting left by the first build cannot satisfy the
    // last check.
    alDistanceModel(AL_NONE);
    table();
    EXPECT_EQ(AL_INVERSE_DISTANCE, alGetInteger(AL_DISTANCE_MODEL));
}

TEST_F(EffectTable, AnEleventhEffectPlaysNothingAndTheBuffersNeverExceedTen)
{
    int const buffers = LiveBuffers();
    // Looping keeps all ten sources busy; otherwise one could end by itself and make room for the
    // eleventh effect.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ("", Play("Countdown Number Change", true));
    EXPECT_EQ(buffers + 10, LiveBuffers());
    std::vector<unsigned int> const full = PoolBuffers();
    EXPECT_EQ("", Play("Win Round"));
    EXPECT_EQ(full, PoolBuffers());
    EXPECT_EQ(buffers + 10, LiveBuffers());

    // Once one is free, the next effect takes the first free source.
    alSourceStop(table().pool()[4].first);
    EXPECT_EQ("", Play("Drop Off"));
    EXPECT_NE(full[4], table().pool()[4].second);
    EXPECT_FALSE(alIsBuffer(full[4]) && full[4] != table().pool()[4].second);
    EXPECT_EQ(buffers + 10, LiveBuffers());
}

TEST_F(EffectTable, ReusedSourcesGiveBackTheirEarlierBuffers)
{
    int const buffers = LiveBuffers();
    // The pool is stopped after every third play, so sources are used again and again. At most one
    // buffer for each of the ten sources may remain, where 25 would pile up if none were given
    // back.
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ("", Play(i % 2 ? "Search Sequence 3" : "Pick Up Gag"));
        if (i % 3 == 0)
            StopAll();
    }
    EXPECT_LE(LiveBuffers(), buffers + 10);
}

TEST_F(EffectTable, DestroyingTheTableGivesBackItsSourcesAndBuffers)
{
    // Counted before the table exists. The first Play builds it with its whole pool, so ten
    // sources appear although only three effects are played.
    int const sources = LiveSources();
    int const buffers = LiveBuffers();
    for (int i = 0; i < 3; ++i)
        Play("Treat", true);
    EXPECT_EQ(sources + 10, LiveSources());
    cStaticSound::DestroyInstance();
    EXPECT_EQ(sources, LiveSources());
    EXPECT_EQ(buffers, LiveBuffers());
}

// OpenAL Soft gives a context 256 sources; with nearly all taken the pool
// cannot be made, and what it had made must not stay behind.
TEST_F(EffectTable, AFailedConstructionGivesBackTheSourcesItMade)
{
    std::vector<ALuint> taken;
    for (int i = 0; i < 400; ++i)
    {
        ALuint source = 0;
        // Clears any earlier error, so the check below speaks only of this alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        taken.push_back(source);
    }
    ASSERT_GT(taken.size(), 10u);
    // Six free sources are fewer than the pool's ten, so construction gets part of the way before
    // it fails.
    for (int i = 0; i < 6; ++i)
    {
        alDeleteSources(1, &taken.back());
        taken.pop_back();
    }
    int const sources = LiveSources();
    // The second attempt shows that the failed one left neither sources nor a half-made table
    // behind.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            cStaticSound::Instance();
            FAIL() << "the pool was made";
        }
        catch (char const* text)
        {
            EXPECT_STREQ("Error making source", text);
        }
        EXPECT_EQ(sources, LiveSources());
    }
    alDeleteSources(static_cast<ALsizei>(taken.size()), taken.data());
    EXPECT_NE(nullptr, cStaticSound::Instance());
}

TEST_F(EffectTable, TheGainFallsWithDistanceFromTheListener)
{
    // Beyond the listener's own spot the values follow 1 / (3 * log10(d)), held between 0 and 1.
    // At 10 that is 1/3 and at 5 it is 1 / 2.097 = 0.4769; at 2 it would be 1.107 and is cut to 1.
    // Below 1 the logarithm is negative, which gives 0 at 0.5, while a distance of next to nothing
    // counts as being at the listener and gives 1.
    struct
    {
        double d;
        float gain;
    } const cases[] = {{0.0, 1.0f},       {0.000001, 1.0f},  {0.5, 0.0f},    {1.0, 1.0f},
                       {2.0, 1.0f},       {2.2, 0.9735f},    {5.0, 0.4769f}, {10.0, 1.0f / 3},
                       {100.0, 1.0f / 6}, {1000.0, 1.0f / 9}};
    // Away from the origin, so a distance measured from the origin would give other gains.
    Sound::cSoundLocation const listener(1, 2, 3);
    for (auto const& c : cases)
        EXPECT_NEAR(c.gain, cStaticSound::EffectGain(listener, 1, 2 + c.d, 3), 5e-5) << c.d;
}

#ifdef PORCHLARK_STREAMED_SOUND
TEST_F(EffectTable, AnEffectAtTheListenerPlaysAtFullGainAfterADistantOne)
{
    mgr().listener().setLocation(Sound::cSoundLocation(5, 0, 5));
    // Ten units from the listener along z, hence a gain of 1/3.
    Play("Countdown Number Change", false, 5, 0, 15);
    unsigned int const source = table().pool()[0].first;
    ALfloat gain = -1;
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_NEAR(1.0f / 3, gain, 1e-5);
    // Stopping it makes this the first free source again, so the next effect inherits it and has
    // to overwrite the gain of 1/3.
    alSourceStop(source);
    Play("Search Sequence Fail", false, 5, 0, 5);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(1.0f, gain);
    alSourceStop(source);
    // Half a unit away, where the gain falls to 0.
    Play("Drop Off", false, 5.5, 0, 5);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(0.0f, gain);
}
#endif

} // namespace
