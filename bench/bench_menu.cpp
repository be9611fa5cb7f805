// Costs of the GUI's page files and frames:
// - building the test fixture page file (every element) and each shipped
//   page file on the null renderer, with the real fonts and pictures;
// - building generated pages of many widgets: labels on one page, labels
//   in one box, push buttons each connected to one check box, with the heap
//   the built page holds, its texture pages and the process's peak (run one
//   alone for its own);
// - fitting text: a 200-character line wrapped into a list box's rows, and
//   the same line typed into a line edit key by key;
// - advancing every frame animation once, as each GUI frame does;
// - one GUI frame (menu draw and the renderer's RenderAll) on the busiest
//   front-end pages, on the OpenGL renderer; needs a display (Xvfb);
// - how steady those frames are over 200 of them (slowest against median),
//   and the page faults each costs, with the C library's heap settings and
//   with the game's;
// - both with the overlay's sprites in runs (batched/1, the game's way) and
//   each sprite drawn on its own (batched/0), in the same run;
// - as a yardstick for those, how steady a fixed piece of work is on the
//   same machine in the same run.
// Runs from the source tree, wherever it was started.
#include "BenchWindow.h"
#include "support/GuiTeardown.h"
#include "RunInSourceTree.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "gui/ZBImageAnimation.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "support/SizedWindow.h"
#include "platform/HeapTuning.h"
#include "platform/InputMgr.h"
#include "platform/Ticks.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

char const* const Files[] = {"tests/gui/fixtures/pages/every_element.xml",
                             "resources/gui/frontend.xml", "resources/gui/ingame.xml"};

// The picture cache stays between builds, as in the game, where the same
// pictures serve every load; the pages and their widgets go with the file.
void BM_BuildPageFile(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    std::string const path = Files[state.range(0)];
    std::size_t widgets = 0;
    for (auto _ : state)
    {
        GUI::ZBGUIFile file(path);
        file.MakeMenu();
        widgets = file.widgets().size();
        benchmark::DoNotOptimize(file.GetDefaultPage());
    }
    state.SetLabel(path);
    state.counters["widgets"] = static_cast<double>(widgets);
    gui_teardown::Close(gui_teardown::Renderer);
}
BENCHMARK(BM_BuildPageFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The first build, with every picture decoded (the cache emptied each time).
void BM_BuildPageFileCold(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    std::string const path = Files[state.range(0)];
    for (auto _ : state)
    {
        {
            GUI::ZBGUIFile file(path);
            file.MakeMenu();
            benchmark::DoNotOptimize(file.GetDefaultPage());
        }
        state.PauseTiming();
        gui_teardown::Close();
        state.ResumeTiming();
    }
    state.SetLabel(path);
    Render::Graphics::Destroy();
}
BENCHMARK(BM_BuildPageFileCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// What the game builds before its first picture: the splash page of the front end alone,
// cold as at start-up; against BM_BuildPageFileCold/1, the whole file it built before.
void BM_BuildSplashPageAheadCold(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    for (auto _ : state)
    {
        {
            GUI::ZBGUIFile file("resources/gui/frontend.xml");
            file.MakePage("Tollmere");
            benchmark::DoNotOptimize(file.page("Tollmere"));
        }
        state.PauseTiming();
        gui_teardown::Close();
        state.ResumeTiming();
    }
    Render::Graphics::Destroy();
}
BENCHMARK(BM_BuildSplashPageAheadCold)->Unit(benchmark::kMillisecond);

// A generated page file of state.range(0) widgets without texts (so that
// the figures are the building's own, not the font renderer's), built once
// per iteration; the widgets counter tells how many the file holds.
enum class Generated
{
    LabelsOnAPage,
    LabelsInABox,
    ConnectedButtons
};

std::string WriteGeneratedPage(Generated kind, long count)
{
    std::filesystem::path const path =
        std::filesystem::temp_directory_path() /
        ("porchlark-bench-page-" + std::to_string(static_cast<int>(kind)) + "-" +
         std::to_string(count) + ".xml");
    std::ofstream out(path, std::ios::binary);
    out << "<ZBGUI default=\"P\" >\n<ZBPAGE name=\"P\" >\n";
    // The target comes first: a search from the end meets it last.
    if (kind == Generated::ConnectedButtons)
        out << "<ZBCHECKBOX name=\"target\" />\n";
    if (kind == Generated::LabelsInABox)
        out << "<ZBVBOX name=\"column\" x=\"0\" y=\"0\" spacing=\"0.001\" >\n";
    for (long i = 0; i < count; ++i)
    {
        std::string const name = "w" + std::to_string(i);
        if (kind == Generated::ConnectedButtons)
            out << "<ZBPUSHBUTTON name=\"" << name << "\" clicked=\"target\" />\n";
        else
            out << "<ZBLABEL name=\"" << name << "\" x=\"0.1\" y=\"0.1\" />\n";
    }
    if (kind == Generated::LabelsInABox)
        out << "</ZBVBOX>\n";
    out << "</ZBPAGE>\n</ZBGUI>\n";
    return path.string();
}

template <Generated Kind> void BM_BuildGeneratedPage(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    std::string const path = WriteGeneratedPage(Kind, state.range(0));
    std::size_t widgets = 0;
    std::size_t pages = 0;
    double heapMb = 0;
    auto const heapInUse = []
    {
        struct mallinfo2 const info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    };
    for (auto _ : state)
    {
        double const before = heapInUse();
        GUI::ZBGUIFile file(path);
        file.MakeMenu();
        widgets = file.widgets().size();
        heapMb = heapInUse() - before;
        pages = GUI::ZBImage::mRoots.size();
        benchmark::DoNotOptimize(file.GetDefaultPage());
    }
    state.counters["widgets"] = static_cast<double>(widgets);
    // The heap the built page holds, and the process's peak so far (run one benchmark alone
    // for its own peak).
    state.counters["heap_mb"] = heapMb;
    // The texture pages the widgets' pictures take (alike buttons share one picture).
    state.counters["texture_pages"] = static_cast<double>(pages);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove(path);
    gui_teardown::Close(gui_teardown::Renderer);
}
BENCHMARK_TEMPLATE(BM_BuildGeneratedPage, Generated::LabelsOnAPage)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildGeneratedPage, Generated::LabelsInABox)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildGeneratedPage, Generated::ConnectedButtons)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A chat line of 200 characters: words of three to nine letters.
std::string LongLine()
{
    std::string line;
    for (int word = 0; line.size() < 200; ++word)
    {
        if (!line.empty())
            line += ' ';
        line.append(static_cast<std::size_t>(3 + word % 7), static_cast<char>('a' + word % 26));
    }
    line.resize(200);
    return line;
}

// One insertion of the line into a wrapping list box of the default skins
// (so that it wraps into several rows), on the null renderer.
void BM_ListBoxWrapLongLine(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    {
        std::string const line = LongLine();
        GUI::ZBListBox box(nullptr, "chat", 5, true, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, true);
        for (auto _ : state)
        {
            box.insertChoice(line);
            state.PauseTiming();
            box.clearChoices();
            state.ResumeTiming();
        }
        box.insertChoice(line);
        state.counters["rows"] = static_cast<double>(box.numChoices());
    }
    gui_teardown::Close(gui_teardown::Renderer);
}
BENCHMARK(BM_ListBoxWrapLongLine)->Unit(benchmark::kMillisecond);

// The line typed into a line edit of the default skins, one key at a time:
// the view follows the end of the text at every key.
void BM_LineEditTypeLongLine(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    {
        std::string const line = LongLine();
        for (auto _ : state)
        {
            GUI::ZBLineEdit edit(nullptr, "entry", nullptr, nullptr, -1, nullptr);
            for (char const c : line)
                edit.keyPressHandler(GUI::ZBWidget::KeyButtonEvent{c, c, true});
            benchmark::DoNotOptimize(edit.firstCharIndex());
        }
    }
    gui_teardown::Close(gui_teardown::Renderer);
}
BENCHMARK(BM_LineEditTypeLongLine)->Unit(benchmark::kMillisecond);

// state.range(0) animations of two frames on the fixed clock, advanced in
// one call per iteration.
void BM_UpdateAllAnimations(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    Platform::SetFixedTicks(0);
    {
        std::vector<std::unique_ptr<GUI::ZBImageAnimation>> animations;
        for (int i = 0; i < state.range(0); ++i)
            animations.push_back(std::make_unique<GUI::ZBImageAnimation>(
                std::vector<GUI::ZBImage*>{new GUI::ZBImage(0.01f, 0.01f, "", true),
                                           new GUI::ZBImage(0.02f, 0.01f, "", true)},
                10, "a"));
        unsigned int time = 0;
        for (auto _ : state)
        {
            time += 100;
            Platform::SetFixedTicks(time);
            GUI::ZBImageAnimation::UpdateAllAnimations();
        }
    }
    Platform::UseRealTicks();
    gui_teardown::Close(gui_teardown::Renderer);
}
BENCHMARK(BM_UpdateAllAnimations)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

char const* const BusyPages[] = {"Options", "Lobby", "Main"};

bool s_heapTuned = false;

// The heap kept as the game keeps it (the first GUI frame benchmark to run sets it for the
// rest of the run).
void TuneHeap()
{
    Platform::KeepFreedMemoryForReuse();
    s_heapTuned = true;
}

// CPU time of the whole process (the driver's threads too), which other programs on a
// shared machine disturb less than the wall clock.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Page faults of the whole process so far (the driver's threads too): a frame that faults
// its heap in again costs several milliseconds more than one that reuses it.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Times the process's threads were taken off a processor they still wanted, so far: on a
// shared machine each costs a frame up to a time slice of another program.
long Preemptions()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nivcsw;
}

// 200 calls of `step`, each timed on its own after 5 untimed ones; the counters are the
// median and the slowest call, the ratio of the two (also for the process's CPU time), and the
// page faults and preemptions per call.
template <typename Step> void MeasureSteadiness(benchmark::State& state, Step const& step)
{
    std::vector<double> frames, cpu;
    long faults = 0;
    long preemptions = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 5; ++i)
            step();
        frames.clear();
        cpu.clear();
        long const faultsBefore = MinorFaults();
        long const preemptionsBefore = Preemptions();
        for (int i = 0; i < 200; ++i)
        {
            auto const start = std::chrono::steady_clock::now();
            double const cpuStart = ProcessCpuMs();
            step();
            std::chrono::duration<double, std::milli> const took =
                std::chrono::steady_clock::now() - start;
            frames.push_back(took.count());
            cpu.push_back(ProcessCpuMs() - cpuStart);
        }
        faults = MinorFaults() - faultsBefore;
        preemptions = Preemptions() - preemptionsBefore;
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpu.begin(), cpu.end());
    double const median = frames[frames.size() / 2];
    double const count = static_cast<double>(frames.size());
    state.counters["median_ms"] = median;
    state.counters["slowest_ms"] = frames.back();
    state.counters["slowest_per_median"] = frames.back() / median;
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["cpu_slowest_per_median"] = cpu.back() / cpu[cpu.size() / 2];
    state.counters["faults_per_frame"] = static_cast<double>(faults) / count;
    state.counters["preempted_per_frame"] = static_cast<double>(preemptions) / count;
}

// How steady GUI frames are: 200 frames of one busy page (menu draw and RenderAll).
void FrameSteadiness(benchmark::State& state)
{
    Render::OpenGLGraphics* const graphics = OpenBenchWindow(state);
    if (!graphics)
        return;
    graphics->UseSpriteBatching(state.range(1) != 0);
    {
        GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/frontend.xml");
        menu->setPage(BusyPages[state.range(0)], false);
        MeasureSteadiness(state,
                          [menu]
                          {
                              menu->draw();
                              Render::Graphics::Instance()->RenderAll();
                          });
        state.SetLabel(menu->current() ? menu->current()->name() : "no page");
        gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
    }
    gl_window::Close();
}

// With the C library's own heap settings: only meaningful before any benchmark here tuned
// the heap, which the order of registration sees to.
void BM_GuiFrameSteadinessUntuned(benchmark::State& state)
{
    if (s_heapTuned)
    {
        state.SkipWithError("the heap is already tuned in this run");
        return;
    }
    FrameSteadiness(state);
}
BENCHMARK(BM_GuiFrameSteadinessUntuned)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"page", "batched"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GuiFrameSteadiness(benchmark::State& state)
{
    TuneHeap();
    FrameSteadiness(state);
}
BENCHMARK(BM_GuiFrameSteadiness)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"page", "batched"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The yardstick for the figures above: the same measurement of a fixed piece of work with
// no driver, window or display server, one thread blending a picture over a frame twice as a
// software renderer would (about as long as a GUI frame's drawing). Whatever makes its slowest
// call slower than its median is the machine's (other programs, the processor's sharing), not
// the game's: a GUI frame cannot be held steadier than this on the same machine.
void BM_FixedWorkSteadiness(benchmark::State& state)
{
    int const width = 800;
    int const height = 600;
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * height, 0xff202020u);
    std::vector<std::uint32_t> picture(512 * 512);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x80000000u;
    auto const blend = [&]
    {
        for (int layer = 0; layer < 2; ++layer)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    std::uint32_t const src = picture[(y & 511) * 512 + (x & 511)];
                    std::uint32_t& dst = frame[static_cast<std::size_t>(y) * width + x];
                    std::uint32_t const a = src >> 24;
                    std::uint32_t out = 0xff000000u;
                    for (int shift = 0; shift < 24; shift += 8)
                    {
                        std::uint32_t const s = (src >> shift) & 0xff;
                        std::uint32_t const d = (dst >> shift) & 0xff;
                        out |= ((s * a + d * (255 - a)) / 255) << shift;
                    }
                    dst = out;
                }
        benchmark::DoNotOptimize(frame.data());
    };
    MeasureSteadiness(state, blend);
}
BENCHMARK(BM_FixedWorkSteadiness)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GuiFrame(benchmark::State& state)
{
    TuneHeap();
    Render::OpenGLGraphics* const graphics = OpenBenchWindow(state);
    if (!graphics)
        return;
    graphics->UseSpriteBatching(state.range(1) != 0);
    {
        GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/frontend.xml");
        menu->setPage(BusyPages[state.range(0)], false);
        for (int i = 0; i < 3; ++i)
        {
            menu->draw();
            Render::Graphics::Instance()->RenderAll();
        }
        for (auto _ : state)
        {
            menu->draw();
            Render::Graphics::Instance()->RenderAll();
        }
        state.SetLabel(menu->current() ? menu->current()->name() : "no page");
        gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
    }
    gl_window::Close();
}
BENCHMARK(BM_GuiFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"page", "batched"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
