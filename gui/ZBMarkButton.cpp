/*
 * Paints a background and, while the state is checked, a centred mark into one composed image,
 * which draw and drawOff then put on and take off the screen. Swapping a picture repaints at once,
 * while a change of state is stored by the subclass first and then shown and signalled through
 * announce.
 */
#include "gui/ZBMarkButton.h"

#include "gui/ZBColor.h"
#include "gui/ZBImage.h"

#include <cmath>

namespace GUI
{

ZBMarkButton::ZBMarkButton(ZBWidget* parent, std::string const& name, bool checked, ZBImage* check,
                           ZBImage* background, std::string const& defaultCheck,
                           std::string const& defaultBG, bool clearReused, bool refitOnSwap)
    : ZBButton(parent, name), mChecked(checked), mChanging(false), mImageCheck(nullptr),
      mImageBG(nullptr), mClearReused(clearReused), mRefitOnSwap(refitOnSwap)
{
    mImageCheck = check ? check : new ZBImage(ZBImage::SharedPicture{}, defaultCheck);
    mImageBG = background ? background : new ZBImage(ZBImage::SharedPicture{}, defaultBG);
    composite();
}

ZBMarkButton::~ZBMarkButton()
{
    delete mImageCheck;
    delete mImageBG;
}

void ZBMarkButton::announce()
{
    // A receiver may delete this button during the emit, so a copy of the shared flag is kept to
    // tell whether mChanging can still be written.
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

void ZBMarkButton::replace(ZBImage*& role, ZBImage* image)
{
    if (!image || image == role)
        return;
    delete role;
    role = image;
    composite();
    if (mRefitOnSwap)
    {
        computeHeight();
        computeWidth();
    }
}

void ZBMarkButton::setImageCheck(ZBImage* image)
{
    replace(mImageCheck, image);
}

void ZBMarkButton::setImageBG(ZBImage* image)
{
    replace(mImageBG, image);
}

void ZBMarkButton::draw()
{
    mComposed.drawAt(absolutePosition());
}

void ZBMarkButton::drawOff()
{
    mComposed.drawOff();
}

void ZBMarkButton::composite()
{
    // The larger picture sets each dimension, so the centring below never goes negative: a
    // background 0.10 wide with a mark 0.06 wide puts the mark at 0.02.
    float const w =
        mImageBG->width() >= mImageCheck->width() ? mImageBG->width() : mImageCheck->width();
    float const h =
        mImageBG->height() >= mImageCheck->height() ? mImageBG->height() : mImageCheck->height();
    if (!mComposed.fit(w, h) && mClearReused)
    {
        // A reused image would still show the mark where the background
        // does not cover it.
        mComposed->colorFill(ZBColor{0, 0, 0});
        mComposed->AlphaImage(0, false);
    }
    mComposed->draw(*mImageBG, 0.0f, 0.0f, false, false);
    if (mChecked)
        mComposed->draw(*mImageCheck, std::fabs(w - mImageCheck->width()) * 0.5f,
                        std::fabs(h - mImageCheck->height()) * 0.5f, false, true);
}

} // namespace GUI
