#include "platform/GameWindow.h"
#include "platform/WindowWatch.h"

#include "platform/QuitSignals.h"
#include "platform/RegularFile.h"
#include "platform/StartUpTimes.h"
#include "platform/RendererPort.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace Window
{

namespace
{
// The X server's first answer and a video mode may each wait for good (a
// server that does not answer; a full-screen grab another window holds,
// with no window manager): a quit signal cannot reach the frame then.
bool StartVideo()
{
    Platform::UninterruptibleCall const waiting;
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

bool SetVideoMode(int width, int height, int bpp, std::uint32_t flags)
{
    Platform::UninterruptibleCall const waiting;
    return SDL_SetVideoMode(width, height, bpp, flags) != nullptr;
}
} // namespace

GameWindow* GameWindow::s_window = nullptr;

GameWindow::GameWindow() : m_width(640), m_height(480), m_bpp(16), m_fullScreen(false) {}

GameWindow* GameWindow::Instance()
{
    if (!s_window)
        throw SetUpFailure();
    return s_window;
}

SDLGameWindow::SDLGameWindow() : m_videoFlags(0), m_live(false) {}

SDLGameWindow* SDLGameWindow::Create(int width, int height, char bits, bool fullScreen)
{
    if (s_window)
        throw SetUpFailure();
    SDLGameWindow* const window = new SDLGameWindow();
    if (!window->init(width, height, bits, fullScreen))
    {
        delete window;
        SDL_Quit();
        Platform::UnwatchWindow();
        throw SetUpFailure();
    }
    try
    {
        RendererPort::Installed().Create(width, height, &SDLGameWindow::SwapBuffers);
    }
    catch (...)
    {
        delete window;
        SDL_Quit();
        Platform::UnwatchWindow();
        throw SetUpFailure();
    }
    window->m_live = true;
    s_window = window;
    return window;
}

bool SDLGameWindow::init(int width, int height, char bits, bool fullScreen)
{
    // An X server now and then drops a new connection while setting it up
    // (Xvfb does so for a few in a hundred quick connects): a failed video
    // start gets a few more tries before the window counts as impossible.
    int tries = 0;
    while (!StartVideo())
    {
        if (++tries == VideoStartTries)
            return false;
        SDL_Delay(VideoRetryDelayMs);
    }
    SDL_VideoInfo const* const info = SDL_GetVideoInfo();
    if (!info)
        return false;
    int const desktopDepth = info->vfmt ? info->vfmt->BitsPerPixel : 0;

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);

    std::uint32_t flags = SDL_OPENGL;
    if (fullScreen)
        flags |= SDL_FULLSCREEN;
    if (info->hw_available)
        flags |= SDL_HWSURFACE;
    if (info->blit_hw)
        flags |= SDL_HWACCEL;
    auto const before = std::chrono::steady_clock::now();
    if (!SetVideoMode(width, height, desktopDepth, flags))
    {
        // A full screen the display refuses still leaves a window to play
        // in; the options may ask for the full screen again later.
        if (!fullScreen)
            return false;
        fullScreen = false;
        flags &= ~std::uint32_t(SDL_FULLSCREEN);
        if (!SetVideoMode(width, height, desktopDepth, flags))
            return false;
    }
    Platform::NoteVideoModeTime(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());
    Platform::WatchWindow();
    m_videoFlags = flags;
    m_bpp = static_cast<std::int8_t>(desktopDepth);
    m_fullScreen = fullScreen;
    m_width = width;
    m_height = height;
    return true;
}

SDLGameWindow::~SDLGameWindow()
{
    if (!m_live)
        return;
    RendererPort::Installed().Destroy();
    SDL_Quit();
    Platform::UnwatchWindow();
}

bool SDLGameWindow::SetWindowSize(int width, int height)
{
    if (width == m_width && height == m_height)
        return true;
    if (width <= 0 || height <= 0)
        return false;
    if (SDL_VideoModeOK(width, height, m_bpp, m_videoFlags) != m_bpp)
        return false;
    RendererPort::Installed().BeforeModeChange();
    if (!SetVideoMode(width, height, m_bpp, m_videoFlags))
        return false;
    Platform::WatchWindow();
    m_width = width;
    m_height = height;
    RendererPort::Installed().SetSize(m_width, m_height);
    return true;
}

bool SDLGameWindow::SetFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return true;
    std::uint32_t const flags = fullScreen ? (m_videoFlags | SDL_FULLSCREEN)
                                           : (m_videoFlags & ~std::uint32_t(SDL_FULLSCREEN));
    if (SDL_VideoModeOK(m_width, m_height, m_bpp, flags) != m_bpp)
        return false;
    RendererPort::Installed().BeforeModeChange();
    if (!SetVideoMode(m_width, m_height, m_bpp, flags))
        return false;
    Platform::WatchWindow();
    m_videoFlags = flags;
    m_fullScreen = fullScreen;
    RendererPort::Installed().SetSize(m_width, m_height);
    return true;
}

void SDLGameWindow::SetTitle(std::string const& title)
{
    SDL_WM_SetCaption(title.c_str(), "");
}

void SDLGameWindow::SetIcon(std::string const& fileName)
{
    std::FILE* const opened = Platform::OpenRegularCFile(fileName);
    SDL_RWops* const file = opened ? SDL_RWFromFP(opened, 1) : nullptr;
    if (opened && !file)
        std::fclose(opened);
    SDL_Surface* const icon = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (!icon)
    {
        // The game goes on without it; the player learns why it looks bare.
        std::fprintf(stderr, "Porchlark: cannot load the window icon \"%s\"\n", fileName.c_str());
        return;
    }
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

char* SDLGameWindow::GetTitle()
{
    char* title = nullptr;
    char* iconTitle = nullptr;
    SDL_WM_GetCaption(&title, &iconTitle);
    return title;
}

void SDLGameWindow::SwapBuffers()
{
    // It waits for the X server, which may be slow to answer or stopped.
    Platform::UninterruptibleCall const waiting;
    SDL_GL_SwapBuffers();
}

} // namespace Window
