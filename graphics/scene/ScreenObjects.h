// The screen overlay's wrappers: each holds one overlay sprite or overlay
// particle generator (m_Object, owned: deleting the wrapper deletes it),
// which the renderer draws in its overlay pass by the wrapper's kind. Callers never see the
// wrappers; the create operations with the screen flag return the wrapped object itself.
//
// SortScreenObjects orders wrappers by the z of their object's position,
// then by its resource id; the overlay is drawn in that order, so later
// ones appear over earlier ones.
#pragma once

namespace Render
{

class GraphicObject;
class ParticleGenerator;

namespace Texture
{
class OpenGLSprite;
}

class ScreenObjects
{
public:
    explicit ScreenObjects(GraphicObject* object) : m_Object(object) {}
    virtual ~ScreenObjects();
    ScreenObjects(ScreenObjects const&) = delete;
    ScreenObjects& operator=(ScreenObjects const&) = delete;

    // Null once the wrapper has let go of it.
    GraphicObject* m_Object;
};

class ScreenSpriteObject : public ScreenObjects
{
public:
    explicit ScreenSpriteObject(Texture::OpenGLSprite* sprite);
};

class ScreenParticleObject : public ScreenObjects
{
public:
    explicit ScreenParticleObject(ParticleGenerator* generator);
};

struct ScreenObjectSorting
{
    // Strict weak order for std::sort; wrappers that let go of their object
    // sort first.
    static bool SortScreenObjects(ScreenObjects const* a, ScreenObjects const* b);
};

} // namespace Render
