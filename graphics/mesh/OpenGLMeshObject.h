// Render::OpenGLMeshObject: a static or dynamic mesh placed in the scene,
// the level's props. Drawn through a display list that holds the mesh
// already moved, turned and scaled by the object's placement; the list is
// built by the renderer's OptimizeCulling (and rebuilt on every SetSize),
// so moving the object afterwards shows only once the lists are rebuilt.
//
// Culling uses a sphere of m_Radius: around m_Position, over the scaled
// mesh box, until OptimizeCulling has run; then around m_Centre, over the
// world-space box it computed (m_BoxMin and m_BoxMax relative to m_Centre;
// SetScale leaves them as they are).
//
// A large mesh also has parts: consecutive runs of its triangles (of its
// strips, for a static mesh), each in a display list of its own (from m_PartLists on, m_PartCount
// of them, freed with the object) with a world-space bounding sphere, so that the renderer draws
// only the parts in view: an opaque object's nearest first among all opaque parts, a blended
// object's in their order.
//
// Exactly one of m_Mesh and m_StaticMesh is set; both point into the
// renderer's mesh maps and are not owned. The renderer owns the object.
// Its destructor frees the object's display list through the function the
// renderer left with the list, so it must run while the OpenGL context that
// made the list is current (the renderer makes sure). The object itself
// calls no OpenGL; the name stays because the OpenGL renderer, the headless
// one and their tests all know the class by it.
#pragma once

#include "graphics/GraphicObject.h"

#include <vector>

namespace Render
{

class OpenGLMesh;
class OpenGLStaticMesh;

class OpenGLMeshObject : public MeshObject
{
public:
    // The box starts as the mesh's own; the radius follows from scale 1.
    OpenGLMeshObject(int meshID, int textureID, OpenGLMesh* mesh, OpenGLStaticMesh* staticMesh);
    ~OpenGLMeshObject() override;

    void SetScale(math::vector<double, 3> const& scale) override;
    // Frees the parts' lists (through m_FreeDisplayList) and forgets them.
    void FreeParts();

    struct Part
    {
        math::vector<double, 3> m_Centre;
        double m_Radius = 0.0;
        int m_List = 0;
    };

    double m_Radius;
    math::vector<double, 3> m_BoxMin;
    math::vector<double, 3> m_BoxMax;
    math::vector<double, 3> m_Centre;
    bool m_CullingOptimized;
    // The lists hold the texture binding, the placement and the geometry;
    // whoever calls them turns texturing on (when m_ListTextured: the
    // object had a texture when they were made), face culling and the
    // depth test.
    int m_DisplayList;
    bool m_ListTextured = false;
    // Frees `count` lists from `list` on; set by whoever made the lists
    // (null: none made).
    void (*m_FreeDisplayList)(int list, int count);
    std::vector<Part> m_Parts;
    int m_PartLists;
    int m_PartCount;
    bool m_IsStatic;
    OpenGLMesh* m_Mesh;
    OpenGLStaticMesh* m_StaticMesh;
    // Set once the missing display list has been reported: an object drawn without its list
    // says so on its first frame only, not on every frame.
    bool m_MissingListReported;
};

} // namespace Render
