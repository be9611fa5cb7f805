// GUI::ComposedImage: the one screen picture a widget paints its look into
// (backgrounds, caption, marks, rows), owned by that widget.
//
// Contract:
// - Until the first fit or renew there is no picture: width and height are
//   0, get() is null and drawAt and drawOff do nothing.
// - fit keeps the picture while its measured size equals the size asked
//   for and otherwise makes a blank one; a picture cut to the page measures
//   its cut size and is therefore made again at every fit. renew always
//   makes a new one. The old picture is gone before the new one is made, so
//   the new one may take over its slot, pixels included: what a widget does
//   not paint again keeps whatever the slot held.
// - A new picture starts switched off, with its depth and tint at their
//   defaults; drawAt moves it and switches it on.
#pragma once

#include "gui/ZBPoint.h"

#include <memory>

namespace GUI
{

class ZBImage;

class ComposedImage
{
public:
    ComposedImage();
    ~ComposedImage();
    ComposedImage(ComposedImage&&) noexcept;
    ComposedImage& operator=(ComposedImage&&) noexcept;

    // True when it made a new picture.
    bool fit(float width, float height);
    void renew(float width, float height);

    void drawAt(ZBPoint const& at);
    void drawOff();

    float width() const;
    float height() const;

    ZBImage* get() const { return mImage.get(); }
    ZBImage* operator->() const { return mImage.get(); }
    ZBImage& operator*() const { return *mImage; }

private:
    std::unique_ptr<ZBImage> mImage;
};

} // namespace GUI
