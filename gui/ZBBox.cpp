/*
 * Lays widgets out in a row or a column with one set of code: length and thickness read a child's
 * size along and across the axis, so little else depends on the direction. Adding a widget runs
 * relayOut, which measures through the virtual computeWidth and computeHeight, places the children
 * and then sizes the background. The measuring and placing steps return at once while mHeld is
 * set, until releaseLayout clears it.
 */
#include "gui/ZBBox.h"

#include "gui/ZBImage.h"

#include <algorithm>

namespace GUI
{

ZBBox::ZBBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
             HAlignment hAlignment, Axis axis)
    : ZBFrame(parent, name, vAlignment, hAlignment, ZBColor{0, 0, 255}, 0), mSpacing(spacing),
      mAxis(axis)
{
}

void ZBBox::draw()
{
    ZBFrame::draw();
    for (ZBWidget* child : mChildren)
        child->draw();
}

void ZBBox::drawOff()
{
    ZBFrame::drawOff();
    for (ZBWidget* child : mChildren)
        child->drawOff();
}

void ZBBox::add(ZBWidget* widget)
{
    if (!widget)
        return;
    ZBFrame::add(widget);
    relayOut();
}

ZBWidget* ZBBox::widgetAt(ZBPoint point) const
{
    return hitTest(mChildren, point);
}

float ZBBox::length(ZBWidget const* widget) const
{
    return mAxis == Horizontal ? widget->width() : widget->height();
}

float ZBBox::thickness(ZBWidget const* widget) const
{
    return mAxis == Horizontal ? widget->height() : widget->width();
}

void ZBBox::setMeasure(bool along, float value)
{
    // True for along in a row and for across in a column; a column's fitAlong passes true, the
    // comparison fails and its total becomes the height.
    if (along == (mAxis == Horizontal))
    {
        setWidth(value);
        // The box's own size is set first, so a parent that measures its children reads the new
        // value.
        if (parent)
            parent->computeWidth();
    }
    else
    {
        setHeight(value);
        if (parent)
            parent->computeHeight();
    }
}

void ZBBox::releaseLayout()
{
    if (!mHeld)
        return;
    // Cleared before the call, since relayOut does nothing while it is set.
    mHeld = false;
    relayOut();
}

void ZBBox::fitAlong()
{
    if (mHeld)
        return;
    float total = 0;
    for (ZBWidget const* child : mChildren)
        total += length(child);
    // Lengths 10, 20 and 30 with spacing 5 give 60 + 2 * 5 = 70. The guard keeps the unsigned
    // size() - 1 from wrapping in an empty box.
    if (!mChildren.empty())
        total += mSpacing * static_cast<float>(mChildren.size() - 1);
    setMeasure(true, total);
    computePoints();
}

void ZBBox::fitAcross()
{
    if (mHeld)
        return;
    float thickest = 0;
    for (ZBWidget const* child : mChildren)
        thickest = std::max(thickest, thickness(child));
    setMeasure(false, thickest);
    computePoints();
}

void ZBBox::relayOut()
{
    if (mHeld)
        return;
    computeWidth();
    computeHeight();
    computePoints();
    mBackground->setDimensions(width(), height());
}

void ZBBox::computePoints()
{
    if (mHeld)
        return;
    bool const row = mAxis == Horizontal;
    // Top, Middle, Bottom and Left, Center, Right share the values 0, 1, 2.
    int const alignment = row ? static_cast<int>(mVAlignment) : static_cast<int>(mHAlignment);
    // Read from the box's stored size, so the measure across the axis must be current before
    // children are placed.
    float const room = thickness(this);
    float cursor = 0;
    for (ZBWidget* child : mChildren)
    {
        // An alignment outside the three leaves the child where it is across
        // the axis.
        float across = row ? child->y() : child->x();
        switch (alignment)
        {
        case 0:
            across = 0;
            break;
        case 1:
            // Room 40 and a child 10 thick give 15 on either side; a child thicker than the room
            // gets a negative offset.
            across = (room - thickness(child)) * 0.5f;
            break;
        case 2:
            across = room - thickness(child);
            break;
        }
        child->setX(row ? cursor : across);
        child->setY(row ? across : cursor);
        cursor += length(child) + mSpacing;
    }
}

} // namespace GUI
