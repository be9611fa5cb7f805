// Mesh objects without a screen: what CreateMeshObject and
// CreateAnimMeshObject make of each kind of mesh id, the culling radius and
// its scale, and the back-to-front order of sorted objects.
#include "mesh_fixture_support.h"
#include "renderer_support.h"

#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLSortedMeshObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
using Render::Graphics;
using Render::OpenGLMeshObject;
using Render::OpenGLSortedMeshObject;
using vec3 = math::vector<double, 3>;
using vec3f = math::vector<float, 3>;

// Builds each mesh from text held in the test itself and then reads the fields of the created
// objects directly, so nothing has to be drawn. The renderer, m_graphics, comes from the base
// fixture.
class MeshObjects : public renderer_test::NullRendererTest
{
protected:
    int Load(std::string const& text, bool isStatic)
    {
        std::istringstream stream(text);
        return m_graphics->LoadMesh(stream, isStatic);
    }
    // Two triangles: the first around z = 0, the second around z = -5.
    int TwoTriangles()
    {
        // The text is a vertex count and the positions, then a coordinate count and the texture
        // coordinates. The first triangle has (0, 0) at all its corners and the second (1, 1), so
        // a coordinate read after sorting tells which triangle it came with.
        return Load("6\n0 0 0\n1 0 0\n0 1 0\n0 0 -5\n1 0 -5\n0 1 -5\n"
                    "6\n0 0\n0 0\n0 0\n1 1\n1 1\n1 1\n",
                    false);
    }
};

TEST_F(MeshObjects, IdsOfTheWrongKindAreRefused)
{
    int const texture =
        m_graphics->CreateTexture(m_graphics->CreateImage(2, 2, 24), false, false, false);
    int const square = Load(mesh_test::StaticSquare(), true);
    // A texture's id is a live resource id but not a mesh, so it must be refused just like an id
    // that was not handed out.
    EXPECT_THROW(m_graphics->CreateMeshObject(texture, -1, false, false), Graphics::BadResourceID);
    EXPECT_THROW(m_graphics->CreateMeshObject(12345, -1, false, false), Graphics::BadResourceID);
    // Sorting needs a triangle list, which a strip mesh has not.
    EXPECT_THROW(m_graphics->CreateMeshObject(square, -1, false, true), Graphics::BadResourceID);
    // Neither kind of still mesh will do for an animated object: first the static strip mesh, then
    // the triangle list.
    EXPECT_THROW(m_graphics->CreateAnimMeshObject(square, -1), Graphics::BadResourceID);
    EXPECT_THROW(m_graphics->CreateAnimMeshObject(TwoTriangles(), -1), Graphics::BadResourceID);
    // A refused call must leave no half-made object in the list.
    EXPECT_TRUE(m_graphics->MeshObjects().empty());
}

TEST_F(MeshObjects, AnObjectTakesTheMeshBoxAndTheGivenTexture)
{
    int const square = Load(mesh_test::StaticSquare(), true);
    auto* const object =
        dynamic_cast<OpenGLMeshObject*>(m_graphics->CreateMeshObject(square, 7, false, false));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->m_IsStatic);
    EXPECT_EQ(object->m_StaticMesh, m_graphics->StaticMeshes().at(square));
    EXPECT_EQ(object->m_Mesh, nullptr);
    // The test creates no texture, so 7 is simply expected back as it was given.
    EXPECT_EQ(object->m_TextureID, 7);
    EXPECT_EQ(object->m_ResourceID, square);
    EXPECT_EQ(object->m_BoxMin, vec3(-1.0, -1.0, 0.0));
    EXPECT_EQ(object->m_DisplayList, 0);
    // The box reaches from the origin to (-1, -1, 0), which gives sqrt(1 + 1 + 0).
    EXPECT_DOUBLE_EQ(object->m_Radius, std::sqrt(2.0));
    object->SetScale(vec3(2.0, 2.0, 2.0));
    EXPECT_DOUBLE_EQ(object->m_Radius, 2 * std::sqrt(2.0));

    // Once the box is in world space the scale no longer changes it.
    object->m_CullingOptimized = true;
    // The radius must be worked out afresh from the box: it drops back to sqrt(2), neither staying
    // at the 2 * sqrt(2) of the last scale nor growing to 5 * sqrt(2).
    object->SetScale(vec3(5.0, 5.0, 5.0));
    EXPECT_DOUBLE_EQ(object->m_Radius, std::sqrt(2.0));

    auto* const plain =
        dynamic_cast<OpenGLMeshObject*>(m_graphics->CreateMeshObject(square, -1, false, false));
    EXPECT_EQ(plain->m_TextureID, Graphics::NullResourceID);
}

TEST_F(MeshObjects, TheFartherTriangleComesFirst)
{
    int const mesh = TwoTriangles();
    auto* const object =
        dynamic_cast<OpenGLSortedMeshObject*>(m_graphics->CreateMeshObject(mesh, -1, false, true));
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->m_IsStatic);
    ASSERT_EQ(object->m_SortedVertices.size(), 6u);

    // From z = +10 the triangle at z = -5 is farther: it moves to the front
    // together with its texture coordinates.
    object->sort(vec3(0.0, 0.0, 10.0));
    EXPECT_EQ(object->m_SortedVertices[0], vec3f(0.0f, 0.0f, -5.0f));
    EXPECT_EQ(object->m_SortedTexCoords[0], (math::vector<float, 2>(1.0f, 1.0f)));
    // Each triangle takes three entries, so index 3 is the first corner of the one now drawn
    // second.
    EXPECT_EQ(object->m_SortedVertices[3], vec3f(0.0f, 0.0f, 0.0f));

    // From z = -20 the order turns round.
    object->sort(vec3(0.0, 0.0, -20.0));
    // The eye is now 20 away from the triangle at z = 0 and 15 from the one at z = -5. This call
    // starts from the order the last one left, so it has to swap them back.
    EXPECT_EQ(object->m_SortedVertices[0], vec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(object->m_SortedTexCoords[0], (math::vector<float, 2>(0.0f, 0.0f)));
}

TEST_F(MeshObjects, AnEyeAtTheOriginOnTheFirstFrameKeepsTheMeshOrder)
{
    int const mesh = TwoTriangles();
    auto* const object =
        dynamic_cast<OpenGLSortedMeshObject*>(m_graphics->CreateMeshObject(mesh, -1, false, true));
    // By distance alone the triangle at z = -5 would come first, being 5 away against 0. The
    // unchanged order shows that a first call with the eye at the origin does not sort.
    object->sort(vec3());
    EXPECT_EQ(object->m_SortedVertices[0], vec3f(0.0f, 0.0f, 0.0f));
}

TEST_F(MeshObjects, ASortedCopyHasACoordinateForEveryVertexAndSortsWholeTriangles)
{
    // Seven vertices, two coordinates: the copy pads the coordinates and
    // leaves the odd vertex at the end.
    int const mesh = Load("7\n0 0 0\n1 0 0\n0 1 0\n0 0 -5\n1 0 -5\n0 1 -5\n9 9 9\n"
                          "2\n0 0\n1 1\n",
                          false);
    // The loader has to accept a mesh whose two counts differ, or there would be nothing to pad.
    ASSERT_NE(mesh, Graphics::NullResourceID);
    auto* const object =
        dynamic_cast<OpenGLSortedMeshObject*>(m_graphics->CreateMeshObject(mesh, -1, false, true));
    EXPECT_EQ(object->m_SortedTexCoords.size(), 7u);
    object->sort(vec3(0.0, 0.0, 10.0));
    EXPECT_EQ(object->m_SortedVertices[0], vec3f(0.0f, 0.0f, -5.0f));
    // Six of the seven vertices form the two triangles that change places; index 6 belongs to
    // neither and must not move.
    EXPECT_EQ(object->m_SortedVertices[6], vec3f(9.0f, 9.0f, 9.0f));
}

TEST_F(MeshObjects, UnloadingAMeshRemovesTheObjectsMadeFromIt)
{
    int const square = Load(mesh_test::StaticSquare(), true);
    int const triangles = TwoTriangles();
    // Two objects share the square, so unloading it has to remove both and not stop at the first
    // match.
    m_graphics->CreateMeshObject(square, -1, false, false);
    m_graphics->CreateMeshObject(square, -1, true, false);
    Render::MeshObject* const kept = m_graphics->CreateMeshObject(triangles, -1, false, true);
    m_graphics->UnloadResource(square);
    ASSERT_EQ(m_graphics->MeshObjects().size(), 1u);
    // Comparing pointers shows that the survivor is the very object made from the other mesh, not
    // a new one.
    EXPECT_EQ(m_graphics->MeshObjects()[0], kept);
    EXPECT_EQ(m_graphics->StaticMeshes().count(square), 0u);
    m_graphics->DeleteObject(kept);
    EXPECT_TRUE(m_graphics->MeshObjects().empty());
}

TEST_F(MeshObjects, UnloadingATextureRemovesTheObjectsItShowsOnButSortedOnes)
{
    int const texture =
        m_graphics->CreateTexture(m_graphics->CreateImage(2, 2, 24), false, false, false);
    int const triangles = TwoTriangles();
    // This object and the next share both mesh and texture and differ only in the sorting flag, so
    // that flag alone decides which one stays.
    m_graphics->CreateMeshObject(triangles, texture, false, false);
    Render::MeshObject* const sorted =
        m_graphics->CreateMeshObject(triangles, texture, false, true);
    m_graphics->UnloadResource(texture);
    ASSERT_EQ(m_graphics->MeshObjects().size(), 1u);
    EXPECT_EQ(m_graphics->MeshObjects()[0], sorted);
    // Unloading the texture takes an object away but leaves the mesh it was made from loaded.
    EXPECT_EQ(m_graphics->Meshes().count(triangles), 1u);
}

} // namespace
