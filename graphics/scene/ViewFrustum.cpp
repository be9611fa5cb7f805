/*
 * Derives six planes from a clip matrix and tests points, spheres, boxes and segments against them
 * by the sign of the plane value. The box test goes from cheap to costly: corners first, then
 * optionally its edges through CheckLineSegment, which relies on LineSegmentPlaneCheck for each
 * crossing.
 */
#include "graphics/scene/ViewFrustum.h"

#include <cmath>

namespace Render
{

ViewFrustum::ViewFrustum(int edgeTest) : m_EdgeTest(edgeTest) {}

void ViewFrustum::CreateFrustum(math::matrix<double, 4>& clip)
{
    // Row of the clip matrix combined with row 3, and its sign, per plane.
    static const int rows[6] = {0, 0, 1, 1, 2, 2};
    // A point is within the clip volume when each of x, y and z lies between -w and w. Row 3
    // yields w, so row 3 minus row 0 is w - x, which is not negative left of the right plane.
    static const double signs[6] = {-1.0, 1.0, -1.0, 1.0, 1.0, -1.0};
    for (int i = 0; i < 6; ++i)
    {
        for (int k = 0; k < 4; ++k)
            m_Planes[i][k] = clip[3][k] + signs[i] * clip[rows[i]][k];
        double const length =
            std::sqrt(m_Planes[i][0] * m_Planes[i][0] + m_Planes[i][1] * m_Planes[i][1] +
                      m_Planes[i][2] * m_Planes[i][2]);
        // All four coefficients are divided, the offset too, so CheckSphere can add a radius to
        // the value. A zero normal is left alone to avoid dividing by zero.
        if (length != 0.0)
            m_Planes[i] = m_Planes[i] / length;
    }
}

bool ViewFrustum::CheckPoint(double x, double y, double z) const
{
    for (int i = 0; i < 6; ++i)
        if (Value(i, x, y, z) < 0)
            return false;
    return true;
}

bool ViewFrustum::CheckSphere(double x, double y, double z, double radius) const
{
    for (int i = 0; i < 6; ++i)
        if (Value(i, x, y, z) + radius < 0)
            return false;
    return true;
}

bool ViewFrustum::CheckWorldBox(math::vector<double, 3>* corners) const
{
    // Counts per plane how many corners lie outside it; 8 for one plane proves the whole box is
    // beyond it.
    int outside[6] = {};
    for (int c = 0; c < 8; ++c)
    {
        bool out = false;
        for (int i = 0; i < 6; ++i)
        {
            if (Value(i, corners[c][0], corners[c][1], corners[c][2]) < 0)
            {
                ++outside[i];
                out = true;
            }
        }
        if (!out)
            return true;
    }
    for (int i = 0; i < 6; ++i)
        if (outside[i] == 8)
            return false;
    // Here every corner is outside, but no single plane excludes them all. Without the edge test
    // the box counts as visible, which at worst draws too much.
    if (m_EdgeTest == 0)
        return true;

    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto const& edge : edges)
        if (CheckLineSegment(corners[edge[0]], corners[edge[1]]))
            return true;
    return false;
}

bool ViewFrustum::CheckLineSegment(math::vector<double, 3>& a, math::vector<double, 3>& b) const
{
    math::vector<double, 3> hit;
    for (int i = 0; i < 6; ++i)
    {
        if (!LineSegmentPlaneCheck(a, b, i, hit))
            continue;
        bool inside = true;
        // Plane i is skipped because the hit lies on it, where rounding could turn its value
        // slightly negative.
        for (int j = 0; j < 6 && inside; ++j)
            if (j != i && Value(j, hit[0], hit[1], hit[2]) < 0)
                inside = false;
        if (inside)
            return true;
    }
    return false;
}

bool ViewFrustum::LineSegmentPlaneCheck(math::vector<double, 3>& a, math::vector<double, 3>& b,
                                        int plane, math::vector<double, 3>& hit) const
{
    if (static_cast<unsigned>(plane) > 5)
        return false;
    math::vector<double, 4> const& p = m_Planes[plane];
    math::vector<double, 3> const dir = b - a;
    double const den = p[0] * dir[0] + p[1] * dir[1] + p[2] * dir[2];
    // A nearly parallel segment would make the division below blow up.
    if (den < 0.000001 && den > -0.000001)
        return false;
    // The denominator is b's plane value minus a's: values 3 and -1 give -4, so t is 0.75.
    double const t = -(p[0] * a[0] + p[1] * a[1] + p[2] * a[2] + p[3]) / den;
    // Written as a negation so that a t that is not a number is refused too.
    if (!(t >= 0 && t <= 1))
        return false;
    hit = a + dir * t;
    return true;
}

} // namespace Render
