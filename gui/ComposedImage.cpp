#include "gui/ComposedImage.h"

#include "gui/ZBImage.h"

namespace GUI
{

ComposedImage::ComposedImage() = default;
ComposedImage::~ComposedImage() = default;
ComposedImage::ComposedImage(ComposedImage&&) noexcept = default;
ComposedImage& ComposedImage::operator=(ComposedImage&&) noexcept = default;

bool ComposedImage::fit(float width, float height)
{
    if (mImage && mImage->width() == width && mImage->height() == height)
        return false;
    renew(width, height);
    return true;
}

void ComposedImage::renew(float width, float height)
{
    mImage.reset();
    mImage = std::make_unique<ZBImage>(width, height, "", true);
}

void ComposedImage::drawAt(ZBPoint const& at)
{
    if (!mImage)
        return;
    mImage->setLocation(at.x, at.y);
    mImage->drawOn();
}

void ComposedImage::drawOff()
{
    if (mImage)
        mImage->drawOff();
}

float ComposedImage::width() const
{
    return mImage ? mImage->width() : 0.0f;
}

float ComposedImage::height() const
{
    return mImage ? mImage->height() : 0.0f;
}

} // namespace GUI
