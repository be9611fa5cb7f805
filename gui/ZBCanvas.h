// GUI::ZBCanvas: the free-placement frame, and the class of every GUI page.
// Its children stay exactly where they are put; the canvas never lays them
// out, never derives a size from them and never shows its own background.
//
// Contract:
// - The frame part is built with alignments top and left, background
//   (0, 0, 255) at alpha 0. A page canvas has no parent; the page loader
//   sizes it 1 x 1. computeWidth and computeHeight do nothing, which ends
//   the upward chain of size recomputation that boxes and grids start.
// - draw and drawOff pass on to every child in list order.
// - widgetAt returns the first child in list order whose rectangle holds
//   the point (bounds included); a child frame answers with its own
//   widgetAt, null included, and shadows later siblings. Never the canvas.
// - moveWidget places the first direct child of that name; grandchildren
//   are not searched.
#pragma once

#include "gui/ZBFrame.h"

namespace GUI
{

class ZBCanvas : public ZBFrame
{
public:
    ZBCanvas(ZBWidget* parent, std::string const& name);
    ~ZBCanvas() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override {}
    void computeHeight() override {}
    ZBWidget* widgetAt(ZBPoint point) const override;

    // `point` is relative to the canvas.
    void moveWidget(std::string const& name, ZBPoint point);
};

} // namespace GUI
