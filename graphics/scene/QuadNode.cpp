/*
 * Builds and frees tree nodes and refits a grouping node's box to its children; as only direct
 * children are read, refitting several levels has to go from the bottom up.
 */
#include "graphics/scene/QuadNode.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace Render
{

QuadNode::QuadNode()
    : m_Children{nullptr, nullptr, nullptr, nullptr}, m_IsLeaf(true), m_IsMeshRoot(false),
      m_MeshID(Graphics::NullResourceID), m_TextureID(Graphics::NullResourceID)
{
}

QuadNode::~QuadNode()
{
    for (QuadNode* child : m_Children)
        delete child;
}

void QuadNode::UpdateRootNodesGeometry()
{
    if (m_IsLeaf)
        return;
    // The first child seeds the box; starting from a fixed point would stretch it there. Children
    // spanning x 5 to 8 and 10 to 12 give 5 to 12, centre 8.5.
    bool first = true;
    math::vector<double, 3> lower, upper;
    for (QuadNode const* child : m_Children)
    {
        if (!child)
            continue;
        if (first)
        {
            lower = child->m_Lower;
            upper = child->m_Upper;
            first = false;
            continue;
        }
        for (std::size_t axis = 0; axis < 3; ++axis)
        {
            lower[axis] = std::min(lower[axis], child->m_Lower[axis]);
            upper[axis] = std::max(upper[axis], child->m_Upper[axis]);
        }
    }
    if (first)
        return;
    m_Lower = lower;
    m_Upper = upper;
    m_Centre = (m_Upper + m_Lower) * 0.5;
}

} // namespace Render
