#include "game/model/Collision.h"

#include <cmath>

namespace collision
{

namespace
{

vec2 perpendicular(vec2 const& e)
{
    return vec2(e[1], -e[0]);
}

double cross(vec2 const& x, vec2 const& y)
{
    return x[0] * y[1] - x[1] * y[0];
}

// A float constant widened to double (9.999999974752427e-7), not 1e-6 itself:
// normals on the border of a face classify by this exact value.
double const CornerTolerance = static_cast<double>(1e-6f);

// The ground a moving circle sweeps, for a cheap first look at each box of a list. Any contact
// the exact test finds is a point of the box within the radius of the segment the centre
// travels (the rim point it moves lies within the radius of the centre, and a corner it meets
// lies in the disc at some point of the move), and every point of the box lies within
// max(|U + V|, |U - V|) of its centre. A box whose centre is farther than both together (with
// a margin for rounding) from that segment cannot touch.
class Sweep
{
public:
    Sweep(Circle const& c, vec2 const& v)
        : m_Start(c.center), m_Step(v), m_StepSquared(math::inner(v, v)),
          m_InverseStepSquared(1.0 / m_StepSquared), m_Radius(std::fabs(c.radius)),
          m_Scale(1.0 + Largest(c.center) + Largest(v))
    {
    }

    bool Misses(Box const& b) const
    {
        // A step too short to divide by or too long to square: the exact test answers.
        if (!(m_StepSquared > 1e-300 && m_StepSquared < 1e300))
            return false;
        vec2 const toCentre = b.m_BoundingCircle.center - m_Start;
        double along = math::inner(toCentre, m_Step) * m_InverseStepSquared;
        along = along < 0.0 ? 0.0 : (along > 1.0 ? 1.0 : along);
        vec2 const offset = toCentre - along * m_Step;
        double const distanceSquared = math::inner(offset, offset);
        double const axes = math::inner(b.m_U, b.m_U) + math::inner(b.m_V, b.m_V);
        double const extentSquared = axes + 2.0 * std::fabs(math::inner(b.m_U, b.m_V));
        // Rounding in the exact test grows with the size of the coordinates.
        double const margin = 1e-9 * (m_Scale + Largest(b.m_BoundingCircle.center));
        // (radius + margin + extent) squared is at most twice the sum of the squares, which
        // spares a square root per box for a reach a little longer than it need be.
        double const near = m_Radius + margin;
        double const reachSquared = 2.0 * (near * near + extentSquared) * (1.0 + 4e-9);
        if (!std::isfinite(distanceSquared) || !std::isfinite(reachSquared))
            return false;
        // False for NaN anywhere, which the exact test then answers.
        if (!(distanceSquared > reachSquared))
            return false;
        // A box with an edge of no length makes the exact test throw, near or far.
        vec2 const corners[4] = {b.GetCorner(0), b.GetCorner(1), b.GetCorner(2), b.GetCorner(3)};
        for (unsigned i = 0; i < 4; ++i)
        {
            vec2 const e = corners[(i + 1) & 3u] - corners[i];
            if (math::inner(e, e) == 0.0)
                return false;
        }
        return true;
    }

private:
    static double Largest(vec2 const& x) { return std::fmax(std::fabs(x[0]), std::fabs(x[1])); }

    vec2 m_Start;
    vec2 m_Step;
    double m_StepSquared;
    double m_InverseStepSquared;
    double m_Radius;
    double m_Scale;
};

} // namespace

Box::Box(vec2 const& u, vec2 const& v) : Box(vec2(), u, v) {}

Box::Box(vec2 const& c, vec2 const& u, vec2 const& v) : m_U(u), m_V(v)
{
    m_BoundingCircle.center = c;
    recalculateBoundingCircleRadius();
}

Box& Box::U(vec2 const& u)
{
    m_U = u;
    recalculateBoundingCircleRadius();
    return *this;
}

Box& Box::V(vec2 const& v)
{
    m_V = v;
    recalculateBoundingCircleRadius();
    return *this;
}

Box& Box::C(vec2 const& c)
{
    m_BoundingCircle.center = c;
    return *this;
}

void Box::recalculateBoundingCircleRadius()
{
    m_BoundingCircle.radius = (m_U + m_V).length();
}

vec2 Box::GetCorner(unsigned i) const
{
    vec2 const& c = m_BoundingCircle.center;
    switch (i & 3u)
    {
    case 0:
        return c + m_U + m_V;
    case 1:
        return c + m_U - m_V;
    case 2:
        return c - m_U - m_V;
    default:
        return c - m_U + m_V;
    }
}

void Box::FindCorners(vec2 d, unsigned* a, unsigned* b, unsigned* c) const
{
    for (unsigned i = 0; i < 4; ++i)
    {
        unsigned const next = (i + 1) & 3u;
        vec2 const m = (GetCorner(next) - GetCorner(i)).normal();
        vec2 const w = perpendicular(m);
        vec2 const dn = d.normal();
        if (std::fabs(w[0] - dn[0]) < CornerTolerance && std::fabs(w[1] - dn[1]) < CornerTolerance)
        {
            // d is this face's own normal: the contact is with the face.
            if (a)
                *a = i;
            if (b)
                *b = next;
            if (c)
                *c = 4;
            return;
        }
        if (math::inner(w, d) > CornerTolerance)
        {
            if (math::inner(m, d) > CornerTolerance)
            {
                if (a)
                    *a = i;
                if (b)
                    *b = next;
            }
            else if (c)
                *c = next;
        }
    }
}

bool intersects(vec2 const& p, vec2 const& d, Circle const& c, double* t)
{
    if (d.is_zero())
        return false;
    vec2 const f = p - c.center;
    double const A = math::inner(d, d);
    double const B = 2.0 * math::inner(f, d);
    double const K = math::inner(f, f) - c.radius * c.radius;
    double const D = B * B - 4.0 * A * K;
    if (D < 0.0)
        return false;
    double const root = std::sqrt(D);
    double const s2 = (root - B) / (2.0 * A);
    if (s2 < 0.0)
        return false;
    double const s1 = (-root - B) / (2.0 * A);
    if (s1 > 1.0)
        return false;
    if (t)
        *t = s1 >= 0.0 ? s1 : s2;
    return true;
}

bool intersects(Circle const& a, Circle const& b)
{
    vec2 const between = a.center - b.center;
    double const reach = a.radius + b.radius;
    return math::inner(between, between) <= reach * reach;
}

bool intersects(Circle const& a, vec2 const& v, Circle const& b, double* t)
{
    Circle widened;
    widened.center = b.center;
    widened.radius = a.radius + b.radius;
    return intersects(a.center, v, widened, t);
}

bool intersects(vec2 const& p1, vec2 const& d1, vec2 const& p2, vec2 const& d2, double* t)
{
    vec2 const w2 = perpendicular(d2);
    double const den1 = math::inner(d1, w2);
    if (den1 >= 0.0)
        return false;
    double const s = -math::inner(p1 - p2, w2) / den1;
    if (s < 0.0 || s > 1.0)
        return false;
    vec2 const w1 = perpendicular(d1);
    double const den2 = math::inner(d2, w1);
    if (den2 == 0.0)
        return false;
    double const u = -math::inner(p2 - p1, w1) / den2;
    if (u < 0.0 || u > 1.0)
        return false;
    if (t)
        *t = s;
    return true;
}

bool intersects(Circle const& c, vec2 const& v, Box const& b, double* t, vec2* n)
{
    vec2 const corners[4] = {b.GetCorner(0), b.GetCorner(1), b.GetCorner(2), b.GetCorner(3)};
    double best = 1.1;
    vec2 normal;
    vec2 const back = -v;
    for (unsigned i = 0; i < 4; ++i)
    {
        vec2 const& corner = corners[i];
        vec2 const e = corners[(i + 1) & 3u] - corner;
        vec2 const w = perpendicular(e);
        // The point of the rim that faces this edge from outside: moving it
        // against the edge is moving the circle against the edge pushed out
        // by the radius.
        vec2 const rim = c.center - c.radius * w.normal();
        double s = 0.0;
        if (intersects(rim, v, corner, e, &s) && s < best)
        {
            best = s;
            normal = w;
        }
        // The corner seen from the moving circle travels along -v.
        if (intersects(corner, back, c, &s) && s < best)
        {
            best = s;
            normal = (c.center + s * v) - corner;
        }
    }
    if (best > 1.0)
        return false;
    if (t)
        *t = best;
    if (n)
        *n = normal;
    return true;
}

bool intersects(Circle const& c, vec2 const& v, std::vector<Box> const& boxes, double* t, vec2* n,
                unsigned* index)
{
    double best = 1.1;
    vec2 bestNormal;
    unsigned bestIndex = 0;
    Sweep const sweep(c, v);
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        if (sweep.Misses(boxes[i]))
            continue;
        double s = 0.0;
        vec2 normal;
        if (intersects(c, v, boxes[i], &s, &normal) && s < best)
        {
            best = s;
            bestNormal = normal;
            bestIndex = static_cast<unsigned>(i);
        }
    }
    if (!(best < 1.0))
        return false;
    if (t)
        *t = best;
    if (n)
        *n = bestNormal;
    if (index)
        *index = bestIndex;
    return true;
}

bool intersects(Circle const& c, Box const& b)
{
    if (!intersects(c, b.m_BoundingCircle))
        return false;
    for (unsigned i = 0; i < 4; ++i)
    {
        vec2 const corner = b.GetCorner(i);
        if (intersects(corner, b.GetCorner(i + 1) - corner, c, nullptr))
            return true;
    }
    return false;
}

bool intersects(Box const& a, Box const& b)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        vec2 const ai = a.GetCorner(i);
        vec2 const aNext = a.GetCorner(i + 1);
        vec2 const ea = aNext - ai;
        for (unsigned j = 0; j < 4; ++j)
        {
            vec2 const bj = b.GetCorner(j);
            vec2 const bNext = b.GetCorner(j + 1);
            vec2 const eb = bNext - bj;
            // Each edge's ends lie on both sides of (or on) the other's line.
            if (cross(ea, bj - ai) * cross(ea, bNext - ai) <= 0.0 &&
                cross(eb, ai - bj) * cross(eb, aNext - bj) <= 0.0)
                return true;
        }
    }
    return false;
}

} // namespace collision
