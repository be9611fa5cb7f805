// Level: the loaded level, held by the game object. It keeps the world object
// (sky box and ground), the static models placed in it, the two dimensions,
// the height map, the spots on which stations, doors, gag stations and
// players are put, the AI's node points and the wall boxes. The game reads
// the fields directly.
//
// Contract:
// - LoadSceneFile fills the Level from a scene file (and the files it names;
//   SceneReader reads its words over the renderer instance),
//   replacing a scene loaded before; FreeScene releases everything the scene
//   placed and empties the lists (the dimensions stay). The Level's own
//   destructor frees neither the placed-object records nor anything of the
//   renderer, so FreeScene must run first.
// - Level units: the level spans x in [-m_SecondDimension / 2,
//   +m_SecondDimension / 2] and y in [-m_FirstDimension / 2,
//   +m_FirstDimension / 2]; height-map row 0 lies at the low y end, column 0
//   at the low x end. Model files are in inches (39.37 per level unit).
// - CalcHeight never reads outside the height map; with no usable map (empty,
//   non-positive dimensions, a point that is not finite) it answers 0.
// - Every list entry is finite, and every wall box has two non-zero half
//   axes: the loader drops what would break the wall tests.
// - A scene load never throws for a damaged resource: what the renderer
//   refuses (a mesh it cannot read, a texture of a bad size, a world part
//   too large) is said in one stderr line naming the file, and the level
//   goes on without it. CreateANewWorldObject, called on its own, passes the
//   renderer's BadResourceID out unchanged; SetUpFailure passes out of all.
#pragma once

#include "game/model/Collision.h"
#include "platform/Vector.h"

#include <iosfwd>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Render
{
class Graphics;
class MeshObject;
class WorldObject;
} // namespace Render

// One placed static model. The record belongs to the Level, the object to
// the renderer.
struct LevelObject
{
    Render::MeshObject* m_Object = nullptr;
};

class Level
{
public:
    typedef math::vector<double, 2> vec2;

    // One row of the loader's texture or mesh table.
    struct s_ResourceMap
    {
        int m_ResourceID; // -1 when the load failed
        int m_Index;      // the number the scene file gives it
    };

    // One "<Level_Objects>" entry.
    struct s_NewWorldObjectData
    {
        int m_TextureIndex;
        int m_MeshIndex;
        bool m_Blended;
        bool m_Sorted;
    };

    Level() = default;
    Level(Level const&) = delete;
    Level& operator=(Level const&) = delete;

    // False when the file does not open (the Level unchanged), when the
    // height map cannot be loaded or when a placed object names a texture or
    // mesh the file did not load before it (what was read stays).
    bool LoadSceneFile(std::string path);
    // The same, from an open stream; `name` is what messages call it.
    bool LoadScene(std::istream& in, std::string const& name);

    // Position files: each "Position:" entry appends its level point. False
    // when the file does not open.
    bool CreateHotspots(std::string file);
    bool CreateAIWaypoints(std::string file);
    // Box files: each "Vertices:" entry appends one wall box. False when the
    // file does not open.
    bool CreateBoundingBoxes(std::string file);

    // Appends the image's rows of heights (first byte of each pixel, 0 ->
    // -1.89, 255 -> 1.293) below those already there. False when the image
    // cannot be loaded.
    bool BuildTheHeightMap(std::string file, Render::Graphics& graphics);
    // Places one model; false when its texture or mesh index is not in its
    // table.
    bool CreateANewWorldObject(s_NewWorldObjectData data,
                               std::vector<s_ResourceMap> const& textures,
                               std::vector<s_ResourceMap> const& meshes,
                               Render::Graphics& graphics);

    double CalcHeight(vec2 point) const;
    // (row, column) of the point in height-map cells, clamped into the map.
    vec2 ConvertLevelToHeightMap(vec2 point) const;
    // Level units to model units (no sign change).
    vec2 ConvertLevelToWorld(vec2 point) const;

    // Start location number `index`, counting round the list; the level's
    // centre when the scene gave none.
    vec2 StartLocation(std::size_t index) const;

    void FreeScene();

    Render::WorldObject* m_WorldObject = nullptr;
    std::list<LevelObject*> m_LevelObjects;
    double m_FirstDimension = 0.0;
    double m_SecondDimension = 0.0;
    std::vector<std::vector<double>> m_HeightMap;
    std::vector<vec2> m_NormalHotspots;
    std::vector<std::pair<vec2, vec2>> m_TotHotspots;
    std::vector<vec2> m_GagHotspots;
    std::vector<vec2> m_StartLocations;
    std::vector<vec2> m_AINodes;
    std::vector<collision::Box> m_BoundingBoxes;

private:
    bool ReadPositionFile(std::string const& file, std::vector<vec2>& out);
    bool IsEmpty() const;
};
