#include "graphics/scene/WorldSection.h"

#include "graphics/Graphics.h"
#include "graphics/mesh/ParseStream.h"
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/scene/QuadNode.h"
#include "platform/RegularFile.h"

#include <fstream>
#include <iostream>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace Render
{

namespace
{

// What the section has loaded so far; handed to the world object at the end,
// or unloaded again when the section fails.
class SectionLoad
{
public:
    explicit SectionLoad(Graphics& graphics) : m_Graphics(graphics) {}
    ~SectionLoad()
    {
        if (!m_Kept)
        {
            delete m_Third;
            delete m_Second;
            delete m_First;
            // Their images go too: nothing else knows of them.
            for (auto const& entry : m_Textures)
                UnloadTextureAndImage(m_Graphics, entry.second);
            for (int mesh : m_Meshes)
                m_Graphics.UnloadResource(mesh);
        }
    }
    SectionLoad(SectionLoad const&) = delete;
    SectionLoad& operator=(SectionLoad const&) = delete;

    // Mesh roots go four to a node on up to three levels, in file order.
    void Group(int i, QuadNode* meshRoot)
    {
        if (meshRoot)
        {
            if (!m_First)
                m_First = GroupingNode();
            m_First->m_Children[i % 4] = meshRoot;
        }
        if (i % 4 == 3 && m_First)
        {
            m_First->UpdateRootNodesGeometry();
            if (!m_Second)
                m_Second = GroupingNode();
            m_Second->m_Children[(i / 4) % 4] = m_First;
            m_First = nullptr;
        }
        if (i % 4 == 3 && (i / 4) % 4 == 3 && m_Second)
        {
            m_Second->UpdateRootNodesGeometry();
            if (!m_Third)
                m_Third = GroupingNode();
            m_Third->m_Children[i / 16] = m_Second;
            m_Second = nullptr;
        }
    }

    // The root over every group, or null without meshes; the load keeps
    // nothing of the tree afterwards.
    QuadNode* CloseGroups(int last)
    {
        if (!m_Second)
        {
            m_Second = m_First;
            m_First = nullptr;
        }
        else if (m_First)
        {
            m_First->UpdateRootNodesGeometry();
            m_Second->m_Children[(last / 4) % 4] = m_First;
            m_First = nullptr;
        }
        if (!m_Third)
        {
            m_Third = m_Second;
            m_Second = nullptr;
        }
        else if (m_Second)
        {
            m_Second->UpdateRootNodesGeometry();
            m_Third->m_Children[last / 16] = m_Second;
            m_Second = nullptr;
        }
        QuadNode* const root = m_Third;
        m_Third = nullptr;
        return root;
    }

    void Keep() { m_Kept = true; }

    std::map<int, int> m_Textures;
    std::vector<int> m_Meshes;

private:
    static QuadNode* GroupingNode()
    {
        QuadNode* const node = new QuadNode();
        node->m_IsLeaf = false;
        return node;
    }

    Graphics& m_Graphics;
    QuadNode* m_First = nullptr;
    QuadNode* m_Second = nullptr;
    QuadNode* m_Third = nullptr;
    bool m_Kept = false;
};

// Past the tag's line and then past the next ':'.
void FindCount(std::istream& scene, char const* tag)
{
    parse_stream::find_ASCII_TAG(scene, tag);
    parse_stream::skip_to(scene, ':');
}

} // namespace

OpenGLWorldObject* WorldSection::Read(Graphics& graphics, std::istream& scene,
                                      MeshLookup const& findMesh)
{
    if (!scene.good())
        return nullptr;
    SectionLoad load(graphics);
    std::string path;

    parse_stream::find_ASCII_TAG(scene, "<Skybox>");
    int skyTexture = Graphics::NullResourceID;
    if (scene >> path)
        skyTexture = graphics.LoadTexture(path, true, false, false, true);
    load.m_Textures[OpenGLWorldObject::Sky_Texture_Index] = skyTexture;

    FindCount(scene, "<Ground_Textures>");
    int textures = 0;
    if (!(scene >> textures))
        textures = 0;
    // Entries are read only while the stream holds them, whatever the count
    // says.
    for (int i = 0; i < textures; ++i)
    {
        int index = 0;
        scene >> index >> path;
        if (scene.fail())
            break;
        load.m_Textures[index] = graphics.LoadTexture(path, true, false, true, true);
    }

    FindCount(scene, "<Ground_Meshes>");
    int meshes = 0;
    if (!(scene >> meshes))
        meshes = 0;
    if (meshes > Max_Ground_Meshes)
        throw Graphics::BadSize();
    if (!scene.good())
        return nullptr;

    for (int i = 0; i < meshes; ++i)
    {
        int textureIndex = -1;
        if (!(scene >> textureIndex))
            textureIndex = -1;
        path.clear();
        // A list that broke off early spoils the whole section: the scene
        // after it is gone too.
        if (!(scene >> path))
            return nullptr;
        int meshID = Graphics::NullResourceID;
        std::ifstream file;
        bool const opened = Platform::OpenRegularFile(path, file, std::ios::in);
        if (opened)
            meshID = graphics.LoadMesh(file, false);
        OpenGLMesh* const mesh = meshID == Graphics::NullResourceID ? nullptr
                                 : findMesh                         ? findMesh(meshID)
                                                                    : nullptr;
        // A ground mesh that cannot be had is lost alone: the sky and the
        // other meshes still draw.
        if (!mesh)
        {
            if (meshID != Graphics::NullResourceID)
                graphics.UnloadResource(meshID);
            std::cerr << "level: the ground mesh " << path << " cannot be read ("
                      << (opened ? std::string("damaged") : Platform::WhyNotReadable(path))
                      << "); the ground goes on without it" << std::endl;
            load.Group(i, nullptr);
            continue;
        }
        load.m_Meshes.push_back(meshID);
        // A mesh without triangles has no tree; it is still the world's to
        // unload.
        QuadNode* const root = OpenGLWorldObject::CreateQaudTreeForMesh(mesh);
        if (root)
        {
            root->m_MeshID = meshID;
            auto const texture = load.m_Textures.find(textureIndex);
            root->m_TextureID =
                texture == load.m_Textures.end() ? Graphics::NullResourceID : texture->second;
        }
        load.Group(i, root);
    }

    QuadNode* const root = load.CloseGroups(meshes - 1);
    OpenGLWorldObject* const world =
        new OpenGLWorldObject(Graphics::NullResourceID, skyTexture, Graphics::NullResourceID);
    if (root)
        root->UpdateRootNodesGeometry();
    world->m_QuadTree = root;
    world->m_GroundTextures = load.m_Textures;
    world->m_GroundMeshes = load.m_Meshes;
    load.Keep();
    return world;
}

void WorldSection::Release(Graphics& graphics, OpenGLWorldObject* world)
{
    if (!world)
        return;
    for (auto const& entry : world->m_GroundTextures)
        UnloadTextureAndImage(graphics, entry.second);
    for (int mesh : world->m_GroundMeshes)
        graphics.UnloadResource(mesh);
    delete world;
}

} // namespace Render
