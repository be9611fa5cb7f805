// Input events: one object per input the game can react to.
//
// Each kind decides whether an SDL event is an occurrence of it (and then
// remembers the pointer position or key symbol of that occurrence), compares
// itself with another event by its identity fields (its constructor's
// arguments, which is also what a profile stores for a key binding), and
// gives the strength of a matching SDL event. The input manager owns one
// object per possible input; everyone else sees them as
// Input::cInputEvent const*. Matching mouse events reads the window size.
#pragma once

#include <SDL.h>

namespace Input
{

class cInputEvent
{
public:
    virtual bool operator==(SDL_Event const& event) = 0;
    virtual bool operator==(cInputEvent const& other) = 0;
    // Only called for an event that operator== has just matched.
    virtual float amount(SDL_Event const& event) = 0;
    virtual ~cInputEvent() {}
};

class cMouseMotionEvent : public cInputEvent
{
public:
    // 0 down (SDL's y grows), 1 up, 2 left, 3 right.
    enum direction
    {
        Down = 0,
        Up = 1,
        Left = 2,
        Right = 3
    };

    cMouseMotionEvent(direction dir, bool buttonHeld)
        : mDirection(dir), mX(0), mY(0), mButtonHeld(buttonHeld)
    {
    }
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    direction mDirection;
    float mX;
    float mY;
    bool mButtonHeld;
};

class cKeyButtonEvent : public cInputEvent
{
public:
    cKeyButtonEvent(SDLKey key, bool pressed) : mKey(key), mPressed(pressed), mKeysym() {}
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    // The typed character (0..127) of the last match, or 0.
    char GetCharacter() const;

    SDLKey mKey;
    bool mPressed;
    SDL_keysym mKeysym;
};

class cMouseButtonEvent : public cInputEvent
{
public:
    cMouseButtonEvent(unsigned char button, bool pressed)
        : mButton(button), mX(0), mY(0), mPressed(pressed)
    {
    }
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    unsigned char mButton; // 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down
    float mX;
    float mY;
    bool mPressed;
};

class cJoyHatEvent : public cInputEvent
{
public:
    cJoyHatEvent(unsigned char value, unsigned char joystick, unsigned char hat)
        : mJoystick(joystick), mHat(hat), mValue(value)
    {
    }
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    unsigned char mJoystick;
    unsigned char mHat;
    unsigned char mValue; // SDL's hat bits: 1 up, 2 right, 4 down, 8 left
};

class cJoyBallEvent : public cInputEvent
{
public:
    // 0 positive y, 1 negative y, 2 negative x (left), 3 positive x (right).
    enum direction
    {
        Down = 0,
        Up = 1,
        Left = 2,
        Right = 3
    };

    cJoyBallEvent(direction dir, unsigned char joystick, unsigned char ball)
        : mDirection(dir), mJoystick(joystick), mBall(ball)
    {
    }
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    direction mDirection;
    unsigned char mJoystick;
    unsigned char mBall;
};

class cJoyAxisMotionEvent : public cInputEvent
{
public:
    cJoyAxisMotionEvent(unsigned char joystick, unsigned char axis, bool positive)
        : mJoystick(joystick), mAxis(axis), mPositive(positive)
    {
    }
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    unsigned char mJoystick;
    unsigned char mAxis;
    bool mPositive;
};

class cJoyButtonEvent : public cInputEvent
{
public:
    cJoyButtonEvent(unsigned char joystick, unsigned char button)
        : mJoystick(joystick), mButton(button)
    {
    }
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;

    unsigned char mJoystick;
    unsigned char mButton;
};

class cQuitEvent : public cInputEvent
{
public:
    bool operator==(SDL_Event const& event) override;
    bool operator==(cInputEvent const& other) override;
    float amount(SDL_Event const& event) override;
};

} // namespace Input
