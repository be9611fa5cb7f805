// text_contrast: how readable drawn text is, measured on the pixels of a
// frame read back (frame_read_back::Frame) as the sRGB standard measures it.
// A text's pixels are found by a test (by drawing it twice in two colours,
// or with and without it); Face is then the panel behind it and Ink the
// colour its letters are drawn in.
#pragma once

#include "support/FrameReadBack.h"

#include <functional>
#include <vector>

namespace text_contrast
{

using frame_read_back::Colour;

// A pixel of the window, x from the left and y from the top.
struct Spot
{
    int x;
    int y;
};

// The contrast ratio of two colours, from 1 to 21.
double Contrast(Colour a, Colour b);

// A pixel of the frame, x from the left and y from the top.
using PixelAt = std::function<Colour(Spot)>;

// A rectangle of pixels, right and bottom not included.
struct Area
{
    int left, top, right, bottom;
};

// The pixels of `area` where two drawings differ by more than `threshold`
// in some channel: a text's pixels, when only that text changed.
std::vector<Spot> Changed(PixelAt const& a, PixelAt const& b, Area area, int threshold);

// The panel's face behind the text: per channel the median of the pixels
// that are not text within the rectangle the text spans.
Colour Face(PixelAt const& at, std::vector<Spot> const& text);

// The colour the text is drawn in, seen at the cores of its letters rather
// than at their smoothed edges: per channel the median of the quarter of
// its pixels that stand farthest from `face`.
Colour Ink(PixelAt const& at, std::vector<Spot> const& text, Colour face);

} // namespace text_contrast
