// GUI::ZBCheckBox: a two-state button: a background picture with a mark
// centred on it while checked. Every click toggles it; every change of
// state repaints it and is reported by checked or unChecked. Page files
// build them ("ZBCHECKBOX") with the default pictures; game code swaps the
// pictures and compares them with the default file names.
//
// Contract:
// - Construction takes the given state and emits nothing. Every real change
//   repaints first and then emits exactly one signal; a request for the
//   state the box is in does nothing. The toggle is the first receiver of
//   the box's own clicked signal.
// - A request that reaches the box while its own change is still being
//   announced (a signal wired back to it around a loop) is ignored.
// - The composed image is as large as the larger picture in each direction
//   and is cleared before every painting, so no old mark shows through.
//   Swapping a picture repaints but leaves width and height as they were
//   until computeWidth and computeHeight run.
// - The box owns its pictures; null ones become the default skins.
#pragma once

#include "gui/ZBMarkButton.h"

#include <string>

namespace GUI
{

class ZBCheckBox : public ZBMarkButton
{
public:
    ZBCheckBox(ZBWidget* parent, std::string const& name, bool checked, ZBImage* check,
               ZBImage* background);
    ~ZBCheckBox() override;

    void computeWidth() override;
    void computeHeight() override;

    void clickedHandler();
    void setCheckedState(bool state);
    void setChecked() { setCheckedState(true); }
    void setUnChecked() { setCheckedState(false); }

    static std::string defaultImageBG();
    static std::string defaultImageCheck();

    using ZBMarkButton::composite;
};

} // namespace GUI
