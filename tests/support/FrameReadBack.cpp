/*
 * Copies the OpenGL window's pixels into memory with one Read, then answers colour and coverage
 * questions from that copy; before the first Read every pixel is black.
 */
#include "FrameReadBack.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>

namespace frame_read_back
{

bool Close(Colour got, Colour want)
{
    return std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
           std::abs(got.b - want.b) <= 8;
}

Frame::Frame(int width, int height)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
{
}

void Frame::Read()
{
    // Four bytes a pixel keep each row a multiple of four, so OpenGL's default pack alignment adds
    // no padding.
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
}

Colour Frame::At(double x, double y) const
{
    // Flips y, since row 0 is the bottom one: in 600 rows, y = 0.25 gives 599 - 150 = 449. Both
    // fractions must stay below 1.
    return Pixel(int(x * m_width), m_height - 1 - int(y * m_height));
}

Colour Frame::Pixel(int x, int y) const
{
    unsigned char const* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2]};
}

void Frame::Count(Colour want, int& pixels, int& span) const
{
    pixels = 0;
    int left = m_width, right = -1;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (Close(Pixel(x, y), want))
            {
                ++pixels;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Last column minus first, so a colour found in a single column has span 0.
    span = right - left;
}

long Frame::CountClose(Colour want) const
{
    int pixels = 0, span = 0;
    Count(want, pixels, span);
    return pixels;
}

long Frame::CountCovered() const
{
    long covered = 0;
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
        covered += (m_pixels[i] | m_pixels[i + 1] | m_pixels[i + 2]) != 0;
    return covered;
}

double Frame::Percent(long pixels) const
{
    return 100.0 * pixels / (double(m_width) * m_height);
}

} // namespace frame_read_back
