// Costs of the GUI's page files and frames:
// - building the test fixture page file (every element) and each shipped
//   page file on the null renderer, with the real fonts and pictures;
// - one GUI frame (menu draw and the renderer's RenderAll) on the busiest
//   front-end pages, on the OpenGL renderer; needs a display (Xvfb).
// Runs from the source tree, wherever it was started.
#include "BenchWindow.h"
#include "RunInSourceTree.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/InputMgr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

void BM_GuiFrame(benchmark::State& state)
{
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
