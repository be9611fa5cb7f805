// The OpenGL renderer's world object and particle slots: reading the world
// section, the sky box and terrain passes with the ground's culling, and the
// particle generators' creation, updating and switching.
#include "graphics/opengl/OpenGLGraphics.h"

#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/opengl/ClipMatrix.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/scene/QuadNode.h"
#include "graphics/scene/WorldSection.h"

#include <GL/glew.h>

namespace Render
{

WorldObject* OpenGLGraphics::CreateWorldObject(std::istream& stream)
{
    if (m_WorldObject)
        return m_WorldObject;
    m_WorldObject =
        WorldSection::Read(*this, stream, [this](int id) -> OpenGLMesh* { return FindMesh(id); });
    return m_WorldObject;
}

void OpenGLGraphics::DrawSkyBox()
{
    OpenGLWorldObject const* const world = m_WorldObject;
    if (!world || !world->m_Visible || !world->m_SkyBoxShown)
        return;
    // Drawn after the opaque scene, at the far plane and without writing
    // depth: only where nothing has drawn yet does the sky pass the depth
    // test, so it shows what drawing it first under everything showed, at
    // the cost of the pixels it shows.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDepthRange(1.0, 1.0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPushMatrix();
    glTranslated(world->m_SkyBoxOffset[0] + m_Camera.center[0],
                 world->m_SkyBoxOffset[1] + m_Camera.center[1],
                 world->m_SkyBoxOffset[2] + m_Camera.center[2]);
    glScaled(world->m_Scale[0] + world->m_SkyBoxScale[0],
             world->m_Scale[1] + world->m_SkyBoxScale[1],
             world->m_Scale[2] + world->m_SkyBoxScale[2]);

    if (world->m_FloorTexture != NullResourceID)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(world->m_FloorTexture));
        glBegin(GL_QUADS);
        glTexCoord2d(0, 1);
        glVertex3d(1, 0, -1);
        glTexCoord2d(0, 0);
        glVertex3d(-1, 0, -1);
        glTexCoord2d(1, 0);
        glVertex3d(-1, 0, 1);
        glTexCoord2d(1, 1);
        glVertex3d(1, 0, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }

    bool const textured = world->m_SkyBoxTexture != NullResourceID;
    if (textured)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(world->m_SkyBoxTexture));
    }
    else
        glDisable(GL_TEXTURE_2D);
    std::size_t const vertices = world->m_SkyBoxVertices.size();
    std::size_t const coords = world->m_SkyBoxTexCoords.size();
    glBegin(GL_TRIANGLES);
    for (auto const& triangle : world->m_SkyBoxTriangles)
    {
        for (std::size_t k = 0; k < 3; ++k)
        {
            std::size_t const index = static_cast<std::size_t>(triangle[k]);
            if (index >= vertices)
                continue;
            if (textured && index < coords)
                glTexCoord2d(world->m_SkyBoxTexCoords[index][0],
                             world->m_SkyBoxTexCoords[index][1]);
            glVertex3dv(world->m_SkyBoxVertices[index].data());
        }
    }
    glEnd();
    glPopMatrix();
    if (textured)
        glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
}

void OpenGLGraphics::DrawTerrain()
{
    OpenGLWorldObject const* const world = m_WorldObject;
    if (world && world->m_Visible)
    {
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        // The ground comes after the meshes standing on it, so that what
        // they hide of it is not shaded; at equal depth it still wins, as
        // it did when it was drawn before them.
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        glPushMatrix();
        glTranslated(world->m_Position[0], world->m_Position[1], world->m_Position[2]);
        if (world->m_Rotation[0] != 0)
            glRotated(world->m_Rotation[0], 1, 0, 0);
        if (world->m_Rotation[1] != 0)
            glRotated(world->m_Rotation[1], 0, 1, 0);
        if (world->m_Rotation[2] != 0)
            glRotated(world->m_Rotation[2], 0, 0, 1);
        glScaled(world->m_Scale[0], world->m_Scale[1], world->m_Scale[2]);
        // The planes now lie in the ground meshes' own space, that of the
        // tree's boxes.
        math::matrix<double, 4> groundClip = ReadClipMatrix();
        m_GroundFrustum.CreateFrustum(groundClip);
        DrawQuadTree(world->m_QuadTree);
        glPopMatrix();
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
    }
}

void OpenGLGraphics::DrawQuadTree(QuadNode* node)
{
    if (!node || CullQuadTree(node))
        return;
    if (!node->m_IsMeshRoot)
    {
        for (QuadNode* child : node->m_Children)
            DrawQuadTree(child);
        return;
    }
    // A mesh unloaded since the world was read leaves its root behind.
    auto const found = m_Meshes.find(node->m_MeshID);
    if (found == m_Meshes.end() || !found->second)
        return;
    bool const textured = node->m_TextureID != NullResourceID;
    if (textured)
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(node->m_TextureID));
    }
    glBegin(GL_TRIANGLES);
    DrawQuadNode(node, found->second, textured);
    glEnd();
    if (textured)
        glDisable(GL_TEXTURE_2D);
}

void OpenGLGraphics::DrawQuadNode(QuadNode* node, OpenGLMesh* mesh, bool textured)
{
    if (!node || !mesh)
        return;
    if (!node->m_IsMeshRoot && CullQuadTree(node))
        return;
    if (!node->m_IsLeaf)
    {
        for (QuadNode* child : node->m_Children)
            DrawQuadNode(child, mesh, textured);
        return;
    }
    std::size_t const corners = mesh->m_Vertices.size();
    // A mesh with fewer texture coordinates than corners draws the rest
    // with the last coordinate sent.
    std::size_t const coords = mesh->m_TexCoords.size();
    for (int start : node->m_FaceStarts)
    {
        std::size_t const f = static_cast<std::size_t>(start);
        if (f + 3 > corners)
            continue;
        for (std::size_t j = 0; j < 3; ++j)
        {
            if (textured && f + j < coords)
                glTexCoord2fv(mesh->m_TexCoords[f + j].data());
            glVertex3fv(mesh->m_Vertices[f + j].data());
        }
    }
}

bool OpenGLGraphics::CullQuadTree(QuadNode* node)
{
    if (!node)
        return true;
    math::vector<double, 3> const& c = node->m_Centre;
    if (m_GroundFrustum.CheckPoint(c[0], c[1], c[2]))
        return false;
    // Culled only when one plane has the whole box outside it. A box the
    // view merely crosses, its centre and corners all out of sight (a large
    // ground node seen from close by), must still be drawn.
    math::vector<double, 3> const& U = node->m_Upper;
    math::vector<double, 3> const& L = node->m_Lower;
    math::vector<double, 3> const corners[8] = {
        {U[0], U[1], U[2]}, {U[0], L[1], U[2]}, {L[0], L[1], U[2]}, {L[0], U[1], U[2]},
        {U[0], U[1], L[2]}, {U[0], L[1], L[2]}, {L[0], L[1], L[2]}, {L[0], U[1], L[2]}};
    for (math::vector<double, 4> const& plane : m_GroundFrustum.m_Planes)
    {
        bool allOutside = true;
        for (math::vector<double, 3> const& corner : corners)
        {
            if (plane[0] * corner[0] + plane[1] * corner[1] + plane[2] * corner[2] + plane[3] >= 0)
            {
                allOutside = false;
                break;
            }
        }
        if (allOutside)
            return true;
    }
    return false;
}

ParticleGenerator* OpenGLGraphics::CreateParticleGenerator(int textureID, int maxParticles,
                                                           bool screen)
{
    if (!FindTexture(textureID))
        throw BadResourceID();
    Particle::OpenGLParticleGenerator* const generator =
        new Particle::OpenGLParticleGenerator(textureID, screen, maxParticles);
    if (m_UseParticles)
        generator->m_Pool = m_ParticleManager;
    AddParticleGenerator(generator, screen);
    return generator;
}

void OpenGLGraphics::UpdateParticles(int time)
{
    if (!m_UseParticles)
        return;
    for (Particle::OpenGLParticleGenerator* generator : m_ParticleGenerators)
        generator->UpdateParticles(time);
    for (Particle::OpenGLParticleGenerator* generator : m_ScreenParticleGenerators)
        generator->UpdateParticles(time);
}

void OpenGLGraphics::UseParticles(bool on)
{
    if (on == m_UseParticles)
        return;
    m_UseParticles = on;
    for (auto const* list : {&m_ParticleGenerators, &m_ScreenParticleGenerators})
    {
        for (Particle::OpenGLParticleGenerator* generator : *list)
        {
            if (!on)
                generator->EndAllEffects();
            generator->m_Pool = on ? m_ParticleManager : nullptr;
        }
    }
}

} // namespace Render
