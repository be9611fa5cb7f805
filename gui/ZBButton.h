// GUI::ZBButton: the base of every clickable widget (push, radio and check
// buttons). It turns the mouse-button events the menu delivers through the
// widget's mousePressed into clicks: a press arms the button, the next
// release delivered to it while armed emits clicked, preceded by
// doubleClicked when that release comes less than 200 ms of game time after
// the previous click (or after construction).
//
// Contract:
// - Any mouse button counts, the wheel included; the position is not looked
//   at. There is no time-out: a button left armed clicks on the next release
//   that reaches it.
// - A receiver of clicked may destroy the button (a page being rebuilt):
//   the handler touches nothing of it afterwards. Overrides that do more
//   after calling this one check *alive (a copy of mAlive taken first).
// - clickHandler is virtual and reached through the widget's own signal; an
//   override calls this one first and then updates its look.
// - Drawing and sizing belong to the subclasses. The receivers of the two
//   signals run inside clickHandler.
#pragma once

#include "gui/ZBWidget.h"

#include <cstdint>
#include <memory>

namespace GUI
{

class ZBButton : public ZBWidget
{
public:
    ZBButton(ZBWidget* parent, std::string const& name);
    ~ZBButton() override;

    virtual void clickHandler(MouseButtonEvent event);

    bool isArmed() const { return mArmed; }

protected:
    std::uint32_t mLastClickTime;
    bool mArmed;
    // False once the button is destroyed; copies outlive it.
    std::shared_ptr<bool> mAlive;

public:
    ZBSignalVoid clicked;
    ZBSignalVoid doubleClicked;
};

} // namespace GUI
