// GUI::ZBVBox: a frame that lays its children out top to bottom in one
// column, `spacing` window units apart, each placed horizontally by the
// box's hAlignment (left, center, right); the vAlignment is not used.
//
// Contract: the box measures the widest child's width by the sum of its
// children's heights plus one spacing between each two; an empty box is
// 0 x 0. Every add, addBeginning, remove and size change of a child re-lays
// the column at once and asks the parent to recompute. setSpacing only
// stores the value: the children move at the next layout computation. The
// constructor computes nothing. A negative spacing given to the constructor
// is kept and shortens the column; setSpacing refuses one.
#pragma once

#include "gui/ZBBox.h"

namespace GUI
{

class ZBVBox : public ZBBox
{
public:
    ZBVBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
           HAlignment hAlignment);
    ~ZBVBox() override;

    void computeWidth() override;
    void computeHeight() override;
    void remove(ZBWidget* widget) override;

    // Puts the widget first in the list; null is ignored.
    void addBeginning(ZBWidget* widget);
    void setSpacing(float spacing);
};

} // namespace GUI
