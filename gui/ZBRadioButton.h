// GUI::ZBRadioButton: the toolkit's one-of-many choice. A click checks it;
// checking a radio button unchecks every other radio button among the
// direct children of the same parent frame, so each frame is one group. It
// reports its changes with checked and unChecked and is drawn as a
// background with a check mark centred on it while checked.
//
// Contract:
// - Construction takes the given state as it is: no sibling is unchecked
//   and nothing is emitted, so a group may start with several checked.
// - Every real change redraws first and then emits exactly one signal; on
//   a change to checked the siblings are unchecked (and announce it) first.
//   A request for the state the button is in does nothing.
// - A request that reaches a button while its own change is still being
//   announced (a checked signal wired, directly or around a loop, back to
//   the same button) is ignored, so wiring two buttons to each other ends.
// - The layout size is the background's; the composed image is as large as
//   the larger picture in each direction, reused while that holds and not
//   cleared. A button without a frame parent is a group of its own.
// - The button owns both pictures; null ones become the default skins.
#pragma once

#include "gui/ZBMarkButton.h"

#include <string>

namespace GUI
{

class ZBImage;

class ZBRadioButton : public ZBMarkButton
{
public:
    ZBRadioButton(ZBWidget* parent, std::string const& name, bool checked, ZBImage* check,
                  ZBImage* background);
    ~ZBRadioButton() override;

    void computeWidth() override;
    void computeHeight() override;
    virtual void clickedHandler();

    void setCheckedState(bool state);
    void setChecked() { setCheckedState(true); }
    void setUnChecked() { setCheckedState(false); }
    void UncheckOthers();
};

} // namespace GUI
