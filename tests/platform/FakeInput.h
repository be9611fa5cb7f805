// Test doubles for input: a window that only has a size, and an SDL input
// backend whose event queue, key, mouse and joystick state the test sets.
#pragma once

#include "platform/GameWindow.h"
#include "platform/SdlInput.h"

#include <deque>
#include <vector>

// Lets tests drive input code from plain fields instead of a real display and devices.
// Constructing a FakeWindow or a FakeInput registers it globally and destroying it clears that
// registration, so keep one of each alive at a time, for as long as the tested code may use it. A
// test sets the public fields or queues events made by the builder functions at the end, and the
// overrides hand that state to the code under test. Warps and cursor changes are recorded for the
// test to read back.
class FakeWindow : public Window::GameWindow
{
public:
    FakeWindow(int width, int height)
    {
        m_width = width;
        m_height = height;
        s_window = this;
    }
    ~FakeWindow() override { s_window = nullptr; }
    bool SetWindowSize(int, int) override { return false; }
    bool SetFullScreen(bool) override { return false; }
    void SetTitle(std::string const&) override {}
    void SetIcon(std::string const&) override {}
    char* GetTitle() override { return nullptr; }
};

// The counts and the vectors are independent: the counts are what the code under test is told, the
// vectors are what it reads. Fill both alike, since reading an index past a vector's end throws
// from at().
struct FakeJoystick
{
    int axes = 0, buttons = 0, hats = 0, balls = 0;
    std::vector<Sint16> axis;
    std::vector<Uint8> button, hat;
    std::vector<std::pair<int, int>> ball;
    bool opens = true;
};

class FakeInput : public Platform::SdlInput
{
public:
    // One zeroed entry for each index below SDLK_LAST, so a key symbol can index the array
    // directly and every key starts released.
    FakeInput() : keys(SDLK_LAST, 0) { Platform::SetSdlInput(this); }
    ~FakeInput() override { Platform::SetSdlInput(nullptr); }

    std::deque<SDL_Event> queue;
    std::vector<Uint8> keys;
    Uint8 mouseButtons = 0;
    int relX = 0, relY = 0;
    int warps = 0;
    // Holds the last value passed to ShowCursor, and stays -1 until a call changes it.
    int cursor = -1;
    SDLMod mods = KMOD_NONE;
    std::vector<FakeJoystick> joysticks;

    void Push(SDL_Event const& e) { queue.push_back(e); }

    int PollEvent(SDL_Event* e) override
    {
        if (queue.empty())
            return 0;
        *e = queue.front();
        queue.pop_front();
        return 1;
    }
    void DiscardEvents(Uint32 mask) override
    {
        // Erasing from a deque invalidates its iterators, so the loop carries on from the one
        // erase returns and steps forward only when the event is kept.
        for (auto it = queue.begin(); it != queue.end();)
            it = (SDL_EVENTMASK(it->type) & mask) ? queue.erase(it) : it + 1;
    }
    Uint8* GetKeyState(int* n) override
    {
        if (n)
            *n = static_cast<int>(keys.size());
        return keys.data();
    }
    Uint8 GetMouseState(int*, int*) override { return mouseButtons; }
    Uint8 GetRelativeMouseState(int* x, int* y) override
    {
        *x = relX;
        *y = relY;
        // Reading consumes the motion, as in SDL: a second call without new movement gives 0, 0.
        relX = relY = 0;
        return mouseButtons;
    }
    // What a warp brings along: its own motion, and whatever else the test
    // lets arrive at that moment.
    std::vector<SDL_Event> onWarp;
    int warpRelX = 0;
    // The motion adds to whatever is still unread: relX 3 with warpRelX 5 reads as 8. onWarp is
    // not emptied, so each further warp queues its events again.
    void WarpMouse(Uint16, Uint16) override
    {
        ++warps;
        relX += warpRelX;
        for (SDL_Event const& e : onWarp)
            queue.push_back(e);
    }
    int ShowCursor(int toggle) override { return cursor = toggle; }
    SDLMod GetModState() override { return mods; }
    int EnableUNICODE(int) override { return 1; }
    SDL_GrabMode GrabInput(SDL_GrabMode m) override { return m; }

    int InitJoysticks() override { return 0; }
    void QuitJoysticks() override {}
    int JoystickEventState(int s) override { return s; }
    int NumJoysticks() override { return static_cast<int>(joysticks.size()); }
    // The handle is really the address of the vector's element, which J casts back. Adding or
    // removing joysticks after one is opened can leave that handle dangling, so set up the list
    // first.
    SDL_Joystick* JoystickOpen(int i) override
    {
        return joysticks[i].opens ? reinterpret_cast<SDL_Joystick*>(&joysticks[i]) : nullptr;
    }
    void JoystickClose(SDL_Joystick*) override {}
    static FakeJoystick& J(SDL_Joystick* j) { return *reinterpret_cast<FakeJoystick*>(j); }
    int JoystickNumAxes(SDL_Joystick* j) override { return J(j).axes; }
    int JoystickNumButtons(SDL_Joystick* j) override { return J(j).buttons; }
    int JoystickNumHats(SDL_Joystick* j) override { return J(j).hats; }
    int JoystickNumBalls(SDL_Joystick* j) override { return J(j).balls; }
    Sint16 JoystickGetAxis(SDL_Joystick* j, int a) override { return J(j).axis.at(a); }
    Uint8 JoystickGetButton(SDL_Joystick* j, int b) override { return J(j).button.at(b); }
    Uint8 JoystickGetHat(SDL_Joystick* j, int h) override { return J(j).hat.at(h); }
    int JoystickGetBall(SDL_Joystick* j, int b, int* dx, int* dy) override
    {
        *dx = J(j).ball.at(b).first;
        *dy = J(j).ball.at(b).second;
        return 0;
    }
};

inline SDL_Event KeyEvent(SDLKey key, bool down, Uint16 unicode = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = unicode;
    return e;
}

// Relative motion keeps its sign, but the position is unsigned: an x of -1 would arrive as 65535.
inline SDL_Event MotionEvent(int xrel, int yrel, Uint8 buttons = 0, int x = 0, int y = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = static_cast<Sint16>(xrel);
    e.motion.yrel = static_cast<Sint16>(yrel);
    e.motion.state = buttons;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return e;
}

inline SDL_Event ButtonEvent(Uint8 button, bool down, int x = 0, int y = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

// The state is a mask of SDL_APP focus bits, and gain tells whether those were gained (1) or lost
// (0).
inline SDL_Event ActiveEvent(Uint8 gain, Uint8 state)
{
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gain;
    e.active.state = state;
    return e;
}
