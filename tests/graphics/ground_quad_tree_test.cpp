// The ground's culling tree: when a set of triangles becomes a leaf and how
// it splits into quarters, mesh roots, the guard against endless splits,
// and the boxes of grouping nodes.
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/scene/QuadNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Render::OpenGLMesh;
using Render::OpenGLWorldObject;
using Render::QuadNode;
using vec3f = math::vector<float, 3>;
using vec3 = math::vector<double, 3>;

// A small triangle whose box is centred on (x, y, z).
void AddTriangle(std::vector<vec3f>& vertices, float x, float y, float z = 0)
{
    // The corners reach 0.1 to either side in x and y and share one z, so the box is flat and its
    // centre is exactly the point given. The mean of the corners lies lower, at y - 0.033, which
    // matters for triangles placed on a dividing line.
    vertices.push_back(vec3f(x - 0.1f, y - 0.1f, z));
    vertices.push_back(vec3f(x + 0.1f, y - 0.1f, z));
    vertices.push_back(vec3f(x, y + 0.1f, z));
}

// Gives the index of the first corner of each triangle, the form CreateQuadNode takes: 6 corners
// give {0, 3}. Testing f + 3 against the size drops one or two left-over corners.
std::vector<int> Starts(std::vector<vec3f> const& vertices)
{
    std::vector<int> starts;
    for (std::size_t f = 0; f + 3 <= vertices.size(); f += 3)
        starts.push_back(static_cast<int>(f));
    return starts;
}

// Adds up the starts at every level, not just in leaves, so a triangle lost or stored twice
// changes the total. Null counts as zero because empty quarters are null children.
std::size_t CountTriangles(QuadNode const* node)
{
    if (!node)
        return 0;
    std::size_t n = node->m_FaceStarts.size();
    for (QuadNode const* child : node->m_Children)
        n += CountTriangles(child);
    return n;
}

TEST(GroundQuadTree, EighteenTrianglesMakeALeafNineteenSplit)
{
    for (int count : {18, 19})
    {
        OpenGLMesh mesh;
        // Five to a row, so the centres all differ and 19 triangles can really be divided; equal
        // centres would end in a single leaf at any count.
        for (int i = 0; i < count; ++i)
            AddTriangle(mesh.m_Vertices, static_cast<float>(i % 5), static_cast<float>(i / 5));
        std::unique_ptr<QuadNode> root(OpenGLWorldObject::CreateQaudTreeForMesh(&mesh));
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->m_IsMeshRoot);
        EXPECT_EQ(root->m_IsLeaf, count == 18) << count;
        EXPECT_EQ(CountTriangles(root.get()), static_cast<std::size_t>(count));
        // A leaf holds the starts itself; after a split they are found only further down and the
        // parent's list is empty.
        if (count == 18)
            EXPECT_EQ(root->m_FaceStarts.front(), 0);
        else
            EXPECT_TRUE(root->m_FaceStarts.empty());
    }
}

TEST(GroundQuadTree, QuartersFollowXAndYAndTiesGoToTheLast)
{
    // Corners of the box at (-10, -10) and (10, 10) fix the centre at 0.
    std::vector<vec3f> v;
    // -9.9 - 0.1 gives the edge at -10. These two triangles are sorted as well: the low one goes
    // to child 3, the high one to child 0.
    AddTriangle(v, -9.9f, -9.9f);
    AddTriangle(v, 9.9f, 9.9f);
    // Child 0 takes x and y above the centre, 1 x above and y below, 2 the reverse, 3 the rest.
    // The last two rows lie on a dividing line and go to 3. For {5, 0} the mean of the corners is
    // below 0 and would point to child 1, so the mean is not what decides.
    struct Quarter
    {
        float x, y;
        int child;
    } const quarters[] = {{5, 5, 0}, {5, -5, 1}, {-5, 5, 2}, {-5, -5, 3}, {0, 5, 3}, {5, 0, 3}};
    for (Quarter const& q : quarters)
        for (int k = 0; k < 4; ++k)
            AddTriangle(v, q.x, q.y, static_cast<float>(k));
    // z plays no part, even far out.
    AddTriangle(v, 5, 5, 1000);

    // 2 corner triangles, 6 * 4 from the table and the far one make 27, above the 18 a leaf takes
    // here. Called directly, CreateQuadNode does not mark the root as a mesh root.
    std::unique_ptr<QuadNode> root(OpenGLWorldObject::CreateQuadNode(Starts(v), v));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->m_IsLeaf);
    EXPECT_FALSE(root->m_IsMeshRoot);
    ASSERT_NE(root->m_Children[0], nullptr);
    // Four from the table, the high corner triangle and the one at z = 1000.
    EXPECT_EQ(CountTriangles(root->m_Children[0]), 4u + 1 + 1);
    // Six triangles come before this quarter's four, two corners and four for child 0, so its
    // first start is 6 * 3 = 18.
    EXPECT_EQ(CountTriangles(root->m_Children[1]), 4u);
    EXPECT_EQ(CountTriangles(root->m_Children[2]), 4u);
    // Three table rows of four, two of them ties, and the low corner triangle.
    EXPECT_EQ(CountTriangles(root->m_Children[3]), 4u * 3 + 1);
    // Face order is kept within a quarter.
    EXPECT_EQ(root->m_Children[1]->m_FaceStarts, (std::vector<int>{18, 21, 24, 27}));
    // The corners are floats and the box is double, hence the tolerance. The box does cover z,
    // although z has no say in the split.
    EXPECT_NEAR(root->m_Lower[0], -10.0, 1e-6);
    EXPECT_NEAR(root->m_Upper[2], 1000.0, 1e-6);
}

TEST(GroundQuadTree, AnEmptyQuarterIsANullChild)
{
    std::vector<vec3f> v;
    // Ten pairs make 20 triangles, enough to split, all in two opposite quarters around a centre
    // at 0. Whoever walks the tree has to expect null children.
    for (int i = 0; i < 10; ++i)
    {
        AddTriangle(v, 5.0f + i * 0.1f, 5.0f);
        AddTriangle(v, -5.0f - i * 0.1f, -5.0f);
    }
    std::unique_ptr<QuadNode> root(OpenGLWorldObject::CreateQuadNode(Starts(v), v));
    ASSERT_FALSE(root->m_IsLeaf);
    EXPECT_NE(root->m_Children[0], nullptr);
    EXPECT_EQ(root->m_Children[1], nullptr);
    EXPECT_EQ(root->m_Children[2], nullptr);
    EXPECT_NE(root->m_Children[3], nullptr);
}

TEST(GroundQuadTree, TrianglesThatCannotBeSeparatedShareOneLeaf)
{
    // Forty copies of one triangle would otherwise be split without end.
    std::vector<vec3f> v;
    for (int i = 0; i < 40; ++i)
        AddTriangle(v, 3, 3);
    std::unique_ptr<QuadNode> root(OpenGLWorldObject::CreateQuadNode(Starts(v), v));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->m_IsLeaf);
    // 18 is therefore no upper limit for a leaf: code that reads m_FaceStarts must cope with
    // longer lists.
    EXPECT_EQ(root->m_FaceStarts.size(), 40u);
}

TEST(GroundQuadTree, MeshesWithoutWholeTrianglesGiveNoTree)
{
    EXPECT_EQ(OpenGLWorldObject::CreateQaudTreeForMesh(nullptr), nullptr);
    OpenGLMesh mesh;
    EXPECT_EQ(OpenGLWorldObject::CreateQaudTreeForMesh(&mesh), nullptr);
    // Two stray corners after a triangle are no triangle.
    AddTriangle(mesh.m_Vertices, 0, 0);
    // Five corners hold one whole triangle. The strays at 50 must not stretch the box either, so
    // its upper x stays near 0.1.
    mesh.m_Vertices.push_back(vec3f(50.0f, 50.0f, 50.0f));
    mesh.m_Vertices.push_back(vec3f(50.0f, 50.0f, 50.0f));
    std::unique_ptr<QuadNode> root(OpenGLWorldObject::CreateQaudTreeForMesh(&mesh));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_FaceStarts, (std::vector<int>{0}));
    EXPECT_LT(root->m_Upper[0], 1.0);
}

TEST(GroundQuadTree, APlainTreeReplacesTheWorldsTree)
{
    OpenGLMesh mesh;
    AddTriangle(mesh.m_Vertices, 1, 1);
    OpenGLWorldObject world(-1, -1, -1);
    // Without a mesh the call returns quietly and the world has no tree.
    world.CreateQuadTreeFromMesh(nullptr);
    EXPECT_EQ(world.m_QuadTree, nullptr);
    world.CreateQuadTreeFromMesh(&mesh);
    ASSERT_NE(world.m_QuadTree, nullptr);
    // Unlike the root from CreateQaudTreeForMesh, this one is not marked as a mesh root.
    EXPECT_FALSE(world.m_QuadTree->m_IsMeshRoot);
    EXPECT_EQ(world.m_QuadTree->m_MeshID, -1);
    // A second call with a tree already in place must work and leave a tree behind.
    world.CreateQuadTreeFromMesh(&mesh);
    EXPECT_NE(world.m_QuadTree, nullptr);
}

TEST(GroundQuadTree, GroupingBoxesCoverTheirChildren)
{
    QuadNode group;
    group.m_IsLeaf = false;
    group.m_Lower = vec3(-1.0, -1.0, -1.0);
    group.m_Upper = vec3(1.0, 1.0, 1.0);
    // No children: the box stays.
    group.UpdateRootNodesGeometry();
    EXPECT_EQ(group.m_Upper, vec3(1.0, 1.0, 1.0));

    // Slots 0 and 2 stay null, so the update has to skip gaps between children.
    group.m_Children[1] = new QuadNode();
    group.m_Children[1]->m_Lower = vec3(2.0, 0.0, 5.0);
    group.m_Children[1]->m_Upper = vec3(3.0, 1.0, 6.0);
    group.m_Children[3] = new QuadNode();
    group.m_Children[3]->m_Lower = vec3(-4.0, 0.5, 5.5);
    group.m_Children[3]->m_Upper = vec3(0.0, 0.75, 8.0);
    group.UpdateRootNodesGeometry();
    // Each axis takes the smallest lower and the largest upper value of the children. The old
    // lower z of -1 is gone, so the box is built anew rather than widened; the centre is the
    // middle of the new box, (-4 + 3) / 2 = -0.5 in x.
    EXPECT_EQ(group.m_Lower, vec3(-4.0, 0.0, 5.0));
    EXPECT_EQ(group.m_Upper, vec3(3.0, 1.0, 8.0));
    EXPECT_EQ(group.m_Centre, vec3(-0.5, 0.5, 6.5));

    // A leaf keeps its own box.
    QuadNode leaf;
    // m_IsLeaf is not touched here: a new node counts as a leaf, which is why the group above had
    // to clear it.
    leaf.m_Children[0] = new QuadNode();
    leaf.m_Children[0]->m_Upper = vec3(9.0, 9.0, 9.0);
    leaf.UpdateRootNodesGeometry();
    EXPECT_EQ(leaf.m_Upper, vec3());
}

} // namespace
