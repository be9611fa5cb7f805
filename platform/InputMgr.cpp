#include "platform/InputMgr.h"

#include "platform/GameWindow.h"
#include "platform/QuitSignals.h"
#include "platform/SdlInputPort.h"
#include "platform/WindowWatch.h"

#include <algorithm>

namespace Input
{

cInputMgr* cInputMgr::mInputMgr = nullptr;

namespace
{
// Key codes 0 to 323: one more than SDL's key table holds.
const int KeyCodeCount = 324;

float polled_direction(int direction, float dx, float dy)
{
    switch (direction)
    {
    case 0:
        return dy > 0 ? dy : 0.0f;
    case 1:
        return dy < 0 ? -dy : 0.0f;
    case 2:
        return dx < 0 ? -dx : 0.0f;
    case 3:
        return dx > 0 ? dx : 0.0f;
    }
    return 0.0f;
}
} // namespace

cInputMgr* cInputMgr::GetInputMgr()
{
    if (!mInputMgr)
        mInputMgr = new cInputMgr();
    return mInputMgr;
}

cInputMgr* cInputMgr::GetInputMgrPtr()
{
    return GetInputMgr();
}

void cInputMgr::DeleteInputMgr()
{
    delete mInputMgr;
    mInputMgr = nullptr;
}

cInputMgr::cInputMgr()
    : mMouseLocked(false), mLockRequested(false), mHasFocus(true), mMouseDX(0), mMouseDY(0)
{
    OpenAllJoysticks();
    CreateAllPossibleEvents();
    LockMouse(false);
    ShowMouse(true);
    mHasFocus = true;
    Platform::SdlInputPort::Installed().EnableUNICODE(1);
}

cInputMgr::~cInputMgr()
{
    DeleteAllKeyBindings();
    Platform::SdlInputPort::Installed().GrabInput(SDL_GRAB_OFF);
    LockMouse(false);
    ShowMouse(true);
}

void cInputMgr::OpenAllJoysticks()
{
    Platform::SdlInputPort& sdl = Platform::SdlInputPort::Installed();
    sdl.InitJoysticks();
    sdl.JoystickEventState(SDL_ENABLE);
    for (int index = 0; index < sdl.NumJoysticks(); ++index)
    {
        SDL_Joystick* const handle = sdl.JoystickOpen(index);
        if (!handle)
            continue;
        JoystickEntry entry;
        entry.mHandle = handle;
        int const balls = sdl.JoystickNumBalls(handle);
        for (int b = 0; b < balls; ++b)
            entry.mBalls.push_back(std::make_pair(0.0f, 0.0f));
        mJoysticks.push_back(entry);
    }
}

void cInputMgr::CloseAllJoysticks()
{
    Platform::SdlInputPort& sdl = Platform::SdlInputPort::Installed();
    for (JoystickEntry const& entry : mJoysticks)
        sdl.JoystickClose(entry.mHandle);
    sdl.JoystickEventState(SDL_IGNORE);
    sdl.QuitJoysticks();
}

void cInputMgr::Add(cInputEvent* event)
{
    mBindings.insert(std::make_pair(event, static_cast<GUI::ZBSignal<float>*>(nullptr)));
}

void cInputMgr::CreateAllPossibleEvents()
{
    for (int held = 1; held >= 0; --held)
        for (int d = 0; d < 4; ++d)
            Add(new cMouseMotionEvent(static_cast<cMouseMotionEvent::direction>(d), held != 0));
    for (int k = 0; k < KeyCodeCount; ++k)
    {
        Add(new cKeyButtonEvent(static_cast<SDLKey>(k), true));
        Add(new cKeyButtonEvent(static_cast<SDLKey>(k), false));
    }
    for (int b = 1; b <= 5; ++b)
    {
        Add(new cMouseButtonEvent(static_cast<unsigned char>(b), true));
        Add(new cMouseButtonEvent(static_cast<unsigned char>(b), false));
    }
    Platform::SdlInputPort& sdl = Platform::SdlInputPort::Installed();
    unsigned char j = 0;
    for (JoystickEntry const& entry : mJoysticks)
    {
        int const axes = sdl.JoystickNumAxes(entry.mHandle);
        for (int a = 0; a < axes; ++a)
        {
            Add(new cJoyAxisMotionEvent(j, static_cast<unsigned char>(a), true));
            Add(new cJoyAxisMotionEvent(j, static_cast<unsigned char>(a), false));
        }
        int const buttons = sdl.JoystickNumButtons(entry.mHandle);
        for (int b = 0; b < buttons; ++b)
            Add(new cJoyButtonEvent(j, static_cast<unsigned char>(b)));
        int const hats = sdl.JoystickNumHats(entry.mHandle);
        static const unsigned char hatValues[] = {1, 2, 4, 8, 3, 6, 9, 12};
        for (int h = 0; h < hats; ++h)
            for (unsigned char v : hatValues)
                Add(new cJoyHatEvent(v, j, static_cast<unsigned char>(h)));
        int const balls = sdl.JoystickNumBalls(entry.mHandle);
        for (int t = 0; t < balls; ++t)
            for (int d = 0; d < 4; ++d)
                Add(new cJoyBallEvent(static_cast<cJoyBallEvent::direction>(d), j,
                                      static_cast<unsigned char>(t)));
        ++j;
    }
    Add(new cQuitEvent());
}

void cInputMgr::DeleteAllKeyBindings()
{
    while (!mBindings.empty())
    {
        cInputEvent* const event = mBindings.begin()->first;
        mBindings.erase(event);
        delete event;
    }
}

std::size_t cInputMgr::GetEventCount() const
{
    std::size_t count = 0;
    for (auto it = mBindings.begin(); it != mBindings.end(); it = mBindings.upper_bound(it->first))
        ++count;
    return count;
}

void cInputMgr::CheckInput()
{
    Platform::SdlInputPort& sdl = Platform::SdlInputPort::Installed();
    // A window lost from outside comes in as a quit, and so do SIGTERM and SIGINT.
    Platform::CheckWindow();
    Platform::PostQuitWhenAsked();
    mRawInput.clear();
    // The motion of the last warp, when it comes in during this poll.
    int warpDX = 0, warpDY = 0;
    SDL_Event event;
    auto const poll = [&sdl, &event]
    {
        // Reading X's events may wait for the server.
        Platform::UninterruptibleCall const waiting;
        return sdl.PollEvent(&event);
    };
    while (poll())
    {
        if (mWarpPending && event.type == SDL_MOUSEMOTION && event.motion.x == mWarpX &&
            event.motion.y == mWarpY)
        {
            mWarpPending = false;
            warpDX += event.motion.xrel;
            warpDY += event.motion.yrel;
            continue;
        }
        if (event.type == SDL_ACTIVEEVENT)
        {
            if (event.active.gain == 0 && (event.active.state & SDL_APPINPUTFOCUS))
            {
                mHasFocus = false;
                if (mLockRequested)
                    mMouseLocked = false;
            }
            else if (event.active.gain == 1 && (event.active.state & SDL_APPACTIVE))
            {
                mHasFocus = true;
                if (mLockRequested)
                    mMouseLocked = true;
            }
        }
        bool reported = false;
        for (auto& entry : mBindings)
        {
            if (!(*entry.first == event))
                continue;
            float const amount = entry.first->amount(event);
            if (!reported)
            {
                mRawInput.push_back(entry.first);
                reported = true;
                mInputSignal.emit(entry.first);
            }
            if (entry.second)
                entry.second->emit(amount);
        }
    }

    Window::GameWindow const* const window = Window::GameWindow::Instance();
    int dx = 0, dy = 0;
    sdl.GetRelativeMouseState(&dx, &dy);
    dx -= warpDX;
    dy -= warpDY;
    mMouseDX = static_cast<float>(dx) / static_cast<float>(window->m_width);
    mMouseDY = static_cast<float>(dy) / static_cast<float>(window->m_height);

    // A warp's motion is looked for in the one poll after it only.
    mWarpPending = false;
    if (mMouseLocked)
    {
        Uint16 const cx = static_cast<Uint16>(window->m_width / 2);
        Uint16 const cy = static_cast<Uint16>(window->m_height / 2);
        sdl.WarpMouse(cx, cy);
        // Only the warp's own motion is dropped: keys and quit stay queued.
        sdl.DiscardEvents(SDL_MOUSEMOTIONMASK);
        sdl.GetRelativeMouseState(&dx, &dy);
        // Where SDL does not see the pointer at the centre yet, the warp's
        // motion is still on its way.
        int px = cx, py = cy;
        sdl.GetMouseState(&px, &py);
        if (px != cx || py != cy)
        {
            mWarpPending = true;
            mWarpX = cx;
            mWarpY = cy;
        }
    }

    for (JoystickEntry& entry : mJoysticks)
    {
        int t = 0;
        for (auto& ball : entry.mBalls)
        {
            int bx = 0, by = 0;
            sdl.JoystickGetBall(entry.mHandle, t++, &bx, &by);
            ball.first = static_cast<float>(bx) / static_cast<float>(window->m_width);
            ball.second = static_cast<float>(by) / static_cast<float>(window->m_height);
        }
    }
}

namespace
{
// Binds the first stored event that compares equal to `what` (an event
// object or an SDL event, through the matching operator==).
template <typename Bindings, typename What>
void BindFirstMatch(Bindings& bindings, What const& what, GUI::ZBSignal<float>& signal)
{
    for (auto it = bindings.begin(); it != bindings.end(); ++it)
    {
        if (*it->first == what)
        {
            bindings.insert(std::make_pair(it->first, &signal));
            return;
        }
    }
}
} // namespace

void cInputMgr::BindKey(cInputEvent const& event, GUI::ZBSignal<float>& signal)
{
    BindFirstMatch(mBindings, event, signal);
}

void cInputMgr::BindKey(SDL_Event const& event, GUI::ZBSignal<float>& signal)
{
    BindFirstMatch(mBindings, event, signal);
}

void cInputMgr::UnbindAllKeys()
{
    for (auto& entry : mBindings)
        entry.second = nullptr;
}

std::list<cInputEvent*> cInputMgr::GetBindings(GUI::ZBSignal<float>* signal)
{
    std::list<cInputEvent*> events;
    for (auto const& entry : mBindings)
        if (entry.second == signal)
            events.push_back(entry.first);
    return events;
}

float cInputMgr::GetSignalAmount(GUI::ZBSignal<float> const& signal)
{
    float result = 0;
    for (auto it = mBindings.begin(); it != mBindings.end() && result != 1.0f; ++it)
    {
        if (it->second != &signal)
            continue;
        cInputEvent* const e = it->first;
        result = std::max({result, GetKeyAmount(e), GetMouseMotionAmount(e),
                           GetMouseButtonAmount(e), GetJoyHatAmount(e), GetJoyAxisMotionAmount(e),
                           GetJoyButtonAmount(e), GetJoyBallAmount(e)});
    }
    return result;
}

cInputMgr::JoystickEntry* cInputMgr::Joystick(unsigned char number)
{
    unsigned char j = 0;
    for (JoystickEntry& entry : mJoysticks)
        if (j++ == number)
            return &entry;
    return nullptr;
}

float cInputMgr::GetKeyAmount(cInputEvent* event)
{
    auto const* key = dynamic_cast<cKeyButtonEvent const*>(event);
    if (!key)
        return 0;
    int count = 0;
    Uint8 const* const keys = Platform::SdlInputPort::Installed().GetKeyState(&count);
    int const code = static_cast<int>(key->mKey);
    if (!keys || code < 0 || code >= SDLK_LAST || code >= count)
        return 0;
    return keys[code] == 1 ? 1.0f : 0.0f;
}

float cInputMgr::GetMouseMotionAmount(cInputEvent* event)
{
    auto const* motion = dynamic_cast<cMouseMotionEvent const*>(event);
    if (!motion)
        return 0;
    return polled_direction(motion->mDirection, mMouseDX, mMouseDY);
}

float cInputMgr::GetMouseButtonAmount(cInputEvent* event)
{
    auto const* button = dynamic_cast<cMouseButtonEvent const*>(event);
    if (!button || button->mButton < 1 || button->mButton > 8)
        return 0;
    Uint8 const state = Platform::SdlInputPort::Installed().GetMouseState(nullptr, nullptr);
    return (state & SDL_BUTTON(button->mButton)) ? 1.0f : 0.0f;
}

float cInputMgr::GetJoyHatAmount(cInputEvent* event)
{
    auto const* hat = dynamic_cast<cJoyHatEvent const*>(event);
    if (!hat)
        return 0;
    JoystickEntry const* const joy = Joystick(hat->mJoystick);
    if (!joy || hat->mHat >= Platform::SdlInputPort::Installed().JoystickNumHats(joy->mHandle))
        return 0;
    return Platform::SdlInputPort::Installed().JoystickGetHat(joy->mHandle, hat->mHat) ==
                   hat->mValue
               ? 1.0f
               : 0.0f;
}

float cInputMgr::GetJoyAxisMotionAmount(cInputEvent* event)
{
    auto const* axis = dynamic_cast<cJoyAxisMotionEvent const*>(event);
    if (!axis)
        return 0;
    JoystickEntry const* const joy = Joystick(axis->mJoystick);
    if (!joy || axis->mAxis >= Platform::SdlInputPort::Installed().JoystickNumAxes(joy->mHandle))
        return 0;
    float x = static_cast<float>(
                  Platform::SdlInputPort::Installed().JoystickGetAxis(joy->mHandle, axis->mAxis)) /
              32767.0f;
    if (!axis->mPositive)
        x = -x;
    return x > 0.6 ? static_cast<float>(x - 0.6) : 0.0f;
}

float cInputMgr::GetJoyButtonAmount(cInputEvent* event)
{
    auto const* button = dynamic_cast<cJoyButtonEvent const*>(event);
    if (!button)
        return 0;
    JoystickEntry const* const joy = Joystick(button->mJoystick);
    if (!joy ||
        button->mButton >= Platform::SdlInputPort::Installed().JoystickNumButtons(joy->mHandle))
        return 0;
    return Platform::SdlInputPort::Installed().JoystickGetButton(joy->mHandle, button->mButton)
               ? 1.0f
               : 0.0f;
}

float cInputMgr::GetJoyBallAmount(cInputEvent* event)
{
    auto const* ball = dynamic_cast<cJoyBallEvent const*>(event);
    if (!ball)
        return 0;
    JoystickEntry const* const joy = Joystick(ball->mJoystick);
    if (!joy)
        return 0;
    unsigned char t = 0;
    for (auto const& state : joy->mBalls)
        if (t++ == ball->mBall)
            return polled_direction(ball->mDirection, state.first, state.second);
    return 0;
}

void cInputMgr::LockMouse(bool lock)
{
    if (lock && !mHasFocus)
    {
        mLockRequested = true;
        return;
    }
    mMouseLocked = lock;
    mLockRequested = lock;
}

void cInputMgr::ShowMouse(bool show)
{
    Platform::SdlInputPort::Installed().ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

SDLMod cInputMgr::GetMods()
{
    return Platform::SdlInputPort::Installed().GetModState();
}
bool cInputMgr::LeftShiftDown()
{
    return GetMods() & KMOD_LSHIFT;
}
bool cInputMgr::RightShiftDown()
{
    return GetMods() & KMOD_RSHIFT;
}
bool cInputMgr::EitherShiftDown()
{
    return GetMods() & (KMOD_LSHIFT | KMOD_RSHIFT);
}
bool cInputMgr::LeftCtrlDown()
{
    return GetMods() & KMOD_LCTRL;
}
bool cInputMgr::RightCtrlDown()
{
    return GetMods() & KMOD_RCTRL;
}
bool cInputMgr::EitherCtrlDown()
{
    return GetMods() & (KMOD_LCTRL | KMOD_RCTRL);
}
bool cInputMgr::LeftAltDown()
{
    return GetMods() & KMOD_LALT;
}
bool cInputMgr::RightAltDown()
{
    return GetMods() & KMOD_RALT;
}
bool cInputMgr::EitherAltDown()
{
    return GetMods() & (KMOD_LALT | KMOD_RALT);
}
bool cInputMgr::NumLockDown()
{
    return GetMods() & KMOD_NUM;
}
bool cInputMgr::CapsLockDown()
{
    return GetMods() & KMOD_CAPS;
}

} // namespace Input
