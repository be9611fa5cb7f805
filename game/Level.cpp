#include "game/Level.h"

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
#include <sstream>

namespace
{

double const LowestHeight = -1.89;
double const HighestHeight = 1.293;
double const InchesPerUnit = 39.37;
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

// Reads the scene file's words into a Level. Lives for one load only.
class SceneReader
{
public:
    SceneReader(Level& level, Render::Graphics& graphics, std::istream& in, std::string const& name)
        : m_Level(level), m_Graphics(graphics), m_In(in), m_Name(name)
    {
    }

    // False when the load has to end early (see Level::LoadSceneFile).
    bool Run()
    {
        std::string line;
        while (std::getline(m_In, line) && !m_In.eof())
        {
            std::istringstream split(line);
            std::vector<std::string> words;
            for (std::string word; split >> word;)
                words.push_back(word);
            for (std::string const& word : words)
                if (!HandleWord(word))
                    return false;
        }
        ReportUnfinishedEntry();
        if (!m_In.eof())
            std::cerr << "level: " << m_Name << ": reading stopped by a stream error" << std::endl;
        return true;
    }

private:
    enum Section
    {
        NoSection,
        Dimensions,
        Inert, // "<Skybox>", "<Ground_Textures>", "<Ground_Objects>": the renderer's
        HeightMap,
        Textures,
        Meshes,
        Objects,
        NormalHotspots,
        TotHotspots,
        StartLocations,
        AINodes,
        BoundingBoxes,
        GagHotspots
    };

    bool HandleWord(std::string const& word)
    {
        switch (SceneText::Classify(word))
        {
        case SceneText::TagWord:
            OpenSection(word);
            return true;
        case SceneText::NameWord:
            return m_Section == NoSection || HandleName(word);
        case SceneText::NumberWord:
            return m_Section == NoSection || HandleNumber(word);
        case SceneText::SkippedWord:
            return true;
        }
        return true;
    }

    void OpenSection(std::string const& tag)
    {
        static std::pair<char const*, Section> const tags[] = {
            {"<Dimensions>", Dimensions},          {"<Skybox>", Inert},
            {"<Ground_Textures>", Inert},          {"<Ground_Objects>", Inert},
            {"<Height_Map>", HeightMap},           {"<Object_Textures>", Textures},
            {"<Object_Meshes>", Meshes},           {"<Level_Objects>", Objects},
            {"<Normal_Hotspots>", NormalHotspots}, {"<Tot_Hotspots>", TotHotspots},
            {"<Start_Locations>", StartLocations}, {"<AI_Nodes>", AINodes},
            {"<Bounding_Boxes>", BoundingBoxes},   {"<Gag_Hotspots>", GagHotspots},
        };
        ReportUnfinishedEntry();
        m_Section = NoSection;
        m_Position = 0;
        if (tag == "<World_Info>")
        {
            // The renderer reads the sky box and ground part from the lines
            // that follow; reading goes on where it stopped.
            m_Level.m_WorldObject = m_Graphics.CreateWorldObject(m_In);
            return;
        }
        for (auto const& entry : tags)
            if (tag == entry.first)
            {
                m_Section = entry.second;
                m_Tag = tag;
            }
    }

    // Whether the open section stops part-way through one of its entries.
    bool InsideAnEntry() const
    {
        switch (m_Section)
        {
        case Dimensions:
            return m_Position == 1;
        case Textures:
        case Meshes:
            return m_Position % 3 != 0;
        case Objects:
        case TotHotspots:
            return m_Position % 4 != 0;
        case StartLocations:
        case GagHotspots:
            return m_Position % 2 != 0;
        default:
            return false;
        }
    }

    // A section cut short by a tag, a name or the end of the file: the
    // partial entry is kept or dropped as the section does, and said once.
    void ReportUnfinishedEntry() const
    {
        if (InsideAnEntry())
            std::cerr << "level: " << m_Name << ": the last entry of " << m_Tag << " is incomplete"
                      << std::endl;
    }

    void Close()
    {
        m_Section = NoSection;
        m_Position = 0;
    }

    bool HandleName(std::string const& word)
    {
        switch (m_Section)
        {
        case HeightMap:
            Close();
            if (!m_Level.BuildTheHeightMap(word, m_Graphics))
            {
                std::cerr << "level: " << m_Name << ": cannot load the height map \"" << word
                          << "\"" << std::endl;
                return false;
            }
            return true;
        case Textures:
        case Meshes:
            if (m_Position % 3 == 2)
            {
                LoadResource(word);
                ++m_Position;
            }
            else
            {
                ReportUnfinishedEntry();
                Close();
            }
            return true;
        case Objects:
            return true;
        case NormalHotspots:
        case AINodes:
        case BoundingBoxes:
            ReadNamedFile(word);
            return true;
        default:
            ReportUnfinishedEntry();
            Close();
            return true;
        }
    }

    bool HandleNumber(std::string const& word)
    {
        switch (m_Section)
        {
        case Dimensions:
            if (m_Position == 0)
            {
                m_Level.m_FirstDimension = Real(word);
                m_Position = 1;
            }
            else
            {
                m_Level.m_SecondDimension = Real(word);
                Close();
            }
            return true;
        case Inert:
            Close();
            return true;
        case HeightMap:
            return true;
        case Textures:
        case Meshes:
            switch (m_Position % 3)
            {
            case 0:
                m_PendingIndex = SceneText::ToInteger(word);
                break;
            case 1:
                m_PendingFlag = SceneText::ToInteger(word) != 0;
                break;
            default:
                LoadResource(word);
                break;
            }
            ++m_Position;
            return true;
        case Objects:
            return HandleObjectNumber(word);
        case TotHotspots:
            switch (m_Position % 4)
            {
            case 0:
            case 2:
                m_Pending[0] = Real(word);
                break;
            case 1:
                m_Pending[1] = Real(word);
                m_Level.m_TotHotspots.emplace_back(m_Pending, Level::vec2());
                break;
            default:
                m_Pending[1] = Real(word);
                if (!m_Level.m_TotHotspots.empty())
                    m_Level.m_TotHotspots.back().second = m_Pending;
                break;
            }
            ++m_Position;
            return true;
        case StartLocations:
        case GagHotspots:
            if (m_Position % 2 == 0)
                m_Pending[0] = Real(word);
            else
            {
                m_Pending[1] = Real(word);
                (m_Section == StartLocations ? m_Level.m_StartLocations : m_Level.m_GagHotspots)
                    .push_back(m_Pending);
            }
            ++m_Position;
            return true;
        case NormalHotspots:
        case AINodes:
        case BoundingBoxes:
            ReadNamedFile(word);
            return true;
        case NoSection:
            return true;
        }
        return true;
    }

    bool HandleObjectNumber(std::string const& word)
    {
        switch (m_Position % 4)
        {
        case 0:
            m_Object.m_TextureIndex = SceneText::ToInteger(word);
            break;
        case 1:
            m_Object.m_MeshIndex = SceneText::ToInteger(word);
            break;
        case 2:
            m_Object.m_Blended = SceneText::ToInteger(word) != 0;
            break;
        default:
            m_Object.m_Sorted = SceneText::ToInteger(word) != 0;
            if (!m_Level.CreateANewWorldObject(m_Object, m_Textures, m_Meshes, m_Graphics))
            {
                std::cerr << "level: " << m_Name << ": a level object uses texture "
                          << m_Object.m_TextureIndex << " or mesh " << m_Object.m_MeshIndex
                          << ", which no entry before it loaded" << std::endl;
                return false;
            }
            break;
        }
        ++m_Position;
        return true;
    }

    void LoadResource(std::string const& file)
    {
        if (m_Section == Textures)
        {
            int const id = m_Graphics.LoadTexture(file, true, m_PendingFlag, true, true);
            m_Textures.push_back({id, m_PendingIndex});
            return;
        }
        std::ifstream mesh;
        if (!SceneText::OpenTextFile(file, mesh))
        {
            std::cerr << "level: " << m_Name << ": cannot open the mesh file \"" << file << "\""
                      << std::endl;
            return;
        }
        int const id = m_Graphics.LoadMesh(mesh, m_PendingFlag);
        m_Meshes.push_back({id, m_PendingIndex});
    }

    void ReadNamedFile(std::string const& file)
    {
        if (m_Section == NormalHotspots)
            m_Level.CreateHotspots(file);
        else if (m_Section == AINodes)
            m_Level.CreateAIWaypoints(file);
        else
            m_Level.CreateBoundingBoxes(file);
    }

    double Real(std::string const& word) const { return SceneText::ToReal(word, m_Name); }

    Level& m_Level;
    Render::Graphics& m_Graphics;
    std::istream& m_In;
    std::string const& m_Name;

    Section m_Section = NoSection;
    std::string m_Tag;
    std::size_t m_Position = 0;
    int m_PendingIndex = 0;
    bool m_PendingFlag = false;
    Level::vec2 m_Pending;
    Level::s_NewWorldObjectData m_Object{0, 0, false, false};
    std::vector<Level::s_ResourceMap> m_Textures;
    std::vector<Level::s_ResourceMap> m_Meshes;
};

} // namespace

bool Level::LoadSceneFile(std::string path)
{
    std::ifstream in;
    if (!OpenLevelFile(path, "scene", in))
        return false;
    return LoadScene(in, path);
}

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

bool Level::BuildTheHeightMap(std::string file, Render::Graphics& graphics)
{
    Render::Texture::Image* const loaded = graphics.LoadTheImage(file);
    if (!loaded)
        return false;
    Render::ImageHolder image(loaded);
    int const step = image->GetBpp() / 8;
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
    Render::Graphics::Instance()->OptimizeCulling(object);

    LevelObject* const record = new LevelObject;
    record->m_Object = object;
    m_LevelObjects.push_back(record);
    return true;
}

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

double Level::CalcHeight(vec2 point) const
{
    if (m_HeightMap.empty() || !(m_FirstDimension > 0) || !(m_SecondDimension > 0) ||
        !IsFinite(point))
        return 0.0;
    vec2 const cell = ConvertLevelToHeightMap(point);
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
    return m_StartLocations[index % m_StartLocations.size()];
}

bool Level::IsEmpty() const
{
    return !m_WorldObject && m_LevelObjects.empty() && m_HeightMap.empty() &&
           m_NormalHotspots.empty() && m_TotHotspots.empty() && m_GagHotspots.empty() &&
           m_StartLocations.empty() && m_AINodes.empty() && m_BoundingBoxes.empty();
}

void Level::FreeScene()
{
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
