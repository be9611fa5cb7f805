/*
 * Makes a mark button exclusive among the radio buttons of its parent frame. A click or a
 * setCheckedState(true) first marks this button, then walks the frame and unchecks the siblings
 * through their own setCheckedState(false), and announces a real change last. The mChanging flag
 * turns away requests that come back to this button during the walk.
 */
#include "gui/ZBRadioButton.h"

#include "gui/ZBFrame.h"
#include "gui/ZBImage.h"

#include <algorithm>
#include <list>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_CHECK = "resources/gui/ZBRadioButtonCheck.png";
std::string const DEFAULT_IMAGE_BG = "resources/gui/ZBRadioButtonBG.png";

} // namespace

ZBRadioButton::ZBRadioButton(ZBWidget* parent, std::string const& name, bool checked,
                             ZBImage* check, ZBImage* background)
    : ZBMarkButton(parent, name, checked, check, background, DEFAULT_IMAGE_CHECK, DEFAULT_IMAGE_BG,
                   /*clearReused=*/false, /*refitOnSwap=*/true)
{
    clicked.hook(this, &ZBRadioButton::clickedHandler);
    // The base constructor cannot reach this class's overrides, so the size is taken here.
    computeHeight();
    computeWidth();
}

ZBRadioButton::~ZBRadioButton() {}

void ZBRadioButton::setCheckedState(bool state)
{
    if (mChanging || state == mChecked)
        return;
    mChecked = state;
    if (state)
    {
        // A sibling's handler may destroy this button; the copied pointer keeps the flag readable,
        // and no member may be touched once it is false.
        std::shared_ptr<bool> const alive = mAlive;
        mChanging = true;
        UncheckOthers();
        if (!*alive)
            return;
    }
    announce();
}

void ZBRadioButton::clickedHandler()
{
    if (mChanging)
        return;
    bool const was = mChecked;
    mChecked = true;
    std::shared_ptr<bool> const alive = mAlive;
    mChanging = true;
    UncheckOthers();
    if (!*alive)
        return;
    mChanging = false;
    // A button already checked still unchecks its siblings, which matters when a group started
    // with several checked, but has no change of its own to announce.
    if (was)
        return;
    announce();
}

void ZBRadioButton::UncheckOthers()
{
    ZBFrame* const frame = dynamic_cast<ZBFrame*>(parent);
    if (!frame)
        return;
    // Handlers of the siblings' signals may change the group; walk a copy
    // and pass over buttons that have left it meanwhile.
    std::list<ZBWidget*> const group = frame->widgets();
    for (ZBWidget* const child : group)
    {
        ZBRadioButton* const other = dynamic_cast<ZBRadioButton*>(child);
        if (!other || other == this)
            continue;
        std::list<ZBWidget*> const& now = frame->widgets();
        if (std::find(now.begin(), now.end(), child) == now.end())
            continue;
        other->setCheckedState(false);
    }
}

void ZBRadioButton::computeWidth()
{
    fitWidth(imageBG()->width());
}

void ZBRadioButton::computeHeight()
{
    fitHeight(imageBG()->height());
}

} // namespace GUI
