#include "gui/ComposedImage.h"

#include "graphics/scene/Sprite.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"

#include <unordered_map>

namespace GUI
{

namespace
{

// The shared pictures by key; an entry goes with the last widget showing it.
std::unordered_map<std::string, std::weak_ptr<ZBImage>>& SharedPictures()
{
    // Never destroyed: widgets may outlive the statics.
    static auto* const pictures = new std::unordered_map<std::string, std::weak_ptr<ZBImage>>();
    return *pictures;
}

} // namespace

ComposedImage::ComposedImage() = default;
ComposedImage::~ComposedImage()
{
    release();
}
ComposedImage::ComposedImage(ComposedImage&& other) noexcept
    : mImage(std::move(other.mImage)), mKey(std::move(other.mKey)), mAt(other.mAt)
{
    other.mKey.clear();
}
ComposedImage& ComposedImage::operator=(ComposedImage&& other) noexcept
{
    if (this != &other)
    {
        release();
        mImage = std::move(other.mImage);
        mKey = std::move(other.mKey);
        mAt = other.mAt;
        other.mKey.clear();
    }
    return *this;
}

void ComposedImage::release()
{
    mImage.reset();
    if (mKey.empty())
        return;
    auto& pictures = SharedPictures();
    auto const entry = pictures.find(mKey);
    if (entry != pictures.end() && entry->second.expired())
        pictures.erase(entry);
    mKey.clear();
}

bool ComposedImage::fit(float width, float height)
{
    if (mImage && mKey.empty() && mImage->width() == width && mImage->height() == height)
        return false;
    renew(width, height);
    return true;
}

void ComposedImage::renew(float width, float height)
{
    release();
    mImage = std::make_unique<ZBImage>(width, height, "", true);
}

bool ComposedImage::share(std::string const& key, float width, float height)
{
    if (mImage && !mKey.empty() && mKey == key)
        return false;
    bool const wasOn = mImage && mImage->isOn();
    release();
    auto& pictures = SharedPictures();
    auto const found = pictures.find(key);
    std::shared_ptr<ZBImage> owner = found != pictures.end() ? found->second.lock() : nullptr;
    // Pages closed since (DeleteAllTextures) leave the owner without a slot.
    bool const fresh = !owner || !owner->hasTextureImage();
    if (fresh)
    {
        owner = std::make_shared<ZBImage>(width, height, "", true);
        if (!owner->hasTextureImage())
        {
            // Nothing to share: no size, or no room.
            mImage = std::make_unique<ZBImage>(width, height, "", true);
            return true;
        }
        // Cleared as a slot of a fresh page is: what a freed slot held must not show in
        // every widget sharing it.
        owner->colorFill(ZBColor{0, 0, 0});
        owner->AlphaImage(0, false);
    }
    mImage = std::make_unique<ZBImage>(owner, true);
    mKey = key;
    if (fresh)
        pictures[key] = owner;
    if (wasOn)
    {
        // Shown where the one before was, without uploading the page: as a picture painted
        // again in place would be.
        mImage->setLocation(mAt.x, mAt.y);
        if (mImage->mSprite)
            mImage->mSprite->m_Visible = true;
    }
    return fresh;
}

void ComposedImage::drawAt(ZBPoint const& at)
{
    if (!mImage)
        return;
    mAt = at;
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
