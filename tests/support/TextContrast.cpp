/*
 * Measures how readable drawn text is, from pixels alone. Changed lists the spots where two
 * drawings differ; Face takes those spots and reads the background from the other pixels of their
 * bounding rectangle; Ink takes the same spots and that face to find the letters' colour. Contrast
 * then turns two colours into a ratio. Nothing is kept between calls, but Face has to run before
 * Ink, which measures distance from it.
 */
#include "support/TextContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace text_contrast
{

namespace
{

double Linear(int channel)
{
    double const c = channel / 255.0;
    // The sRGB curve is a straight line near black and a power above it: channel 10 (0.039) is
    // divided by 12.92, channel 11 (0.043) takes the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Colour c)
{
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

} // namespace

double Contrast(Colour a, Colour b)
{
    double const la = Luminance(a);
    double const lb = Luminance(b);
    // The brighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Spot> Changed(PixelAt const& a, PixelAt const& b, Area area, int threshold)
{
    std::vector<Spot> out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
        {
            Colour const p = a({x, y});
            Colour const q = b({x, y});
            // The largest channel difference decides, and one equal to the threshold does not
            // count.
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) >
                threshold)
                out.push_back({x, y});
        }
    return out;
}

Colour Face(PixelAt const& at, std::vector<Spot> const& text)
{
    if (text.empty())
        return Colour{0, 0, 0};
    int x0 = text.front().x, y0 = text.front().y, x1 = x0 + 1, y1 = y0 + 1;
    for (Spot const s : text)
    {
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x + 1);
        y1 = std::max(y1, s.y + 1);
    }
    std::vector<bool> isText(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
    for (Spot const s : text)
        isText[static_cast<std::size_t>((s.y - y0) * (x1 - x0) + (s.x - x0))] = true;
    std::vector<int> r, g, b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!isText[static_cast<std::size_t>((y - y0) * (x1 - x0) + (x - x0))])
            {
                Colour const c = at({x, y});
                r.push_back(c.r);
                g.push_back(c.g);
                b.push_back(c.b);
            }
    // Text that fills its whole rectangle leaves no background to sample, and the median below
    // needs at least one value.
    if (r.empty())
        return Colour{0, 0, 0};
    auto const median = [](std::vector<int>& v)
    {
        // For an even count this picks the upper of the two middle values: index 2 of 4.
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return Colour{median(r), median(g), median(b)};
}

Colour Ink(PixelAt const& at, std::vector<Spot> const& text, Colour face)
{
    if (text.empty())
        return Colour{0, 0, 0};
    std::vector<std::pair<int, Colour>> pixels;
    for (Spot const s : text)
    {
        Colour const c = at(s);
        int const away = std::abs(c.r - face.r) + std::abs(c.g - face.g) + std::abs(c.b - face.b);
        pixels.emplace_back(away, c);
    }
    std::sort(pixels.begin(), pixels.end(),
              [](auto const& a, auto const& b) { return a.first > b.first; });
    // Ten pixels keep the farthest two; fewer than four would keep none, so one is kept for the
    // median.
    pixels.resize(std::max<std::size_t>(1, pixels.size() / 4));
    std::vector<int> r, g, b;
    for (auto const& p : pixels)
    {
        r.push_back(p.second.r);
        g.push_back(p.second.g);
        b.push_back(p.second.b);
    }
    auto const median = [](std::vector<int>& v)
    {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return Colour{median(r), median(g), median(b)};
}

} // namespace text_contrast
