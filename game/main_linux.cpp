// Program entry of the Linux build: one game object, started once, then one
// frame after another until the game's clean-up ends it. The game reaches
// sound, the network, the HUD and the lobby through the links installed
// here. SIGTERM and SIGINT become the same quit event as closing the
// window, from the first line of main on, and end the program within a
// bounded time even where the main thread cannot answer them
// (platform/QuitSignals.h).
//
// A window destroyed from outside ends the game as closing it does; a
// connection to the X server that is cut saves the profiles and ends with
// status 0 (see platform/WindowWatch.h).
//
// It runs from the game's folder: without resources/ in the working
// directory it says so in one line and ends with status 1. The window is
// asked of X11 unless SDL_VIDEODRIVER names a driver: SDL would otherwise
// fall back to its text-terminal driver, take the terminal over and fail
// anyway; no X display is one line and status 1 too, and so is a menu file
// that builds no main menu.
//
// With PORCHLARK_FRAME_TIMES naming a file, every frame writes one line to
// it: when its work began (CLOCK_MONOTONIC, milliseconds, as perf's
// -k CLOCK_MONOTONIC stamps its samples), how long the work took and the
// game's state, for finding a slow frame in a trace.
#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "platform/GameWindow.h"
#include "platform/HeapTuning.h"
#include "platform/QuitSignals.h"
#include "platform/WindowWatch.h"
#include "profiles/ProfileManager.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>

namespace
{
// How long a SIGTERM or SIGINT may wait for the game's next frame (a slow
// level load on a busy machine takes a few seconds).
int const QuitGraceSeconds = 10;

// The X watch runs it on the main thread, the quit watch on its own, and
// both end the process after it: the second to come waits for the first
// and does not write the file again.
void SaveProfilesOnTheWayOut()
{
    static std::once_flag saved;
    std::call_once(saved, [] { cProfileManager::GetProfileManager()->SaveProfiles(); });
}

bool HasResources()
{
    struct stat info;
    return stat("resources", &info) == 0 && S_ISDIR(info.st_mode);
}

double MonotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The frame log of PORCHLARK_FRAME_TIMES; does nothing without it.
class FrameLog
{
public:
    FrameLog()
    {
        if (char const* const path = std::getenv("PORCHLARK_FRAME_TIMES"))
            if (*path && !(m_file = std::fopen(path, "w")))
                std::fprintf(stderr, "Porchlark: cannot write the frame log %s\n", path);
    }
    ~FrameLog()
    {
        if (m_file)
            std::fclose(m_file);
    }
    FrameLog(FrameLog const&) = delete;
    FrameLog& operator=(FrameLog const&) = delete;

    bool On() const { return m_file != nullptr; }
    void Note(double began, double ended, int state)
    {
        std::fprintf(m_file, "%.3f %.3f %d\n", began, ended - began, state);
        std::fflush(m_file);
    }

private:
    std::FILE* m_file = nullptr;
};

std::string WorkingFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : "the working directory";
}
} // namespace

int main(int argc, char** argv)
{
    if (!HasResources())
    {
        std::fprintf(stderr,
                     "Porchlark: resources/ not found in %s; run it from the game's folder\n",
                     WorkingFolder().c_str());
        return 1;
    }
    char const* const chosen = std::getenv("SDL_VIDEODRIVER");
    bool const askedForX11 = !chosen || !*chosen;
    if (askedForX11)
        setenv("SDL_VIDEODRIVER", "x11", 1);

    // A cut connection to the X server leaves no way back to the game's
    // clean-up, and neither does a SIGTERM while the main thread waits in a
    // call that nothing interrupts: the profiles are saved on the way out.
    Platform::SetLastWords(SaveProfilesOnTheWayOut);
    Platform::WatchQuitSignals(SaveProfilesOnTheWayOut, QuitGraceSeconds);
    // Before the first frame: the frame frees and allocates again every time.
    Platform::KeepFreedMemoryForReuse();
    Game& game = Game::GameGet();
    // Sound, network, HUD and front end: installed before the first page
    // file loads, gone again before the game object.
    Links::ProgramLinks links(game);
    links.Install();
    try
    {
        game.GameInitialize(argc, argv);
        FrameLog log;
        for (;;)
        {
            if (log.On())
            {
                double const began = MonotonicMs();
                game.GameUpdate();
                log.Note(began, MonotonicMs(), game.CurrentState());
            }
            else
                game.GameUpdate();
            game.WaitForNextFrame();
        }
    }
    catch (Game::GameOverException const&)
    {
        return 0;
    }
    catch (Game::StartUpFailure const&)
    {
        return 1;
    }
    // Every part says what went wrong where it can go on; what still gets
    // here ends the game with one line rather than an abort.
    catch (char const* text)
    {
        std::fprintf(stderr, "Porchlark: %s; the game cannot go on\n", text ? text : "");
        return 1;
    }
    catch (std::exception const& e)
    {
        std::fprintf(stderr, "Porchlark: %s; the game cannot go on\n", e.what());
        return 1;
    }
    catch (Window::GameWindow::SetUpFailure const&)
    {
        std::string const reason = SDL_GetError();
        // The window failed: X itself, or what came after it?
        bool const noDisplay = askedForX11 && SDL_Init(SDL_INIT_VIDEO) < 0;
        SDL_Quit();
        if (noDisplay)
            std::fputs("Porchlark: no X display\n", stderr);
        else
            std::fprintf(stderr, "Porchlark: could not open the game window: %s\n", reason.c_str());
        return 1;
    }
}
