// The shipped program's window as the whole-program tests find it on the
// test's X server: the program runs on the real clock and says nothing of
// its own, so a test waits for its window before it reads the screen or
// signals the program, rather than for a fixed time that a slow start
// (two busy cores, the sanitizer build) outlasts.
//
// Contract: FindWindow looks once; AwaitWindow looks every tenth of a
// second until the window is there (true), the program has ended or the
// guard's wall time has passed (false), the connection to the server
// included. SendSpace and SendClick send their events to every window of
// the display, as SDL's window sits somewhere below the root. Header only,
// for the tests built with Xlib.
#pragma once

#include "program_support.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// Every window of the display, the root first: the tests send their keys
// and clicks to all of them, as SDL's window sits somewhere below the root.
inline std::vector<::Window> AllWindows(Display* display)
{
    std::vector<::Window> windows{DefaultRootWindow(display)};
    for (std::size_t i = 0; i < windows.size(); ++i)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, windows[i], &root, &parent, &children, &count))
        {
            windows.insert(windows.end(), children, children + count);
            XFree(children);
        }
    }
    return windows;
}

// A press and release of the space bar, sent to every window of the display.
inline void SendSpace(Display* display)
{
    for (::Window w : AllWindows(display))
        for (int type : {KeyPress, KeyRelease})
        {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = display;
            e.xkey.window = w;
            e.xkey.root = DefaultRootWindow(display);
            e.xkey.keycode = XKeysymToKeycode(display, XK_space);
            e.xkey.same_screen = True;
            XSendEvent(display, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
    XFlush(display);
}

// The pointer moved to (x, y) of every window of the display, then the left
// button pressed and released there; a pause after each step lets the
// program take them one frame apart.
inline void SendClick(Display* display, int x, int y)
{
    std::vector<::Window> const windows = AllWindows(display);
    for (::Window w : windows)
    {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.display = display;
        e.xmotion.window = w;
        e.xmotion.root = DefaultRootWindow(display);
        e.xmotion.x = x;
        e.xmotion.y = y;
        e.xmotion.same_screen = True;
        XSendEvent(display, w, True, PointerMotionMask, &e);
    }
    XFlush(display);
    usleep(300000);
    for (int type : {ButtonPress, ButtonRelease})
    {
        for (::Window w : windows)
        {
            XEvent e{};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = w;
            e.xbutton.root = DefaultRootWindow(display);
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.button = Button1;
            e.xbutton.same_screen = True;
            XSendEvent(display, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                       &e);
        }
        XFlush(display);
        usleep(300000);
    }
}

// The longest a test waits for the program's window: a guard against a hang.
int const WindowGuardSeconds = 60;

// The X server now and then drops a new connection while it sets it up (as
// it does the game's own, which tries again): the connection is asked for
// again within the guard too.
inline bool AwaitWindow(pid_t pid, int guardSeconds = WindowGuardSeconds)
{
    Display* display = nullptr;
    bool found = false;
    for (int i = 0; i < guardSeconds * 10 && !found && WaitFor(pid, 0) == -1; ++i)
    {
        if (!display)
            display = XOpenDisplay(nullptr);
        found = display && FindWindow(display, "Porchlark") != 0;
        if (!found)
            usleep(100000);
    }
    if (display)
        XCloseDisplay(display);
    return found;
}
