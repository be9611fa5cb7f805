#include "graphics/particles/ParticleOutline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Render
{
namespace Particle
{

namespace
{

constexpr double Pi = 3.14159265358979323846;

struct Point
{
    double x, y;
};

double Cross(Point const& o, Point const& a, Point const& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<Point> Hull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](Point const& a, Point const& b)
              { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// A line n . p = h with the unit normal n at angle `a`, touching the hull from outside.
struct Side
{
    double c, s, h;
};

Side Touching(std::vector<Point> const& hull, double a)
{
    Side side{std::cos(a), std::sin(a), -HUGE_VAL};
    for (Point const& p : hull)
        side.h = std::max(side.h, side.c * p.x + side.s * p.y);
    return side;
}

Point Meet(Side const& a, Side const& b)
{
    double const det = a.c * b.s - a.s * b.c;
    return {(a.h * b.s - a.s * b.h) / det, (a.c * b.h - a.h * b.c) / det};
}

// The triangle of three sides touching the hull; their normals' angles must rise by less than
// half a turn from each to the next (and from the last round to the first), so that it is
// bounded and holds the hull.
double Area(Side const& a, Side const& b, Side const& c, Point (&corner)[3])
{
    corner[0] = Meet(a, b);
    corner[1] = Meet(b, c);
    corner[2] = Meet(c, a);
    return std::fabs(Cross(corner[0], corner[1], corner[2])) / 2;
}

// A triangle of small area about the hull: the best of the sides at every second degree, then
// refined by quarter degrees around it. Gives its area.
double SmallTriangle(std::vector<Point> const& hull, Point (&best)[3])
{
    int const steps = 180;
    double const step = 2 * Pi / steps;
    std::vector<Side> sides;
    for (int i = 0; i < 2 * steps; ++i)
        sides.push_back(Touching(hull, i * step));
    double least = HUGE_VAL;
    int at[3] = {0, 0, 0};
    Point corner[3];
    for (int a = 0; a < steps / 2; ++a)
        for (int b = a + 1; b < a + steps / 2; ++b)
            for (int c = std::max(b, a + steps / 2) + 1; c < std::min(b + steps / 2, a + steps);
                 ++c)
            {
                double const area = Area(sides[a], sides[b], sides[c], corner);
                if (area < least)
                {
                    least = area;
                    at[0] = a;
                    at[1] = b;
                    at[2] = c;
                    std::copy(corner, corner + 3, best);
                }
            }
    if (!(least < HUGE_VAL))
        return least;
    double const fine = step / 8;
    double const a0 = at[0] * step, b0 = at[1] * step, c0 = at[2] * step;
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j)
            for (int k = -8; k <= 8; ++k)
            {
                double const a = a0 + i * fine, b = b0 + j * fine, c = c0 + k * fine;
                if (!(b - a < Pi && c - b < Pi && a + 2 * Pi - c < Pi))
                    continue;
                double const area =
                    Area(Touching(hull, a), Touching(hull, b), Touching(hull, c), corner);
                if (area < least)
                {
                    least = area;
                    std::copy(corner, corner + 3, best);
                }
            }
    return least;
}

} // namespace

ParticleOutline::ParticleOutline()
    : rectangle{4, {0, 0, 1, 1}, {1, 0, 0, 1}}, triangle{0, {}, {}}, clamped(false), extra(0)
{
}

bool ParticleOutline::Corners::operator==(Corners const& other) const
{
    if (count != other.count)
        return false;
    for (int k = 0; k < count; ++k)
        if (s[k] != other.s[k] || t[k] != other.t[k])
            return false;
    return true;
}

bool ParticleOutline::operator==(ParticleOutline const& other) const
{
    return rectangle == other.rectangle && triangle == other.triangle && clamped == other.clamped &&
           extra == other.extra;
}

ParticleOutline ParticleOutline::Of(int width, int height, std::vector<ShownRow> const& rows)
{
    ParticleOutline outline;
    if (width <= 0 || height <= 0 || rows.size() != static_cast<std::size_t>(height))
        return outline;
    int left = width, right = -1, bottom = height, top = -1;
    bool clearEdges = true;
    std::vector<Point> reach;
    for (int v = 0; v < height; ++v)
    {
        ShownRow const& row = rows[v];
        if (row.first > row.last)
            continue;
        left = std::min(left, row.first);
        right = std::max(right, row.last);
        bottom = std::min(bottom, v);
        top = std::max(top, v);
        clearEdges = clearEdges && v > 0 && v < height - 1 && row.first > 0 && row.last < width - 1;
        // What the row's shown texels reach, and half a texel more.
        for (double const x : {row.first - 1.0, row.last + 2.0})
            for (double const y : {v - 1.0, v + 2.0})
                reach.push_back({x, y});
    }
    if (right < 0)
    {
        outline.rectangle.count = 0;
        return outline;
    }
    // Repeating, the first column's reach goes round to the right edge, the last's to the left.
    double const s0 = right == width - 1 ? 0.0 : std::max(0, left - 1) / static_cast<double>(width);
    double const s1 = left == 0 ? 1.0 : std::min(width, right + 2) / static_cast<double>(width);
    double const t0 =
        top == height - 1 ? 0.0 : std::max(0, bottom - 1) / static_cast<double>(height);
    double const t1 = bottom == 0 ? 1.0 : std::min(height, top + 2) / static_cast<double>(height);
    double const s[4] = {s0, s0, s1, s1};
    double const t[4] = {t1, t0, t0, t1};
    std::copy(s, s + 4, outline.rectangle.s);
    std::copy(t, t + 4, outline.rectangle.t);
    if (!clearEdges)
        return outline;
    Point corner[3];
    double const area = SmallTriangle(Hull(reach), corner);
    if (!(area < HUGE_VAL))
        return outline;
    // Counter-clockwise, as the square's corners go.
    if (Cross(corner[0], corner[1], corner[2]) < 0)
        std::swap(corner[1], corner[2]);
    outline.triangle.count = 3;
    for (int k = 0; k < 3; ++k)
    {
        outline.triangle.s[k] = corner[k].x / width;
        outline.triangle.t[k] = corner[k].y / height;
        outline.clamped = outline.clamped || outline.triangle.s[k] < 0 ||
                          outline.triangle.s[k] > 1 || outline.triangle.t[k] < 0 ||
                          outline.triangle.t[k] > 1;
    }
    outline.triangle.s[3] = outline.triangle.t[3] = 0;
    outline.extra = area / (static_cast<double>(width) * height) - (s1 - s0) * (t1 - t0);
    return outline;
}

} // namespace Particle
} // namespace Render
