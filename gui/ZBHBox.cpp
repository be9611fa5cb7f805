/*
 * Sizes a row of widgets by handing its width to fitAlong and its height to fitAcross; removing a
 * child measures the width again and places the others anew.
 */
#include "gui/ZBHBox.h"

#include "gui/ZBImage.h"

namespace GUI
{

ZBHBox::ZBHBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
               HAlignment hAlignment)
    : ZBBox(parent, name, spacing, vAlignment, hAlignment, Horizontal)
{
    computeWidth();
    computeHeight();
}

ZBHBox::~ZBHBox() {}

void ZBHBox::computeWidth()
{
    fitAlong();
}

void ZBHBox::computeHeight()
{
    fitAcross();
}

void ZBHBox::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    ZBFrame::remove(widget);
    computeWidth();
    computePoints();
    // Sized last, from the width just measured.
    mBackground->setDimensions(width(), height());
}

void ZBHBox::setSpacing(float spacing)
{
    if (spacing < 0)
        return;
    mSpacing = spacing;
    computeWidth();
}

} // namespace GUI
