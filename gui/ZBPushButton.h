// GUI::ZBPushButton: the toolkit's clickable button, drawn as one of three
// pictures (up, down while armed, over while the pointer is on it) with its
// caption centred on top, all composed into one screen image of its own.
// The button base supplies the press and release handling and the clicked
// and doubleClicked signals; page files build them ("ZBPUSHBUTTON"), the
// list box uses two as its scroll buttons and dialogs hold them.
//
// Contract:
// - The button owns its caption and its three pictures; null ones become
//   the default skins and an empty default text.
// - Its size is that of its composed image: the widest and highest of the
//   three pictures and the caption. The image is reused while that size
//   holds and is not cleared, so a smaller picture leaves the rest as the
//   previous drawing had it.
// - A state whose picture is a shared skin (the defaults) covering the
//   whole image shows a composed picture shared with every button of the
//   same skin, size and caption (ComposedImage::share): composedImage() then
//   changes with the state.
// - Construction ends by joining the parent frame once more (setParent):
//   a frame then drops every child of the same name before taking the
//   finished button in as its last child. Name widgets uniquely.
// - Leaving the button disarms it without redrawing: a button left while
//   pressed shows its down picture until it next composes.
// - Receivers of clicked and doubleClicked run before the button redraws
//   and may destroy it.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBButton.h"

#include <string>

namespace GUI
{

class ZBImage;
class ZBText;

class ZBPushButton : public ZBButton
{
public:
    ZBPushButton(ZBWidget* parent, std::string const& name, ZBText* caption, ZBImage* up,
                 ZBImage* down, ZBImage* over);
    ~ZBPushButton() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;
    void setMouseOver() override;
    void setMouseOut() override;
    void clickHandler(MouseButtonEvent event) override;
    virtual void MouseOutHandler();

    std::string const& text() const;
    ZBImage* imageUp() const { return mImageUp; }
    ZBImage* imageDown() const { return mImageDown; }
    ZBImage* imageOver() const { return mImageOver; }
    // The picture on screen; the list box and the dialog copy it into their
    // own looks.
    ZBImage* composedImage() const { return mComposed.get(); }

    // An empty text is ignored; any other redraws, even when unchanged.
    void setText(std::string const& text);
    // Null, or the picture already held, is ignored.
    void setImageUp(ZBImage* image);
    void setImageDown(ZBImage* image);
    void setImageOver(ZBImage* image);

private:
    void composite();
    // The key under which buttons showing `picture` at this size with this caption share one
    // composed picture; empty when the look may depend on what the slot held before.
    std::string shareKey(ZBImage const& picture, float w, float h) const;
    // Swaps in a new picture of one role and redraws.
    void replace(ZBImage*& role, ZBImage* image);

    ZBText* mCaption;
    ZBImage* mImageUp;
    ZBImage* mImageDown;
    ZBImage* mImageOver;
    ComposedImage mComposed;
};

} // namespace GUI
