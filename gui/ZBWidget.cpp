#include "gui/ZBWidget.h"

#include "gui/ZBFrame.h"

namespace GUI
{

ZBWidget::ZBWidget(ZBWidget* parent, std::string const& name)
    : mX(0), mY(0), mWidth(0), mHeight(0), mName(name), parent(parent), mouseOver(false)
{
    if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(parent))
        frame->add(this);
    // Kept inside the signals: most widgets' signals get no other receiver, and a page of many
    // widgets would otherwise hold a set of receiver lists for each.
    mouseMoved.hookOwn<ZBWidget, &ZBWidget::setMouseOver>(this);
    mouseExited.hookOwn<ZBWidget, &ZBWidget::setMouseOut>(this);
    mousePressed.hookOwn<ZBWidget, &ZBWidget::setMouseOut>(this);
}

ZBWidget::~ZBWidget() {}

void ZBWidget::setMouseOver()
{
    mouseOver = true;
}

void ZBWidget::setMouseOut()
{
    mouseOver = false;
}

bool ZBWidget::changeMouseOver(bool over)
{
    bool const before = mouseOver;
    if (over)
        ZBWidget::setMouseOver();
    else
        ZBWidget::setMouseOut();
    return mouseOver != before;
}

void ZBWidget::fitWidth(float width)
{
    setWidth(width);
    if (parent)
        parent->computeWidth();
}

void ZBWidget::fitHeight(float height)
{
    setHeight(height);
    if (parent)
        parent->computeHeight();
}

ZBPoint ZBWidget::absolutePosition() const
{
    ZBPoint p{mX, mY};
    for (ZBWidget const* w = parent; w; w = w->parent)
    {
        p.x += w->mX;
        p.y += w->mY;
    }
    return p;
}

void ZBWidget::setName(std::string const& name)
{
    std::string const old = mName;
    mName = name;
    if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(parent))
        frame->renamed(this, old);
}

void ZBWidget::setWidth(float width)
{
    // Written so that NaN fails the test and gives 0 as well.
    mWidth = width >= 0 ? width : 0;
}

void ZBWidget::setHeight(float height)
{
    mHeight = height >= 0 ? height : 0;
}

void ZBWidget::setParent(ZBWidget* newParent)
{
    if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(parent))
        frame->remove(this);
    if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(newParent))
        frame->add(this);
    parent = newParent;
}

} // namespace GUI
