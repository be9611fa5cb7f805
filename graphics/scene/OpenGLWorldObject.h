// Render::OpenGLWorldObject: the OpenGL renderer's world object, the sky box
// geometry and the ground's culling tree (the renderer draws both).
//
// The sky box is an open cylinder of unit radius and height around the y
// axis, seen from inside: vertex (cos a, y, sin a) lies on the lower rim for
// y = 0 and on the upper rim for y = 1. The continuous layout shares the
// vertices of neighbouring segments and lets u grow steadily around it; the
// mirrored layout gives each segment four vertices of its own and lets u run
// 0 -> 1 -> 0, every other copy of the picture reversed and upside down.
// Every triangle is counter-clockwise seen from the axis, so with back faces
// culled only the inside shows.
//
// The world object owns its quad tree; the textures and meshes listed in
// m_GroundTextures (the sky texture under -5) and m_GroundMeshes belong to
// the renderer, which unloads them when the world object is deleted through
// it. Nothing here needs an OpenGL context.
//
// The name says OpenGL because the OpenGL renderer made it first and the
// headless renderer, the level and the tests know the class by it; the
// class itself calls no OpenGL.
#pragma once

#include "graphics/GraphicObject.h"
#include "platform/Vector.h"

#include <map>
#include <vector>

namespace Render
{

class OpenGLMesh;
class QuadNode;

class OpenGLWorldObject : public WorldObject
{
public:
    // The index under which the sky texture stands in m_GroundTextures.
    static constexpr int Sky_Texture_Index = -5;
    // A set of triangles split into quarters by leaves of at most this many.
    static constexpr int Max_Leaf_Triangles = 18;

    // Starts with a four-segment continuous sky box, the picture repeated
    // four times.
    OpenGLWorldObject(int resourceID, int skyBoxTexture, int floorTexture);
    ~OpenGLWorldObject() override;
    OpenGLWorldObject(OpenGLWorldObject const&) = delete;
    OpenGLWorldObject& operator=(OpenGLWorldObject const&) = delete;

    void SetScale(math::vector<double, 3> const& scale) override { m_Scale = scale; }
    // Fewer than 3 segments change nothing. A mirrored request needs an even
    // segment count whose half the integer part of repeat divides; else the
    // continuous layout is built.
    void SetupSkyBox(int segments, double repeat, bool mirrored) override;
    // A mirrored sky box refuses, unchanged, a repeat its layout cannot show.
    void RemapSkyBoxTexture(double repeat) override;

    // The tree of the triangles with these face starts (a caller-owned new
    // node), or null for none. Leaves hold at most Max_Leaf_Triangles, except
    // where no split can separate the triangles (they then share one leaf).
    static QuadNode* CreateQuadNode(std::vector<int> const& faceStarts,
                                    std::vector<math::vector<float, 3>> const& vertices);
    // The tree of every whole triangle of the mesh, its root marked as a
    // mesh root (without ids); null for a null mesh or one without triangles.
    static QuadNode* CreateQaudTreeForMesh(OpenGLMesh* mesh);
    // Replaces m_QuadTree by the plain tree of one mesh (no mesh root, so
    // the terrain pass draws nothing of it).
    void CreateQuadTreeFromMesh(OpenGLMesh* mesh);

    std::vector<math::vector<double, 3>> m_SkyBoxVertices;
    std::vector<math::vector<int, 3>> m_SkyBoxTriangles;
    std::vector<math::vector<double, 2>> m_SkyBoxTexCoords;
    QuadNode* m_QuadTree;
    // Texture index as written in the scene file -> texture resource id.
    std::map<int, int> m_GroundTextures;
    // Mesh resource ids in scene file order.
    std::vector<int> m_GroundMeshes;

private:
    static QuadNode* CreateQuadNode(std::vector<int> const& faceStarts,
                                    std::vector<math::vector<float, 3>> const& vertices, int depth);
};

} // namespace Render
