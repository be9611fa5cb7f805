#include "game/model/WallMovement.h"

namespace walls
{

namespace
{
typedef math::vector<double, 2> vec2;

// How far short of the contact the circle stops, as a fraction of the move.
double const StopShort = 0.0001;
// How far beyond its radius the circle is placed clear of a blocking corner.
double const CornerClearance = 0.1;
} // namespace

bool CheckMovement(std::vector<collision::Box> const& boxes, vec2 from, vec2 to, double radius,
                   vec2* reached, unsigned* box, unsigned* cornerA, unsigned* cornerB,
                   unsigned* cornerC, double* wall1x, double* wall1y, double* wall2x,
                   double* wall2y, bool* /*flag*/)
{
    collision::Circle circle;
    circle.center = from;
    circle.radius = radius;
    vec2 const v = to - from;

    bool const wantWall1 = wall1x && wall1y;
    bool const wantWall2 = wall2x && wall2y;

    // Everything is worked out in locals and written at the end, so that a
    // degenerate wall (which throws half-way) leaves the outputs consistent.
    // The corner locals start from the caller's values: FindCorners may leave
    // some of them alone, and what is left there still counts.
    unsigned a = cornerA ? *cornerA : 0;
    unsigned b = cornerB ? *cornerB : 0;
    unsigned c = cornerC ? *cornerC : 0;
    vec2 stop;
    unsigned hit = 0;
    vec2 wall1;
    vec2 wall2;
    bool faceContact = false;
    bool cornerContact = false;
    try
    {
        double t = 0.0;
        vec2 normal;
        if (!collision::intersects(circle, v, boxes, &t, &normal, &hit))
        {
            if (reached)
                *reached = to;
            return false;
        }
        t -= StopShort;
        if (t < 0.0)
            t = 0.0;
        stop = from + t * v;

        collision::Box const& wall = boxes[hit];
        wall.FindCorners(normal, cornerA ? &a : nullptr, cornerB ? &b : nullptr,
                         cornerC ? &c : nullptr);
        if (cornerC && c > 3)
        {
            faceContact = true;
            wall1 = normal;
        }
        else if (cornerA && cornerB && cornerC)
        {
            cornerContact = true;
            vec2 const A = wall.GetCorner(a);
            vec2 const B = wall.GetCorner(b);
            vec2 const C = wall.GetCorner(c);
            double const clearance = radius + CornerClearance;
            if (wantWall1)
            {
                wall1 = B - C;
                stop = B + clearance * wall1.normal();
            }
            if (wantWall2)
            {
                wall2 = B - A;
                stop = stop + clearance * wall2.normal();
            }
        }
    }
    catch (math::zero_divide const&)
    {
        if (reached)
            *reached = from;
        return true;
    }

    if (reached)
        *reached = stop;
    if (box)
        *box = hit;
    if (cornerA)
        *cornerA = a;
    if (cornerB)
        *cornerB = b;
    if (cornerC)
        *cornerC = c;
    if ((faceContact || cornerContact) && wantWall1)
    {
        *wall1x = wall1[0];
        *wall1y = wall1[1];
    }
    if (cornerContact && wantWall2)
    {
        *wall2x = wall2[0];
        *wall2y = wall2[1];
    }
    return true;
}

bool GetWallNormal(std::vector<collision::Box> const& boxes, unsigned box, unsigned corner1,
                   unsigned corner2, double* nx, double* ny)
{
    // Equal or diagonal corners have an even sum.
    if ((corner1 + corner2) % 2 == 0 || corner1 > 3 || corner2 > 3)
        return false;
    if (box >= boxes.size())
        return false;
    unsigned const first = ((corner1 + 1) & 3u) == corner2 ? corner1 : corner2;
    vec2 const s = boxes[box].GetCorner(first + 1) - boxes[box].GetCorner(first);
    if (!nx || !ny)
        return false;
    *nx = s[1];
    *ny = -s[0];
    return true;
}

} // namespace walls
