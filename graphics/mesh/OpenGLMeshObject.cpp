/*
 * Sets up the culling sphere of a placed mesh and gives back its display lists. No list is made
 * here; they are only freed, through m_FreeDisplayList, and only when that function is set and the
 * list id is not 0.
 */
#include "graphics/mesh/OpenGLMeshObject.h"

#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLStaticMesh.h"

#include <algorithm>
#include <cmath>

namespace Render
{

// If both meshes are passed, the dynamic one wins and m_StaticMesh stays null.
OpenGLMeshObject::OpenGLMeshObject(int meshID, int textureID, OpenGLMesh* mesh,
                                   OpenGLStaticMesh* staticMesh)
    : MeshObject(meshID), m_Radius(1.0), m_CullingOptimized(false), m_DisplayList(0),
      m_FreeDisplayList(nullptr), m_PartLists(0), m_PartCount(0),
      m_IsStatic(mesh == nullptr && staticMesh != nullptr), m_Mesh(mesh),
      m_StaticMesh(mesh ? nullptr : staticMesh), m_MissingListReported(false)
{
    m_TextureID = textureID;
    m_Scale = math::vector<double, 3>(1.0, 1.0, 1.0);
    if (m_Mesh)
    {
        m_BoxMin = math::vector<double, 3>(m_Mesh->m_Min);
        m_BoxMax = math::vector<double, 3>(m_Mesh->m_Max);
    }
    else if (m_StaticMesh)
    {
        m_BoxMin = math::vector<double, 3>(m_StaticMesh->m_Min);
        m_BoxMax = math::vector<double, 3>(m_StaticMesh->m_Max);
    }
    OpenGLMeshObject::SetScale(m_Scale);
}

OpenGLMeshObject::~OpenGLMeshObject()
{
    if (m_DisplayList != 0 && m_FreeDisplayList)
        m_FreeDisplayList(m_DisplayList, 1);
    FreeParts();
}

void OpenGLMeshObject::FreeParts()
{
    if (m_PartLists != 0 && m_FreeDisplayList)
        m_FreeDisplayList(m_PartLists, m_PartCount);
    // Zeroed so that a second call, such as the destructor's after an earlier FreeParts, does not
    // free the lists twice.
    m_PartLists = 0;
    m_PartCount = 0;
    m_Parts.clear();
}

void OpenGLMeshObject::SetScale(math::vector<double, 3> const& scale)
{
    m_Scale = scale;
    math::vector<double, 3> a = m_BoxMin;
    math::vector<double, 3> b = m_BoxMax;
    // Once culling is optimized the box is already in world space, so scaling it again would size
    // the sphere wrongly.
    if (!m_CullingOptimized)
    {
        a = scale * m_BoxMin;
        b = scale * m_BoxMax;
    }
    m_Radius = std::sqrt(std::max(math::inner(a, a), math::inner(b, b)));
}

} // namespace Render
