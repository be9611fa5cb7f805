/*
 * Reads a scene file word by word as a state machine. Run splits lines into words, HandleWord
 * routes each by its first character, and a tag sets m_Section, which decides what later names and
 * numbers mean. m_Position counts the fields taken; its remainder by the entry length tells which
 * comes next. Textures and meshes must come before the objects using them, because PlaceObject
 * works from the rows LoadResource has filled so far. A false result stops the load at once.
 */
#include "game/SceneReader.h"

#include "game/SceneText.h"
#include "graphics/Graphics.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

// The reader keeps references, so all four arguments, the name included, must outlive it.
SceneReader::SceneReader(Level& level, Render::Graphics& graphics, std::istream& in,
                         std::string const& name)
    : m_Level(level), m_Graphics(graphics), m_In(in), m_Name(name)
{
}

bool SceneReader::Run()
{
    std::string line;
    // The last line counts only if a line break ends it: without one, getline sets eof and the
    // loop stops before using the words.
    while (std::getline(m_In, line) && !m_In.eof())
    {
        // The whole line is taken first, so after "<World_Info>" the renderer starts at the next
        // line, and words left on the tag's own line are handled here afterwards.
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        for (std::string const& word : words)
            if (!HandleWord(word))
                return false;
    }
    ReportUnfinishedEntry();
    // The loop also ends when the stream fails before its end; what was read so far is kept and
    // the result is still true.
    if (!m_In.eof())
        std::cerr << "level: " << m_Name << ": reading stopped by a stream error" << std::endl;
    return true;
}

bool SceneReader::HandleWord(std::string const& word)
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

void SceneReader::OpenSection(std::string const& tag)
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
    // Must run before m_Section and m_Position are reset, since it judges the previous section by
    // them.
    ReportUnfinishedEntry();
    // A tag missing from the table leaves this value in place, so its words are skipped up to the
    // next tag.
    m_Section = NoSection;
    m_Position = 0;
    if (tag == "<World_Info>")
    {
        // The renderer reads the sky box and ground part from the lines
        // that follow; reading goes on where it stopped.
        try
        {
            m_Level.m_WorldObject = m_Graphics.CreateWorldObject(m_In);
        }
        catch (Render::Graphics::BadSize const&)
        {
            std::cerr << "level: " << m_Name
                      << ": the world part names more ground meshes than the renderer takes;"
                         " the level has no world part"
                      << std::endl;
        }
        return;
    }
    for (auto const& entry : tags)
        if (tag == entry.first)
        {
            m_Section = entry.second;
            m_Tag = tag;
        }
}

bool SceneReader::InsideAnEntry() const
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
        // Four numbers make an entry: after six, 6 % 4 is 2, so the second entry is half read.
        return m_Position % 4 != 0;
    case StartLocations:
    case GagHotspots:
        return m_Position % 2 != 0;
    default:
        return false;
    }
}

void SceneReader::ReportUnfinishedEntry() const
{
    if (InsideAnEntry())
        std::cerr << "level: " << m_Name << ": the last entry of " << m_Tag << " is incomplete"
                  << std::endl;
}

void SceneReader::Close()
{
    // Later names and numbers are skipped until a tag opens another section, and no partial entry
    // is left to report.
    m_Section = NoSection;
    m_Position = 0;
}

bool SceneReader::HandleName(std::string const& word)
{
    switch (m_Section)
    {
    case HeightMap:
        // Closing the section means only one height map is taken. A failed build is one of the two
        // cases that end the load.
        Close();
        if (!m_Level.BuildTheHeightMap(word, m_Graphics))
        {
            std::cerr << "level: " << m_Name << ": cannot load the height map \"" << word << "\""
                      << std::endl;
            return false;
        }
        return true;
    case Textures:
    case Meshes:
        // An entry is index, flag, file name. A name is due only at remainder 2; elsewhere it
        // closes the section, and the resources already loaded stay.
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
        // Names are passed over without moving m_Position, so "5 tree 2" still gives texture 5 and
        // mesh 2.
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

bool SceneReader::HandleNumber(std::string const& word)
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
            // A file name that starts with a digit, '.' or '-' is classed as a number, so "./a.x"
            // arrives here and not in HandleName.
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
            // The pair is stored once its first point is complete, and the next two numbers fill
            // in the second. An entry cut short after two or three numbers keeps a default second
            // point.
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
            // The point is stored only when both numbers are there, so a lone first number is
            // dropped.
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

bool SceneReader::HandleObjectNumber(std::string const& word)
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
        if (!PlaceObject())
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

bool SceneReader::PlaceObject()
{
    // The first row with the wanted index counts; if there is none, mesh ends at m_Meshes.size()
    // and CreateANewWorldObject decides the result.
    std::size_t mesh = 0;
    while (mesh < m_Meshes.size() && m_Meshes[mesh].m_Index != m_Object.m_MeshIndex)
        ++mesh;
    // A mesh file that did not read was said when it was loaded; the
    // objects made of it are left out and the level goes on without them.
    if (mesh < m_Meshes.size() && m_Meshes[mesh].m_ResourceID == Render::Graphics::NullResourceID)
        return true;
    try
    {
        return m_Level.CreateANewWorldObject(m_Object, m_Textures, m_Meshes, m_Graphics);
    }
    catch (Render::Graphics::BadResourceID const&)
    {
        std::string const file = mesh < m_MeshFiles.size() ? m_MeshFiles[mesh] : "?";
        std::cerr << "level: " << m_Name << ": the mesh file \"" << file
                  << "\" cannot be drawn as this level object asks; the object is left out"
                  << std::endl;
        return true;
    }
}

void SceneReader::LoadResource(std::string const& file)
{
    if (m_Section == Textures)
    {
        int id = Render::Graphics::NullResourceID;
        try
        {
            id = m_Graphics.LoadTexture(file, true, m_PendingFlag, true, true);
        }
        catch (Render::Graphics::BadSize const&)
        {
            std::cerr << "level: " << m_Name << ": the texture file \"" << file
                      << "\" is not a power of two in size; its objects show their mesh's own"
                         " texture"
                      << std::endl;
            // The row is kept with the null id so that the index stays listed for
            // CreateANewWorldObject.
            m_Textures.push_back({id, m_PendingIndex});
            return;
        }
        if (id == Render::Graphics::NullResourceID)
            std::cerr << "level: " << m_Name << ": cannot read the texture file \"" << file
                      << "\"; its objects are drawn without it" << std::endl;
        m_Textures.push_back({id, m_PendingIndex});
        return;
    }
    std::ifstream mesh;
    if (!SceneText::OpenTextFile(file, mesh))
    {
        std::cerr << "level: " << m_Name << ": cannot open the mesh file \"" << file << "\""
                  << std::endl;
        // No row is added here. A file that opens but does not read does get one, with a null id,
        // which tells PlaceObject to leave the object out.
        return;
    }
    int const id = m_Graphics.LoadMesh(mesh, m_PendingFlag);
    if (id == Render::Graphics::NullResourceID)
        std::cerr << "level: " << m_Name << ": cannot read the mesh file \"" << file
                  << "\"; the level objects made of it are left out" << std::endl;
    // Both lists must grow together, since PlaceObject uses one position for both.
    m_Meshes.push_back({id, m_PendingIndex});
    m_MeshFiles.push_back(file);
}

// Called only in three sections, so the last branch is BoundingBoxes. The section stays open, and
// each further word names another file.
void SceneReader::ReadNamedFile(std::string const& file)
{
    if (m_Section == NormalHotspots)
        m_Level.CreateHotspots(file);
    else if (m_Section == AINodes)
        m_Level.CreateAIWaypoints(file);
    else
        m_Level.CreateBoundingBoxes(file);
}

double SceneReader::Real(std::string const& word) const
{
    return SceneText::ToReal(word, m_Name);
}
