// Program entry of the Linux build. Until the game object takes over, it
// opens the game window, clears it each frame and ends cleanly when the
// window is closed (SDL turns SIGTERM and SIGINT into the same quit event).
//
// It runs from the game's folder: without resources/ in the working
// directory it says so in one line and ends with status 1. The window is
// asked of X11 unless SDL_VIDEODRIVER names a driver: SDL would otherwise
// fall back to its text-terminal driver, take the terminal over and fail
// anyway; no X display is one line and status 1 too.
#include "graphics/Graphics.h"
#include "platform/GameWindow.h"
#include "platform/HeapTuning.h"
#include "platform/InputMgr.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool s_quit = false;

void OnRawInput(Input::cInputEvent const* event)
{
    if (dynamic_cast<Input::cQuitEvent const*>(event))
        s_quit = true;
}

bool HasResources()
{
    struct stat info;
    return stat("resources", &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WorkingFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : "the working directory";
}
} // namespace

int main(int, char**)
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

    // Before the driver's first frame: it frees and allocates again every frame.
    Platform::KeepFreedMemoryForReuse();
    Window::GameWindow* window = nullptr;
    try
    {
        window = Window::SDLGameWindow::Create(800, 600, 16, false);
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
    window->SetTitle("Porchlark");
    window->SetIcon("resources/listicon.bmp");

    Input::cInputMgr* const input = Input::cInputMgr::GetInputMgr();
    input->mInputSignal.hook(&OnRawInput);
    while (!s_quit)
    {
        input->CheckInput();
        Render::Graphics::Instance()->RenderAll();
        SDL_Delay(10);
    }
    Input::cInputMgr::DeleteInputMgr();
    delete window;
    Window::GameWindow::s_window = nullptr;
    return 0;
}
