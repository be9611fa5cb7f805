/*
 * Wraps a sprite or a particle generator so that both are drawn through the same Draw call and can
 * be sorted by depth.
 */
#include "graphics/opengl/ScreenObjects.h"

#include "graphics/GraphicObject.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/opengl/OpenGLParticleGenerator.h"
#include "graphics/opengl/Sprite.h"

namespace Render
{

ScreenObjects::~ScreenObjects()
{
    // The wrapper owns its object, so whoever passed it in must not delete it too.
    delete m_Object;
}

ScreenSpriteObject::ScreenSpriteObject(Texture::OpenGLSprite* sprite) : ScreenObjects(sprite) {}

void ScreenSpriteObject::Draw(OpenGLGraphics* graphics, ViewFrustum*)
{
    if (graphics)
        graphics->DrawSprite(static_cast<Texture::OpenGLSprite*>(m_Object));
}

ScreenParticleObject::ScreenParticleObject(ParticleGenerator* generator) : ScreenObjects(generator)
{
}

void ScreenParticleObject::Draw(OpenGLGraphics*, ViewFrustum* frustum)
{
    // The constructor takes any ParticleGenerator, so the kind is checked here; null or another
    // kind draws nothing.
    if (auto* const generator = dynamic_cast<Particle::OpenGLParticleGenerator*>(m_Object))
        generator->DrawParticles(frustum);
}

bool ScreenObjectSorting::SortScreenObjects(ScreenObjects const* a, ScreenObjects const* b)
{
    GraphicObject const* const left = a->m_Object;
    GraphicObject const* const right = b->m_Object;
    // Null sorts before any object and two nulls tie, which keeps the ordering strict.
    if (!left || !right)
        return !left && right;
    if (left->m_Position[2] != right->m_Position[2])
        return left->m_Position[2] < right->m_Position[2];
    // At equal z the lower ID goes first: 3 before 7.
    return left->m_ResourceID < right->m_ResourceID;
}

} // namespace Render
