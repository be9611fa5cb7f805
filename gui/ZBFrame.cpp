#include "gui/ZBFrame.h"

#include "gui/ZBImage.h"

#include <algorithm>

namespace GUI
{

ZBFrame::ZBFrame(ZBWidget* parent, std::string const& name, VAlignment vAlignment,
                 HAlignment hAlignment, ZBColor const& bgColor, unsigned char bgAlpha)
    : ZBWidget(parent, name), mVAlignment(vAlignment), mHAlignment(hAlignment),
      mBackground(nullptr), mBGColor(bgColor), mBGAlpha(bgAlpha)
{
    mBackground = new ZBImage(0.08f, 0.08f, std::string(), true);
    mBackground->setDimensions(width(), height());
    setBGColor(bgColor);
    setBGAlpha(bgAlpha);
    mBackground->setZ(-10.0f);
}

ZBFrame::~ZBFrame()
{
    for (ZBWidget* child : mChildren)
        delete child;
    mChildren.clear();
    delete mBackground;
}

void ZBFrame::draw()
{
    ZBPoint const p = absolutePosition();
    mBackground->setLocation(p.x, p.y);
    mBackground->setDimensions(width(), height());
    mBackground->drawOn();
}

void ZBFrame::drawOff()
{
    mBackground->drawOff();
}

void ZBFrame::add(ZBWidget* widget)
{
    if (!widget)
        return;
    mChildren.push_back(widget);
    computeWidth();
    computeHeight();
}

void ZBFrame::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    // A copy: the widget may be one of the children taken out.
    std::string const name = widget->name();
    for (auto it = mChildren.begin(); it != mChildren.end();)
    {
        if ((*it)->name() == name)
        {
            it = mChildren.erase(it);
            computeWidth();
            computeHeight();
        }
        else
            ++it;
    }
    widget->drawOff();
}

void ZBFrame::detach(ZBWidget* widget)
{
    auto const it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    computeWidth();
    computeHeight();
}

void ZBFrame::swap(ZBWidget* a, ZBWidget* b)
{
    auto const ia = std::find(mChildren.begin(), mChildren.end(), a);
    auto const ib = std::find(mChildren.begin(), mChildren.end(), b);
    if (ia == mChildren.end() || ib == mChildren.end())
        return;
    std::iter_swap(ia, ib);
}

bool ZBFrame::hasWidget(std::string const& name) const
{
    for (ZBWidget const* child : mChildren)
        if (child->name() == name)
            return true;
    return false;
}

ZBWidget* ZBFrame::findWidget(std::string const& name)
{
    if (mName == name)
        return this;
    for (ZBWidget* child : mChildren)
    {
        if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(child))
        {
            if (ZBWidget* const found = frame->findWidget(name))
                return found;
        }
        else if (child->name() == name)
            return child;
    }
    return nullptr;
}

void ZBFrame::setBGColor(ZBColor const& color)
{
    mBGColor = color;
    mBackground->colorFill(color);
}

void ZBFrame::setBGAlpha(unsigned char alpha)
{
    mBGAlpha = alpha;
    mBackground->AlphaImage(alpha, true);
}

ZBWidget* ZBFrame::hitTest(std::list<ZBWidget*> const& children, ZBPoint point)
{
    for (ZBWidget* child : children)
    {
        ZBPoint const p = child->absolutePosition();
        if (point.x >= p.x && point.x <= p.x + child->width() && point.y >= p.y &&
            point.y <= p.y + child->height())
        {
            if (ZBFrame const* const frame = dynamic_cast<ZBFrame const*>(child))
                return frame->widgetAt(point);
            return child;
        }
    }
    return nullptr;
}

} // namespace GUI
