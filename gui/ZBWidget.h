// GUI::ZBWidget: the abstract base of every widget (pages and frames, labels,
// buttons, choice lists, text entries, progress bars).
//
// A widget has a position and size in window units (x and y relative to its
// parent), a name that is its id in the page files and in lookups, a parent
// it does not own, a mouse-over flag and a tooltip text, and the four input
// signals through which the menu delivers mouse and key input to it.
//
// Contract:
// - Built with a parent that is a ZBFrame, the widget joins that frame's
//   children at once, through the frame's virtual add, while it is still
//   only a ZBWidget (size 0); its concrete constructor then sizes it and
//   tells the frame again through computeWidth / computeHeight.
// - The widget wires its own signals: mouseMoved sets the mouse-over flag,
//   mouseExited and mousePressed clear it. These are argument-less
//   receivers, so handlers hooked with the event as argument run first.
// - Destroying a widget does not take it out of its parent's child list and
//   does not switch it off: a widget inside a frame is destroyed by that
//   frame, or leaves it first (setParent(nullptr)).
// - Sizes are never negative: setWidth and setHeight store 0 for negative
//   values and NaN. Nothing here reports an error.
#pragma once

#include "gui/ZBPoint.h"
#include "platform/ZBSignal.h"

#include <cstdint>
#include <string>

namespace GUI
{

class ZBWidget
{
public:
    // What the mouse signals carry. Positions are absolute window units.
    struct MouseButtonEvent
    {
        enum Button : std::int32_t
        {
            Left = 0,
            Middle = 1,
            WheelUp = 2,
            Right = 3,
            WheelDown = 4,
            None = 5 // pointer motion, or a button without a meaning here
        };

        Button button;
        // Press or release; for motion, whether a mouse button was held.
        bool pressed;
        float x;
        float y;
    };

    // What the key signal carries: the SDL key code, the typed character
    // (0 unless it is below 128) and whether the key went down.
    struct KeyButtonEvent
    {
        std::int32_t key;
        char character;
        bool pressed;
    };

    ZBWidget(ZBWidget* parent, std::string const& name);
    virtual ~ZBWidget();

    // Shows the widget at its current absolute position.
    virtual void draw() = 0;
    virtual void drawOff() = 0;
    // Recompute the size from the content and let a container parent
    // recompute its own.
    virtual void computeWidth() = 0;
    virtual void computeHeight() = 0;
    virtual void setMouseOver();
    virtual void setMouseOut();

    // Own position plus that of every ancestor: the top-left corner on screen.
    ZBPoint absolutePosition() const;

    float x() const { return mX; }
    float y() const { return mY; }
    float width() const { return mWidth; }
    float height() const { return mHeight; }
    std::string const& name() const { return mName; }
    std::string const& tooltip() const { return mTooltip; }
    bool isMouseOver() const { return mouseOver; }
    ZBWidget* parentWidget() const { return parent; }

    void setX(float x) { mX = x; }
    void setY(float y) { mY = y; }
    void setWidth(float width);
    void setHeight(float height);
    // Indexes built from names when a page file was loaded keep the old one.
    // A parent frame holding the widget follows the new name.
    void setName(std::string const& name);
    void setTooltip(std::string const& tooltip) { mTooltip = tooltip; }

    // Leaves the current parent frame (its remove), joins the new one (its
    // add) and stores the new parent, frame or not.
    void setParent(ZBWidget* parent);
    void insert(ZBWidget* parent) { setParent(parent); }

protected:
    // For widgets whose look follows the pointer: sets (over) or clears the
    // mouse-over flag as ZBWidget's own setters do and tells whether that
    // changed it.
    bool changeMouseOver(bool over);
    // For widgets as large as their picture: take its width (height) and let
    // a container parent measure itself again.
    void fitWidth(float width);
    void fitHeight(float height);

    float mX;
    float mY;
    float mWidth;
    float mHeight;
    std::string mName;
    ZBWidget* parent;
    bool mouseOver;
    std::string mTooltip;

public:
    // Every press and release of a mouse button over the widget.
    ZBSignal<MouseButtonEvent> mousePressed;
    // Every pointer motion over the widget (button None).
    ZBSignal<MouseButtonEvent> mouseMoved;
    // The pointer went from this widget onto another one or onto none.
    ZBSignalVoid mouseExited;
    // Key presses and releases while this is the widget of the last click.
    ZBSignal<KeyButtonEvent> keyPressed;
    // The keys stopped coming to this widget: a mouse button went down or
    // up elsewhere, or the menu showed another page.
    ZBSignalVoid focusLost;
    // The keys now come to this widget: a mouse button went down or up on
    // it, or the menu showed its page with it as the page's first text field.
    ZBSignalVoid focusGained;

private:
    ZBWidget(ZBWidget const&) = delete;
    ZBWidget& operator=(ZBWidget const&) = delete;
};

} // namespace GUI
