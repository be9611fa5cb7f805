#include "gui/ZBHBox.h"

#include "gui/ZBImage.h"

#include <algorithm>

namespace GUI
{

ZBHBox::ZBHBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
               HAlignment hAlignment)
    : ZBFrame(parent, name, vAlignment, hAlignment, ZBColor{0, 0, 255}, 0), mSpacing(spacing)
{
    computeWidth();
    computeHeight();
}

ZBHBox::~ZBHBox() {}

void ZBHBox::draw()
{
    ZBFrame::draw();
    for (ZBWidget* child : mChildren)
        child->draw();
}

void ZBHBox::drawOff()
{
    ZBFrame::drawOff();
    for (ZBWidget* child : mChildren)
        child->drawOff();
}

void ZBHBox::computeWidth()
{
    float w = 0;
    for (ZBWidget const* child : mChildren)
        w += child->width();
    if (!mChildren.empty())
        w += mSpacing * static_cast<float>(mChildren.size() - 1);
    setWidth(w);
    if (parent)
        parent->computeWidth();
    computePoints();
}

void ZBHBox::computeHeight()
{
    float h = 0;
    for (ZBWidget const* child : mChildren)
        h = std::max(h, child->height());
    setHeight(h);
    if (parent)
        parent->computeHeight();
    computePoints();
}

void ZBHBox::computePoints()
{
    float cursor = 0;
    float const boxHeight = height();
    for (ZBWidget* child : mChildren)
    {
        child->setX(cursor);
        switch (mVAlignment)
        {
        case Top:
            child->setY(0);
            break;
        case Middle:
            child->setY((boxHeight - child->height()) * 0.5f);
            break;
        case Bottom:
            child->setY(boxHeight - child->height());
            break;
        }
        cursor += child->width() + mSpacing;
    }
}

void ZBHBox::add(ZBWidget* widget)
{
    if (!widget)
        return;
    ZBFrame::add(widget);
    computeWidth();
    computeHeight();
    computePoints();
    mBackground->setDimensions(width(), height());
}

void ZBHBox::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    ZBFrame::remove(widget);
    computeWidth();
    computePoints();
    mBackground->setDimensions(width(), height());
}

ZBWidget* ZBHBox::widgetAt(ZBPoint point) const
{
    return hitTest(mChildren, point);
}

void ZBHBox::setSpacing(float spacing)
{
    if (spacing < 0)
        return;
    mSpacing = spacing;
    computeWidth();
}

} // namespace GUI
