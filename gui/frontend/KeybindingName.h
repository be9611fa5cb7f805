// GUI::KeybindingName: the name a binding button, the options page and the
// pause page show for an input event ("Space Bar", "A key", "Mouse Left",
// "Joystick -Y Axis"). Printable keys follow the Shift and Caps Lock state
// the input manager reports at the moment the name is made. Null, or a kind
// or code without a name, gives "" (unknown key codes give "<Unknown> Key").
// Never throws.
#pragma once

#include <string>

namespace Input
{
class cInputEvent;
}

namespace GUI
{

std::string KeybindingName(Input::cInputEvent const* event);
// The same with the modifier state given rather than read.
std::string KeybindingName(Input::cInputEvent const* event, bool shift, bool capsLock);

} // namespace GUI
