#include "gui/ZBRadioButton.h"

#include "gui/ZBFrame.h"
#include "gui/ZBImage.h"

#include <algorithm>
#include <cmath>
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
    : ZBButton(parent, name), mChecked(checked), mImageCheck(nullptr), mImageBG(nullptr),
      mComposed(nullptr), mChanging(false)
{
    mImageCheck = check ? check : new ZBImage(DEFAULT_IMAGE_CHECK, "", false);
    mImageBG = background ? background : new ZBImage(DEFAULT_IMAGE_BG, "", false);
    composite();
    clicked.hook(this, &ZBRadioButton::clickedHandler);
    computeHeight();
    computeWidth();
}

ZBRadioButton::~ZBRadioButton()
{
    delete mImageCheck;
    delete mImageBG;
    delete mComposed;
}

void ZBRadioButton::announce()
{
    std::shared_ptr<bool> const alive = mAlive;
    mChanging = true;
    composite();
    if (mChecked)
        checked.emit();
    else
        unChecked.emit();
    if (*alive)
        mChanging = false;
}

void ZBRadioButton::setCheckedState(bool state)
{
    if (mChanging || state == mChecked)
        return;
    mChecked = state;
    if (state)
    {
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

void ZBRadioButton::replace(ZBImage*& role, ZBImage* image)
{
    if (!image || image == role)
        return;
    delete role;
    role = image;
    composite();
    computeHeight();
    computeWidth();
}

void ZBRadioButton::setImageCheck(ZBImage* image)
{
    replace(mImageCheck, image);
}

void ZBRadioButton::setImageBG(ZBImage* image)
{
    replace(mImageBG, image);
}

void ZBRadioButton::draw()
{
    if (!mComposed)
        return;
    ZBPoint const at = absolutePosition();
    mComposed->setLocation(at.x, at.y);
    mComposed->drawOn();
}

void ZBRadioButton::drawOff()
{
    if (mComposed)
        mComposed->drawOff();
}

void ZBRadioButton::computeWidth()
{
    setWidth(mImageBG->width());
    if (parent)
        parent->computeWidth();
}

void ZBRadioButton::computeHeight()
{
    setHeight(mImageBG->height());
    if (parent)
        parent->computeHeight();
}

void ZBRadioButton::composite()
{
    float const w =
        mImageBG->width() >= mImageCheck->width() ? mImageBG->width() : mImageCheck->width();
    float const h =
        mImageBG->height() >= mImageCheck->height() ? mImageBG->height() : mImageCheck->height();
    if (!mComposed || mComposed->width() != w || mComposed->height() != h)
    {
        delete mComposed;
        mComposed = nullptr;
        mComposed = new ZBImage(w, h, "", true);
    }
    mComposed->draw(*mImageBG, 0.0f, 0.0f, false, false);
    if (mChecked)
        mComposed->draw(*mImageCheck, std::fabs(w - mImageCheck->width()) * 0.5f,
                        std::fabs(h - mImageCheck->height()) * 0.5f, false, true);
}

} // namespace GUI
