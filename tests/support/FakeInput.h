// Scripted SDL input: a backend whose event queue, key, mouse and joystick
// state the test sets. Constructing it installs it as the SDL input the
// input manager reads; destroying it removes it. The events to push are
// made by the helpers of support/SdlEvents.h, included here.
//
// The pointer has a position: Move() sends it as the player would, with
// its motion event. A warp moves it in one of two ways: at once, with its
// motion queued before the manager drops the warp's motion (full screen,
// where SDL moves the pointer itself), or windowed, where the X server's
// motion for the warp only arrives with the next poll.
#pragma once

#include "platform/SdlInputPort.h"
#include "support/SdlEvents.h"

#include <deque>
#include <vector>

struct FakeJoystick
{
    int axes = 0, buttons = 0, hats = 0, balls = 0;
    std::vector<Sint16> axis;
    std::vector<Uint8> button, hat;
    std::vector<std::pair<int, int>> ball;
    bool opens = true;
};

class FakeInput : public Platform::SdlInputPort
{
public:
    FakeInput() : keys(SDLK_LAST, 0) { Platform::SdlInputPort::Install(this); }
    ~FakeInput() override { Platform::SdlInputPort::Install(nullptr); }

    std::deque<SDL_Event> queue;
    std::vector<Uint8> keys;
    Uint8 mouseButtons = 0;
    int relX = 0, relY = 0;
    int mouseX = 0, mouseY = 0;
    int warps = 0;
    bool windowed = false;
    int cursor = -1;
    SDLMod mods = KMOD_NONE;
    std::vector<FakeJoystick> joysticks;

    void Push(SDL_Event const& e) { queue.push_back(e); }
    // The player moving the mouse by (dx, dy) pixels.
    void Move(int dx, int dy)
    {
        ArriveInFlight();
        mouseX += dx;
        mouseY += dy;
        relX += dx;
        relY += dy;
        Push(MotionEvent(dx, dy, mouseButtons, mouseX, mouseY));
    }

    int PollEvent(SDL_Event* e) override
    {
        ArriveInFlight();
        if (queue.empty())
            return 0;
        *e = queue.front();
        queue.pop_front();
        return 1;
    }
    void DiscardEvents(Uint32 mask) override
    {
        for (auto it = queue.begin(); it != queue.end();)
            it = (SDL_EVENTMASK(it->type) & mask) ? queue.erase(it) : it + 1;
    }
    Uint8* GetKeyState(int* n) override
    {
        if (n)
            *n = static_cast<int>(keys.size());
        return keys.data();
    }
    Uint8 GetMouseState(int* x, int* y) override
    {
        if (x)
            *x = mouseX;
        if (y)
            *y = mouseY;
        return mouseButtons;
    }
    Uint8 GetRelativeMouseState(int* x, int* y) override
    {
        *x = relX;
        *y = relY;
        relX = relY = 0;
        return mouseButtons;
    }
    // What a warp brings along: its own motion, and whatever else the test
    // lets arrive at that moment.
    std::vector<SDL_Event> onWarp;
    int warpRelX = 0;
    void WarpMouse(Uint16 x, Uint16 y) override
    {
        ++warps;
        relX += warpRelX;
        for (SDL_Event const& e : onWarp)
            queue.push_back(e);
        if (x == mouseX && y == mouseY)
            return; // already there: no motion
        SDL_Event const m = MotionEvent(x - mouseX, y - mouseY, mouseButtons, x, y);
        if (windowed)
            inFlight.push_back(m);
        else
            Arrive(m);
    }
    // A motion SDL has taken in: the pointer is there and the motion counts.
    void Arrive(SDL_Event const& m)
    {
        mouseX = m.motion.x;
        mouseY = m.motion.y;
        relX += m.motion.xrel;
        relY += m.motion.yrel;
        queue.push_back(m);
    }
    void ArriveInFlight()
    {
        for (SDL_Event const& m : inFlight)
            Arrive(m);
        inFlight.clear();
    }
    std::vector<SDL_Event> inFlight;

    int ShowCursor(int toggle) override { return cursor = toggle; }
    SDLMod GetModState() override { return mods; }
    int EnableUNICODE(int) override { return 1; }
    SDL_GrabMode GrabInput(SDL_GrabMode m) override { return m; }

    int InitJoysticks() override { return 0; }
    void QuitJoysticks() override {}
    int JoystickEventState(int s) override { return s; }
    int NumJoysticks() override { return static_cast<int>(joysticks.size()); }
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
