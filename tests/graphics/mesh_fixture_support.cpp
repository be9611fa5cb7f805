/*
 * Builds the mesh and animation texts from string literals and puts on disk what a mesh names by
 * path. The animated text ends in the paths of two files that are written while it is built, so
 * the directory passed in must already exist and must stay until the mesh has been loaded. The
 * temporary directory made here serves for that.
 */
#include "mesh_fixture_support.h"
#include "support/TestTemp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mesh_test
{

std::string StaticSquare()
{
    // One strip of four vertices: both counts, four positions, four texture coordinates. Bare,
    // round and angle brackets are mixed so that the reader meets all three.
    return "1\n"
           "4\n"
           "-1 -1 0\n"
           "(1, -1, 0)\n"
           "-1 1 0\n"
           "<1, 1, 0>\n"
           "0 0\n"
           "1 0\n"
           "0 1\n"
           "1 1\n";
}

std::string WalkAnimation(int frames)
{
    std::ostringstream text;
    text << "MOTIONS\n"
         << "Rate: 30 Bones: 2\n"
         << "Frames: " << frames << " Loop: 1 Start: 0 End: " << frames - 1 << " Name: walk\n";
    text << "Track: 0 Frames: " << frames << " (translation) (orientation)\n";
    for (int i = 0; i < frames; ++i)
    {
        // A single frame would divide by zero, so it stands at 0. With 30 frames, frame 29 gives
        // -3 + 6 x 29 / 29 = 3.
        double const x = frames > 1 ? -3.0 + 6.0 * i / (frames - 1) : 0.0;
        text << x << " 0 0 0, 0 0 1\n";
    }
    text << "Track: 1 Frames: " << frames << " (translation) (orientation)\n";
    for (int i = 0; i < frames; ++i)
        text << "0 0 0 0, 0 0 1\n";
    return text.str();
}

std::string AnimatedSquare(std::string const& dir)
{
    WriteFile(dir + "/stand.anim", "MOTIONS\n"
                                   "Rate: 30 Bones: 1\n"
                                   "Frames: 1 Loop: 1 Start: 0 End: 0 Name: stand\n"
                                   "Track: 0 Frames: 1 (translation) (orientation)\n"
                                   "1 2 3 0, 0 0.70710678 0.70710678\n");
    WriteFile(dir + "/walk.anim", WalkAnimation(30));
    // The bone counts 1 1 1 1 1 2 add up to seven influences, hence seven weights and seven
    // offsets for six positions.
    return "MAX\n"
           "1\n"
           "6\n"
           "Parity\n"
           "several bones a position\n"
           "Bones\n"
           "1\n1\n1\n1\n1\n2\n"
           "Bones\n"
           "0\n0\n0\n0\n1\n0 1\n"
           "Weights:\n"
           "1 1 1 1 1 0.25 0.75\n"
           "Offset\n"
           "-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n2 0 0\n4 4 4\n"
           "CONSOLIDATION\n"
           "Faces: 2 Meshes: 1\n"
           "# sub-mesh 0 # faces\n"
           "0 1 2\n2 1 3\n"
           "GEOMETRY\n"
           "Positions: 6 Corners: 4 UVs: 4 Position indices:\n"
           "0 1 2 3\n"
           "Positions:\n"
           "-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n0 0 0\n"
           "UV indices:\n"
           "0 1 2 3\n"
           "UVs:\n"
           "0 0\n1 0\n0 1\n1 1\n"
           "Normals:\n"
           "0 0 1\n0 0 1\n0 0 1\n0 0 1\n"
           "Strips: 1\n"
           "4 0 1 2 3\n"
           "ANIMATIONS\n"
           "Count: 2\n" +
           dir + "/stand.anim\n" + dir + "/walk.anim\n";
}

std::string TempDir(std::string const& name)
{
    std::filesystem::path const dir = TestTempPath(name);
    // Files left by an earlier test or run under the same name must not be found again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(std::string const& path, std::string const& text)
{
    // The unnamed stream closes at the end of the statement, so the file is complete before a
    // reader opens it.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace mesh_test
