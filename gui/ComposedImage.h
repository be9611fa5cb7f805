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
// - share is for looks that are wholly given by what the widget paints (its
//   key), such as a button drawn from a shared skin: widgets whose keys are
//   equal show one picture, each through a sprite of its own, and the
//   picture's slot goes with the last of them. A new shared picture starts
//   cleared (transparent black), as a slot of a fresh page does.
//   While it shows a shared picture, the widget never paints into it again:
//   fit and renew make it a picture of its own. A new shared picture takes
//   over the place and the on state of the one it replaces.
#pragma once

#include "gui/ZBPoint.h"

#include <memory>
#include <string>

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
    // Shows the picture another widget composed under `key` (which must name the size too)
    // while one lives; otherwise makes a blank picture of the size, offered under `key`. True
    // when the caller has to paint it; false when it shows a finished one (also when it
    // already showed the picture of `key`).
    bool share(std::string const& key, float width, float height);

    void drawAt(ZBPoint const& at);
    void drawOff();

    float width() const;
    float height() const;

    ZBImage* get() const { return mImage.get(); }
    ZBImage* operator->() const { return mImage.get(); }
    ZBImage& operator*() const { return *mImage; }

private:
    // Lets go of the picture, and of the key's entry when no one else shows it.
    void release();

    std::unique_ptr<ZBImage> mImage;
    // The key of the shared picture shown; empty for a picture of its own.
    std::string mKey;
    ZBPoint mAt{0.0f, 0.0f};
};

} // namespace GUI
