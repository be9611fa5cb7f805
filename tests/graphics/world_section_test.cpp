// The scene file's world section read on the null renderer: what a good
// section builds (tables, tree grouping, boxes), every way a section fails
// and what it leaves loaded, and what deleting the world object unloads.
#include "support/TestTemp.h"
#include "renderer_support.h"

#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/scene/QuadNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using Render::Graphics;
using Render::NullGraphics;
using Render::OpenGLWorldObject;
using Render::QuadNode;
using renderer_test::NullRendererTest;

// Section texts are put together here, handed to CreateWorldObject as streams, and the object that
// comes back is compared with the renderer's own lists of textures, images and meshes. The fixture
// writes small bitmaps once per test; its helpers write mesh files, compose the text around them
// and read it. Two recursive functions measure the finished tree by its depth and its mesh roots.
// A renderer holds one world at a time, so a test that reads a second section must delete the
// first world before it. The last test leaves worlds aside and checks what the null particle
// generator records.
std::string const Fixtures = "tests/graphics/fixtures/world/";

class WorldSection : public NullRendererTest
{
protected:
    void SetUp() override
    {
        NullRendererTest::SetUp();
        // Both sides are powers of two because a texture of any other size throws BadSize, as the
        // 3 by 4 bitmap in a later test does.
        m_sky = renderer_test::WriteBmp("world_sky.bmp", 4, 4);
        m_ground = renderer_test::WriteBmp("world_ground.bmp", 4, 4);
    }

    // A dynamic mesh file of `triangles` small triangles along x from x0.
    std::string Mesh(std::string const& name, int triangles, double x0 = 0)
    {
        std::string const path = TestTempPath(name);
        std::ofstream out(path);
        // The count is of vertices, three to a triangle. Triangle t covers x0 + t to x0 + t + 1,
        // so two triangles from x0 = 4 reach from 4 to 6. With no triangles the file is just two
        // zero counts.
        out << triangles * 3 << "\n";
        for (int t = 0; t < triangles; ++t)
            out << x0 + t << " 0 0\n" << x0 + t + 1 << " 0 0\n" << x0 + t << " 1 0\n";
        // The second list has to match the first in length: one pair of numbers for each vertex.
        out << triangles * 3 << "\n";
        for (int c = 0; c < triangles * 3; ++c)
            out << "0 0\n";
        // The stream closes when it goes out of scope here, so the file is complete before a
        // caller has it read.
        return path;
    }

    // A section with the sky, one ground texture under index 0 and the
    // given mesh entries (texture index and path each).
    std::string Section(std::string const& meshEntries, int count) const
    {
        // The count is written as given and not checked against the entries. Tests rely on that to
        // announce fewer meshes than follow, or more.
        return "<Skybox>\n" + m_sky + "\n<Ground_Textures>\nTextures: 1\n0 " + m_ground +
               "\n<Ground_Meshes>\nMeshes: " + std::to_string(count) + "\n" + meshEntries;
    }

    // Mesh i starts at x = 2i and is one wide, so neighbours never touch and n meshes end at 2(n -
    // 1) + 1. Every entry names texture index 0, the only ground index Section writes.
    std::string Entries(int n)
    {
        std::string entries;
        for (int i = 0; i < n; ++i)
            entries += "0 " + Mesh("world_mesh_" + std::to_string(i) + ".mesh", 1, i * 2) + "\n";
        return entries;
    }

    // Null means that no world was made; exceptions pass through to the test. While a world
    // exists, CreateWorldObject returns that one and leaves the text unread, so delete it before
    // calling this again.
    OpenGLWorldObject* Read(std::string const& text)
    {
        std::istringstream in(text);
        return dynamic_cast<OpenGLWorldObject*>(m_graphics->CreateWorldObject(in));
    }

    // Images are not covered here; tests that care about them check that list themselves.
    void ExpectNothingLoaded()
    {
        EXPECT_TRUE(m_graphics->Textures().empty());
        EXPECT_TRUE(m_graphics->Meshes().empty());
        EXPECT_EQ(m_graphics->World(), nullptr);
    }

    std::string m_sky, m_ground;
};

int Depth(QuadNode const* node)
{
    // A mesh root counts as nothing, like a null child, so only the levels that group meshes are
    // measured. A root with meshes directly below it has depth 1, however deep the meshes' own
    // trees go.
    if (!node || node->m_IsMeshRoot)
        return 0;
    int deepest = 0;
    for (QuadNode const* child : node->m_Children)
        deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

int MeshRoots(QuadNode const* node)
{
    if (!node)
        return 0;
    // The descent ends at a mesh root, so the nodes of that mesh's own tree are not visited.
    if (node->m_IsMeshRoot)
        return 1;
    int n = 0;
    for (QuadNode const* child : node->m_Children)
        n += MeshRoots(child);
    return n;
}

TEST_F(WorldSection, TheFixtureSceneBuildsSkyTablesAndTree)
{
    std::ifstream scene(Fixtures + "world.scn");
    ASSERT_TRUE(scene.is_open());
    std::string line;
    std::getline(scene, line);
    std::getline(scene, line);
    // The world's tag has to be consumed already: CreateWorldObject starts with the line after it.
    ASSERT_EQ(line, "<World_Info>");
    auto* const world = dynamic_cast<OpenGLWorldObject*>(m_graphics->CreateWorldObject(scene));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(m_graphics->World(), world);
    // The stream stops after the last mesh entry.
    std::getline(scene, line);
    std::getline(scene, line);
    EXPECT_EQ(line, "<Height_Map> not the world's business");

    // The three keys are 0 and 1 for the ground and -5 for the sky, which shares the table so that
    // a mesh entry can name it too.
    ASSERT_EQ(world->m_GroundTextures.size(), 3u);
    EXPECT_EQ(world->m_GroundTextures.at(-5), world->m_SkyBoxTexture);
    EXPECT_NE(world->m_SkyBoxTexture, Graphics::NullResourceID);
    EXPECT_EQ(world->m_FloorTexture, Graphics::NullResourceID);
    EXPECT_EQ(world->m_ResourceID, Graphics::NullResourceID);
    EXPECT_EQ(world->m_SkyBoxVertices.size(), 10u);
    ASSERT_EQ(world->m_GroundMeshes.size(), 2u);

    QuadNode const* const root = world->m_QuadTree;
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->m_IsMeshRoot);
    EXPECT_FALSE(root->m_IsLeaf);
    // Two meshes fit under the root itself, in the order of the file, so child i belongs to entry
    // i.
    for (int i = 0; i < 2; ++i)
    {
        QuadNode const* const mesh = root->m_Children[i];
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->m_IsMeshRoot);
        EXPECT_FALSE(mesh->m_IsLeaf);
        EXPECT_EQ(mesh->m_MeshID, world->m_GroundMeshes[i]);
        EXPECT_EQ(mesh->m_TextureID, world->m_GroundTextures.at(i));
    }
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(root->m_Lower, (math::vector<double, 3>(-10.0, -10.0, 0.0)));
    EXPECT_EQ(root->m_Upper, (math::vector<double, 3>(10.0, 10.0, 0.0)));

    // A second call returns the same object and reads nothing.
    std::istringstream again(Section("", 0));
    EXPECT_EQ(m_graphics->CreateWorldObject(again), world);
    EXPECT_EQ(again.tellg(), 0);
}

// Three levels of four children hold 4 * 4 * 4 = 64 meshes, which is the limit tested here.
TEST_F(WorldSection, SixtyFourMeshesLoadSixtyFiveThrowAndUnloadEverything)
{
    std::string const entries = Entries(65);
    // All 65 entries are in the text, but the count says 64, so the last one is not loaded.
    OpenGLWorldObject* const world = Read(Section(entries, 64));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_GroundMeshes.size(), 64u);
    EXPECT_EQ(Depth(world->m_QuadTree), 3);
    EXPECT_EQ(MeshRoots(world->m_QuadTree), 64);
    m_graphics->DeleteObject(world);
    ExpectNothingLoaded();

    // The throw leaves no object to delete, so the reader itself must have unloaded whatever came
    // before it.
    EXPECT_THROW(Read(Section(entries, 65)), Graphics::BadSize);
    ExpectNothingLoaded();
    EXPECT_TRUE(m_graphics->Images().empty());
}

struct Grouping
{
    int meshes;
    int depth;
    // Mesh roots under each child of the root.
    int children[4];
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Grouping; without it a failure would show the parameter as raw bytes.
void PrintTo(Grouping const& c, std::ostream* out)
{
    *out << c.meshes << " meshes, depth " << c.depth;
}

class WorldGrouping : public WorldSection, public ::testing::WithParamInterface<Grouping>
{
};

TEST_P(WorldGrouping, MeshRootsGoFourToANode)
{
    Grouping const g = GetParam();
    OpenGLWorldObject* const world = Read(Section(Entries(g.meshes), g.meshes));
    ASSERT_NE(world, nullptr);
    // With 5 meshes the first four fill one child and the fifth opens the next, giving depth 2 and
    // counts 4, 1, 0, 0. With 33 they split into 16, 16 and 1 at depth 3.
    EXPECT_EQ(Depth(world->m_QuadTree), g.depth);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(MeshRoots(world->m_QuadTree->m_Children[k]), g.children[k]) << k;
    // The root's box covers every mesh.
    EXPECT_EQ(world->m_QuadTree->m_Upper[0], 2.0 * (g.meshes - 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, WorldGrouping,
    ::testing::Values(Grouping{1, 1, {1, 0, 0, 0}}, Grouping{3, 1, {1, 1, 1, 0}},
                      Grouping{5, 2, {4, 1, 0, 0}}, // The sixteenth closes a second-level node too.
                      Grouping{16, 3, {16, 0, 0, 0}}, Grouping{17, 3, {16, 1, 0, 0}},
                      Grouping{33, 3, {16, 16, 1, 0}}));

TEST_F(WorldSection, NoMeshesGiveASkyWithoutGround)
{
    OpenGLWorldObject* const world = Read(Section("", 0));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_QuadTree, nullptr);
    // The sky and the one ground texture are loaded even though no mesh uses them.
    EXPECT_EQ(m_graphics->Textures().size(), 2u);
}

TEST_F(WorldSection, TextureIndicesNameTheTableOrTheSky)
{
    // Index -5 is the sky, 0 is in the table and 7 is not. The mesh with the unknown index is
    // kept, with a null texture.
    std::string const entries = "-5 " + Mesh("sky_textured.mesh", 2) + "\n7 " +
                                Mesh("untextured.mesh", 2) + "\n0 " + Mesh("grass.mesh", 2) + "\n";
    OpenGLWorldObject* const world = Read(Section(entries, 3));
    ASSERT_NE(world, nullptr);
    QuadNode const* const root = world->m_QuadTree;
    EXPECT_EQ(root->m_Children[0]->m_TextureID, world->m_SkyBoxTexture);
    EXPECT_EQ(root->m_Children[1]->m_TextureID, Graphics::NullResourceID);
    EXPECT_EQ(root->m_Children[2]->m_TextureID, world->m_GroundTextures.at(0));
}

TEST_F(WorldSection, ALaterTextureOfTheSameIndexWinsTheEarlierStaysLoaded)
{
    std::string const text = "<Skybox>\n" + m_sky + "\n<Ground_Textures>\nTextures: 2\n0 " +
                             m_ground + "\n0 " + m_sky + "\n<Ground_Meshes>\nMeshes: 0\n";
    OpenGLWorldObject* const world = Read(text);
    ASSERT_NE(world, nullptr);
    // The sky's file is named twice and loaded twice: textures are not shared by path.
    EXPECT_EQ(m_graphics->Textures().size(), 3u);
    int const later = world->m_GroundTextures.at(0);
    EXPECT_EQ(later, m_graphics->Textures().back()->m_ResourceID);
    m_graphics->DeleteObject(world);
    // Deleting the world unloads what its table names. The first texture under index 0 was
    // replaced there, so it is the one left over.
    ASSERT_EQ(m_graphics->Textures().size(), 1u);
    EXPECT_NE(m_graphics->Textures()[0]->m_ResourceID, later);
}

TEST_F(WorldSection, AMissingTextureIsNoFailure)
{
    std::string const text = "<Skybox>\nno/such/sky.bmp\n<Ground_Textures>\nTextures: 1\n0 "
                             "no/such/ground.bmp\n<Ground_Meshes>\nMeshes: 1\n0 " +
                             Mesh("plain.mesh", 1) + "\n";
    OpenGLWorldObject* const world = Read(text);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_SkyBoxTexture, Graphics::NullResourceID);
    EXPECT_EQ(world->m_QuadTree->m_Children[0]->m_TextureID, Graphics::NullResourceID);
}

TEST_F(WorldSection, FailuresUnloadWhatTheSectionLoaded)
{
    std::string const good = "0 " + Mesh("good.mesh", 3) + "\n";
    std::string const broken = Mesh("broken.mesh", 0);
    {
        std::ofstream(broken) << "2\n0 0 0\n";
    }
    // The first case drops the final newline, so the stream ends on the count's last digit. The
    // second turns the mesh tag into "xGround_Meshes>", and the last promises four meshes but
    // lists one.
    struct Case
    {
        char const* what;
        std::string text;
    } const cases[] = {
        {"the count at the very end", Section("", 0).substr(0, Section("", 0).size() - 1)},
        {"a missing mesh tag", Section("", 0).replace(Section("", 0).find("<Ground_M"), 1, "x")},
        {"a tag with text before it", Section("", 0).replace(Section("", 0).find("<Sky"), 0, " ")},
        {"a list cut short", Section(good, 4)},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(Read(c.text), nullptr) << c.what;
        ExpectNothingLoaded();
        EXPECT_TRUE(m_graphics->Images().empty()) << c.what;
    }
}

// A damaged ground tile is lost alone: the sky and the other tiles stay,
// and one line names the tile's file.
TEST_F(WorldSection, AMeshFileThatCannotBeReadIsLostAloneWithALineNamingIt)
{
    std::string const good = "0 " + Mesh("good.mesh", 3) + "\n";
    std::string const broken = Mesh("broken.mesh", 0);
    {
        // The file promises two vertices and holds one. The temporary stream closes at the end of
        // the statement, before the mesh is read.
        std::ofstream(broken) << "2\n0 0 0\n";
    }
    std::string const folder = TestTempPath("a-folder.mesh");
    // With -p the command also succeeds when an earlier run left the folder behind.
    std::system(("mkdir -p '" + folder + "'").c_str());
    struct Case
    {
        char const* what;
        std::string path;
        char const* why;
    } const cases[] = {
        {"a mesh file that does not exist", TestTempPath("no-such.mesh"),
         "No such file or directory"},
        {"a mesh file that does not read", broken, "damaged"},
        {"a directory", folder, "it is a directory"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        // The bad entry stands between two good ones, so the test sees that loading goes on after
        // it. Both good entries name one file and still count as two meshes.
        OpenGLWorldObject* const world = Read(Section(good + "0 " + c.path + "\n" + good, 3));
        // The capture has to end before the first ASSERT, which would return from the test with
        // stderr still redirected.
        std::string const said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(world, nullptr) << said;
        EXPECT_NE(world->m_SkyBoxTexture, Graphics::NullResourceID);
        EXPECT_EQ(world->m_GroundMeshes.size(), 2u);
        EXPECT_EQ(MeshRoots(world->m_QuadTree), 2);
        EXPECT_EQ(m_graphics->Meshes().size(), 2u) << "the damaged mesh stays loaded";
        // The whole output is compared, so a second message would fail the test as well.
        EXPECT_EQ(said, "level: the ground mesh " + c.path + " cannot be read (" + c.why +
                            "); the ground goes on without it\n");
        m_graphics->DeleteObject(world);
        ExpectNothingLoaded();
    }
}

TEST_F(WorldSection, TheLastMeshPathMayEndTheStream)
{
    std::string const path = Mesh("last.mesh", 2);
    // No newline follows the path. The end of the stream may finish a path, though it may not
    // finish the mesh count.
    OpenGLWorldObject* const world = Read(Section("0 " + path, 1));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_GroundMeshes.size(), 1u);
}

TEST_F(WorldSection, ATextureThatIsNotAPowerOfTwoThrowsAndTakesTheSectionWithIt)
{
    std::string const odd = renderer_test::WriteBmp("world_odd.bmp", 3, 4);
    std::string const text = "<Skybox>\n" + m_sky + "\n<Ground_Textures>\nTextures: 1\n0 " + odd +
                             "\n<Ground_Meshes>\nMeshes: 0\n";
    EXPECT_THROW(Read(text), Graphics::BadSize);
    EXPECT_TRUE(m_graphics->Textures().empty());
}

TEST_F(WorldSection, AMeshWithoutTrianglesIsKeptButHasNoTree)
{
    std::string const entries = "0 " + Mesh("empty.mesh", 0) + "\n0 " + Mesh("one.mesh", 1) + "\n";
    OpenGLWorldObject* const world = Read(Section(entries, 2));
    ASSERT_NE(world, nullptr);
    // The empty mesh is in the list but not in the tree, so unloading has to go by the list for
    // the final check to hold.
    EXPECT_EQ(world->m_GroundMeshes.size(), 2u);
    EXPECT_EQ(MeshRoots(world->m_QuadTree), 1);
    m_graphics->DeleteObject(world);
    ExpectNothingLoaded();
}

TEST_F(WorldSection, AStreamThatIsNotGoodReadsNothing)
{
    std::istringstream in(Section(Entries(1), 1));
    // The text itself is valid; only the stream's state can make the call return null.
    in.setstate(std::ios::failbit);
    EXPECT_EQ(m_graphics->CreateWorldObject(in), nullptr);
    EXPECT_TRUE(m_graphics->Textures().empty());
}

TEST_F(WorldSection, DeletingTheWorldUnloadsItsTexturesImagesAndMeshes)
{
    OpenGLWorldObject* const world = Read(Section(Entries(2), 2));
    ASSERT_NE(world, nullptr);
    // One image belongs to the sky and one to the ground texture that both meshes use.
    EXPECT_EQ(m_graphics->Images().size(), 2u);
    m_graphics->DeleteObject(world);
    ExpectNothingLoaded();
    EXPECT_TRUE(m_graphics->Images().empty());
    // A new section can be read afterwards.
    EXPECT_NE(Read(Section("", 0)), nullptr);
}

TEST_F(NullRendererTest, NullGeneratorsKeepTheirCreateCalls)
{
    int const texture =
        m_graphics->CreateTexture(m_graphics->CreateImage(4, 4, 24), false, false, false);
    auto* const generator = dynamic_cast<Render::NullParticleGenerator*>(
        m_graphics->CreateParticleGenerator(texture, 100, false));
    ASSERT_NE(generator, nullptr);
    generator->CreateExplosion(1000, 50, 0.05, false, 0, 10);
    generator->CreateSpray(500, 20, 0.1, 0.2, -1, true, 100, 50);
    generator->CreateFireball(800, 30, 1.5, true, 0.25, false);
    generator->CreateFirework(2500, 1000, 1, 3, true, 0.5, true, 1000, 400, 400);
    // Each call is recorded as its name and arguments separated by spaces, with true and false as
    // 1 and 0.
    EXPECT_EQ(generator->m_Calls,
              (std::vector<std::string>{"CreateExplosion 1000 50 0.05 0 0 10",
                                        "CreateSpray 500 20 0.1 0.2 -1 1 100 50",
                                        "CreateFireball 800 30 1.5 1 0.25 0",
                                        "CreateFirework 2500 1000 1 3 1 0.5 1 1000 400 400"}));
    EXPECT_EQ(generator->m_Explosions, 1);
}

} // namespace
