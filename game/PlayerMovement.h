// The host's movement of one player for one frame: along its move direction
// at its current speed, sliding along the level's walls, and never out of
// the level.
//
// The game object calls MovePlayer for every player after the player's
// action handlers, with the time since the previous movement step. A move
// that touches a wall stops just short of it and the rest of the move slides
// along the wall (one second sweep, no third); the level's bounds (width
// along x, depth along y, centred on the origin) cut what is left. The
// follow camera's eye and centre move with the player. Players do not block
// each other.
#pragma once

#include "game/model/Collision.h"

#include <vector>

class BasicPlayer;

// The offset the player was moved by.
math::vector<double, 2> MovePlayer(BasicPlayer& player, std::vector<collision::Box> const& walls,
                                   double width, double depth, double seconds);
