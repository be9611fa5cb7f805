// GUI::ZBFrame: the container base of the toolkit. A frame owns an ordered
// list of child widgets, carries a vertical and a horizontal alignment, and
// has a background picture of one colour and opacity behind its children.
// The boxes, the grid, the page canvas and the dialog derive from it.
//
// Contract:
// - The frame deletes the children still in its list when it is destroyed,
//   in list order, then its background. A child taken out with remove (or
//   by setParent) is not deleted; whoever took it out owns it.
// - add appends without a duplicate test and does not set the child's
//   parent pointer (ZBWidget::setParent does both). Every change of the
//   list recomputes the frame's size through the virtual computeWidth and
//   computeHeight, which in turn ask the parent, up to the page.
// - remove, hasWidget and findWidget go by name, swap by pointer.
// - holds, countNamed and firstNamed answer from an index of the children
//   by pointer and by name, without walking the list, so that building a
//   page of many widgets stays linear. The index follows add, remove,
//   detach, swap and the children's setName; a child renamed while its
//   parent pointer names another frame is not followed.
// - The background is a blank screen image filled with the colour and
//   alpha; draw places and shows it, the children are the subclasses' to
//   draw. It sits at depth -10, behind the widgets' own pictures. Frames of
//   one colour and alpha show one background picture, each through a sprite
//   of its own (ComposedImage::share): most frames have none that shows.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBColor.h"
#include "gui/ZBWidget.h"

#include <list>
#include <unordered_map>
#include <string>

namespace GUI
{

class ZBImage;

class ZBFrame : public ZBWidget
{
public:
    enum VAlignment : int
    {
        Top = 0,
        Middle = 1,
        Bottom = 2
    };
    enum HAlignment : int
    {
        Left = 0,
        Center = 1,
        Right = 2
    };

    ZBFrame(ZBWidget* parent, std::string const& name, VAlignment vAlignment, HAlignment hAlignment,
            ZBColor const& bgColor, unsigned char bgAlpha);
    ~ZBFrame() override;

    // The background only; the children are drawn by the subclasses.
    void draw() override;
    void drawOff() override;

    // Null is ignored.
    virtual void add(ZBWidget* widget);
    // Takes out every child bearing the name of `widget` (not deleting it),
    // then switches `widget` off, whether it was a child or not.
    virtual void remove(ZBWidget* widget);
    // The widget under an absolute point; a child frame answers for itself.
    virtual ZBWidget* widgetAt(ZBPoint point) const = 0;

    // Takes exactly this widget out of the list (by pointer, not by name)
    // and recomputes the size; nothing when it is not a child. For a widget
    // whose construction fails after it joined the frame.
    void detach(ZBWidget* widget);
    // Exchanges the two children's places in the list; nothing when either
    // is not a child.
    void swap(ZBWidget* a, ZBWidget* b);
    bool hasWidget(std::string const& name) const;
    // Depth first, a frame before its contents, the frame itself first.
    ZBWidget* findWidget(std::string const& name);
    std::list<ZBWidget*> const& widgets() const { return mChildren; }
    // Whether the widget is in the list (by pointer).
    bool holds(ZBWidget const* widget) const;
    std::size_t countNamed(std::string const& name) const;
    // The first child in list order bearing the name, or null.
    ZBWidget* firstNamed(std::string const& name);
    // Called by a child's setName.
    void renamed(ZBWidget* child, std::string const& oldName);

    VAlignment vAlignment() const { return mVAlignment; }
    HAlignment hAlignment() const { return mHAlignment; }
    // Take effect at the next layout computation.
    void setVAlignment(VAlignment alignment) { mVAlignment = alignment; }
    void setHAlignment(HAlignment alignment) { mHAlignment = alignment; }

    ZBColor const& bgColor() const { return mBGColor; }
    // The new colour shows with the next upload of the background's page,
    // which setBGAlpha makes.
    void setBGColor(ZBColor const& color);
    unsigned char bgAlpha() const { return mBGAlpha; }
    void setBGAlpha(unsigned char alpha);

protected:
    // The first child hit by an absolute point, bounds included, in list
    // order; a frame child answers with its own widgetAt.
    static ZBWidget* hitTest(std::list<ZBWidget*> const& children, ZBPoint point);
    // Puts the widget first in the list (no layout).
    void insertFirst(ZBWidget* widget);

    std::list<ZBWidget*> mChildren;
    VAlignment mVAlignment;
    HAlignment mHAlignment;
    ComposedImage mBackground;
    ZBColor mBGColor;
    unsigned char mBGAlpha;

private:
    // Shows the background picture of the colour and alpha, filling it when
    // it is new (and with `upload`, sending its page).
    void showBackground(bool upload);

    // The index: how often each pointer and each name is listed, and the
    // first child of a name when known (null: look it up on demand).
    struct Namesakes
    {
        std::size_t count = 0;
        bool known = false;
        std::list<ZBWidget*>::iterator first;
    };
    // Where the first child of the name stands; the name must be listed.
    std::list<ZBWidget*>::iterator firstPlace(Namesakes& named, std::string const& name);
    void joined(ZBWidget* widget, bool atFront);
    void left(ZBWidget* widget);

    std::unordered_map<ZBWidget const*, std::size_t> mMembers;
    std::unordered_map<std::string, Namesakes> mNames;
};

} // namespace GUI
