// Program entry of the Linux build. Until the game object takes over, it
// opens the game window, clears it each frame and ends cleanly when the
// window is closed (SDL turns SIGTERM and SIGINT into the same quit event).
#include "graphics/Graphics.h"
#include "platform/GameWindow.h"
#include "platform/HeapTuning.h"
#include "platform/InputMgr.h"

#include <SDL.h>

#include <cstdio>

namespace
{
bool s_quit = false;

void OnRawInput(Input::cInputEvent const* event)
{
    if (dynamic_cast<Input::cQuitEvent const*>(event))
        s_quit = true;
}
} // namespace

int main(int, char**)
{
    // Before the driver's first frame: it frees and allocates again every frame.
    Platform::KeepFreedMemoryForReuse();
    Window::GameWindow* window = nullptr;
    try
    {
        window = Window::SDLGameWindow::Create(800, 600, 16, false);
    }
    catch (Window::GameWindow::SetUpFailure const&)
    {
        std::fprintf(stderr, "Porchlark: could not open the game window: %s\n", SDL_GetError());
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
