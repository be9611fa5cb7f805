/*
 * Turns an input event into the text shown for it as a key binding. The one-argument
 * KeybindingName reads the live Shift and Caps Lock state and passes it to the other overload,
 * which finds the event's concrete type by a chain of dynamic_casts and builds the name from that
 * type's fields. Key events go on to KeyName, the one place where the modifier state matters. A
 * null event fails each cast and so ends at the empty string.
 */
#include "gui/frontend/KeybindingName.h"

#include "platform/InputEvent.h"
#include "platform/InputMgr.h"

namespace GUI
{

namespace
{

// Looks the code up in three steps: named special keys, then printable characters, then the number
// pad. Space, code 32, is caught in the first switch because the printable range starts at 33.
std::string KeyName(int code, bool shift, bool capsLock)
{
    switch (code)
    {
    case 8:
        return "Backspace";
    case 9:
        return "Tab";
    case 13:
        return "Return/Enter";
    case 32:
        return "Space Bar";
    case 271:
        return "Num Pad Enter";
    case 273:
        return "Up Arrow";
    case 274:
        return "Down Arrow";
    case 275:
        return "Right Arrow";
    case 276:
        return "Left Arrow";
    case 277:
        return "Insert";
    case 278:
        return "Home";
    case 279:
        return "End";
    case 280:
        return "Page Up";
    case 281:
        return "Page Down";
    case 300:
        return "Num Lock";
    case 301:
        return "Caps Lock";
    case 303:
        return "Right Shift";
    case 304:
        return "Left Shift";
    case 305:
        return "Right Ctrl";
    case 306:
        return "Left Ctrl";
    case 307:
        return "Right Alt";
    case 308:
        return "Left Alt";
    default:
        break;
    }
    if (code >= 33 && code <= 125)
    {
        char c = static_cast<char>(code & 0xff);
        // Shift and Caps Lock cancel each other, so code 97 gives "A key" with one of them on and
        // "a key" with both or neither. Characters without a case below, digits among them, keep
        // their plain form.
        if (shift != capsLock)
        {
            switch (c)
            {
            case '\'':
                c = '"';
                break;
            case ',':
                c = '<';
                break;
            case '.':
                c = '>';
                break;
            case '/':
                c = '?';
                break;
            case ';':
                c = ':';
                break;
            case '[':
                c = '{';
                break;
            case '\\':
                c = '|';
                break;
            case ']':
                c = '}';
                break;
            default:
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                break;
            }
        }
        return std::string(1, c) + " key";
    }
    // The pad digits are consecutive from 256, so 261 becomes '0' + 5 and reads "Num Pad 5 key".
    if (code >= 256 && code <= 265)
        return "Num Pad " + std::string(1, static_cast<char>('0' + code - 256)) + " key";
    switch (code)
    {
    case 266:
        return "Num Pad . key";
    case 267:
        return "Num Pad / key";
    case 268:
        return "Num Pad * key";
    case 269:
        return "Num Pad - key";
    case 270:
        return "Num Pad + key";
    case 272:
        return "Num Pad = key";
    default:
        return "<Unknown> Key";
    }
}

} // namespace

std::string KeybindingName(Input::cInputEvent const* event)
{
    return KeybindingName(event, Input::cInputMgr::EitherShiftDown(),
                          Input::cInputMgr::CapsLockDown());
}

std::string KeybindingName(Input::cInputEvent const* event, bool shift, bool capsLock)
{
    using namespace Input;
    if (auto const* m = dynamic_cast<cMouseMotionEvent const*>(event))
    {
        static char const* const names[4] = {"Mouse Down", "Mouse Up", "Mouse Left", "Mouse Right"};
        int const d = m->mDirection;
        // The direction comes from the event unchecked, so it is tested against the table's bounds
        // before it is used as an index.
        return d >= 0 && d < 4 ? names[d] : "";
    }
    if (auto const* k = dynamic_cast<cKeyButtonEvent const*>(event))
        return KeyName(static_cast<int>(k->mKey), shift, capsLock);
    if (auto const* b = dynamic_cast<cMouseButtonEvent const*>(event))
    {
        static char const* const names[5] = {"Left Mouse", "Middle Mouse", "Right Mouse",
                                             "Wheel Up", "Wheel Down"};
        // Buttons count from 1 and the table from 0: button 3 reads names[2], "Right Mouse".
        return b->mButton >= 1 && b->mButton <= 5 ? names[b->mButton - 1] : "";
    }
    if (auto const* h = dynamic_cast<cJoyHatEvent const*>(event))
        return "Joystick Hat #" + std::to_string(h->mValue);
    if (auto const* ball = dynamic_cast<cJoyBallEvent const*>(event))
    {
        // Named by the direction numbers 0 up, 1 down, 2 left, 3 right.
        static char const* const names[4] = {"Joy Ball Up", "Joy Ball Down", "Joy Ball Left",
                                             "Joy Ball Right"};
        int const d = ball->mDirection;
        return d >= 0 && d < 4 ? names[d] : "";
    }
    if (auto const* a = dynamic_cast<cJoyAxisMotionEvent const*>(event))
    {
        std::string const sign = a->mPositive ? "+" : "-";
        if (a->mAxis == 0)
            return "Joystick " + sign + "X Axis";
        if (a->mAxis == 1)
            return "Joystick " + sign + "Y Axis";
        // Axes other than 0 and 1 share one name per sign, so axis 2 and axis 3 cannot be told
        // apart by their text.
        return "Joystick " + sign + " Axis";
    }
    if (auto const* j = dynamic_cast<cJoyButtonEvent const*>(event))
        return "Joystick button #" + std::to_string(j->mButton);
    return "";
}

} // namespace GUI
