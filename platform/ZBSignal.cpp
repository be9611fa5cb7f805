// The signal types every part of the game uses, instantiated once here.
#include "platform/ZBSignal.h"

#include <string>

namespace Input
{
class cInputEvent;
}

namespace GUI
{
template class ZBSignal<float>;
template class ZBSignal<int>;
template class ZBSignal<char>;
template class ZBSignal<std::string const&>;
template class ZBSignal<Input::cInputEvent const*>;
} // namespace GUI
