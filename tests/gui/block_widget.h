// A plain widget for layout tests: its size is set from outside and passed
// up to its parent, as a concrete widget does when it computes its size.
#pragma once

#include "gui/ZBWidget.h"

namespace widget_test
{

class Block : public GUI::ZBWidget
{
public:
    Block(GUI::ZBWidget* parent, std::string const& name, float w = 0, float h = 0)
        : GUI::ZBWidget(parent, name)
    {
        resize(w, h);
    }
    void resize(float w, float h)
    {
        setWidth(w);
        setHeight(h);
        if (parent)
        {
            parent->computeWidth();
            parent->computeHeight();
        }
    }
    void draw() override { ++draws; }
    void drawOff() override { ++offs; }
    void computeWidth() override {}
    void computeHeight() override {}

    int draws = 0;
    int offs = 0;
};

} // namespace widget_test
