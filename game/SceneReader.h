// SceneReader: reads one scene file's words into a Level, for one load
// only. Level::LoadScene makes one over the renderer it loads with; every
// texture, mesh, placed model and the world object come from that renderer.
//
// The file is a run of sections, each opened by its tag ("<Dimensions>",
// "<Height_Map>", "<Object_Textures>", "<Object_Meshes>", "<Level_Objects>",
// the hotspot, start, AI node and box lists); "<World_Info>" hands the
// stream to the renderer, which reads the sky box and ground part and leaves
// the stream where it stopped. Words outside a known section are skipped. An
// entry cut short by a tag, a name or the end of the file is reported with
// one stderr line naming the file; a stream error that stops the reading is
// reported too.
//
// A damaged resource never ends the load: a mesh file the renderer cannot
// read, or a level object the renderer refuses, is said in one line naming
// the mesh file and the level goes on without the objects made of it; a
// texture file that cannot be read, or whose sides are not powers of two,
// loads as no texture, and a world
// part with too many ground meshes leaves the level without a world object,
// each with one line. Only SetUpFailure (no renderer) passes out.
#pragma once

#include "game/Level.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Render
{
class Graphics;
}

class SceneReader
{
public:
    SceneReader(Level& level, Render::Graphics& graphics, std::istream& in,
                std::string const& name);

    // False when the load has to end early (see Level::LoadSceneFile).
    bool Run();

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
    bool HandleWord(std::string const& word);
    void OpenSection(std::string const& tag);

    // Whether the open section stops part-way through one of its entries.
    bool InsideAnEntry() const;

    // A section cut short by a tag, a name or the end of the file: the
    // partial entry is kept or dropped as the section does, and said once.
    void ReportUnfinishedEntry() const;
    void Close();
    bool HandleName(std::string const& word);
    bool HandleNumber(std::string const& word);
    bool HandleObjectNumber(std::string const& word);
    // Places the finished "<Level_Objects>" entry; false only when it names
    // a texture or mesh index that nothing before it loaded.
    bool PlaceObject();
    void LoadResource(std::string const& file);
    void ReadNamedFile(std::string const& file);
    double Real(std::string const& word) const;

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
    std::vector<std::string> m_MeshFiles; // the file of each row of m_Meshes
};
