#include "gui/ZBVBox.h"

#include "gui/ZBImage.h"

#include <algorithm>

namespace GUI
{

ZBVBox::ZBVBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
               HAlignment hAlignment)
    : ZBFrame(parent, name, vAlignment, hAlignment, ZBColor{0, 0, 255}, 0), mSpacing(spacing)
{
}

ZBVBox::~ZBVBox() {}

void ZBVBox::draw()
{
    ZBFrame::draw();
    for (ZBWidget* child : mChildren)
        child->draw();
}

void ZBVBox::drawOff()
{
    ZBFrame::drawOff();
    for (ZBWidget* child : mChildren)
        child->drawOff();
}

void ZBVBox::computeWidth()
{
    float w = 0;
    for (ZBWidget const* child : mChildren)
        w = std::max(w, child->width());
    setWidth(w);
    if (parent)
        parent->computeWidth();
    computePoints();
    mBackground->setDimensions(width(), height());
}

void ZBVBox::computeHeight()
{
    float h = 0;
    for (ZBWidget const* child : mChildren)
        h += child->height();
    if (!mChildren.empty())
        h += mSpacing * static_cast<float>(mChildren.size() - 1);
    setHeight(h);
    if (parent)
        parent->computeHeight();
    computePoints();
}

void ZBVBox::computePoints()
{
    float cursor = 0;
    float const boxWidth = width();
    for (ZBWidget* child : mChildren)
    {
        child->setY(cursor);
        switch (mHAlignment)
        {
        case Left:
            child->setX(0);
            break;
        case Center:
            child->setX((boxWidth - child->width()) * 0.5f);
            break;
        case Right:
            child->setX(boxWidth - child->width());
            break;
        }
        cursor += child->height() + mSpacing;
    }
}

void ZBVBox::add(ZBWidget* widget)
{
    if (!widget)
        return;
    ZBFrame::add(widget);
    computeWidth();
    computeHeight();
    computePoints();
    mBackground->setDimensions(width(), height());
}

void ZBVBox::addBeginning(ZBWidget* widget)
{
    if (!widget)
        return;
    mChildren.push_front(widget);
    computeWidth();
    computeHeight();
    computePoints();
    mBackground->setDimensions(width(), height());
}

void ZBVBox::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    ZBFrame::remove(widget);
    computeWidth();
    computeHeight();
    computePoints();
    mBackground->setDimensions(width(), height());
}

ZBWidget* ZBVBox::widgetAt(ZBPoint point) const
{
    return hitTest(mChildren, point);
}

void ZBVBox::setSpacing(float spacing)
{
    if (spacing < 0)
        return;
    mSpacing = spacing;
}

} // namespace GUI
