/*
 * Defines what needs the full object types, which the header only declares: the owning delete, the
 * conversions to GraphicObject and the drawing order.
 */
#include "graphics/scene/ScreenObjects.h"

#include "graphics/GraphicObject.h"
#include "graphics/scene/Sprite.h"

namespace Render
{

ScreenObjects::~ScreenObjects()
{
    delete m_Object;
}

ScreenSpriteObject::ScreenSpriteObject(Texture::OpenGLSprite* sprite) : ScreenObjects(sprite) {}

ScreenParticleObject::ScreenParticleObject(ParticleGenerator* generator) : ScreenObjects(generator)
{
}

bool ScreenObjectSorting::SortScreenObjects(ScreenObjects const* a, ScreenObjects const* b)
{
    GraphicObject const* const left = a->m_Object;
    GraphicObject const* const right = b->m_Object;
    // Two empty wrappers compare as equal, since neither may come before the other in a strict
    // order.
    if (!left || !right)
        return !left && right;
    if (left->m_Position[2] != right->m_Position[2])
        return left->m_Position[2] < right->m_Position[2];
    return left->m_ResourceID < right->m_ResourceID;
}

} // namespace Render
