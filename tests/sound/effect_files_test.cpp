// The game's sound files sound like what they name: lengths and channels,
// the three knocks of a knock, the rising notes of a search sequence and
// the low buzz of a whoopie cushion, measured on the decoded samples.
#include "SoundTestSupport.h"

#include "sound/VorbisDecode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace SoundTest;

namespace
{

struct Decoded
{
    // The zeros stand until decoding fills them in, and seconds() and the frame count test for
    // them before dividing.
    int channels = 0;
    long rate = 0;
    std::vector<double> left; // the first channel, -1 to 1
    // There is one entry in left per frame, so the length comes out the same for mono and stereo.
    double seconds() const { return rate ? static_cast<double>(left.size()) / rate : 0; }
};

Decoded Decode(std::string const& path)
{
    std::ifstream in(std::string(PORCHLARK_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::vector<char> const bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<char> pcm;
    Decoded d;
    EXPECT_TRUE(Sound::DecodeOggVorbis(bytes.data(), bytes.size(), pcm, d.channels, d.rate))
        << path;
    // Samples are 16 bits wide, so 8 bytes of stereo make 2 frames.
    size_t const frames = d.channels ? pcm.size() / 2 / d.channels : 0;
    for (size_t f = 0; f < frames; ++f)
    {
        std::int16_t v;
        // Copied because a char buffer need not be aligned for 16-bit reads. Frame 3 of a stereo
        // file starts at byte 12, and its first sample is the left one.
        std::memcpy(&v, &pcm[2 * f * d.channels], 2);
        d.left.push_back(v / 32768.0);
    }
    return d;
}

// The loudness of 10 ms windows.
std::vector<double> Envelope(Decoded const& d)
{
    // At 44100 Hz a window is 441 samples. An incomplete window at the end is dropped.
    size_t const window = static_cast<size_t>(d.rate / 100);
    std::vector<double> out;
    for (size_t at = 0; at + window <= d.left.size(); at += window)
    {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i)
            sum += d.left[i] * d.left[i];
        out.push_back(std::sqrt(sum / window));
    }
    return out;
}

// The fundamental of the 100 ms after `start`: the highest peak of the
// autocorrelation past its first fall below zero, refined between lags.
double Pitch(Decoded const& d, double start, double low)
{
    size_t const from = static_cast<size_t>(start * d.rate);
    size_t const n = static_cast<size_t>(0.1 * d.rate);
    // The lowest pitch sought sets the longest lag: at 44100 Hz, 400 Hz gives 110 samples and 40
    // Hz gives 1102.
    int const maxLag = static_cast<int>(d.rate / low);
    // One lag more than is searched, so that a peak at maxLag still has a right neighbour for the
    // refinement.
    std::vector<double> r(maxLag + 2, 0.0);
    for (int lag = 0; lag <= maxLag + 1; ++lag)
        for (size_t i = from; i < from + n && i + lag < d.left.size(); ++i)
            r[lag] += d.left[i] * d.left[i + lag];
    int lag = 1;
    while (lag <= maxLag && r[lag] > 0)
        ++lag;
    int best = lag;
    // The strict comparison keeps the shortest of equal peaks, so one period wins over a multiple
    // of it.
    for (; lag <= maxLag; ++lag)
        if (r[lag] > r[best])
            best = lag;
    double const a = r[best - 1], b = r[best], c = r[best + 1];
    // The top of the parabola through the three points. With a = 0.8, b = 1.0 and c = 0.9 the
    // shift is -0.05 / -0.3, about 0.17, so a best lag of 100 at 44100 Hz reads as about 440.3 Hz.
    // Three points in a line give no shift.
    double const shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0.0;
    return static_cast<double>(d.rate) / (best + shift);
}

TEST(EffectFiles, EffectsAreShortAndTheTunesLongAndStereo)
{
    struct
    {
        char const* path;
        int channels;
        double minSeconds, maxSeconds;
    } const cases[] = {
        {"resources/audio/effects/collectitem.ogg", 1, 0.5, 0.5},
        {"resources/audio/effects/winround.ogg", 2, 2.0, 2.0},
        {"resources/audio/effects/countdownchange.ogg", 1, 0.1, 0.5},
        {"resources/audio/effects/knockontot.ogg", 1, 0.5, 1.0},
        {"resources/audio/music/PorchlarkTheme.ogg", 2, 20, 90},
        {"resources/audio/music/UnderTheSea.ogg", 2, 20, 90},
        {"resources/audio/music/Vizidazav.ogg", 2, 20, 90},
        {"resources/audio/music/Rirododo2.0.ogg", 2, 20, 90},
    };
    for (auto const& c : cases)
    {
        Decoded const d = Decode(c.path);
        EXPECT_EQ(c.channels, d.channels) << c.path;
        // A millisecond of slack lets equal limits work: 0.5 to 0.5 accepts 0.499 to 0.501
        // seconds.
        EXPECT_GE(d.seconds(), c.minSeconds - 0.001) << c.path;
        EXPECT_LE(d.seconds(), c.maxSeconds + 0.001) << c.path;
    }
}

TEST(EffectFiles, AKnockIsThreeKnocks)
{
    std::vector<double> const env = Envelope(Decode("resources/audio/effects/knockontot.ogg"));
    double const loudest = *std::max_element(env.begin(), env.end());
    int knocks = 0;
    bool quiet = true;
    for (double v : env)
    {
        // Two thresholds keep a ragged decay from counting twice. Levels 0.9, 0.2, 0.6, 0.01, 0.5
        // count as two knocks: 0.6 comes before the level has dropped below 0.045, and 0.5 comes
        // after.
        if (quiet && v > 0.3 * loudest)
        {
            ++knocks;
            quiet = false;
        }
        else if (v < 0.05 * loudest)
            quiet = true;
    }
    EXPECT_EQ(3, knocks);
}

TEST(EffectFiles, TheSearchSequenceNotesClimb)
{
    double last = 0;
    for (int i = 0; i < 9; ++i)
    {
        std::string const path =
            "resources/audio/effects/searchsequence" + std::to_string(i) + ".ogg";
        double const f = Pitch(Decode(path), 0.01, 400);
        // A semitone is a rise of about 6 percent, so it passes, while a repeated or slightly
        // sharp note fails. After 500 Hz the next note must exceed 520.
        EXPECT_GT(f, last * 1.04) << path;
        last = f;
    }
}

TEST(EffectFiles, TheWhoopieCushionIsALowBuzz)
{
    Decoded const d = Decode("resources/audio/effects/whoopiecushionhit.ogg");
    // The low bound of 40 Hz admits lags of up to 25 ms, long enough to hold a whole period of a
    // deep buzz.
    EXPECT_LT(Pitch(d, 0.2, 40), 160);
    EXPECT_GT(d.seconds(), 0.6);
}

} // namespace

namespace
{

TEST(EffectFiles, DecodingStopsAtItsCap)
{
    OggVorbis_File stream;
    ASSERT_EQ(0, ov_fopen(DataFile("tone_mono.ogg").c_str(), &stream));
    std::vector<char> samples;
    // The cap is no multiple of the 4096 passed before it, so the exact size below shows that the
    // end is cut to the byte. The file must decode to at least 10000 bytes.
    Sound::DecodeWholeStream(stream, samples, 4096, 10000);
    ov_clear(&stream);
    EXPECT_EQ(10000u, samples.size());
}

TEST(EffectFiles, ATuneIsDecodedIntoRoomMadeOnceForItsWholeLength)
{
    // Grown a piece at a time, a long tune's samples would hold up to twice
    // their size while the game keeps them.
    OggVorbis_File stream;
    ASSERT_EQ(0, ov_fopen(DataFile("tone_mono.ogg").c_str(), &stream));
    // ov_pcm_total counts samples per channel, so two bytes each is the full size for a mono file
    // only.
    std::size_t const bytes = static_cast<std::size_t>(ov_pcm_total(&stream, -1)) * 2;
    std::vector<char> samples;
    Sound::DecodeWholeStream(stream, samples, 4096);
    ov_clear(&stream);
    EXPECT_EQ(bytes, samples.size());
    EXPECT_EQ(samples.size(), samples.capacity());
}

} // namespace
