// GUI::ZBDialog: the toolkit's message window: a background picture, a
// title, a body text of one or more lines (a backslash starts a new line)
// and a row of push buttons along its bottom, all painted into one composed
// screen image that is shown centred while the dialog is active.
//
// Contract:
// - Its children are push buttons only: add passes over anything else,
//   which stays with the caller. The dialog draws the buttons' looks into
//   its own image and places each button's hit rectangle on its picture;
//   the buttons' own images stay off. widgetAt answers buttons only, and
//   nothing while inactive.
// - activate and deActivate act only on a change of state and emit after
//   it. Inactive, the dialog measures 0 by 0 and paints nothing; setTitle,
//   setText, add and remove then only size the image, and the next
//   activation paints.
// - Without a background of its own the dialog shows "Default ZBDialog BG"
//   while active and drops it when hidden; a background of another name
//   stays.
// - The composed image is reused while its size holds and cleared before
//   each painting.
// - The title and the body keep clear of the background's frame (a fixed
//   number of pixels, as the frame is drawn), a rule runs under a title,
//   and the body starts below the rule. Body lines wider than the frame's
//   inside are broken at spaces, and a body too long for the background
//   makes the dialog higher (the background's middle row is repeated); the
//   width is the background's and the button row's, as before.
// - While active it draws above every widget of its page, also above
//   pictures those widgets make after it showed.
// - Errors of a text without a font pass through.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBFrame.h"

#include <string>

namespace GUI
{

class ZBImage;
class ZBPushButton;
class ZBText;

class ZBDialog : public ZBFrame
{
public:
    ZBDialog(ZBWidget* parent, std::string const& name, ZBText* title, ZBText* text,
             ZBPushButton* button1, ZBPushButton* button2, ZBPushButton* button3,
             ZBImage* background);
    ~ZBDialog() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;
    void add(ZBWidget* widget) override;
    void remove(ZBWidget* widget) override;
    ZBWidget* widgetAt(ZBPoint point) const override;

    void activate();
    void deActivate();
    void toggleActive();
    bool isActive() const { return mActive; }
    std::string const& title() const;
    std::string const& text() const;
    void setTitle(std::string const& title);
    void setText(std::string const& text);
    void Unhide();
    void Hide();

    ZBImage* background() const { return mPicture; }
    // The title's and the body's text objects, for their look; a change of
    // look shows from the next composite.
    ZBText* titleText() const { return mTitle; }
    ZBText* bodyText() const { return mText; }
    ZBImage* composedImage() const { return mComposed.get(); }

    void composite();

private:
    ZBText* mTitle;
    ZBText* mText;
    bool mActive;
    // Not the frame's own background, which a dialog never shows.
    ZBImage* mPicture;
    ComposedImage mComposed;

public:
    ZBSignalVoid activated;
    ZBSignalVoid deActivated;
};

} // namespace GUI
