/*
 * These tests compare input event objects with hand-built SDL events and with each other. A
 * comparison with an SDL event is also a read: on a match the object takes in details such as
 * position or character, which the tests then inspect. The amount functions turn the same SDL
 * event into a number, so the tests match first and ask for the amount afterwards. Positions and
 * mouse distances come out as fractions of the fixture's window, which must therefore exist
 * throughout.
 */
#include "support/FakeInput.h"
#include "support/SizedWindow.h"

#include "platform/InputEvent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Input;

class InputEvents : public ::testing::Test
{
protected:
    // Its size is the divisor for the expected fractions: x values are divided by 800 and y values
    // by 600.
    sized_window::SizedWindow window{800, 600};
};

TEST_F(InputEvents, MouseMotionDirectionNeedsAStrictlyDominantAxis)
{
    struct Case
    {
        int xrel, yrel;
        int matches; // direction that matches, or -1
    } const cases[] = {{5, 0, 3},  {0, -2, 1},  {0, 4, 0}, {-40, 3, 2},
                       {7, 7, -1}, {-3, 3, -1}, {0, 0, -1}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.xrel << "," << c.yrel);
        // Each motion is tried against all four directions, so a motion that matches two of them
        // fails as surely as one that matches none. A tie such as 7,7 has no dominant axis and
        // belongs to no direction.
        for (int d = 0; d < 4; ++d)
        {
            cMouseMotionEvent e(static_cast<cMouseMotionEvent::direction>(d), false);
            EXPECT_EQ(e == MotionEvent(c.xrel, c.yrel), d == c.matches);
        }
    }
}

TEST_F(InputEvents, MouseMotionSeparatesHeldButtonsAndStoresThePosition)
{
    cMouseMotionEvent held(cMouseMotionEvent::Right, true), free(cMouseMotionEvent::Right, false);
    // With button 1 in the state mask, only the object built for held buttons matches. It then
    // stores 400/800 = 0.5 and 150/600 = 0.25.
    SDL_Event const drag = MotionEvent(5, 0, SDL_BUTTON(1), 400, 150);
    EXPECT_TRUE(held == drag);
    EXPECT_FALSE(free == drag);
    EXPECT_FLOAT_EQ(held.mX, 0.5f);
    EXPECT_FLOAT_EQ(held.mY, 0.25f);
    EXPECT_TRUE(free == MotionEvent(5, 0));
}

TEST_F(InputEvents, MotionAmountsAreFractionsOfTheWindow)
{
    cMouseMotionEvent left(cMouseMotionEvent::Left, false), down(cMouseMotionEvent::Down, false);
    SDL_Event const m = MotionEvent(-40, 0);
    ASSERT_TRUE(left == m);
    // The amount is a magnitude, since the direction already carries the sign: 40/800 here and
    // 30/600 below both give 0.05.
    EXPECT_FLOAT_EQ(left.amount(m), 0.05f);
    SDL_Event const d = MotionEvent(0, 30);
    ASSERT_TRUE(down == d);
    EXPECT_FLOAT_EQ(down.amount(d), 0.05f);
}

TEST_F(InputEvents, KeysMatchTheirOwnDirectionAndRememberTheCharacter)
{
    cKeyButtonEvent press(static_cast<SDLKey>(97), true), release(static_cast<SDLKey>(97), false);
    EXPECT_TRUE(release == KeyEvent(static_cast<SDLKey>(97), false));
    EXPECT_FALSE(press == KeyEvent(static_cast<SDLKey>(97), false));
    EXPECT_FALSE(press == KeyEvent(static_cast<SDLKey>(98), true));
    ASSERT_TRUE(press == KeyEvent(static_cast<SDLKey>(97), true, 97));
    EXPECT_EQ(press.GetCharacter(), 'a');
    // Character 233 does not hinder the match, which goes by key and direction, but it is reported
    // as 0 and replaces the 'a' kept from the match before.
    ASSERT_TRUE(press == KeyEvent(static_cast<SDLKey>(97), true, 233));
    EXPECT_EQ(press.GetCharacter(), 0);
    EXPECT_EQ(press.amount(KeyEvent(static_cast<SDLKey>(97), true)), 1.0f);
}

TEST_F(InputEvents, MouseButtons)
{
    cMouseButtonEvent leftDown(1, true), leftUp(1, false);
    EXPECT_TRUE(leftDown == ButtonEvent(1, true, 200, 300));
    EXPECT_FLOAT_EQ(leftDown.mX, 0.25f);
    EXPECT_FLOAT_EQ(leftDown.mY, 0.5f);
    EXPECT_FALSE(leftDown == ButtonEvent(1, false));
    EXPECT_FALSE(leftDown == ButtonEvent(3, true));
    EXPECT_TRUE(leftUp == ButtonEvent(1, false));
    // The cast selects the comparison between two event objects instead of the one with an SDL
    // event.
    EXPECT_FALSE(leftDown == static_cast<cInputEvent const&>(leftUp));
    cMouseButtonEvent other(1, true);
    EXPECT_TRUE(leftDown == static_cast<cInputEvent const&>(other));
}

TEST_F(InputEvents, Joysticks)
{
    SDL_Event axis{};
    axis.type = SDL_JOYAXISMOTION;
    axis.jaxis.which = 0;
    axis.jaxis.axis = 1;
    cJoyAxisMotionEvent pos(0, 1, true), neg(0, 1, false);
    // A centred axis belongs to neither direction.
    axis.jaxis.value = 0;
    EXPECT_FALSE(pos == axis);
    EXPECT_FALSE(neg == axis);
    axis.jaxis.value = -32768;
    ASSERT_TRUE(neg == axis);
    // The raw amount keeps its sign and divides by 32767, so the lowest value lands slightly
    // beyond -1.
    EXPECT_FLOAT_EQ(neg.amount(axis), -32768.0f / 32767.0f);

    SDL_Event hat{};
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.value = 0;
    cJoyHatEvent up(1, 0, 0);
    EXPECT_FALSE(up == hat);
    hat.jhat.value = 1;
    EXPECT_TRUE(up == hat);

    SDL_Event button{};
    button.type = SDL_JOYBUTTONUP;
    button.jbutton.which = 1;
    button.jbutton.button = 3;
    cJoyButtonEvent b13(1, 3), b03(0, 3);
    EXPECT_FALSE(b13 == button);
    button.type = SDL_JOYBUTTONDOWN;
    EXPECT_TRUE(b13 == button);
    EXPECT_FALSE(b03 == button);

    SDL_Event ball{};
    ball.type = SDL_JOYBALLMOTION;
    ball.jball.xrel = -7;
    ball.jball.yrel = 2;
    // The stronger axis decides for a trackball too: -7 outweighs 2, so only direction 2 matches.
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(cJoyBallEvent(static_cast<cJoyBallEvent::direction>(d), 0, 0) == ball, d == 2);
    EXPECT_FALSE(cJoyBallEvent(cJoyBallEvent::Left, 0, 1) == ball);
}

TEST_F(InputEvents, EqualityNeedsTheSameClassAndIdentity)
{
    cQuitEvent q1, q2;
    cKeyButtonEvent key(SDLK_a, true);
    cJoyHatEvent hat(1, 0, 0);
    EXPECT_TRUE(q1 == static_cast<cInputEvent const&>(q2));
    EXPECT_FALSE(q1 == static_cast<cInputEvent const&>(key));
    EXPECT_FALSE(key == static_cast<cInputEvent const&>(q1));
    EXPECT_FALSE(hat == static_cast<cInputEvent const&>(cJoyHatEvent(2, 0, 0)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(q1 == quit);
}
} // namespace
