/*
 * Passes drawing and hit testing on to the children and moves a named child by setting its
 * coordinates, with no layout step afterwards.
 */
#include "gui/ZBCanvas.h"

namespace GUI
{

ZBCanvas::ZBCanvas(ZBWidget* parent, std::string const& name)
    : ZBFrame(parent, name, Top, Left, ZBColor{0, 0, 255}, 0)
{
}

ZBCanvas::~ZBCanvas() {}

void ZBCanvas::draw()
{
    for (ZBWidget* child : mChildren)
        child->draw();
}

void ZBCanvas::drawOff()
{
    for (ZBWidget* child : mChildren)
        child->drawOff();
}

ZBWidget* ZBCanvas::widgetAt(ZBPoint point) const
{
    return hitTest(mChildren, point);
}

void ZBCanvas::moveWidget(std::string const& name, ZBPoint point)
{
    // A null result leaves every child where it is.
    if (ZBWidget* const child = firstNamed(name))
    {
        child->setX(point.x);
        child->setY(point.y);
    }
}

} // namespace GUI
