// frame_read_back::Frame: the window's frame read back once after drawing,
// for the GL tests and the benchmarks that look at many of its pixels or
// count how much of the window something covers. Read() needs the window's
// OpenGL context and reads the whole window (width x height, 800 x 600 by
// default); the other operations only look at what was read.
#pragma once

#include <vector>

namespace frame_read_back
{

struct Colour
{
    int r, g, b;
};

// Every channel within 8 of the wanted one: what survives the software
// renderer's filtering and blending of a flat-painted fixture.
bool Close(Colour got, Colour want);

class Frame
{
public:
    explicit Frame(int width = 800, int height = 600);

    void Read();

    // At window fraction (x, y) from the top-left.
    Colour At(double x, double y) const;
    // At pixel (x, y) as OpenGL counts them, from the bottom-left.
    Colour Pixel(int x, int y) const;
    // How many pixels show the colour (Close), and the width of the columns
    // they span (-801 and so below 0 when none does).
    void Count(Colour want, int& pixels, int& span) const;
    // How many pixels show the colour.
    long CountClose(Colour want) const;
    // How many pixels are not black.
    long CountCovered() const;
    // The share of the window's pixels, in percent, of a count.
    double Percent(long pixels) const;

private:
    int m_width;
    int m_height;
    std::vector<unsigned char> m_pixels; // RGBA, bottom row first
};

} // namespace frame_read_back
