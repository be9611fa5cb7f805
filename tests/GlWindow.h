// The game's window with its OpenGL renderer, for the programs that draw for
// real (the GL tests and the benchmarks, under Xvfb).
//
// Creating the window creates the renderer, and closing it destroys both, as
// in the game. A loaded Xvfb now and then refuses the display connection;
// that is the machine, not the game, so Open tries a few times before it
// gives up. Open returns the renderer, or null when no window would open (or
// the renderer is not the OpenGL one); whoever opened the window closes it.
#pragma once

#include "graphics/opengl/OpenGLGraphics.h"
#include "platform/GameWindow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace gl_window
{

struct Options
{
    int width = 800;
    int height = 600;
    char depthBits = 16;
    bool fullScreen = false;
    // Each refused attempt says SDL's reason on stderr; benchmarks keep
    // their output to the figures.
    bool reportRefusals = true;
    int attempts = 5;
};

inline Render::OpenGLGraphics* Open(Options const& options = Options())
{
    // X only: on a refused connection SDL would otherwise fall back to its
    // text-terminal driver, which writes escape codes before it fails too.
    setenv("SDL_VIDEODRIVER", "x11", 0);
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
        }
    }
    if (!Window::GameWindow::s_window)
        return nullptr;
    return dynamic_cast<Render::OpenGLGraphics*>(Render::Graphics::Instance());
}

inline void Close()
{
    delete Window::GameWindow::s_window;
    Window::GameWindow::s_window = nullptr;
}

} // namespace gl_window
