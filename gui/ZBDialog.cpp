#include "gui/ZBDialog.h"

#include "gui/PictureScale.h"
#include "gui/ZBImage.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "platform/GameWindow.h"

#include <cmath>
#include <vector>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_BG = "resources/gui/ZBDialogBG.png";
std::string const DEFAULT_BG_NAME = "Default ZBDialog BG";

float const GAP = 0.01f;
float const TITLE_Y = 0.012f;
float const BOTTOM_MARGIN = 0.03f;
int const TITLE_SIZE = 150;
float const DEPTH = 10.0f;

// The background's frame is drawn in pixels of the design window and scaled
// with the picture, so the title and the body keep this many of them off the
// picture's edges.
int const FRAME_PIXELS = 16;
// The rule under the title, in those pixels high, and its colour.
int const RULE_PIXELS = 2;
ZBColor const RULE_COLOR{246, 132, 24};

float pixelsWide(int pixels)
{
    int const window = Window::GameWindow::Instance()->m_width;
    return static_cast<float>(DesignPixels(pixels, window, DesignWidth)) /
           static_cast<float>(window);
}

float pixelsHigh(int pixels)
{
    int const window = Window::GameWindow::Instance()->m_height;
    return static_cast<float>(DesignPixels(pixels, window, DesignHeight)) /
           static_cast<float>(window);
}

std::vector<std::string> splitLines(std::string const& text)
{
    std::vector<std::string> lines(1);
    for (char const c : text)
    {
        if (c == '\\')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

// Breaks each line at spaces so that no piece is wider than `width` as the
// text measures it; a single word wider than that stays whole on its own.
std::vector<std::string> wrapLines(ZBText& text, std::vector<std::string> const& lines, float width)
{
    std::vector<std::string> out;
    for (std::string const& line : lines)
    {
        if (text.width(line) <= width)
        {
            out.push_back(line);
            continue;
        }
        std::string current;
        std::size_t start = 0;
        while (start <= line.size())
        {
            std::size_t end = line.find(' ', start);
            if (end == std::string::npos)
                end = line.size();
            std::string const word = line.substr(start, end - start);
            std::string const longer = current.empty() ? word : current + " " + word;
            if (!current.empty() && text.width(longer) > width)
            {
                out.push_back(current);
                current = word;
            }
            else
                current = longer;
            start = end + 1;
        }
        out.push_back(current);
    }
    return out;
}

} // namespace

ZBDialog::ZBDialog(ZBWidget* parent, std::string const& name, ZBText* title, ZBText* text,
                   ZBPushButton* button1, ZBPushButton* button2, ZBPushButton* button3,
                   ZBImage* background)
    : ZBFrame(parent, name, Top, Left, ZBColor{0, 0, 255}, 0), mTitle(title), mText(text),
      mActive(false), mPicture(background)
{
    if (!mTitle)
        mTitle = new ZBText();
    if (!mText)
        mText = new ZBText();
    for (ZBPushButton* const button : {button1, button2, button3})
        if (button)
            ZBFrame::add(button);
    mActive = false;
    composite();
    for (ZBWidget* const child : mChildren)
        child->drawOff();
    Hide();
}

ZBDialog::~ZBDialog()
{
    delete mPicture;
    delete mTitle;
    delete mText;
}

std::string const& ZBDialog::title() const
{
    return mTitle->text();
}

std::string const& ZBDialog::text() const
{
    return mText->text();
}

void ZBDialog::setTitle(std::string const& title)
{
    mTitle->setText(title);
    composite();
}

void ZBDialog::setText(std::string const& text)
{
    mText->setText(text);
    composite();
}

void ZBDialog::activate()
{
    if (mActive)
        return;
    Unhide();
    activated.emit();
}

void ZBDialog::deActivate()
{
    if (!mActive)
        return;
    Hide();
    deActivated.emit();
}

void ZBDialog::toggleActive()
{
    if (mActive)
        deActivate();
    else
        activate();
}

void ZBDialog::Unhide()
{
    mActive = true;
    if (!mPicture)
    {
        // The default background is only drawn from, so every dialog shows
        // the one decoded copy instead of copying it afresh at each show.
        mPicture = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_BG);
        mPicture->setName(DEFAULT_BG_NAME);
    }
    composite();
    computeWidth();
    computeHeight();
    setX((1.0f - mComposed->width()) * 0.5f);
    setY((1.0f - mComposed->height()) * 0.5f);
}

void ZBDialog::Hide()
{
    mActive = false;
    drawOff();
    computeWidth();
    computeHeight();
    if (mPicture && mPicture->name() == DEFAULT_BG_NAME)
    {
        delete mPicture;
        mPicture = nullptr;
    }
}

void ZBDialog::add(ZBWidget* widget)
{
    if (!widget || !dynamic_cast<ZBPushButton*>(widget))
        return;
    ZBFrame::add(widget);
    widget->drawOff();
    composite();
}

void ZBDialog::remove(ZBWidget* widget)
{
    std::size_t const before = mChildren.size();
    ZBFrame::remove(widget);
    if (mChildren.size() != before)
        composite();
}

ZBWidget* ZBDialog::widgetAt(ZBPoint point) const
{
    if (!mActive)
        return nullptr;
    for (ZBWidget* const child : mChildren)
    {
        if (!dynamic_cast<ZBPushButton*>(child))
            continue;
        ZBPoint const pos = child->absolutePosition();
        if (point.x >= pos.x && point.x <= pos.x + child->width() && point.y >= pos.y &&
            point.y <= pos.y + child->height())
            return child;
    }
    return nullptr;
}

void ZBDialog::draw()
{
    if (!mActive)
        return;
    mComposed.drawAt(absolutePosition());
    // Widgets of the page may have made new pictures since the last frame
    // (a lobby row, a grade bar), which join the overlay after the dialog's:
    // the overlay is put in depth order again, so the dialog stays on top.
    if (mComposed.get())
        mComposed->sortScreenSprites();
}

void ZBDialog::drawOff()
{
    mComposed.drawOff();
}

void ZBDialog::computeWidth()
{
    fitWidth(mActive ? mComposed.width() : 0.0f);
}

void ZBDialog::computeHeight()
{
    fitHeight(mActive ? mComposed.height() : 0.0f);
}

void ZBDialog::composite()
{
    float sum = 0.0f;
    float maxH = 0.0f;
    for (ZBWidget* const child : mChildren)
    {
        sum += child->width() + GAP;
        if (child->height() > maxH)
            maxH = child->height();
    }
    float const w = mPicture && mPicture->width() > sum ? mPicture->width() : sum;
    float h = mPicture && mPicture->height() > maxH ? mPicture->height() : maxH;

    // The title sits inside the picture's frame with a rule under it, and
    // the body below the rule, wrapped to the frame's inner width; a body
    // too long for the picture makes the dialog higher.
    float const insetX = pixelsWide(FRAME_PIXELS);
    float const insetY = pixelsHigh(FRAME_PIXELS) > TITLE_Y ? pixelsHigh(FRAME_PIXELS) : TITLE_Y;
    std::vector<std::string> lines;
    float bodyTop = 0.0f;
    float ruleY = 0.0f;
    if (mPicture)
    {
        mTitle->setSize(TITLE_SIZE, TITLE_SIZE);
        ruleY = insetY + (mTitle->text().empty() ? 0.0f : mTitle->height()) + GAP * 0.5f;
        bodyTop = ruleY + pixelsHigh(RULE_PIXELS) + GAP;
        std::string const body = mText->text();
        if (!body.empty())
            lines = wrapLines(*mText, splitLines(body), w - 2.0f * insetX);
        float bottom = bodyTop;
        for (std::string const& line : lines)
            bottom += mText->height(line) + GAP;
        float const wanted = bottom + (maxH > 0.0f ? maxH + GAP : 0.0f) + BOTTOM_MARGIN;
        if (wanted > h)
            h = wanted;
    }

    if (!mComposed.fit(w, h) && mActive)
    {
        // Old text and buttons would show through wherever nothing new
        // covers them.
        mComposed->colorFill(ZBColor{0, 0, 0});
        mComposed->AlphaImage(0, false);
    }
    if (!mActive)
        return;

    float const imageW = mComposed->width();
    float const imageH = mComposed->height();
    if (imageH > mPicture->height())
        mComposed->drawTall(*mPicture, (imageW - mPicture->width()) * 0.5f);
    else
        mComposed->draw(*mPicture, (imageW - mPicture->width()) * 0.5f,
                        (imageH - mPicture->height()) * 0.5f, false, false);

    mComposed->draw(*mTitle, insetX, insetY, false, true);
    if (!mTitle->text().empty())
        mComposed->fillRect(RULE_COLOR, insetX, ruleY, imageW - 2.0f * insetX,
                            pixelsHigh(RULE_PIXELS));

    if (!lines.empty())
    {
        std::string const body = mText->text();
        float maxW = 0.0f;
        for (std::string const& line : lines)
        {
            float const lineW = mText->width(line);
            if (lineW > maxW)
                maxW = lineW;
        }
        float const x = (imageW - maxW) * 0.5f;
        float y = bodyTop;
        for (std::string const& line : lines)
        {
            mText->setText(line);
            mComposed->draw(*mText, x, y, false, true);
            y += mText->height() + GAP;
        }
        mText->setText(body);
    }

    float x = std::fabs(imageW - sum) * 0.5f;
    for (ZBWidget* const child : mChildren)
    {
        float const y = (imageH - BOTTOM_MARGIN - maxH) + (maxH - child->height()) * 0.5f;
        if (ZBPushButton const* const button = dynamic_cast<ZBPushButton const*>(child))
            if (ZBImage const* const look = button->composedImage())
                mComposed->draw(*look, x, y, false, true);
        child->setX(x);
        child->setY(y);
        x += child->width() + GAP;
    }

    mComposed->reloadTexture();
    mComposed->setZ(DEPTH);
}

} // namespace GUI
