// Platform::SdlInputPort: the SDL input calls of the input manager, behind
// one seam. Installed() answers the installed backend, or while none is
// installed the default one, which forwards each call to SDL; tests install
// a scripted backend to queue events and to set key, mouse and joystick
// state (which pushed SDL events do not change) and to give the manager
// joysticks. Not owned; Install(nullptr) brings back the SDL one. Main thread
// only.
#pragma once

#include <SDL.h>

namespace Platform
{

class SdlInputPort
{
public:
    static void Install(SdlInputPort* backend);
    static SdlInputPort& Installed();

    virtual ~SdlInputPort() {}

    virtual int PollEvent(SDL_Event* event) { return SDL_PollEvent(event); }
    // Drops every pending event of the given mask.
    virtual void DiscardEvents(Uint32 mask);
    virtual Uint8* GetKeyState(int* numkeys) { return SDL_GetKeyState(numkeys); }
    virtual Uint8 GetMouseState(int* x, int* y) { return SDL_GetMouseState(x, y); }
    virtual Uint8 GetRelativeMouseState(int* x, int* y) { return SDL_GetRelativeMouseState(x, y); }
    virtual void WarpMouse(Uint16 x, Uint16 y) { SDL_WarpMouse(x, y); }
    virtual int ShowCursor(int toggle) { return SDL_ShowCursor(toggle); }
    virtual SDLMod GetModState() { return SDL_GetModState(); }
    virtual int EnableUNICODE(int enable) { return SDL_EnableUNICODE(enable); }
    virtual SDL_GrabMode GrabInput(SDL_GrabMode mode) { return SDL_WM_GrabInput(mode); }

    virtual int InitJoysticks() { return SDL_InitSubSystem(SDL_INIT_JOYSTICK); }
    virtual void QuitJoysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
    virtual int JoystickEventState(int state) { return SDL_JoystickEventState(state); }
    virtual int NumJoysticks() { return SDL_NumJoysticks(); }
    virtual SDL_Joystick* JoystickOpen(int index) { return SDL_JoystickOpen(index); }
    virtual void JoystickClose(SDL_Joystick* j) { SDL_JoystickClose(j); }
    virtual int JoystickNumAxes(SDL_Joystick* j) { return SDL_JoystickNumAxes(j); }
    virtual int JoystickNumButtons(SDL_Joystick* j) { return SDL_JoystickNumButtons(j); }
    virtual int JoystickNumHats(SDL_Joystick* j) { return SDL_JoystickNumHats(j); }
    virtual int JoystickNumBalls(SDL_Joystick* j) { return SDL_JoystickNumBalls(j); }
    virtual Sint16 JoystickGetAxis(SDL_Joystick* j, int axis)
    {
        return SDL_JoystickGetAxis(j, axis);
    }
    virtual Uint8 JoystickGetButton(SDL_Joystick* j, int button)
    {
        return SDL_JoystickGetButton(j, button);
    }
    virtual Uint8 JoystickGetHat(SDL_Joystick* j, int hat) { return SDL_JoystickGetHat(j, hat); }
    virtual int JoystickGetBall(SDL_Joystick* j, int ball, int* dx, int* dy)
    {
        return SDL_JoystickGetBall(j, ball, dx, dy);
    }
};

} // namespace Platform
