#include "GlWindow.h"

#include "graphics/OpenGLWindowRenderer.h"
#include "platform/GameWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace gl_window
{

Render::OpenGLGraphics* Open(Options const& options)
{
    // X only: on a refused connection SDL would otherwise fall back to its
    // text-terminal driver, which writes escape codes before it fails too.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    Render::InstallOpenGLWindowRenderer();
    for (int attempt = 0; attempt < options.attempts && !Window::GameWindow::s_window; ++attempt)
    {
        try
        {
            Window::SDLGameWindow::Create(options.width, options.height, options.depthBits,
                                          options.fullScreen);
        }
        catch (Window::GameWindow::SetUpFailure const&)
        {
            if (options.reportRefusals)
                std::fprintf(stderr, "no window yet: %s\n", SDL_GetError());
            if (options.retryDelayMs > 0)
                SDL_Delay(static_cast<Uint32>(options.retryDelayMs));
        }
    }
    if (!Window::GameWindow::s_window)
        return nullptr;
    return dynamic_cast<Render::OpenGLGraphics*>(Render::Graphics::Instance());
}

void Close()
{
    delete Window::GameWindow::s_window;
    Window::GameWindow::s_window = nullptr;
}

} // namespace gl_window
