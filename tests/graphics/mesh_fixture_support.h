// Mesh texts for the mesh tests, written by hand-checkable rules.
//
// The static mesh is one strip: a square of side 2 around the origin in the
// z = 0 plane, counter-clockwise seen from +z, texture coordinates 0..1.
//
// The animated mesh ("B" structure, several bones a position) has six
// positions and two bones:
//   0..3  the corners of the same square, bone 0, weight 1, offsets
//         (-1,-1,0) (1,-1,0) (-1,1,0) (1,1,0); drawn as one strip 0 1 2 3;
//   4     bone 1 only, offset (5,5,5);
//   5     bone 0 at weight 0.25 with offset (2,0,0) and bone 1 at 0.75 with
//         offset (4,4,4).
// Animation 0, "stand": one frame, a track for bone 0 only: translation
// (1,2,3) and a quarter turn about z (x, y -> y, -x, then translated).
// Animation 1, "walk": 30 frames, tracks for both bones; bone 0 has the
// identity rotation and moves along x from -3 (frame 0) to +3 (frame 29) in
// steps of 6/29; bone 1 stays at the origin.
#pragma once

#include <string>

namespace mesh_test
{

// The square as a static mesh text.
std::string StaticSquare();

// Writes the two animation files into `dir` and returns the animated mesh
// text that names them.
std::string AnimatedSquare(std::string const& dir);

// The text of a "walk" animation file of `frames` frames per track.
std::string WalkAnimation(int frames);

// A fresh empty directory in the test program's temporary folder
// (support/TestTemp.h), removed with it when the program ends.
std::string TempDir(std::string const& name);

// Writes text to a file.
void WriteFile(std::string const& path, std::string const& text);

} // namespace mesh_test
