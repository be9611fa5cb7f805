/*
 * Turns press and release events into clicks, carrying mArmed from one event to the next and
 * comparing game times to detect a double click.
 */
#include "gui/ZBButton.h"

#include "platform/GameClock.h"

namespace GUI
{

namespace
{
std::int32_t const DOUBLE_CLICK_MS = 200;
}

ZBButton::ZBButton(ZBWidget* parent, std::string const& name)
    : ZBWidget(parent, name), mLastClickTime(0), mArmed(false), mAlive(std::make_shared<bool>(true))
{
    mousePressed.hook(this, &ZBButton::clickHandler);
    mLastClickTime = cTimer::GetTimer()->GetTime();
}

ZBButton::~ZBButton()
{
    *mAlive = false;
}

void ZBButton::clickHandler(MouseButtonEvent event)
{
    std::uint32_t const now = cTimer::GetTimer()->GetTime();
    if (event.pressed)
    {
        mArmed = true;
        return;
    }
    if (!mArmed)
        return;
    // A local copy stays readable after a receiver has destroyed the button.
    std::shared_ptr<bool> const alive = mAlive;
    // The unsigned difference survives a timer wrap: 50 minus 4294967286 gives 60.
    if (static_cast<std::int32_t>(now - mLastClickTime) < DOUBLE_CLICK_MS)
    {
        doubleClicked.emit();
        if (!*alive)
            return;
    }
    clicked.emit();
    if (!*alive)
        return;
    mArmed = false;
    mLastClickTime = now;
}

} // namespace GUI
