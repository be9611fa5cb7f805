// Input::cInputMgr: the single owner of keyboard, mouse and joystick input.
//
// It keeps one event object for every possible input and binds them to the
// game's action signals. Once a frame CheckInput() polls SDL: every event
// that matches one of its objects goes into the frame's raw-input list and
// onto mInputSignal, and its amount onto every action signal bound to it.
// GetSignalAmount() instead polls the current key, mouse and joystick state
// for the strongest input bound to an action. The manager also measures the
// frame's mouse motion, can hold the pointer at the window's centre, tracks
// input focus and opens every joystick. Created on first use, destroyed by
// DeleteInputMgr() at clean-up.
//
// The warp that holds the pointer at the centre is no motion of the
// player's, in a window as in full screen: SDL hands its motion over at
// once in full screen (and the manager drops it), but in a window the X
// server's motion for the warp only comes with the next poll. That motion,
// the pointer arriving at the centre it was sent to, is neither reported
// nor measured.
#pragma once

#include "platform/ZBSignal.h"
#include "platform/InputEvent.h"

#include <SDL.h>

#include <list>
#include <map>
#include <utility>

namespace Input
{

class cInputMgr
{
public:
    struct JoystickEntry
    {
        SDL_Joystick* mHandle;
        // Each trackball's motion in the last frame, as window fractions.
        std::list<std::pair<float, float>> mBalls;
    };

    static cInputMgr* GetInputMgr();
    static cInputMgr* GetInputMgrPtr();
    static void DeleteInputMgr();

    void CheckInput();
    std::list<cInputEvent const*>& GetCurRawInput() { return mRawInput; }

    // Binds the manager's own event equal to `event` (or matching the SDL
    // event); an input the manager does not know binds nothing.
    void BindKey(cInputEvent const& event, GUI::ZBSignal<float>& signal);
    void BindKey(SDL_Event const& event, GUI::ZBSignal<float>& signal);
    // Every binding drives nothing afterwards; the entries stay.
    void UnbindAllKeys();
    std::list<cInputEvent*> GetBindings(GUI::ZBSignal<float>* signal);
    float GetSignalAmount(GUI::ZBSignal<float> const& signal);

    float GetKeyAmount(cInputEvent* event);
    float GetMouseMotionAmount(cInputEvent* event);
    float GetMouseButtonAmount(cInputEvent* event);
    float GetJoyHatAmount(cInputEvent* event);
    float GetJoyAxisMotionAmount(cInputEvent* event);
    float GetJoyButtonAmount(cInputEvent* event);
    float GetJoyBallAmount(cInputEvent* event);

    void LockMouse(bool lock);
    void ShowMouse(bool show);

    // The modifier keys held now, read through the SDL seam; they need no
    // manager, so asking never creates one.
    static SDLMod GetMods();
    static bool LeftShiftDown();
    static bool RightShiftDown();
    static bool EitherShiftDown();
    static bool LeftCtrlDown();
    static bool RightCtrlDown();
    static bool EitherCtrlDown();
    static bool LeftAltDown();
    static bool RightAltDown();
    static bool EitherAltDown();
    static bool NumLockDown();
    static bool CapsLockDown();

    void OpenAllJoysticks();
    void CloseAllJoysticks();
    void CreateAllPossibleEvents();
    void DeleteAllKeyBindings();

    // How many event objects the manager owns (one per possible input).
    std::size_t GetEventCount() const;
    bool IsMouseLocked() const { return mMouseLocked; }
    bool HasFocus() const { return mHasFocus; }
    float GetMouseDX() const { return mMouseDX; }
    float GetMouseDY() const { return mMouseDY; }

private:
    cInputMgr();
    ~cInputMgr();
    cInputMgr(cInputMgr const&) = delete;
    cInputMgr& operator=(cInputMgr const&) = delete;

    void Add(cInputEvent* event);
    JoystickEntry* Joystick(unsigned char number);

    std::multimap<cInputEvent*, GUI::ZBSignal<float>*> mBindings;
    std::list<JoystickEntry> mJoysticks;
    bool mMouseLocked;
    bool mLockRequested;
    bool mHasFocus;
    float mMouseDX;
    float mMouseDY;
    // A warp whose own motion has not come in yet, and where it went.
    bool mWarpPending = false;
    Uint16 mWarpX = 0;
    Uint16 mWarpY = 0;
    std::list<cInputEvent const*> mRawInput;

public:
    GUI::ZBSignal<cInputEvent const*> mInputSignal;

private:
    static cInputMgr* mInputMgr;
};

} // namespace Input
