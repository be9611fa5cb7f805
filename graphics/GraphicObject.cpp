/*
 * Sets the starting state that concrete scene objects inherit: visible, meshes untextured until
 * m_TextureID is set, particle generators keeping their texture as m_ResourceID.
 */
#include "graphics/GraphicObject.h"

#include "graphics/Graphics.h"

namespace Render
{

GraphicObject::GraphicObject(int resourceID) : m_Visible(true), m_ResourceID(resourceID) {}

MeshObject::MeshObject(int meshID) : GraphicObject(meshID), m_TextureID(Graphics::NullResourceID) {}

ParticleGenerator::ParticleGenerator(int textureID, bool screen, int maxParticles)
    : GraphicObject(textureID), m_MaxParticles(maxParticles), m_Screen(screen), m_DefaultSize(1.0),
      m_Blend(false)
{
}

} // namespace Render
