#include "gui/ZBLabel.h"

#include "gui/ZBColor.h"
#include "gui/ZBFrame.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace GUI
{

ZBLabel::ZBLabel(ZBWidget* parent, std::string const& name, ZBText* text, ZBImage* image)
    : ZBWidget(parent, name), mText(text), mImage(image)
{
    try
    {
        if (!mText)
            mText = new ZBText();
        composite();
        computeWidth();
        computeHeight();
    }
    catch (...)
    {
        // The frame must not keep a widget that never came to be.
        if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(parent))
            frame->detach(this);
        clearComposed();
        delete mImage;
        delete mText;
        throw;
    }
}

ZBLabel::~ZBLabel()
{
    delete mImage;
    delete mText;
    clearComposed();
}

void ZBLabel::clearComposed()
{
    mComposed.clear();
}

std::vector<ZBImage*> ZBLabel::pieces() const
{
    std::vector<ZBImage*> shown;
    shown.reserve(mComposed.size());
    for (ComposedImage const& piece : mComposed)
        if (piece.get())
            shown.push_back(piece.get());
    return shown;
}

void ZBLabel::fitStart(std::string const& rest, float maxWidth)
{
    // Texts grow with every character, so the longest start that fits is
    // found by halving instead of taking characters off one at a time.
    std::size_t low = 0;
    std::size_t high = rest.size();
    mText->setText(rest);
    if (mText->width() <= maxWidth)
        return;
    while (low + 1 < high)
    {
        std::size_t const mid = low + (high - low) / 2;
        mText->setText(rest.substr(0, mid));
        if (mText->width() <= maxWidth)
            low = mid;
        else
            high = mid;
    }
    mText->setText(rest.substr(0, low));
}

void ZBLabel::composite()
{
    clearComposed();
    float const maxWidth = ZBImage::maxWidth();
    float const tw = mText->width();
    float const th = mText->height();

    if (tw > maxWidth)
    {
        int const pieces = std::min(static_cast<int>(std::ceil(tw / maxWidth)), MaxPieces);
        mComposed.resize(static_cast<std::size_t>(pieces));
        std::string const full = mText->text();
        std::size_t consumed = 0;
        for (ComposedImage& piece : mComposed)
        {
            fitStart(full.substr(std::min(consumed, full.size())), maxWidth);
            piece.renew(mText->width(), mText->height());
            if (!mImage)
                piece->AlphaImage(0, false);
            piece->draw(*mText, 0, 0, false, false);
            consumed += mText->text().size();
        }
        mText->setText(full);
        if (mImage)
            std::cerr << "ZBLabel \"" << name()
                      << "\": Images are currently not allowed on long labels." << std::endl;
        return;
    }

    float const w = (mImage && mImage->width() >= tw) ? mImage->width() : tw;
    float const h = (mImage && mImage->height() >= th) ? mImage->height() : th;
    // Nothing to show: an empty text without a picture makes no picture either (a page of
    // many such labels would otherwise hold an empty picture object for each).
    if (!(w > 0 && h > 0))
        return;
    float const textX = std::fabs(w - tw) / 2;
    float const textY = std::fabs(h - th) / 2;
    // A picture wider than a page's slot (a large picture in a large window)
    // is cut into slot-wide pieces laid left to right, so that it shows
    // whole at its own size. Offsets are whole pixels; a piece is asked for
    // a quarter pixel less than it holds, so that rounding up cannot make it
    // a pixel too wide for a slot.
    float const windowW = static_cast<float>(ZBImage::PageSize) / maxWidth;
    int const most = ZBImage::PageSize - 2;
    int const wide = static_cast<int>(std::ceil(w * windowW - 0.01f));
    int const count = std::min((wide + most - 1) / most, MaxPieces);
    mComposed.resize(static_cast<std::size_t>(std::max(count, 1)));
    int offset = 0;
    for (ComposedImage& piece : mComposed)
    {
        int const pixels = std::min(most, wide - offset);
        piece.renew(mComposed.size() == 1 ? w : (static_cast<float>(pixels) - 0.25f) / windowW, h);
        // Half a pixel further, so that the truncation to pixels lands on
        // the offset itself.
        float const shift = offset == 0 ? 0.0f : -(static_cast<float>(offset) + 0.5f) / windowW;
        if (mImage)
        {
            piece->draw(*mImage, shift, 0, false, false);
            piece->draw(*mText, textX + shift, textY, false, true);
        }
        else
        {
            piece->AlphaImage(0, false);
            piece->draw(*mText, textX + shift, textY, false, false);
        }
        offset += pixels;
    }
}

void ZBLabel::setText(std::string const& text)
{
    if (text == mText->text())
        return;
    mText->setText(text);
    composite();
    computeWidth();
    computeHeight();
}

void ZBLabel::setText(std::string const& text, ZBColor const& color)
{
    if (text == mText->text() && color == mText->color())
        return;
    mText->setColor(color);
    mText->setText(text);
    composite();
    computeWidth();
    computeHeight();
}

void ZBLabel::setImage(ZBImage* image)
{
    if (!image || image == mImage)
        return;
    delete mImage;
    mImage = image;
    composite();
    computeWidth();
    computeHeight();
}

void ZBLabel::setZ(float z)
{
    for (ComposedImage& piece : mComposed)
        if (piece.get())
            piece->setZ(z);
}

void ZBLabel::draw()
{
    ZBPoint const p = absolutePosition();
    float x = p.x;
    for (ComposedImage& piece : mComposed)
    {
        piece.drawAt(ZBPoint{x, p.y});
        x += piece.width();
    }
}

void ZBLabel::drawOff()
{
    for (ComposedImage& piece : mComposed)
        piece.drawOff();
}

void ZBLabel::computeWidth()
{
    float w = 0;
    for (ComposedImage const& piece : mComposed)
        w += piece.width();
    fitWidth(w);
}

void ZBLabel::computeHeight()
{
    float h = 0;
    for (ComposedImage const& piece : mComposed)
        h = std::max(h, piece.height());
    fitHeight(h);
}

} // namespace GUI
