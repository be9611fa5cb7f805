// Questions the computer players ask about the level's walls: can a circle
// move straight from one point to another, and if not, where does it stop,
// which wall and which of its corners are in the way, and which point lies
// clear of the blocking corner; and what is the outward perpendicular of one
// edge of a wall.
//
// The game object answers them for the AI bridge by passing its level's wall
// boxes; nothing here changes the boxes or keeps state. Corner numbering and
// edge orientation are those of collision::Box.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include "game/model/Collision.h"

#include <vector>

namespace walls
{

// Moves a circle of that radius from `from` to `to` against the walls.
// Returns false when the path is clear (also for from == to, and for a
// contact only at the very end of the path): reached := to, nothing else
// written. Returns true on a hit:
//  - reached := where the centre stops, 0.0001 of the move before contact;
//    box := the wall's index; cornerA/B/C := collision::Box::FindCorners of
//    the contact normal (C holds 4 for a face).
//  - face (C given and above 3 afterwards): wall1 := the face's outward
//    perpendicular, as long as the face; wall2 is not written.
//  - corner k (all three corner outputs given): wall1 := B - C and
//    wall2 := B - A, the two walls that meet at k, pointing past it. With
//    wall1 asked for, reached := B moved by radius + 0.1 along wall1; with
//    wall2 asked for, reached then moves by radius + 0.1 along wall2 too, so
//    with both it is a point outside the corner, clear of both walls.
// A C output that FindCorners leaves alone keeps the caller's value and still
// decides the face branch. Each wall vector is written only when both of its
// outputs are given; any output may be null. `flag` is the caller's own and is
// never written.
// A wall box with a zero half axis, or a corner contact of a circle of radius
// 0, has no contact normal: then the circle is reported blocked where it
// stands (true, reached := from) and nothing else is written.
bool CheckMovement(std::vector<collision::Box> const& boxes, math::vector<double, 2> from,
                   math::vector<double, 2> to, double radius, math::vector<double, 2>* reached,
                   unsigned* box, unsigned* cornerA, unsigned* cornerB, unsigned* cornerC,
                   double* wall1x, double* wall1y, double* wall2x, double* wall2y, bool* flag);

// The perpendicular (s.y, -s.x) of the edge between two adjacent corners of
// wall box `box`, taken in edge order (corner i to i + 1, mod 4) whichever
// order the corners come in: outward, as long as the edge, not unit length.
// False, with nothing written, for corners that are equal or diagonal, a
// corner above 3, a box index past the list, or a null output.
bool GetWallNormal(std::vector<collision::Box> const& boxes, unsigned box, unsigned corner1,
                   unsigned corner2, double* nx, double* ny);

} // namespace walls
