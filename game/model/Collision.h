// The collision model of the ground plane: circles (the footprints of
// players, item stations and gag stations), boxes (the level's walls) and the
// tests between them, all named collision::intersects.
//
// Everything is two-dimensional (the level's x and y); height plays no part.
// The tests keep no state, allocate nothing and change none of their inputs;
// an out-pointer may be null and is written only when the test answers true.
//
// A Box is the parallelogram C +- U +- V. Its corners are numbered 0 = C+U+V,
// 1 = C+U-V, 2 = C-U-V, 3 = C-U+V, and edge i runs from corner i to corner
// i+1 (mod 4). The moving tests and FindCorners take the perpendicular
// (e.y, -e.x) of each edge vector e as the outward normal, which holds when
// U.x*V.y - U.y*V.x < 0 (corners anticlockwise); nothing checks it. A box
// with a zero half axis makes the moving tests and FindCorners throw
// math::zero_divide; the level should never hold one.
//
// Moving tests report the time s of first contact as the fraction of the
// displacement v (0 at the start, 1 at the full move) and a contact normal
// that is not of unit length: for a face the edge's perpendicular (as long as
// the edge), for a corner the vector from the corner to the circle's centre at
// contact (as long as the radius).
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include "platform/Vector.h"

#include <vector>

namespace collision
{

struct Circle
{
    math::vector<double, 2> center;
    double radius = 0.0;
};

class Box
{
public:
    typedef math::vector<double, 2> vec2;

    // Centred on the origin.
    Box(vec2 const& u, vec2 const& v);
    Box(vec2 const& c, vec2 const& u, vec2 const& v);

    // The setters return the box for chaining. U and V keep the bounding
    // radius up to date; C moves the box and leaves the radius alone.
    Box& U(vec2 const& u);
    Box& V(vec2 const& v);
    Box& C(vec2 const& c);

    // Bounding radius := |U + V|: the half diagonal for a rectangle. Call it
    // after writing m_U or m_V directly.
    void recalculateBoundingCircleRadius();

    // Corner i modulo 4.
    vec2 GetCorner(unsigned i) const;

    // Names the corners that a contact normal d (from a moving test against
    // this box) points out of. When d is the outward normal of edge i:
    // a = i, b = i + 1, c = 4. When d points out of corner k between the
    // normals of its two edges: a = k - 1, b = k, c = k + 1 (mod 4). Outputs
    // that no step writes keep the caller's value; null outputs are skipped.
    // Throws math::zero_divide for a zero d or a zero edge.
    void FindCorners(vec2 d, unsigned* a, unsigned* b, unsigned* c) const;

    vec2 m_U;
    vec2 m_V;
    Circle m_BoundingCircle; // centre C, radius |U + V|
};

typedef math::vector<double, 2> vec2;

// Static: does c touch the outline of b? A circle wholly inside the box,
// touching no edge, is not reported.
bool intersects(Circle const& c, Box const& b);

// Static: do the outlines of a and b meet? A box wholly inside the other is
// not reported; edges on one line count as meeting.
bool intersects(Box const& a, Box const& b);

// Does the segment p1 + s*d1 (s in [0, 1]) cross the segment p2 + u*d2
// (u in [0, 1]) coming from the side that (d2.y, -d2.x) points to?
// Parallel segments never do. t := s.
bool intersects(vec2 const& p1, vec2 const& d1, vec2 const& p2, vec2 const& d2, double* t);

// Does c, moved by s*v, touch b for some s <= 1? t := the first such s,
// n := the contact normal. A zero v never touches. A circle already over an
// edge's line gets no contact from that edge; one that already holds a corner
// reports when the corner would leave it.
bool intersects(Circle const& c, vec2 const& v, Box const& b, double* t, vec2* n);

// The earliest contact with any box of the list, at a time strictly below 1;
// at equal times the earlier box wins. index := the box's position. All three
// outputs are written together, or none.
bool intersects(Circle const& c, vec2 const& v, std::vector<Box> const& boxes, double* t, vec2* n,
                unsigned* index);

// Static: do the two discs overlap or touch?
bool intersects(Circle const& a, Circle const& b);

// Does a, moved by s*v, touch the fixed circle b? t as for the segment test.
// A zero v gives false, even for overlapping circles.
bool intersects(Circle const& a, vec2 const& v, Circle const& b, double* t);

// Does the segment p + s*d (s in [0, 1]) meet the closed disc c? t := the time
// it enters, or, for a segment starting inside, the time it leaves, which may
// lie beyond 1. A zero d never meets.
bool intersects(vec2 const& p, vec2 const& d, Circle const& c, double* t);

} // namespace collision
