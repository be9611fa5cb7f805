// What one chat line costs the lobby's chat list (the front-end page's own
// list box, wrapping, five rows shown): the lobby's steps for a received
// line (insert, scroll to the newest row, keep the newest rows) and the
// painting of the rows the next frame's draw does, with 10, 1,000 and
// 10,000 lines already said, for a short line and for a flood's line of
// 250 bytes, which wraps into several rows. The cost must not grow with the
// lines said.
// Runs from the source tree, wherever it was started.
#include "RunInSourceTree.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/frontend/Lobby.h"
#include "support/GuiTeardown.h"
#include "support/SizedWindow.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

void AddLine(GUI::ZBListBox& list, std::string const& line)
{
    int const before = list.numChoices();
    list.insertChoice(line);
    for (int added = list.numChoices() - before; added > 0; --added)
        list.doScrollDown();
    list.keepNewestChoices(cLobby::ChatRows);
    // What the frame's draw paints.
    list.composedImage();
}

void BM_ChatLineAfterEarlierLines(benchmark::State& state)
{
    sized_window::SizedWindow window;
    Render::NullGraphics::Create(800, 600);
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
    if (auto* const list =
            GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("lobby - chat messages lb"))
    {
        for (int i = 0; i < state.range(0); ++i)
            AddLine(*list, "Flooder: line " + std::to_string(i));
        int n = 0;
        for (auto _ : state)
            AddLine(*list, "Honest: line " + std::to_string(n++) +
                               std::string(static_cast<std::size_t>(state.range(1)), 'x'));
        state.counters["rows"] = static_cast<double>(list->numChoices());
    }
    else
        state.SkipWithError("the front-end page file has no chat list");
    gui_teardown::Close(gui_teardown::Menu | gui_teardown::Renderer);
}
BENCHMARK(BM_ChatLineAfterEarlierLines)
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 240})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
