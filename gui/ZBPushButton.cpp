#include "gui/ZBPushButton.h"

#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"
#include "platform/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_UP = "resources/gui/ZBPushButtonUp.png";
std::string const DEFAULT_IMAGE_DOWN = "resources/gui/ZBPushButtonDown.png";
std::string const DEFAULT_IMAGE_OVER = "resources/gui/ZBPushButtonOver.png";

} // namespace

ZBPushButton::ZBPushButton(ZBWidget* parent, std::string const& name, ZBText* caption, ZBImage* up,
                           ZBImage* down, ZBImage* over)
    : ZBButton(parent, name), mCaption(nullptr), mImageUp(nullptr), mImageDown(nullptr),
      mImageOver(nullptr)
{
    mArmed = false;
    mImageUp = up ? up : new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_UP);
    mImageDown = down ? down : new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_DOWN);
    mImageOver = over ? over : new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_OVER);
    mCaption = caption ? caption : new ZBText();
    mouseExited.hook(this, &ZBPushButton::MouseOutHandler);
    composite();
    computeWidth();
    computeHeight();
    setParent(parent);
}

ZBPushButton::~ZBPushButton()
{
    delete mImageUp;
    delete mImageDown;
    delete mImageOver;
    delete mCaption;
}

std::string const& ZBPushButton::text() const
{
    return mCaption->text();
}

void ZBPushButton::setText(std::string const& text)
{
    if (text.empty())
        return;
    mCaption->setText(text);
    composite();
    computeHeight();
    computeWidth();
}

void ZBPushButton::replace(ZBImage*& role, ZBImage* image)
{
    if (!image || image == role)
        return;
    delete role;
    role = image;
    composite();
    computeHeight();
    computeWidth();
}

void ZBPushButton::setImageUp(ZBImage* image)
{
    replace(mImageUp, image);
}

void ZBPushButton::setImageDown(ZBImage* image)
{
    replace(mImageDown, image);
}

void ZBPushButton::setImageOver(ZBImage* image)
{
    replace(mImageOver, image);
}

void ZBPushButton::clickHandler(MouseButtonEvent event)
{
    std::shared_ptr<bool> const alive = mAlive;
    ZBButton::clickHandler(event);
    // A click handler may have destroyed the button.
    if (!*alive)
        return;
    composite();
    computeWidth();
    computeHeight();
}

void ZBPushButton::setMouseOver()
{
    if (!changeMouseOver(true))
        return;
    composite();
    computeWidth();
    computeHeight();
}

void ZBPushButton::setMouseOut()
{
    if (!changeMouseOver(false))
        return;
    composite();
    computeWidth();
    computeHeight();
}

void ZBPushButton::MouseOutHandler()
{
    mArmed = false;
}

void ZBPushButton::draw()
{
    mComposed.drawAt(absolutePosition());
}

void ZBPushButton::drawOff()
{
    mComposed.drawOff();
}

void ZBPushButton::computeWidth()
{
    fitWidth(mComposed.width());
}

void ZBPushButton::computeHeight()
{
    fitHeight(mComposed.height());
}

std::string ZBPushButton::shareKey(ZBImage const& picture, float w, float h) const
{
    // With a shared skin the look is the skin's pixels, the size and the caption, painted over
    // a cleared picture. A picture of the button's own keeps what its slot held where the skin
    // does not reach, so it is not shared.
    if (!picture.isSharedPicture())
        return std::string();
    int captionW = 0;
    int captionH = 0;
    mCaption->size(captionW, captionH);
    ZBColor const colour = mCaption->color();
    Window::GameWindow const* const window = Window::GameWindow::Instance();
    std::ostringstream key;
    key << "push button " << static_cast<void const*>(picture.imageKey()) << ' ' << std::hexfloat
        << w << ' ' << h << ' ' << window->m_width << 'x' << window->m_height << ' '
        << mCaption->fontFamily() << ' ' << captionW << 'x' << captionH << ' ' << mCaption->bold()
        << mCaption->italic() << ' ' << int{colour.r} << ',' << int{colour.g} << ','
        << int{colour.b} << ' ' << mCaption->text();
    return key.str();
}

void ZBPushButton::composite()
{
    float const w =
        std::max({mImageDown->width(), mImageUp->width(), mImageOver->width(), mCaption->width()});
    float const h = std::max(
        {mImageDown->height(), mImageUp->height(), mImageOver->height(), mCaption->height()});
    ZBImage const& picture = mArmed ? *mImageDown : mouseOver ? *mImageOver : *mImageUp;
    // Buttons that look alike show one picture: a page of many buttons would otherwise hold a
    // picture of its own for each.
    std::string const key = shareKey(picture, w, h);
    if (key.empty())
        mComposed.fit(w, h);
    else if (!mComposed.share(key, w, h))
        return;
    mComposed->draw(picture, 0.0f, 0.0f, false, false);
    // Over a picture that could not be read there is nothing to blend with:
    // the caption is laid down as it is, so it still shows.
    bool const overPicture = picture.textureImage() != nullptr;
    mComposed->draw(*mCaption, std::fabs(w - mCaption->width()) * 0.5f,
                    std::fabs(h - mCaption->height()) * 0.5f, false, overPicture);
}

} // namespace GUI
