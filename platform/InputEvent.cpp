#include "platform/InputEvent.h"

#include "platform/GameWindow.h"

#include <cstdlib>

namespace Input
{

namespace
{
// Whether relative motion (dx, dy) goes in direction d: 0 down, 1 up,
// 2 left, 3 right, the moving axis strictly dominating the other.
bool fits(int d, int dx, int dy)
{
    int const ax = std::abs(dx), ay = std::abs(dy);
    switch (d)
    {
    case 0:
        return dy > 0 && ay > ax;
    case 1:
        return dy < 0 && ay > ax;
    case 2:
        return dx < 0 && ax > ay;
    case 3:
        return dx > 0 && ax > ay;
    }
    return false;
}

float motion_amount(int d, int dx, int dy)
{
    Window::GameWindow const* const w = Window::GameWindow::Instance();
    if (d == 0 || d == 1)
        return static_cast<float>(std::abs(dy)) / static_cast<float>(w->m_height);
    return static_cast<float>(std::abs(dx)) / static_cast<float>(w->m_width);
}

void store_position(float& x, float& y, int px, int py)
{
    Window::GameWindow const* const w = Window::GameWindow::Instance();
    x = static_cast<float>(px) / static_cast<float>(w->m_width);
    y = static_cast<float>(py) / static_cast<float>(w->m_height);
}
} // namespace

bool cMouseMotionEvent::operator==(SDL_Event const& event)
{
    if (event.type != SDL_MOUSEMOTION)
        return false;
    if ((event.motion.state != 0) != mButtonHeld)
        return false;
    if (!fits(mDirection, event.motion.xrel, event.motion.yrel))
        return false;
    store_position(mX, mY, event.motion.x, event.motion.y);
    return true;
}

bool cMouseMotionEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cMouseMotionEvent const*>(&other);
    return o && o->mDirection == mDirection && o->mButtonHeld == mButtonHeld;
}

float cMouseMotionEvent::amount(SDL_Event const& event)
{
    return motion_amount(mDirection, event.motion.xrel, event.motion.yrel);
}

bool cKeyButtonEvent::operator==(SDL_Event const& event)
{
    if (event.type != (mPressed ? SDL_KEYDOWN : SDL_KEYUP))
        return false;
    if (event.key.keysym.sym != mKey)
        return false;
    mKeysym = event.key.keysym;
    return true;
}

bool cKeyButtonEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cKeyButtonEvent const*>(&other);
    return o && o->mKey == mKey && o->mPressed == mPressed;
}

float cKeyButtonEvent::amount(SDL_Event const&)
{
    return 1.0f;
}

char cKeyButtonEvent::GetCharacter() const
{
    return mKeysym.unicode < 128 ? static_cast<char>(mKeysym.unicode) : 0;
}

bool cMouseButtonEvent::operator==(SDL_Event const& event)
{
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP)
        return false;
    if (event.button.button != mButton)
        return false;
    if (event.button.state != (mPressed ? SDL_PRESSED : SDL_RELEASED))
        return false;
    store_position(mX, mY, event.button.x, event.button.y);
    return true;
}

bool cMouseButtonEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cMouseButtonEvent const*>(&other);
    return o && o->mButton == mButton && o->mPressed == mPressed;
}

float cMouseButtonEvent::amount(SDL_Event const&)
{
    return 1.0f;
}

bool cJoyHatEvent::operator==(SDL_Event const& event)
{
    return event.type == SDL_JOYHATMOTION && event.jhat.which == mJoystick &&
           event.jhat.hat == mHat && event.jhat.value == mValue;
}

bool cJoyHatEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cJoyHatEvent const*>(&other);
    return o && o->mJoystick == mJoystick && o->mHat == mHat && o->mValue == mValue;
}

float cJoyHatEvent::amount(SDL_Event const&)
{
    return 1.0f;
}

bool cJoyBallEvent::operator==(SDL_Event const& event)
{
    return event.type == SDL_JOYBALLMOTION && event.jball.which == mJoystick &&
           event.jball.ball == mBall && fits(mDirection, event.jball.xrel, event.jball.yrel);
}

bool cJoyBallEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cJoyBallEvent const*>(&other);
    return o && o->mDirection == mDirection && o->mJoystick == mJoystick && o->mBall == mBall;
}

float cJoyBallEvent::amount(SDL_Event const& event)
{
    return motion_amount(mDirection, event.jball.xrel, event.jball.yrel);
}

bool cJoyAxisMotionEvent::operator==(SDL_Event const& event)
{
    if (event.type != SDL_JOYAXISMOTION || event.jaxis.which != mJoystick ||
        event.jaxis.axis != mAxis)
        return false;
    return mPositive ? event.jaxis.value > 0 : event.jaxis.value < 0;
}

bool cJoyAxisMotionEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cJoyAxisMotionEvent const*>(&other);
    return o && o->mJoystick == mJoystick && o->mAxis == mAxis && o->mPositive == mPositive;
}

float cJoyAxisMotionEvent::amount(SDL_Event const& event)
{
    return static_cast<float>(event.jaxis.value) / 32767.0f;
}

bool cJoyButtonEvent::operator==(SDL_Event const& event)
{
    return event.type == SDL_JOYBUTTONDOWN && event.jbutton.which == mJoystick &&
           event.jbutton.button == mButton;
}

bool cJoyButtonEvent::operator==(cInputEvent const& other)
{
    auto const* o = dynamic_cast<cJoyButtonEvent const*>(&other);
    return o && o->mJoystick == mJoystick && o->mButton == mButton;
}

float cJoyButtonEvent::amount(SDL_Event const&)
{
    return 1.0f;
}

bool cQuitEvent::operator==(SDL_Event const& event)
{
    return event.type == SDL_QUIT;
}

bool cQuitEvent::operator==(cInputEvent const& other)
{
    return dynamic_cast<cQuitEvent const*>(&other) != nullptr;
}

float cQuitEvent::amount(SDL_Event const&)
{
    return 1.0f;
}

} // namespace Input
