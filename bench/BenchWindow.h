// Windows for the benchmarks that draw for real (run under Xvfb): the game's
// window with its OpenGL renderer, opened without a word on stderr so that
// the output stays the figures, and the benchmark skipped when no window
// opens. Whoever opened the window closes it with gl_window::Close.
#pragma once

#include "support/GlWindow.h"
#include "support/WorldScene.h"

#include <benchmark/benchmark.h>

// The renderer in a fresh window, or null with the benchmark skipped.
inline Render::OpenGLGraphics* OpenBenchWindow(benchmark::State& state)
{
    gl_window::Options quietly;
    quietly.reportRefusals = false;
    Render::OpenGLGraphics* const graphics = gl_window::Open(quietly);
    if (!graphics)
        state.SkipWithError("no window (run under xvfb-run)");
    return graphics;
}

// A window showing the world test scene from above and in front of its
// middle, or null with the benchmark skipped (and no window left open).
inline Render::OpenGLGraphics* OpenWorldScene(benchmark::State& state)
{
    Render::OpenGLGraphics* const graphics = OpenBenchWindow(state);
    if (!graphics)
        return nullptr;
    if (!world_scene::PlaceFixtureWorld(*graphics))
    {
        state.SkipWithError("the world scene did not load");
        gl_window::Close();
        return nullptr;
    }
    Render::camera view;
    view.eye = world_scene::vec3(0.0, 6.0, 12.0);
    view.center = world_scene::vec3(0.0, 2.0, 0.0);
    view.up = world_scene::vec3(0.0, 1.0, 0.0);
    graphics->SetCamera(view);
    return graphics;
}
