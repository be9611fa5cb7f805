// The scene objects the renderer hands out, down to their virtual
// operations: Render::GraphicObject and the abstract kinds built on it.
//
// Game code places an object by writing its public fields directly (or
// SetScale); the renderer owns every object and frees it on DeleteObject,
// on UnloadResource of what it shows, or when it is destroyed. The concrete
// OpenGL classes (mesh objects, animated mesh objects, the world object,
// particle generators) live beside the code that draws them; sprites are in
// graphics/opengl/Sprite.h.
#pragma once

#include "platform/Vector.h"

namespace Render
{

class GraphicObject
{
public:
    explicit GraphicObject(int resourceID);
    virtual ~GraphicObject() {}
    // Every concrete class stores the scale; mesh objects also refresh their
    // culling data from it.
    virtual void SetScale(math::vector<double, 3> const& scale) = 0;

    math::vector<double, 3> m_Scale;
    // For overlay objects z is the drawing order (smaller first).
    math::vector<double, 3> m_Position;
    bool m_Visible;
    // The texture of sprites and particle generators; the mesh of mesh and
    // animated mesh objects.
    int m_ResourceID;
    // Degrees about x, then y, then z; each applied only when it is not 0.
    math::vector<double, 3> m_Rotation;
};

// A placed mesh. m_TextureID is what is drawn on it (-1: untextured).
class MeshObject : public GraphicObject
{
public:
    explicit MeshObject(int meshID);

    int m_TextureID;
};

// A placed animated mesh; its animation state comes with the animation code.
class AnimMeshObject : public MeshObject
{
public:
    explicit AnimMeshObject(int meshID) : MeshObject(meshID) {}
};

// The level's sky box and ground, read from the scene file.
class WorldObject : public GraphicObject
{
public:
    explicit WorldObject(int resourceID) : GraphicObject(resourceID) {}

    // repeat: how often the picture shows around the box; mirrored: every
    // other repeat reversed and upside down.
    virtual void SetupSkyBox(int repeat, double height, bool mirrored) = 0;
    virtual void RemapSkyBoxTexture(double offset) = 0;
};

// An emitter of particle effects on one texture. Effects start at
// m_Position; m_Direction and m_Acceleration shape them.
class ParticleGenerator : public GraphicObject
{
public:
    ParticleGenerator(int textureID, bool screen, int maxParticles);

    virtual void CreateExplosion(int duration, int count, double size, bool gravity, int spread,
                                 int interval) = 0;
    virtual void CreateSpray(int duration, int count, double sourceRadius, double targetRadius,
                             double size, bool gravity, int spread, int interval) = 0;
    virtual void CreateFireball(int duration, int count, double radius, bool trail, double size,
                                bool gravity) = 0;
    virtual void CreateFirework(int duration, int count, double startRadius, double endRadius,
                                bool trail, double size, bool gravity, int burstLead, int spread,
                                int interval) = 0;
    virtual void SetMaxParticels(int max) = 0;

    int m_MaxParticles;
    // Drawn in the screen overlay: no depth test, z ignored, never culled.
    bool m_Screen;
    math::vector<double, 3> m_Direction;
    // Units per second squared, for effects made with the gravity flag.
    math::vector<double, 3> m_Acceleration;
    // Used when a create operation passes a negative size.
    double m_DefaultSize;
    bool m_Blend;
};

} // namespace Render
