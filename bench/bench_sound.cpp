// The cost of the game's sound on the main thread: PlaySound decodes the
// whole effect file on every call (a 0.5 s mono and a 2 s stereo effect,
// and five effects in one frame),
// and each load of a tune decodes the whole song into one buffer. A last
// benchmark runs twenty music rotations and reports how much the resident
// memory grew. OpenAL Soft runs on its null backend.
#include "RunInSourceTree.h"

#include "sound/cSoundMgr.h"
#include "sound/cStaticSound.h"

#include <AL/al.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

void OpenSound()
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    Sound::cSoundMgr::GetSoundMgr();
}

void PlayEffect(benchmark::State& state, char const* name)
{
    OpenSound();
    Sound::cStaticSound* const table = Sound::cStaticSound::Instance();
    for (auto _ : state)
    {
        table->PlaySound(name, 0, 0, 0, false);
        state.PauseTiming();
        for (auto const& entry : table->pool())
            alSourceStop(entry.first);
        state.ResumeTiming();
    }
}

void BM_PlaySoundMonoHalfSecond(benchmark::State& state)
{
    PlayEffect(state, "Collect Item");
}
BENCHMARK(BM_PlaySoundMonoHalfSecond)->Unit(benchmark::kMillisecond);

void BM_PlaySoundStereoTwoSeconds(benchmark::State& state)
{
    PlayEffect(state, "Win Round");
}
BENCHMARK(BM_PlaySoundStereoTwoSeconds)->Unit(benchmark::kMillisecond);

// A busy frame: five effects fire at once, each decoded in turn.
void BM_FiveEffectsInOneFrame(benchmark::State& state)
{
    OpenSound();
    Sound::cStaticSound* const table = Sound::cStaticSound::Instance();
    char const* const effects[] = {"Collect Item", "Drop Off", "Knock On TOT", "Cream Pie Hit",
                                   "Whoopie Cushion Hit"};
    for (auto _ : state)
    {
        for (char const* name : effects)
            table->PlaySound(name, 0, 0, 0, false);
        state.PauseTiming();
        for (auto const& entry : table->pool())
            alSourceStop(entry.first);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiveEffectsInOneFrame)->Unit(benchmark::kMillisecond);

char const* const kTunes[] = {"PorchlarkTheme.ogg", "UnderTheSea.ogg", "Vizidazav.ogg",
                              "Rirododo2.0.ogg"};

void BM_LoadTune(benchmark::State& state)
{
    OpenSound();
    Sound::cSoundData data;
    std::string const path = Sound::MUSICPATH + kTunes[state.range(0)];
    state.SetLabel(kTunes[state.range(0)]);
    for (auto _ : state)
        data.UseFile(path);
    unsigned int* list = nullptr;
    unsigned int count = 0;
    data.buffers(list, count);
    ALint bytes = 0;
    alGetBufferi(list[0], AL_SIZE, &bytes);
    state.counters["pcm_bytes"] = bytes;
}
BENCHMARK(BM_LoadTune)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

long ResidentKb()
{
    long kb = -1;
    if (std::FILE* const status = std::fopen("/proc/self/status", "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld", &kb) == 1)
                break;
        std::fclose(status);
    }
    return kb;
}

void BM_TwentyMusicRotations(benchmark::State& state)
{
    OpenSound();
    Sound::cSoundMgr& mgr = Sound::cSoundMgr::GetSoundMgr();
    int const source = mgr.AddSoundSource();
    int const data = mgr.AddSoundData();
    std::string const tunes[] = {Sound::MUSICPATH + "Vizidazav.ogg",
                                 Sound::MUSICPATH + "Rirododo2.0.ogg"};
    mgr.LoadDataFromFile(tunes[1], data);
    mgr.BindDataToSource(data, source);
    long const before = ResidentKb();
    for (auto _ : state)
        for (int rotation = 0; rotation < 20; ++rotation)
        {
            mgr.GetSoundSource(source)->setStatus(Sound::cSoundSource::STOPPED);
            mgr.LoadDataFromFile(tunes[rotation % 2], data);
            mgr.BindDataToSource(data, source);
            mgr.GetSoundSource(source)->setStatus(Sound::cSoundSource::PLAYING);
        }
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
    mgr.UnloadSoundSource(source);
    mgr.UnloadSoundData(data);
}
BENCHMARK(BM_TwentyMusicRotations)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    int const result = RunBenchmarksInSourceTree(argc, argv);
    Sound::cStaticSound::DestroyInstance();
    Sound::cSoundMgr::DeleteSoundMgr();
    Sound::cListener::DeleteListener();
    return result;
}
