// The shipped program's window as the whole-program tests find it on the
// test's X server: the program runs on the real clock and says nothing of
// its own, so a test waits for its window before it reads the screen or
// signals the program, rather than for a fixed time that a slow start
// (two busy cores, the sanitizer build) outlasts.
//
// Contract: FindWindow looks once; AwaitWindow looks every tenth of a
// second until the window is there (true), the program has ended or the
// guard's wall time has passed (false). Header only, for the tests built
// with Xlib.
#pragma once

#include "program_support.h"

#include <X11/Xlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

// The top-level window with that title, or 0.
inline ::Window FindWindow(Display* display, char const* title)
{
    ::Window root = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (std::string(name) == title)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// The longest a test waits for the program's window: a guard against a hang.
int const WindowGuardSeconds = 60;

inline bool AwaitWindow(pid_t pid, int guardSeconds = WindowGuardSeconds)
{
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool found = false;
    for (int i = 0; i < guardSeconds * 10 && !found && WaitFor(pid, 0) == -1; ++i)
    {
        found = FindWindow(display, "Porchlark") != 0;
        if (!found)
            usleep(100000);
    }
    XCloseDisplay(display);
    return found;
}
