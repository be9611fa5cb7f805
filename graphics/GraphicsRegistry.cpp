/*
 * Reads meshes from streams, files them by id and frees them, and makes the animated objects that
 * show them. An id is drawn only after a mesh has been read, so a failed load uses none up.
 * Dynamic and animated meshes share m_Meshes, which is why a lookup there says nothing of the
 * kind; static ones have their own map. Unloading takes the entry out of its map first and deletes
 * the mesh last.
 */
#include "graphics/GraphicsRegistry.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLStaticMesh.h"
#include "graphics/mesh/ParseStream.h"

#include <cstdio>
#include <memory>

namespace Render
{

int MeshRegistry::LoadMesh(std::istream& stream, bool isStatic)
{
    if (!parse_stream::begins_with_digit(stream))
    {
        std::fputs("**unknown mesh file format**\n", stderr);
        return NullResourceID;
    }
    if (isStatic)
    {
        std::unique_ptr<OpenGLStaticMesh> mesh = parse_stream::read_clean<OpenGLStaticMesh>(stream);
        if (!mesh)
            return NullResourceID;
        int const id = NextResourceID();
        m_StaticMeshes[id] = mesh.release();
        return id;
    }
    std::unique_ptr<OpenGLMesh> mesh = parse_stream::read_clean<OpenGLMesh>(stream);
    if (!mesh)
        return NullResourceID;
    int const id = NextResourceID();
    m_Meshes[id] = mesh.release();
    return id;
}

int MeshRegistry::LoadAnimMesh(std::istream& stream)
{
    std::unique_ptr<OpenGLAnimMesh> mesh = parse_stream::read_clean<OpenGLAnimMesh>(stream);
    if (!mesh)
        return NullResourceID;
    int const id = NextResourceID();
    m_Meshes[id] = mesh.release();
    return id;
}

AnimMeshObject* MeshRegistry::CreateAnimMeshObject(int meshID, int textureID)
{
    // The cast turns down a plain dynamic mesh as well as an unknown id, since both kinds come out
    // of the same map.
    OpenGLAnimMesh const* const mesh = dynamic_cast<OpenGLAnimMesh const*>(FindMesh(meshID));
    if (!mesh)
        throw BadResourceID();
    int const texture = textureID != NullResourceID ? textureID : mesh->m_TextureID;
    OpenGLAnimMeshObject* const object = new OpenGLAnimMeshObject(meshID, texture, *mesh);
    m_AnimMeshObjects.push_back(object);
    return object;
}

OpenGLMesh* MeshRegistry::FindMesh(int id) const
{
    auto const found = m_Meshes.find(id);
    return found != m_Meshes.end() ? found->second : nullptr;
}

OpenGLStaticMesh* MeshRegistry::FindStaticMesh(int id) const
{
    auto const found = m_StaticMeshes.find(id);
    return found != m_StaticMeshes.end() ? found->second : nullptr;
}

bool MeshRegistry::UnloadMesh(int id)
{
    auto const dynamic = m_Meshes.find(id);
    auto const fixed = m_StaticMeshes.find(id);
    if (dynamic == m_Meshes.end() && fixed == m_StaticMeshes.end())
        return false;
    // One of these two stays null, and deleting it below does nothing.
    OpenGLMesh* mesh = nullptr;
    OpenGLStaticMesh* staticMesh = nullptr;
    if (dynamic != m_Meshes.end())
    {
        mesh = dynamic->second;
        m_Meshes.erase(dynamic);
    }
    else
    {
        staticMesh = fixed->second;
        m_StaticMeshes.erase(fixed);
    }
    // The mesh is already out of its map, so FindMesh answers null during this call, yet it is
    // still alive for objects that point to it.
    RemoveObjectsOfMesh(id);
    delete mesh;
    delete staticMesh;
    return true;
}

void MeshRegistry::FreeMeshRegistry()
{
    // The animated objects were built with a reference to their mesh, so they go first.
    // RemoveObjectsOfMesh is not called here.
    DeleteAll(m_AnimMeshObjects);
    for (auto& entry : m_Meshes)
        delete entry.second;
    m_Meshes.clear();
    for (auto& entry : m_StaticMeshes)
        delete entry.second;
    m_StaticMeshes.clear();
}

} // namespace Render
