// GUI::ZBHBox: a frame that lays its children out left to right in one row,
// `spacing` window units apart, each placed vertically by the box's
// vAlignment (top, middle, bottom); the hAlignment is not used.
//
// Contract: the box measures the sum of its children's widths plus one
// spacing between each two, by the tallest child's height; an empty box is
// 0 x 0. Every add, remove and size change of a child re-lays the row at
// once and asks the parent to recompute. setSpacing re-lays at once too
// (unlike ZBVBox's). A negative spacing given to the constructor is kept and
// shortens the row; setSpacing refuses one.
#pragma once

#include "gui/ZBBox.h"

namespace GUI
{

class ZBHBox : public ZBBox
{
public:
    ZBHBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
           HAlignment hAlignment);
    ~ZBHBox() override;

    void computeWidth() override;
    void computeHeight() override;
    void remove(ZBWidget* widget) override;

    void setSpacing(float spacing);
};

} // namespace GUI
