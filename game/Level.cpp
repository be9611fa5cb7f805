/*
 * Fills the level from text files and a height image, answers height and start-place questions
 * about it, and releases it again. LoadScene empties an already filled level, then lets a
 * SceneReader work through the stream. The file readers append to their lists and do not clear
 * them, so a fresh start depends on FreeScene. Height lookups go from a level point to a
 * fractional cell and then to an index that is kept inside the map.
 */
#include "game/Level.h"

#include "game/SceneReader.h"
#include "game/SceneText.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/ImageHolder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>

namespace
{

double const LowestHeight = -1.89;
double const HighestHeight = 1.293;
double const InchesPerUnit = 39.37;
// Keeps a clamped cell just below the row or column count, so that cutting off the fraction gives
// the last index and not one past it.
double const CellMargin = 0.0001;

bool IsFinite(Level::vec2 const& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

// Opens one of the level's text files; when it cannot, says which kind of file it was.
bool OpenLevelFile(std::string const& path, char const* kind, std::ifstream& in)
{
    if (SceneText::OpenTextFile(path, in))
        return true;
    std::cerr << "level: cannot open the " << kind << " file \"" << path << "\"" << std::endl;
    return false;
}

// A cell coordinate as an index below `count` (which is not 0).
std::size_t ToIndex(double cell, std::size_t count)
{
    if (!(cell >= 0.0))
        return 0;
    if (cell >= static_cast<double>(count))
        return count - 1;
    return std::min(static_cast<std::size_t>(cell), count - 1);
}

} // namespace

bool Level::LoadSceneFile(std::string path)
{
    std::ifstream in;
    if (!OpenLevelFile(path, "scene", in))
        return false;
    return LoadScene(in, path);
}

// Gives the reader's result. Missing start locations only cause a message, since StartLocation
// then falls back to the centre.
bool Level::LoadScene(std::istream& in, std::string const& name)
{
    Render::Graphics& graphics = *Render::Graphics::Instance();
    // A second load replaces the first: appending would double every list
    // and leak the placed models each time the level is reloaded.
    if (!IsEmpty())
        FreeScene();
    SceneReader reader(*this, graphics, in, name);
    bool const done = reader.Run();
    if (done && m_StartLocations.empty())
        std::cerr << "level: " << name << ": no start locations; players start at the centre"
                  << std::endl;
    return done;
}

bool Level::ReadPositionFile(std::string const& file, std::vector<vec2>& out)
{
    std::ifstream in;
    if (!OpenLevelFile(file, "position", in))
        return false;
    SceneText::ReadPositions(in, file, out);
    return true;
}

bool Level::CreateHotspots(std::string file)
{
    return ReadPositionFile(file, m_NormalHotspots);
}

bool Level::CreateAIWaypoints(std::string file)
{
    return ReadPositionFile(file, m_AINodes);
}

bool Level::CreateBoundingBoxes(std::string file)
{
    std::ifstream in;
    if (!OpenLevelFile(file, "box", in))
        return false;
    SceneText::ReadBoxes(in, file, m_BoundingBoxes);
    return true;
}

// Maps the first byte of each pixel linearly onto the height range: 0 gives -1.89, 255 gives
// 1.293, and 128 gives about -0.292. A failed load adds no rows.
bool Level::BuildTheHeightMap(std::string file, Render::Graphics& graphics)
{
    Render::Texture::Image* const loaded = graphics.LoadTheImage(file);
    if (!loaded)
        return false;
    Render::ImageHolder image(loaded);
    int const step = image->GetBpp() / 8;
    // One pointer runs through the whole image and is not reset for a new row, so the rows must
    // lie one after another without padding.
    unsigned char const* pixel = image->m_Data;
    for (int y = 0; y < image->m_Height; ++y)
    {
        std::vector<double> row;
        row.reserve(static_cast<std::size_t>(image->m_Width));
        for (int x = 0; x < image->m_Width; ++x, pixel += step)
            row.push_back((*pixel * (HighestHeight - LowestHeight)) / 255 + LowestHeight);
        m_HeightMap.push_back(std::move(row));
    }
    return true;
}

bool Level::CreateANewWorldObject(s_NewWorldObjectData data,
                                  std::vector<s_ResourceMap> const& textures,
                                  std::vector<s_ResourceMap> const& meshes,
                                  Render::Graphics& graphics)
{
    // The first row with the wanted number wins if the table holds it twice.
    auto const find = [](std::vector<s_ResourceMap> const& table, int index)
    {
        return std::find_if(table.begin(), table.end(),
                            [index](s_ResourceMap const& row) { return row.m_Index == index; });
    };
    auto const texture = find(textures, data.m_TextureIndex);
    if (texture == textures.end())
        return false;
    auto const mesh = find(meshes, data.m_MeshIndex);
    if (mesh == meshes.end())
        return false;

    Render::MeshObject* const object = graphics.CreateMeshObject(
        mesh->m_ResourceID, texture->m_ResourceID, data.m_Blended, data.m_Sorted);
    // The models are in inches with z up: stand them upright and scale them
    // to level units.
    object->m_Position = math::vector<double, 3>(0.0, 0.0, 0.0);
    object->m_Rotation = math::vector<double, 3>(-90.0, 0.0, 0.0);
    object->SetScale(math::vector<double, 3>(0.0254, 0.0254, 0.0254));
    graphics.OptimizeCulling(object);

    // The record is made only after the renderer has accepted the object, so a throw from
    // CreateMeshObject adds no entry to the list.
    LevelObject* const record = new LevelObject;
    record->m_Object = object;
    m_LevelObjects.push_back(record);
    return true;
}

// Shifts the point so that the low corner is 0, then scales by cells per unit. With 100 rows over
// a first dimension of 20, y = 0 gives row 50, and y = 10 gives 100, which is pulled back to
// 99.9999. It divides by both dimensions and needs a map, which CalcHeight checks before calling.
Level::vec2 Level::ConvertLevelToHeightMap(vec2 point) const
{
    double const rows = static_cast<double>(m_HeightMap.size());
    double const columns = m_HeightMap.empty() ? 0.0 : static_cast<double>(m_HeightMap[0].size());
    double row = (m_FirstDimension * 0.5 + point[1]) * (rows / m_FirstDimension);
    double column = (m_SecondDimension * 0.5 + point[0]) * (columns / m_SecondDimension);
    if (row < 0)
        row = 0;
    if (column < 0)
        column = 0;
    if (row + CellMargin > rows)
        row = rows - CellMargin;
    if (column + CellMargin > columns)
        column = columns - CellMargin;
    return vec2(row, column);
}

// Returns the height of the single cell the point falls in, without blending neighbours, so the
// height changes in steps at cell edges.
double Level::CalcHeight(vec2 point) const
{
    if (m_HeightMap.empty() || !(m_FirstDimension > 0) || !(m_SecondDimension > 0) ||
        !IsFinite(point))
        return 0.0;
    vec2 const cell = ConvertLevelToHeightMap(point);
    // A very tiny dimension can make the cells per unit infinite, and infinity times 0 is not a
    // number.
    if (!IsFinite(cell))
        return 0.0;
    // Rows read after a map of another width may be shorter (or longer)
    // than the first: the column is kept inside the row it lands in.
    std::vector<double> const& row = m_HeightMap[ToIndex(cell[0], m_HeightMap.size())];
    if (row.empty())
        return 0.0;
    return row[ToIndex(cell[1], row.size())];
}

Level::vec2 Level::ConvertLevelToWorld(vec2 point) const
{
    return vec2(point[0] * InchesPerUnit, point[1] * InchesPerUnit);
}

Level::vec2 Level::StartLocation(std::size_t index) const
{
    if (m_StartLocations.empty())
        return vec2();
    // Wraps round, so more players than places share them: with three locations, index 4 gives
    // location 1.
    return m_StartLocations[index % m_StartLocations.size()];
}

// Decides whether LoadScene must free first, so a new list in the level has to be added here and
// in FreeScene. The dimensions do not count, since FreeScene leaves them.
bool Level::IsEmpty() const
{
    return !m_WorldObject && m_LevelObjects.empty() && m_HeightMap.empty() &&
           m_NormalHotspots.empty() && m_TotHotspots.empty() && m_GagHotspots.empty() &&
           m_StartLocations.empty() && m_AINodes.empty() && m_BoundingBoxes.empty();
}

void Level::FreeScene()
{
    // The renderer is asked for only when there is an object to release, so a level holding
    // nothing but lists can be cleared without one.
    if (m_WorldObject || !m_LevelObjects.empty())
    {
        Render::Graphics* const graphics = Render::Graphics::Instance();
        if (m_WorldObject)
        {
            graphics->DeleteObject(m_WorldObject);
            m_WorldObject = nullptr;
        }
        // Several objects may share a mesh or a texture: each is unloaded
        // once, after every object is gone.
        std::set<int> meshes;
        std::set<int> textures;
        for (LevelObject* record : m_LevelObjects)
        {
            if (record->m_Object)
            {
                // The ids have to be noted before DeleteObject, as the object cannot be read
                // afterwards. The sets drop repeats, so ten models sharing a mesh unload it once.
                meshes.insert(record->m_Object->m_ResourceID);
                textures.insert(record->m_Object->m_TextureID);
                graphics->DeleteObject(record->m_Object);
                record->m_Object = nullptr;
            }
            delete record;
        }
        m_LevelObjects.clear();
        for (int id : meshes)
            if (id != Render::Graphics::NullResourceID)
                graphics->UnloadResource(id);
        for (int id : textures)
            Render::UnloadTextureAndImage(*graphics, id);
    }
    m_NormalHotspots.clear();
    m_TotHotspots.clear();
    m_GagHotspots.clear();
    m_StartLocations.clear();
    m_AINodes.clear();
    m_BoundingBoxes.clear();
    m_HeightMap.clear();
}
