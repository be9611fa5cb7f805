// Costs of the GUI's page files and frames:
// - building the test fixture page file (every element) and each shipped
//   page file on the null renderer, with the real fonts and pictures;
// - one GUI frame (menu draw and the renderer's RenderAll) on the busiest
//   front-end pages, on the OpenGL renderer; needs a display (Xvfb);
// - how steady those frames are over 200 of them (slowest against median),
//   with the C library's heap settings and with the game's.
// Runs from the source tree, wherever it was started.
#include "BenchWindow.h"
#include "RunInSourceTree.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/HeapTuning.h"
#include "platform/InputMgr.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

class BenchWindow : public Window::GameWindow
{
public:
    BenchWindow()
    {
        m_width = 800;
        m_height = 600;
        s_window = this;
    }
    ~BenchWindow() override { s_window = nullptr; }
    bool SetWindowSize(int, int) override { return false; }
    bool SetFullScreen(bool) override { return false; }
    void SetTitle(std::string const&) override {}
    void SetIcon(std::string const&) override {}
    char* GetTitle() override { return nullptr; }
};

char const* const Files[] = {"tests/gui/fixtures/pages/every_element.xml",
                             "resources/gui/frontend.xml", "resources/gui/ingame.xml"};

// The picture cache stays between builds, as in the game, where the same
// pictures serve every load; the pages and their widgets go with the file.
void BM_BuildPageFile(benchmark::State& state)
{
    BenchWindow window;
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
    GUI::ZBImage::DeleteAllTextures();
    GUI::ZBImage::DeleteImageCache();
    Render::Graphics::Destroy();
}
BENCHMARK(BM_BuildPageFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The first build, with every picture decoded (the cache emptied each time).
void BM_BuildPageFileCold(benchmark::State& state)
{
    BenchWindow window;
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
        GUI::ZBImage::DeleteAllTextures();
        GUI::ZBImage::DeleteImageCache();
        state.ResumeTiming();
    }
    state.SetLabel(path);
    Render::Graphics::Destroy();
}
BENCHMARK(BM_BuildPageFileCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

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

// How steady GUI frames are: 200 frames of one busy page, each timed on its own; the figures
// are the median and the slowest frame, and the ratio of the two (also for the CPU time).
void FrameSteadiness(benchmark::State& state)
{
    if (!OpenBenchWindow(state))
        return;
    {
        GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
        menu->MakeMenu("resources/gui/frontend.xml");
        menu->setPage(BusyPages[state.range(0)], false);
        std::vector<double> frames, cpu;
        for (auto _ : state)
        {
            for (int i = 0; i < 5; ++i)
            {
                menu->draw();
                Render::Graphics::Instance()->RenderAll();
            }
            frames.clear();
            cpu.clear();
            for (int i = 0; i < 200; ++i)
            {
                auto const start = std::chrono::steady_clock::now();
                double const cpuStart = ProcessCpuMs();
                menu->draw();
                Render::Graphics::Instance()->RenderAll();
                std::chrono::duration<double, std::milli> const took =
                    std::chrono::steady_clock::now() - start;
                frames.push_back(took.count());
                cpu.push_back(ProcessCpuMs() - cpuStart);
            }
        }
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        double const median = frames[frames.size() / 2];
        state.counters["median_ms"] = median;
        state.counters["slowest_ms"] = frames.back();
        state.counters["slowest_per_median"] = frames.back() / median;
        state.counters["cpu_slowest_per_median"] = cpu.back() / cpu[cpu.size() / 2];
        state.SetLabel(menu->current() ? menu->current()->name() : "no page");
        GUI::ZBMenu::DestroyMenu();
        GUI::ZBImage::DeleteAllTextures();
        GUI::ZBImage::DeleteImageCache();
        Input::cInputMgr::DeleteInputMgr();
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
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GuiFrameSteadiness(benchmark::State& state)
{
    TuneHeap();
    FrameSteadiness(state);
}
BENCHMARK(BM_GuiFrameSteadiness)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GuiFrame(benchmark::State& state)
{
    TuneHeap();
    if (!OpenBenchWindow(state))
        return;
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
        GUI::ZBMenu::DestroyMenu();
        GUI::ZBImage::DeleteAllTextures();
        GUI::ZBImage::DeleteImageCache();
        Input::cInputMgr::DeleteInputMgr();
    }
    gl_window::Close();
}
BENCHMARK(BM_GuiFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
