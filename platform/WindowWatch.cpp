/*
 * Two paths set s_lost: the X error handler, when an error names a watched window, and a periodic
 * query in CheckWindow, which finds a loss that no other request has shown. CheckWindow then turns
 * the flag into an SDL quit event. A broken connection bypasses both and ends the process inside
 * the I/O handler.
 */
#include "platform/WindowWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace Platform
{

namespace
{
// How often the server is asked whether the window is still there.
const Uint32 CheckIntervalMs = 250;

Display* s_display = nullptr;
::Window s_window = 0;
::Window s_wmWindow = 0;
bool s_lost = false;
bool s_quitSent = false;
Uint32 s_lastCheck = 0;
void (*s_lastWords)() = nullptr;
int (*s_previousError)(Display*, XErrorEvent*) = nullptr;
int (*s_previousIOError)(Display*) = nullptr;

bool Ours(XID id)
{
    return id != 0 && (id == s_window || id == s_wmWindow);
}

int OnError(Display* display, XErrorEvent* error)
{
    // After a loss, errors about other resources are swallowed too; with no watch active,
    // everything goes to the previous handler.
    if (s_display && (s_lost || Ours(error->resourceid)))
    {
        s_lost = true;
        return 0;
    }
    return s_previousError ? s_previousError(display, error) : 0;
}

int OnIOError(Display*)
{
    std::fputs("Porchlark: the connection to the X server was lost\n", stderr);
    void (*const lastWords)() = s_lastWords;
    // Cleared before the call, so a second I/O error during the last words cannot start them
    // again.
    s_lastWords = nullptr;
    if (lastWords)
        lastWords();
    std::fflush(nullptr);
    std::_Exit(0);
}
} // namespace

void WatchWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    s_display = info.info.x11.display;
    s_window = info.info.x11.window;
    s_wmWindow = info.info.x11.wmwindow;
    s_lost = false;
    s_quitSent = false;
    s_lastCheck = SDL_GetTicks();
    auto* const before = XSetErrorHandler(OnError);
    // On a repeated call OnError is already installed; saving it as its own predecessor would make
    // it call itself endlessly.
    if (before != OnError)
        s_previousError = before;
    auto* const beforeIO = XSetIOErrorHandler(OnIOError);
    if (beforeIO != OnIOError)
        s_previousIOError = beforeIO;
}

void UnwatchWindow()
{
    s_display = nullptr;
    s_window = s_wmWindow = 0;
    s_lost = false;
    s_quitSent = false;
}

bool WindowLost()
{
    return s_lost;
}

void CheckWindow()
{
    if (!s_display || s_quitSent)
        return;
    Uint32 const now = SDL_GetTicks();
    // Unsigned subtraction survives the tick counter's wrap: from 4294967200 to 200 gives 296.
    if (!s_lost && now - s_lastCheck >= CheckIntervalMs)
    {
        s_lastCheck = now;
        XWindowAttributes attributes;
        // A window that is gone answers with an error, which OnError takes.
        if (!XGetWindowAttributes(s_display, s_wmWindow ? s_wmWindow : s_window, &attributes))
            s_lost = true;
    }
    if (!s_lost)
        return;
    static bool told = false;
    if (!told)
        std::fputs("Porchlark: the game window was closed from outside\n", stderr);
    told = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // If the queue refuses the event, the flag stays unset and the next call tries again.
    if (SDL_PushEvent(&quit) == 0)
        s_quitSent = true;
}

void SetLastWords(void (*lastWords)())
{
    s_lastWords = lastWords;
}

} // namespace Platform
