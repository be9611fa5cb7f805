// An effect that must be heard: OpenAL Soft's wave backend writes what it
// mixes to a WAV file, which the test reads back.
#include "SoundTestSupport.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace SoundTest;

namespace
{

// `bits` stays 0 when the file has no usable format chunk.
struct Wave
{
    int bits = 0;
    std::vector<unsigned char> samples;
};

std::uint32_t Le32(unsigned char const* p)
{
    // The top byte is widened to unsigned first, since 0x80 or more shifted by 24 does not fit a
    // signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

Wave ReadWave(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> const bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    Wave wave;
    // The chunks start after "RIFF", a four-byte size and "WAVE".
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        std::uint32_t const size = Le32(&bytes[at + 4]);
        size_t const body = at + 8;
        // A chunk may claim more bytes than the file holds, so its end is cut to the file's.
        size_t const end = std::min(bytes.size(), body + size);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size())
            wave.bits = bytes[body + 14] | bytes[body + 15] << 8;
        if (std::memcmp(&bytes[at], "data", 4) == 0)
            wave.samples.assign(bytes.begin() + body, bytes.begin() + end);
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    return wave;
}

TEST(HeardEffect, DropOffAtTheListenerIsNotSilent)
{
    std::string const root = MakeTempDirectory("wave");
    std::string const wav = root + "/out.wav";
    std::string const config = root + "/alsoft.conf";
    FILE* const file = std::fopen(config.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fprintf(file, "[wave]\nfile=%s\n", wav.c_str());
    std::fclose(file);
    // A process of its own keeps the driver and configuration settings away from the other tests.
    RunInChild(
        [&]
        {
            UseDriver("wave");
            setenv("ALSOFT_CONF", config.c_str(), 1);
            InDirectory here(PORCHLARK_SOURCE_DIR);
            Sound::cSoundMgr::GetSoundMgr();
            Sound::cSoundLocation const at = Sound::cSoundMgr::GetSoundMgr().listener().location();
            Sound::cStaticSound::Instance()->PlaySound("Drop Off", at.x, at.y, at.z, false);
            SDL_Delay(900);
            // Closing the device lets the backend finish the WAV file before it is read.
            DeleteSoundSingletons();
            return true;
        },
        [](std::string const& said) { EXPECT_EQ("", said); });

    Wave const wave = ReadWave(wav);
    ASSERT_GT(wave.samples.size(), 1000u);
    // 8-bit WAV samples are unsigned and rest at 0x80; wider ones are signed and rest at 0.
    unsigned char const silence = wave.bits == 8 ? 0x80 : 0;
    size_t loud = 0;
    for (unsigned char b : wave.samples)
        if (b != silence)
            ++loud;
    // The effect need not fill the whole recording, so a tenth of the bytes is enough.
    EXPECT_GT(loud, wave.samples.size() / 10) << "bits " << wave.bits;
}

} // namespace
