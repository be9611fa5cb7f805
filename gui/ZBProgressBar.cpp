/*
 * Draws a progress bar by layering a background, a bar and a text into one composed image, which
 * draw() merely places. The setters change a part, call composite() and then refit the widget, in
 * that order, because the sizes are read from the composed image. Small moves of the fraction are
 * stored without that work, so the stored and the drawn fraction can differ.
 */
#include "gui/ZBProgressBar.h"

#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_BG = "resources/gui/ZBProgressBarBG.png";
std::string const DEFAULT_IMAGE_PB = "resources/gui/ZBProgressBarPB.png";

std::string const PERCENT = "%";
float const REDRAW_STEP = 0.01f;

std::string formatPercent(float fraction)
{
    std::ostringstream out;
    out.precision(3);
    out << static_cast<double>(fraction * 100.0f) << '%';
    return out.str();
}

} // namespace

ZBProgressBar::ZBProgressBar(ZBWidget* parent, std::string const& name, float percentage,
                             ZBText* text, ZBImage* background, ZBImage* bar)
    : ZBWidget(parent, name), mPercentage(percentage), mImagePB(bar), mImageBG(background),
      mText(text), mLastDrawn(percentage), mShowsPercent(false)
{
    if (!mText)
        mText = new ZBText(std::string());
    if (!mImagePB)
        mImagePB = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_PB);
    if (!mImageBG)
        mImageBG = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_BG);
    // Must be read before composite(), which overwrites the "%" with the formatted number.
    mShowsPercent = mText->text() == PERCENT;
    composite();
    computeWidth();
    computeHeight();
}

ZBProgressBar::~ZBProgressBar()
{
    delete mImagePB;
    delete mImageBG;
    delete mText;
}

void ZBProgressBar::draw()
{
    mComposed.drawAt(absolutePosition());
}

void ZBProgressBar::drawOff()
{
    mComposed.drawOff();
}

void ZBProgressBar::computeWidth()
{
    fitWidth(mComposed.width());
}

void ZBProgressBar::computeHeight()
{
    fitHeight(mComposed.height());
}

void ZBProgressBar::setPercentage(float fraction)
{
    if (fraction > 1.0f)
        fraction = 1.0f;
    if (fraction < 0.0f)
        fraction = 0.0f;
    mPercentage = fraction;
    // Measured from the last drawing, not the last call, so small steps add up: from 0.500, a call
    // with 0.506 is only stored, and 0.512 then redraws.
    if (std::fabs(mLastDrawn - mPercentage) < REDRAW_STEP)
        return;
    composite();
    computeWidth();
    computeHeight();
    percentageChanged.emit(mPercentage);
}

std::string const& ZBProgressBar::text() const
{
    return mText->text();
}

void ZBProgressBar::setText(std::string const& text)
{
    if (text == mText->text())
        return;
    mShowsPercent = text == PERCENT;
    mText->setText(text);
    composite();
    computeWidth();
    computeHeight();
}

void ZBProgressBar::setImagePB(ZBImage* picture)
{
    // The widget deletes the picture it holds, so passing that one again must stop here or it
    // would be freed while still in use.
    if (!picture || picture == mImagePB)
        return;
    delete mImagePB;
    mImagePB = picture;
    composite();
    computeWidth();
    computeHeight();
}

void ZBProgressBar::setImageBG(ZBImage* picture)
{
    if (!picture || picture == mImageBG)
        return;
    delete mImageBG;
    mImageBG = picture;
    composite();
    computeWidth();
    computeHeight();
}

void ZBProgressBar::setZ(float z)
{
    mComposed->setZ(z);
}

void ZBProgressBar::setOverlayColor(ZBColor const& colour, bool on)
{
    mComposed->setOverlayColor(colour, on);
}

void ZBProgressBar::composite()
{
    float const w = std::max({mImageBG->width(), mImagePB->width(), mText->width()});
    float const h = std::max({mImageBG->height(), mImagePB->height(), mText->height()});
    mComposed.fit(w, h);
    mComposed->draw(*mImageBG, 0.0f, 0.0f, false, false);
    // The bar starts at the left edge and its width follows the fraction: with w at 0.4 and
    // mPercentage at 0.25 it is given 0.1.
    mComposed->draw(*mImagePB, 0.0f, std::fabs(h - mImagePB->height()) * 0.5f, w * mPercentage, h,
                    false, true);
    if (mShowsPercent)
        mText->setText(formatPercent(mPercentage));
    if (!mText->text().empty())
        mComposed->draw(*mText, std::fabs(w - mText->width()) * 0.5f,
                        std::fabs(h - mText->height()) * 0.5f, false, true);
    mLastDrawn = mPercentage;
}

} // namespace GUI
