// The suburb's scene file loads as the game loads it, on the null renderer:
// every file it names opens and reads without a word on stderr, every placed
// model and ground mesh gets its texture, and the level stays within its
// triangle and texture budgets.
#include "content_support.h"

#include "graphics/GraphicObject.h"
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLStaticMesh.h"
#include "graphics/null/NullGraphics.h"
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/scene/QuadNode.h"

#include <gtest/gtest.h>

using namespace content;

namespace
{

// The scene is loaded once for the whole suite and shared through the static pointer, so each test
// sees the same level and graphics. A test that changed either would change what the tests after
// it see.
class SuburbScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { suburb = new Suburb(); }
    static void TearDownTestSuite()
    {
        // Cleared as well as deleted, so no dangling pointer is left between suite runs, as when
        // --gtest_repeat sets the suite up again.
        delete suburb;
        suburb = nullptr;
    }

    static Render::NullGraphics& graphics() { return suburb->graphics(); }
    static Level& level() { return suburb->level; }

    // The textures the level shows: the placed models' and the world's.
    static std::vector<std::pair<int, bool>> TexturesInUse()
    {
        std::vector<std::pair<int, bool>> ids; // id, ground (reducible)
        // A texture shared by several props is listed once per prop, so ids may repeat. Each
        // object must have its model here, since m_Object is read without a check.
        for (LevelObject const* o : level().m_LevelObjects)
            ids.emplace_back(o->m_Object->m_TextureID, false);
        // The sky shares the map with the ground textures but gets false, which spares it the
        // depth and minimum size checks made for textures that may be halved. Without a world only
        // the models' textures are listed.
        if (Render::OpenGLWorldObject const* world = graphics().World())
            for (auto const& t : world->m_GroundTextures)
                ids.emplace_back(t.second, t.first != Render::OpenGLWorldObject::Sky_Texture_Index);
        return ids;
    }

    static Suburb* suburb;
};

Suburb* SuburbScene::suburb = nullptr;

// The mesh roots of the ground's culling tree: one per ground mesh.
void MeshRoots(Render::QuadNode const* node, std::vector<Render::QuadNode const*>& out)
{
    // Covers an empty tree as well as empty child slots, so callers can pass either.
    if (!node)
        return;
    // The walk stops at a mesh root: the quads below it belong to the same mesh and would add
    // nothing but a deeper search.
    if (node->m_IsMeshRoot)
    {
        out.push_back(node);
        return;
    }
    for (Render::QuadNode const* child : node->m_Children)
        MeshRoots(child, out);
}

TEST_F(SuburbScene, LoadsWithoutAComplaint)
{
    // These are expectations rather than assertions so that one run reports the flag, the
    // exception and the complaints together.
    EXPECT_TRUE(suburb->loaded);
    EXPECT_EQ("", suburb->exception);
    EXPECT_EQ("", suburb->complaints);
    ASSERT_NE(nullptr, level().m_WorldObject) << "the world section did not read";
    // The level and the graphics must hold the very same world, because the other tests reach it
    // through graphics() while the props come from level().
    EXPECT_EQ(level().m_WorldObject, graphics().World());
    EXPECT_FALSE(level().m_LevelObjects.empty());
    EXPECT_GT(level().m_FirstDimension, 0);
    EXPECT_GT(level().m_SecondDimension, 0);
}

TEST_F(SuburbScene, EveryModelAndGroundMeshHasItsTexture)
{
    for (LevelObject const* o : level().m_LevelObjects)
    {
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(nullptr, o->m_Object);
        EXPECT_NE(Render::Graphics::NullResourceID, o->m_Object->m_TextureID)
            << "model of mesh " << o->m_Object->m_ResourceID;
        // The triangle budget test looks each prop up in this same map and counts its strips, so a
        // prop with another kind of mesh could not be counted there.
        EXPECT_TRUE(graphics().StaticMeshes().count(o->m_Object->m_ResourceID))
            << "props are strip meshes";
    }
    Render::OpenGLWorldObject const* const world = graphics().World();
    ASSERT_NE(nullptr, world);
    for (auto const& t : world->m_GroundTextures)
        EXPECT_NE(Render::Graphics::NullResourceID, t.second) << "ground texture " << t.first;
    std::vector<Render::QuadNode const*> roots;
    MeshRoots(world->m_QuadTree, roots);
    // Each ground mesh should yield one root. With five meshes of which one has no triangles, the
    // tree would give four roots and the sizes would differ.
    EXPECT_EQ(world->m_GroundMeshes.size(), roots.size()) << "a ground mesh without triangles";
    for (Render::QuadNode const* root : roots)
        EXPECT_NE(Render::Graphics::NullResourceID, root->m_TextureID)
            << "ground mesh " << root->m_MeshID << " names a texture the section lacks";
}

TEST_F(SuburbScene, TexturesKeepToTheirSizes)
{
    std::vector<std::pair<int, bool>> const ids = TexturesInUse();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(ids.empty());
    for (auto const& t : ids)
    {
        Render::Texture::Image const* const image = graphics().GetImageFromTexture(t.first);
        ASSERT_NE(nullptr, image) << "texture " << t.first;
        EXPECT_TRUE(TextureSide(image->m_Width)) << "texture " << t.first << " " << image->m_Width;
        EXPECT_TRUE(TextureSide(image->m_Height))
            << "texture " << t.first << " " << image->m_Height;
        if (t.second)
        {
            // Ground textures may be halved: 24 or 32 bits and at least 4 x 4.
            EXPECT_GE(image->GetBpp(), 24) << "texture " << t.first;
            // Halving a side of 4 still leaves 2, so a ground texture at the minimum keeps a
            // usable size.
            EXPECT_GE(image->m_Width, 4);
            EXPECT_GE(image->m_Height, 4);
        }
    }
}

TEST_F(SuburbScene, HeightMapCoversTheLevel)
{
    // Fatal, because the checks below read row 0. Two rows of two heights are the least that
    // enclose one cell.
    ASSERT_GE(level().m_HeightMap.size(), 2u);
    // Comparing each row with the first keeps the map rectangular, so one column count holds for
    // the whole level.
    for (auto const& row : level().m_HeightMap)
        EXPECT_EQ(level().m_HeightMap[0].size(), row.size());
    EXPECT_GE(level().m_HeightMap[0].size(), 2u);
}

TEST_F(SuburbScene, StaysWithinItsTriangleBudget)
{
    int triangles = 0;
    for (LevelObject const* o : level().m_LevelObjects)
    {
        // Counted per placed object, not per mesh: a mesh of 200 triangles placed ten times takes
        // 2000 from the budget.
        auto const found = graphics().StaticMeshes().find(o->m_Object->m_ResourceID);
        ASSERT_NE(graphics().StaticMeshes().end(), found);
        int mesh = 0;
        // A strip of n vertices draws n - 2 triangles, so 5 vertices give 3. The size is unsigned,
        // so strips shorter than 3 are counted as 0 before the subtraction could wrap around.
        for (auto const& strip : found->second->m_StripVertices)
            mesh += strip.size() >= 3 ? static_cast<int>(strip.size()) - 2 : 0;
        EXPECT_GT(mesh, 0) << "mesh " << found->first;
        triangles += mesh;
    }
    Render::OpenGLWorldObject const* const world = graphics().World();
    ASSERT_NE(nullptr, world);
    for (int id : world->m_GroundMeshes)
    {
        // An id without a mesh makes at() throw, which fails the test instead of leaving that mesh
        // out of the count.
        Render::OpenGLMesh const* const mesh = graphics().Meshes().at(id);
        EXPECT_EQ(mesh->m_Vertices.size(), mesh->m_TexCoords.size()) << "ground mesh " << id;
        // Ground meshes are plain triangle lists, three vertices to a triangle, unlike the strips
        // of the props. A remainder would be lost in the division below.
        EXPECT_EQ(0u, mesh->m_Vertices.size() % 3) << "ground mesh " << id;
        triangles += static_cast<int>(mesh->m_Vertices.size() / 3);
    }
    // One budget covers the props and the ground together.
    EXPECT_LE(triangles, 30000);
}

TEST_F(SuburbScene, TextFilesEndWithALineBreak)
{
    // The readers drop a last line without a line break, and a number at the
    // very end of a mesh file fails to read.
    std::vector<std::string> const files =
        TextFilesUnder("resources/levels/suburbs", {".scn", ".txt", ".mesh"});
    // Guards against a search that finds nothing, for which the loop below would pass.
    EXPECT_GT(files.size(), 20u);
    for (auto const& f : files)
        EXPECT_TRUE(EndsWithWhiteSpace(f)) << f;
}

TEST_F(SuburbScene, MarkerAndParticlePicturesLoad)
{
    char const* const files[] = {"resources/hotspots/whitespot.png",
                                 "resources/hotspots/arrow.png",
                                 "resources/hotspots/whipsnap.png",
                                 "resources/hotspots/creampie.png",
                                 "resources/hotspots/whoopie.png",
                                 "resources/hotspots/bagocoal.png",
                                 "resources/hotspots/snakecan.png",
                                 "resources/particles/whipper.png",
                                 "resources/particles/creampie.png",
                                 "resources/particles/whoopie.png",
                                 "resources/particles/bagocoal.png",
                                 "resources/particles/snakecan.png",
                                 "resources/particles/boost.png",
                                 "resources/particles/star.png",
                                 "resources/Star.png"};
    for (char const* f : files)
    {
        Picture const pic = LoadPicture(graphics(), f);
        EXPECT_EQ("", pic.error) << f;
        EXPECT_EQ(32, pic.bpp) << f << " needs its alpha";
        EXPECT_TRUE(TextureSide(pic.width) && TextureSide(pic.height)) << f;
    }
}

} // namespace
