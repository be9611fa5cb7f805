// bare_window: the least a program can do to show a picture in the game's
// window, as a yardstick for the game's start-up and memory (bench/
// start_against_bare.py runs the two in turn).
//
// It opens the same 800x600 OpenGL window as the game (the same SDL 1.2 GL
// attributes and video flags, a 16-bit depth buffer, the desktop's depth),
// uploads one 512x512 RGBA texture, draws one textured quad and swaps. With
// PORCHLARK_START_TIMES set it writes the game's own "start-up:" line after
// that first swap, timed by the same code. Then it draws the quad again 30
// times a second, as the game's menu paces its frames, until it is closed
// or ended by a signal.
#include "platform/StartUpTimes.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
constexpr int Width = 800;
constexpr int Height = 600;
constexpr int TextureSide = 512;
constexpr int FramesPerSecond = 30;

void Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    SDL_GL_SwapBuffers();
}
} // namespace

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bare_window: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_VideoInfo const* const info = SDL_GetVideoInfo();
    int const desktopDepth = info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    std::uint32_t flags = SDL_OPENGL;
    if (info && info->hw_available)
        flags |= SDL_HWSURFACE;
    if (info && info->blit_hw)
        flags |= SDL_HWACCEL;
    auto const before = std::chrono::steady_clock::now();
    if (!SDL_SetVideoMode(Width, Height, desktopDepth, flags))
    {
        std::fprintf(stderr, "bare_window: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Platform::NoteVideoModeTime(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());

    // A checkerboard, so that the texture is not one colour a driver could
    // take a short cut with.
    std::vector<unsigned char> texels(static_cast<std::size_t>(TextureSide) * TextureSide * 4);
    for (int y = 0; y < TextureSide; ++y)
        for (int x = 0; x < TextureSide; ++x)
        {
            unsigned char* const texel =
                &texels[(static_cast<std::size_t>(y) * TextureSide + x) * 4];
            unsigned char const shade = ((x / 32 + y / 32) % 2) ? 255 : 64;
            texel[0] = shade;
            texel[1] = static_cast<unsigned char>(x / 2);
            texel[2] = static_cast<unsigned char>(y / 2);
            texel[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSide, TextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);
    glViewport(0, 0, Width, Height);
    Draw();
    Platform::SayFirstPictureTimes();

    using Clock = std::chrono::steady_clock;
    auto const period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / FramesPerSecond;
    Clock::time_point next = Clock::now() + period;
    for (;;)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
            {
                glDeleteTextures(1, &texture);
                SDL_Quit();
                return 0;
            }
        std::this_thread::sleep_until(next);
        next += period;
        Draw();
    }
}
