// Reading back what a widget composed: the pixels of a packed image's
// picture (inside its one-pixel border), and a simple pixel comparison.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace GUI
{
class ZBImage;
}

namespace widget_test
{

struct Rgba
{
    int r;
    int g;
    int b;
    int a;

    bool operator==(Rgba const& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, Rgba const& c);

// The pixel at (x, y) of the image's picture, x and y in pixels from its
// top-left corner; all -1 when the image has no picture there.
Rgba PixelOf(GUI::ZBImage const& image, int x, int y);

// The file names in the picture cache, in the order they were first asked
// for: which default skins a widget loaded, whether the files exist or not.
std::vector<std::string> CachedPictures();

} // namespace widget_test
