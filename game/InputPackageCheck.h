// Checks of the input packages that arrive from other machines, and the
// heading's packed form.
//
// A package's heading and bits come from a peer: anything no sender of this
// game makes (a heading above 62831, bit 128) is refused whole with one line
// on stderr. A received position must be a number and lie in the level; the
// game takes it only through ClampReceivedPosition.
#pragma once

#include "game/model/InputPackage.h"
#include "platform/Vector.h"

// The largest heading a package carries: 2 pi x 10000, truncated.
constexpr unsigned short MaxPackedHeading = 62831;

// Radians in [0, 2 pi) x 10000, truncated; what is not a number packs as 0
// and anything beyond the range as its nearest end.
unsigned short PackHeading(double radians);

// False, with one line on stderr, for a package no sender of this game
// makes.
bool CheckInputPackage(InputPackage const& package);

// The package's position, clamped into the level of that width (along x)
// and depth (along y) centred on the origin. False, with one line on stderr
// and nothing written, when the package has no position or one that is not
// a number.
bool ClampReceivedPosition(InputPackage const& package, double width, double depth,
                           math::vector<double, 2>* position);
