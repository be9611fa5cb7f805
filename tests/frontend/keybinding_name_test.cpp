// The names shown for bound input events.
#include "gui/frontend/KeybindingName.h"
#include "platform/InputEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace Input;

// One row of the table: the event to name, the state of shift and caps lock, and the name
// expected. The shared pointer lets one table hold events of different classes, or none.
struct Case
{
    char const* expected;
    std::shared_ptr<cInputEvent> event;
    bool shift;
    bool caps;
};

// Takes a plain int so that the table can give keys as numbers or as character literals.
std::shared_ptr<cInputEvent> Key(int code)
{
    return std::make_shared<cKeyButtonEvent>(static_cast<SDLKey>(code), true);
}

TEST(KeybindingName, EveryKindOfEventHasTheNameOfItsTable)
{
    // Shift and caps lock cancel each other: key 59 is ":" with shift but ";" with both. Caps lock
    // alone also turns the backslash into "|", while "1" stays "1" under shift. Keys without a
    // name read "<Unknown> Key", but mouse button 6 and a null event give an empty name. Axes 0
    // and 1 are called X and Y; axis 4 shows only its sign.
    Case const cases[] = {
        {"Space Bar", Key(32), false, false},
        {"; key", Key(59), false, false},
        {": key", Key(59), true, false},
        {"; key", Key(59), true, true},
        {"a key", Key(97), false, false},
        {"A key", Key(97), false, true},
        {"A key", Key(97), true, false},
        {"\" key", Key('\''), true, false},
        {"| key", Key('\\'), false, true},
        {"1 key", Key('1'), true, false},
        {"Backspace", Key(8), false, false},
        {"Tab", Key(9), false, false},
        {"Return/Enter", Key(13), false, false},
        {"Num Pad 0 key", Key(256), false, false},
        {"Num Pad 9 key", Key(265), false, false},
        {"Num Pad + key", Key(270), false, false},
        {"Num Pad = key", Key(272), false, false},
        {"Num Pad Enter", Key(271), false, false},
        {"Left Arrow", Key(276), false, false},
        {"Up Arrow", Key(273), false, false},
        {"Page Down", Key(281), false, false},
        {"Caps Lock", Key(301), false, false},
        {"Left Alt", Key(308), false, false},
        {"<Unknown> Key", Key(27), false, false},
        {"<Unknown> Key", Key(127), false, false},
        {"<Unknown> Key", Key(302), false, false},
        {"Mouse Left", std::make_shared<cMouseMotionEvent>(cMouseMotionEvent::Left, false), false,
         false},
        {"Mouse Down", std::make_shared<cMouseMotionEvent>(cMouseMotionEvent::Down, false), false,
         false},
        {"Left Mouse", std::make_shared<cMouseButtonEvent>(1, true), false, false},
        {"Wheel Down", std::make_shared<cMouseButtonEvent>(5, true), false, false},
        {"", std::make_shared<cMouseButtonEvent>(6, true), false, false},
        {"Joystick Hat #12", std::make_shared<cJoyHatEvent>(12, 0, 0), false, false},
        {"Joy Ball Up",
         std::make_shared<cJoyBallEvent>(static_cast<cJoyBallEvent::direction>(0), 0, 0), false,
         false},
        {"Joystick -Y Axis", std::make_shared<cJoyAxisMotionEvent>(0, 1, false), false, false},
        {"Joystick +X Axis", std::make_shared<cJoyAxisMotionEvent>(0, 0, true), false, false},
        {"Joystick - Axis", std::make_shared<cJoyAxisMotionEvent>(0, 4, false), false, false},
        {"Joystick button #3", std::make_shared<cJoyButtonEvent>(0, 3), false, false},
        {"", nullptr, false, false},
    };
    // For the last row get() yields null, which KeybindingName has to accept. The expected name is
    // printed because the rows have no titles.
    for (Case const& c : cases)
        EXPECT_EQ(GUI::KeybindingName(c.event.get(), c.shift, c.caps), c.expected)
            << "expected " << c.expected;
}

} // namespace
