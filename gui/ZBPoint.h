// GUI::ZBPoint: a position in window units (x a fraction of the window's
// width, y of its height, origin at the top left). Widgets report their
// absolute position with it and the frames' hit tests take it.
#pragma once

namespace GUI
{

struct ZBPoint
{
    float x;
    float y;
};

} // namespace GUI
