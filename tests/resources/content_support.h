// Small readers of the level and character files, written for the content
// checks. They follow the file rules the game's loaders follow (word classes,
// tags at the start of a line, "Position:" and "Vertices:" entries, the mesh
// and animation layouts) and report what they found, so that a test can check
// the content itself: counts, distances, budgets, links.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content
{

struct Point
{
    double x = 0;
    double y = 0;
};

struct Door
{
    Point spot;
    double facing = 0;
    double camera = 0;
};

struct WallBox
{
    Point centre;
    Point u; // half axes, as the level builds them from the four vertices
    Point v;
};

struct IndexedFile
{
    int index = 0;
    int flag = 0;
    std::string path;
};

struct Scene
{
    bool opened = false;
    double firstDimension = 0;
    double secondDimension = 0;
    std::string heightMap;
    std::string sky;
    std::vector<IndexedFile> groundTextures;
    std::vector<IndexedFile> groundMeshes;
    std::vector<IndexedFile> objectTextures;
    std::vector<IndexedFile> objectMeshes;
    std::vector<std::array<int, 4>> levelObjects;
    std::vector<std::string> normalHotspotFiles;
    std::vector<Door> doors;
    std::vector<Point> starts;
    std::vector<Point> gags;
    std::vector<std::string> aiNodeFiles;
    std::vector<std::string> boxFiles;
};

// The scene file, read word by word; the world part after "<World_Info>" is
// read from the same stream, as the renderer does.
Scene ReadScene(std::string const& path);
std::vector<Point> ReadPositions(std::string const& path);
std::vector<WallBox> ReadBoxes(std::string const& path);

struct Links
{
    std::vector<Point> nodes;
    std::vector<std::pair<int, int>> pairs;
    bool ok = false;
};
Links ReadLinks(std::string const& path);

struct MeshInfo
{
    bool ok = false; // read to the end with the stream still clean, as the loader wants
    int triangles = 0;
    int vertices = 0;
    int texCoords = 0;
};
MeshInfo ReadStripMesh(std::string const& path);
MeshInfo ReadTriangleMesh(std::string const& path);

struct Frame
{
    std::array<float, 3> t{};
    std::array<float, 4> q{}; // q0 q1 q2 as the axis part, q3 the scalar
};

struct Track
{
    int id = -1;
    std::vector<Frame> frames;
};

struct Animation
{
    bool opened = false;
    bool ok = false;
    std::string name;
    std::vector<Track> tracks;
};

struct AnimMesh
{
    bool ok = false;
    std::string error;
    int positions = 0;
    std::vector<std::array<float, 3>> offsets;
    std::vector<int> bones;
    std::vector<std::array<float, 3>> bindPositions; // the geometry block's positions
    int corners = 0;
    int uvs = 0;
    std::vector<int> positionIndex;
    std::vector<int> uvIndex;
    std::vector<std::vector<int>> strips;
    std::vector<std::string> animationFiles;
    std::vector<Animation> animations;
    int triangles = 0;
};
AnimMesh ReadAnimMesh(std::string const& path);

// The point m x (p, 1) for the bone frame (t, q), with the rotation built as
// the renderer builds it from the stored quaternion.
std::array<float, 3> Transform(Frame const& f, std::array<float, 3> const& p);

double Distance(Point a, Point b);
double BoxDistance(Point p, WallBox const& b);
double SegmentBoxDistance(Point a, Point b, WallBox const& box);
bool EndsWithWhiteSpace(std::string const& path);
bool IsRegularFile(std::string const& path);

} // namespace content
