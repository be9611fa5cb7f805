// The game's window with its OpenGL renderer, for the programs that draw for
// real (the GL tests, the benchmarks and the review program, under Xvfb).
//
// Creating the window creates the renderer, and closing it destroys both, as
// in the game. A loaded Xvfb now and then refuses the display connection;
// that is the machine, not the game, so Open tries a few times before it
// gives up. Open returns the renderer, or null when no window would open (or
// the renderer is not the OpenGL one); whoever opened the window closes it.
#pragma once

#include "graphics/opengl/OpenGLGraphics.h"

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
    // A pause between refused attempts, for a display that is still
    // starting.
    int retryDelayMs = 0;
};

// The renderer of a freshly opened window, after up to options.attempts
// tries; null when none would open.
Render::OpenGLGraphics* Open(Options const& options = Options());
// Closes the window opened by Open, and with it its renderer.
void Close();

} // namespace gl_window
