#include "gui/ZBCheckBox.h"

#include "gui/ZBColor.h"
#include "gui/ZBImage.h"

#include <cmath>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_BG = "resources/gui/ZBCheckBoxBG.png";
std::string const DEFAULT_IMAGE_CHECK = "resources/gui/ZBCheckBoxCheck.png";

} // namespace

ZBCheckBox::ZBCheckBox(ZBWidget* parent, std::string const& name, bool checked, ZBImage* check,
                       ZBImage* background)
    : ZBButton(parent, name), mChecked(checked), mImageCheck(nullptr), mImageBG(nullptr),
      mComposed(nullptr), mChanging(false)
{
    mImageCheck = check ? check : new ZBImage(DEFAULT_IMAGE_CHECK, "", false);
    mImageBG = background ? background : new ZBImage(DEFAULT_IMAGE_BG, "", false);
    composite();
    clicked.hook(this, &ZBCheckBox::clickedHandler);
    computeHeight();
    computeWidth();
}

ZBCheckBox::~ZBCheckBox()
{
    delete mImageCheck;
    delete mImageBG;
    delete mComposed;
}

std::string ZBCheckBox::defaultImageBG()
{
    return DEFAULT_IMAGE_BG;
}

std::string ZBCheckBox::defaultImageCheck()
{
    return DEFAULT_IMAGE_CHECK;
}

void ZBCheckBox::announce()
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

void ZBCheckBox::clickedHandler()
{
    if (mChanging)
        return;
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

void ZBCheckBox::replace(ZBImage*& role, ZBImage* image)
{
    if (!image || image == role)
        return;
    delete role;
    role = image;
    composite();
}

void ZBCheckBox::setImageCheck(ZBImage* image)
{
    replace(mImageCheck, image);
}

void ZBCheckBox::setImageBG(ZBImage* image)
{
    replace(mImageBG, image);
}

void ZBCheckBox::draw()
{
    ZBPoint const at = absolutePosition();
    mComposed->setLocation(at.x, at.y);
    mComposed->drawOn();
}

void ZBCheckBox::drawOff()
{
    mComposed->drawOff();
}

void ZBCheckBox::computeWidth()
{
    setWidth(mComposed->width());
    if (parent)
        parent->computeWidth();
}

void ZBCheckBox::computeHeight()
{
    setHeight(mComposed->height());
    if (parent)
        parent->computeHeight();
}

void ZBCheckBox::composite()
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
    else
    {
        // A reused image would still show the mark where the background
        // does not cover it.
        mComposed->colorFill(ZBColor{0, 0, 0});
        mComposed->AlphaImage(0, false);
    }
    mComposed->draw(*mImageBG, 0.0f, 0.0f, false, false);
    if (mChecked)
        mComposed->draw(*mImageCheck, std::fabs((w - mImageCheck->width()) * 0.5f),
                        std::fabs((h - mImageCheck->height()) * 0.5f), false, true);
}

} // namespace GUI
