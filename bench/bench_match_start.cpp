// The first ten seconds of a real match as a player starts it: the game
// object with the program's own links at 800x600 on the OpenGL renderer
// (Mesa's software renderer under Xvfb), clicked from "Main" through the
// profile page to a hosted lobby of computer players and started. The game
// clock is held and moved on 16 ms a frame, so the same game moments (the
// countdown's numbers, the music's turns, the first station update) fall in
// the same frames every run.
//
// Timed: the 625 frames (ten seconds) after the countdown's set-up frame,
// which turns the page and builds the match and is reported on its own.
// Each frame's wall time and the main thread's CPU time are kept: a hitch
// of the game's own (something loaded or built the first time) shows in
// both; a frame the machine's load stretched, in the wall time alone. The
// run prints, for each match and over all, the median frame, the slowest,
// where it fell (game ms after the set-up) and their ratio, the set-up
// frame over the median frame, and ends with status 1 when the median of the
// wall-time ratios is over 3. On a loaded machine the wall time of a frame
// can stretch for want of a core; the main thread's CPU time is what the
// game itself spends, and the medians over the matches are the figures.
//
// Not a Google Benchmark: every match needs a fresh game object, the
// process's one, so each runs in a child process. Arguments: the number of
// matches (default 5). Run under an X server with ALSOFT_DRIVERS=null.
#include "support/GameDriver.h"
#include "support/MenuClick.h"

#include "game/Game.h"
#include "game/links/ProgramLinks.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

int const FrameMs = 16;
int const TimedFrames = 10000 / FrameMs;

struct Series
{
    double medianMs = 0.0;
    double slowestMs = 0.0;
    int slowestAtMs = 0;
};

struct Figures
{
    double setUpMs = 0.0;
    double setUpCpuMs = 0.0;
    Series wall;
    Series cpu;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::size_t const n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

Series Summed(std::vector<double> const& ms)
{
    Series s;
    auto const slowest = std::max_element(ms.begin(), ms.end());
    s.medianMs = Median(ms);
    s.slowestMs = *slowest;
    s.slowestAtMs = static_cast<int>(slowest - ms.begin() + 1) * FrameMs;
    return s;
}

double ThreadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One frame's wall and main-thread CPU milliseconds.
void TimedFrame(game_driver::GameDriver& driver, double& wall, double& cpu)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point const begin = Clock::now();
    double const cpuBegin = ThreadCpuMs();
    driver.Frame();
    cpu = ThreadCpuMs() - cpuBegin;
    wall = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// One match in this process; the figures, or a line saying what stopped it.
std::string PlayMatch(Figures& figures)
{
    std::unique_ptr<Links::ProgramLinks> links;
    game_driver::Options options = game_driver::ProgramOptions(links);
    options.frameMs = FrameMs;
    options.wallSeconds = 110.0;
    game_driver::GameDriver driver(options);
    if (!driver.Start({"-nosplash"}))
        return "no game: " + driver.Error() + " (run under xvfb-run)";
    if (!driver.RunUntil([&] { return driver.MenuPage() == "Main"; }, 120))
        return "the game never showed \"Main\"";
    if (!menu_click::ClickWidget(driver, "main - single pb") ||
        !menu_click::ClickWidget(driver, "profsel - host pb") ||
        !menu_click::ClickWidget(driver, "lobby - go pb", 0))
        return "the lobby did not start a match (page \"" + driver.MenuPage() + "\")";
    // The lobby's page turn, up to the frame that sets the countdown up.
    if (!driver.RunUntil([&] { return driver.State() == CountdownState; }, 300))
        return "no countdown: state " + std::to_string(driver.State());
    TimedFrame(driver, figures.setUpMs, figures.setUpCpuMs);

    std::vector<double> wall(TimedFrames), cpu(TimedFrames);
    driver.Key(SDLK_w, true);
    for (int i = 0; i < TimedFrames; ++i)
        TimedFrame(driver, wall[i], cpu[i]);
    if (driver.State() < CountdownState || driver.OutOfTime())
        return "the match ended within its first ten seconds";
    figures.wall = Summed(wall);
    figures.cpu = Summed(cpu);
    return "";
}

// The match in a child process, its figures back through a pipe.
bool PlayMatchInChild(Figures& figures)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    pid_t const child = fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        close(ends[0]);
        Figures own;
        std::string const failure = PlayMatch(own);
        if (!failure.empty())
            std::fprintf(stderr, "bench_match_start: %s\n", failure.c_str());
        else if (write(ends[1], &own, sizeof own) != sizeof own)
            _exit(2);
        _exit(failure.empty() ? 0 : 1);
    }
    close(ends[1]);
    bool const got = read(ends[0], &figures, sizeof figures) == sizeof figures;
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Print(char const* what, Series const& s)
{
    std::printf("  %s: median %.2f ms, slowest %.2f ms at %d ms, slowest/median %.2f\n", what,
                s.medianMs, s.slowestMs, s.slowestAtMs, s.slowestMs / s.medianMs);
}

} // namespace

int main(int argc, char** argv)
{
    int const matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> wallRatios, cpuRatios, setUpWallRatios, setUpCpuRatios;
    for (int m = 0; m < matches; ++m)
    {
        Figures f;
        if (!PlayMatchInChild(f))
        {
            std::printf("match %d: no figures\n", m + 1);
            continue;
        }
        std::printf("match %d: set-up frame %.2f ms (main thread %.2f ms), set-up/median %.2f "
                    "wall, %.2f main thread\n",
                    m + 1, f.setUpMs, f.setUpCpuMs, f.setUpMs / f.wall.medianMs,
                    f.setUpCpuMs / f.cpu.medianMs);
        Print("wall", f.wall);
        Print("main thread", f.cpu);
        std::fflush(stdout);
        wallRatios.push_back(f.wall.slowestMs / f.wall.medianMs);
        cpuRatios.push_back(f.cpu.slowestMs / f.cpu.medianMs);
        setUpWallRatios.push_back(f.setUpMs / f.wall.medianMs);
        setUpCpuRatios.push_back(f.setUpCpuMs / f.cpu.medianMs);
    }
    if (wallRatios.empty())
        return 1;
    double const ratio = Median(wallRatios);
    std::printf("== %zu matches, %d frames each: median slowest/median %.2f wall (at most 3), "
                "%.2f main thread; set-up/median %.2f wall, %.2f main thread\n",
                wallRatios.size(), TimedFrames, ratio, Median(cpuRatios), Median(setUpWallRatios),
                Median(setUpCpuRatios));
    return ratio <= 3.0 ? 0 : 1;
}
