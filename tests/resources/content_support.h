// Shared pieces of the content checks. The level and the characters are read
// by the game's own loaders (Level::LoadSceneFile and the renderer's image,
// mesh and animated-mesh readers on the null renderer); what is here is only
// what no game reader covers: the waypoint links file, distances to wall
// boxes, and the last byte of a text file.
#pragma once

#include "game/model/Collision.h"
#include "game/Level.h"
#include "platform/Vector.h"

#include <string>
#include <utility>
#include <vector>

namespace Render
{
class NullGraphics;
} // namespace Render

namespace content
{

typedef math::vector<double, 2> vec2;

char const* const SceneFile = "resources/levels/suburbs/suburbs.scn";

// Makes the source tree the working directory: the content's paths are
// relative to it.
void EnterSourceTree();

// The null renderer installed as the game's renderer, in the source tree.
// One at a time; the destructor frees what was loaded and the renderer.
class NullRenderer
{
public:
    NullRenderer();
    ~NullRenderer();
    NullRenderer(NullRenderer const&) = delete;
    NullRenderer& operator=(NullRenderer const&) = delete;

    Render::NullGraphics& graphics() { return *m_Graphics; }

private:
    Render::NullGraphics* m_Graphics;
};

// The suburb's scene file loaded as the game loads it, with everything the
// load wrote to stderr and the name of any renderer exception that ended it.
class Suburb : public NullRenderer
{
public:
    Suburb();
    ~Suburb();

    Level level;
    bool loaded = false;
    std::string complaints;
    std::string exception;
};

// A picture decoded by the renderer's image loader; `error` is empty when it
// loaded without a line on stderr.
struct Picture
{
    std::string error;
    int width = 0;
    int height = 0;
    int bpp = 0;
};
Picture LoadPicture(Render::NullGraphics& graphics, std::string const& path);

// A texture's sides: powers of two, at most 512.
bool TextureSide(int side);

// resources/levels/suburbs/waypoint_links.txt, written with the level: the
// waypoints again in level units ("waypoints N", then N lines "i x y") and
// the links between them ("links M", then M pairs of indices).
struct Links
{
    std::vector<vec2> nodes;
    std::vector<std::pair<int, int>> pairs;
    bool ok = false;
};
Links ReadLinks(std::string const& path);

double Distance(vec2 a, vec2 b);
// 0 on or inside the box.
double BoxDistance(vec2 p, collision::Box const& box);
double WallDistance(vec2 p, std::vector<collision::Box> const& walls);
// The least distance from the segment a-b to the box (sampled every 2 cm).
double SegmentBoxDistance(vec2 a, vec2 b, collision::Box const& box);

// Text files under `dir` (recursively) with one of the extensions.
std::vector<std::string> TextFilesUnder(std::string const& dir,
                                        std::vector<std::string> const& extensions);
bool EndsWithWhiteSpace(std::string const& path);

} // namespace content
