// GUI::ZBMarkButton: the common part of ZBCheckBox and ZBRadioButton, a
// two-state button drawn as a background picture with a check mark centred
// on it while checked, both composed into one screen image of its own.
//
// It owns both pictures (null ones become the given default skins), keeps
// the state and announces each change of it: the image is repainted first,
// then exactly one of checked and unChecked is emitted, with mChanging set
// meanwhile so that a request wired back around a loop can be refused. The
// composed image is as large as the larger picture in each direction and is
// reused while that holds. How a click changes the state, whether a reused
// image is cleared first and whether a swapped picture resizes the widget
// are the subclasses' to say.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBButton.h"

#include <string>

namespace GUI
{

class ZBImage;

class ZBMarkButton : public ZBButton
{
public:
    ~ZBMarkButton() override;

    void draw() override;
    void drawOff() override;

    bool isChecked() const { return mChecked; }
    ZBImage* imageCheck() const { return mImageCheck; }
    ZBImage* imageBG() const { return mImageBG; }
    ZBImage* composedImage() const { return mComposed.get(); }
    // Null, or the picture already held, is ignored.
    void setImageCheck(ZBImage* image);
    void setImageBG(ZBImage* image);

protected:
    // clearReused: a composed image that keeps its size is cleared before it
    // is painted again. refitOnSwap: swapping a picture recomputes the height
    // and then the width.
    ZBMarkButton(ZBWidget* parent, std::string const& name, bool checked, ZBImage* check,
                 ZBImage* background, std::string const& defaultCheck, std::string const& defaultBG,
                 bool clearReused, bool refitOnSwap);

    void composite();
    // Repaints and announces the state just stored.
    void announce();

    bool mChecked;
    // True while this button's own change is being announced.
    bool mChanging;

private:
    void replace(ZBImage*& role, ZBImage* image);

    ZBImage* mImageCheck;
    ZBImage* mImageBG;
    ComposedImage mComposed;
    bool mClearReused;
    bool mRefitOnSwap;

public:
    ZBSignalVoid checked;
    ZBSignalVoid unChecked;
};

} // namespace GUI
