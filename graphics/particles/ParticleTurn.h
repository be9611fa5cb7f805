// Render::Particle::TurnOfDegrees: the cosine and sine of a particle's angle
// for the turning of its corners, without a call of the maths library.
//
// The angle is split into whole degrees and the fraction of a degree left
// over: a table of the whole degrees' cosines and sines (filled once, by the
// library) and a short series for the fraction, good to the last bit of a
// double over a degree, give the pair. At a whole number of degrees (a new
// particle's spin) it is the library's pair itself. Elsewhere it agrees with std::cos and std::sin
// of the angle in radians to within a few units of the last place of the
// angle's own radian value, far below what a corner's single-precision
// vertex can show; an angle of exactly 0 gives exactly (1, 0), as the
// renderer's rotations turn nothing then. Angles past a billion degrees, or
// not numbers, are taken by the library as they are.
#pragma once

namespace Render
{
namespace Particle
{

void TurnOfDegrees(double degrees, double& cosine, double& sine);

} // namespace Particle
} // namespace Render
