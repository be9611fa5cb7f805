// Render::QuadNode: one box of the ground's culling tree.
//
// From the top, a level's tree holds up to three levels of grouping nodes
// (no triangles, not mesh roots), then one mesh root per ground mesh (with
// the mesh's and its texture's resource ids), then the mesh's own
// subdivision, whose leaves list the triangles they hold by face start (the
// index of the triangle's first corner in the mesh's vertex list). A mesh
// small enough for one leaf has a mesh root that is its leaf. A node's box
// covers every corner of every triangle below it, in the ground meshes' own
// coordinates. A node owns its children and deletes them with itself.
#pragma once

#include "platform/Vector.h"

#include <vector>

namespace Render
{

class QuadNode
{
public:
    QuadNode();
    ~QuadNode();
    QuadNode(QuadNode const&) = delete;
    QuadNode& operator=(QuadNode const&) = delete;

    // A grouping node's box from its children's boxes, which must already
    // be right; a leaf, or a node without children, keeps its box.
    void UpdateRootNodesGeometry();

    // Each null when that quarter is empty.
    QuadNode* m_Children[4];
    math::vector<double, 3> m_Centre;
    math::vector<double, 3> m_Lower;
    math::vector<double, 3> m_Upper;
    bool m_IsLeaf;
    bool m_IsMeshRoot;
    // Set on mesh roots only; -1 otherwise.
    int m_MeshID;
    int m_TextureID;
    // Leaves only: the triangles held, in the mesh's order.
    std::vector<int> m_FaceStarts;
};

} // namespace Render
