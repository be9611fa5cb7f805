// GUI::ZBBox: the common part of ZBHBox and ZBVBox, a frame that lays its
// children out one after another along an axis, `spacing` window units
// apart, each placed across the axis by one of the frame's alignments (the
// vertical one for a row, the horizontal one for a column).
//
// The box's size is the sum of its children's lengths along the axis plus
// one spacing between each two, by the thickest child across it. When each
// measure is recomputed and what else follows is the subclasses' to say.
//
// While a page file fills a box, holdLayout stops every measuring and
// placing (the box would otherwise lay all its children out again for each
// one added); releaseLayout then lays it out once, as an add would.
#pragma once

#include "gui/ZBFrame.h"

namespace GUI
{

class ZBBox : public ZBFrame
{
public:
    // The background, then every child in list order.
    void draw() override;
    void drawOff() override;
    // Null is ignored; otherwise re-lays the box at once.
    void add(ZBWidget* widget) override;
    ZBWidget* widgetAt(ZBPoint point) const override;

    // Places every child along the axis from 0, by the current sizes.
    void computePoints();
    void holdLayout() { mHeld = true; }
    void releaseLayout();
    float spacing() const { return mSpacing; }

protected:
    enum Axis
    {
        Horizontal,
        Vertical
    };

    ZBBox(ZBWidget* parent, std::string const& name, float spacing, VAlignment vAlignment,
          HAlignment hAlignment, Axis axis);

    // Measures the box along the axis, asks the parent to do the same, then
    // places the children.
    void fitAlong();
    // Measures the box across the axis, asks the parent to do the same, then
    // places the children.
    void fitAcross();
    // Both measures, the children's places and the background's size.
    void relayOut();

    float mSpacing;

private:
    float length(ZBWidget const* widget) const;
    float thickness(ZBWidget const* widget) const;
    // Sets this box's measure along (or across) the axis and passes the
    // recomputation on to the parent.
    void setMeasure(bool along, float value);

    Axis mAxis;
    bool mHeld = false;
};

} // namespace GUI
