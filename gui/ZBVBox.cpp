/*
 * Builds a column by giving ZBBox the Vertical direction and leaving the measuring and placing to
 * fitAcross, fitAlong and relayOut.
 */
#include "gui/ZBVBox.h"

#include "gui/ZBImage.h"

namespace GUI
{

ZBVBox::ZBVBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
               HAlignment hAlignment)
    : ZBBox(parent, name, spacing, vAlignment, hAlignment, Vertical)
{
}

ZBVBox::~ZBVBox() {}

void ZBVBox::computeWidth()
{
    fitAcross();
    mBackground->setDimensions(width(), height());
}

void ZBVBox::computeHeight()
{
    fitAlong();
}

void ZBVBox::addBeginning(ZBWidget* widget)
{
    if (!widget)
        return;
    insertFirst(widget);
    relayOut();
}

void ZBVBox::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    // The qualified name runs the frame's removal; unqualified, this override would call itself
    // without end.
    ZBFrame::remove(widget);
    relayOut();
}

void ZBVBox::setSpacing(float spacing)
{
    if (spacing < 0)
        return;
    mSpacing = spacing;
}

} // namespace GUI
