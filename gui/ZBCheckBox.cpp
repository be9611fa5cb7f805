/*
 * Keeps the on or off state of a check box and leads both ways of changing it, a click and a
 * direct request, to the same announce call. While mChanging is set, both return without touching
 * the state.
 */
#include "gui/ZBCheckBox.h"

#include "gui/ZBImage.h"

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_BG = "resources/gui/ZBCheckBoxBG.png";
std::string const DEFAULT_IMAGE_CHECK = "resources/gui/ZBCheckBoxCheck.png";

} // namespace

ZBCheckBox::ZBCheckBox(ZBWidget* parent, std::string const& name, bool checked, ZBImage* check,
                       ZBImage* background)
    : ZBMarkButton(parent, name, checked, check, background, DEFAULT_IMAGE_CHECK, DEFAULT_IMAGE_BG,
                   /*clearReused=*/true, /*refitOnSwap=*/false)
{
    // Hooked in the constructor, so receivers added later by callers come after the toggle.
    clicked.hook(this, &ZBCheckBox::clickedHandler);
    computeHeight();
    computeWidth();
}

ZBCheckBox::~ZBCheckBox() {}

std::string ZBCheckBox::defaultImageBG()
{
    return DEFAULT_IMAGE_BG;
}

std::string ZBCheckBox::defaultImageCheck()
{
    return DEFAULT_IMAGE_CHECK;
}

void ZBCheckBox::clickedHandler()
{
    if (mChanging)
        return;
    // Flipped before announce, so the repaint already shows the new state.
    mChecked = !mChecked;
    announce();
}

void ZBCheckBox::setCheckedState(bool state)
{
    if (mChanging || state == mChecked)
        return;
    mChecked = state;
    announce();
}

void ZBCheckBox::computeWidth()
{
    fitWidth(composedImage()->width());
}

void ZBCheckBox::computeHeight()
{
    fitHeight(composedImage()->height());
}

} // namespace GUI
