// The frame of a match against seven computer players on the real game
// object: the program's own links (HUD, front end, sound on the null
// device), its OpenGL renderer at 800x600 under Xvfb, a hosted lobby filled
// with computer players and started, then the match frame by frame on the
// fixed clock (16 ms a frame). Every computer player without a gag is handed
// one (whipper snappers, cream pies and bags of coal in turn) and its mind
// set on using it, as on a gag it fetched from a station, so that gags fly
// the whole time, their particles with them; each computer player still
// picks its own moment to throw.
//
// Reported: the frame (median, slowest, frames per second) and the gags
// thrown per second of game time.
#include "FrameTimes.h"
#include "HostedLobby.h"
#include "QuietStdout.h"
#include "RunInSourceTree.h"

#include "support/GameDriver.h"
#include "support/TemporaryFolder.h"

#include "ai/Player.h"
#include "game/AIPlayer.h"
#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "gui/frontend/Lobby.h"
#include "platform/GameWindow.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{

int const Computers = 7;
int const MatchFrames = 600;
int const MatchState = InGameState;
Gag const Handed[3] = {WhipperSnapper, CreamPie, BagOCoal};

// Hands a gag to every computer player that holds none; counts the throws
// begun since the last call.
class GagSupply
{
public:
    int Frame(Game& game)
    {
        int thrown = 0;
        for (auto const& entry : game.m_players)
        {
            BasicPlayer* const player = entry.second;
            if (!dynamic_cast<AIPlayer*>(player))
                continue;
            bool& was = m_thrown[entry.first];
            if (player->mGagThrown && !was)
                ++thrown;
            was = player->mGagThrown;
            if (player->mCurGag == NoGag && !player->mThrowingGag)
                player->SetCurGag(Handed[m_next++ % 3]);
        }
        for (c_PLAYER& mind : game.m_aiModule.m_AIPlayers)
            mind.m_GagActive = true;
        return thrown;
    }

private:
    std::map<int, bool> m_thrown;
    unsigned m_next = 0;
};

std::string PlayMatch(benchmark::State& state)
{
    QuietStdout quiet;
    temporary_folder::TemporaryFolder const home("porchlark-bench");
    if (home.Path().empty())
        return "no temporary home";
    std::unique_ptr<Links::ProgramLinks> links;
    game_driver::Options options = game_driver::ProgramOptions(links);
    options.home = home.Path();
    options.wallSeconds = 100.0;
    game_driver::GameDriver driver(options);
    if (!driver.Start({"-nosplash", "-nocountdown"}))
        return "no game: " + driver.Error() + " (run under xvfb-run)";
    std::string const lobbyFailure = hosted_lobby::HostLobby(driver);
    if (!lobbyFailure.empty())
        return lobbyFailure;

    cLobby* const lobby = cLobby::GetLobby();
    for (int guard = 0; lobby->NumUsedSlots() < Computers + 1 && guard < cLobby::NumSlots; ++guard)
        lobby->HandleAddAI();
    lobby->HandleGoPB();
    if (!driver.RunUntil([&] { return driver.State() == MatchState; }, 600))
        return "no match: state " + std::to_string(driver.State());
    Game& game = driver.TheGame();
    int computers = 0;
    for (auto const& entry : game.m_players)
        if (dynamic_cast<AIPlayer*>(entry.second))
            ++computers;
    if (computers != Computers)
        return std::to_string(computers) + " computer players in the match, not 7";
    Window::GameWindow const* const window = Window::GameWindow::Instance();
    if (!window || window->m_width != 800 || window->m_height != 600)
        return "the match's window is not 800x600";

    // Two seconds into the match: the first gags are in the air.
    GagSupply gags;
    for (int i = 0; i < 120; ++i)
    {
        gags.Frame(game);
        driver.Frame();
    }
    int thrown = 0;
    FrameTimes times(MatchFrames);
    for (auto _ : state)
    {
        thrown += gags.Frame(game);
        times.Time([&] { driver.Frame(); });
    }
    if (driver.State() != MatchState || driver.OutOfTime())
        return "the match ended before its frames were run";
    times.Report(state);
    state.counters["gags_per_s"] = 1000.0 * thrown / (16.0 * static_cast<double>(times.Frames()));
    state.SetLabel("7 computer players throwing gags, 800x600");
    return std::string();
}

void BM_MatchFrameOfTheGameWithSevenComputers(benchmark::State& state)
{
    std::string const failure = PlayMatch(state);
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}
// One run only: the game object is one per process and starts once.
BENCHMARK(BM_MatchFrameOfTheGameWithSevenComputers)
    ->Iterations(MatchFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A second repetition would start a second game object, which this
    // process cannot: asked for repetitions, it still runs the match once.
    int kept = 1;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0)
            std::fprintf(stderr, "bench_game_match: one match a process; %s is left out\n",
                         argv[i]);
        else
            argv[kept++] = argv[i];
    argv[kept] = nullptr;
    return RunBenchmarksInSourceTree(kept, argv);
}
