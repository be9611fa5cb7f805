// The scene objects the renderer hands out, down to their virtual
// operations: Render::GraphicObject and the abstract kinds built on it.
//
// Game code places an object by writing its public fields directly (or
// SetScale); the renderer owns every object and frees it on DeleteObject,
// on UnloadResource of what it shows, or when it is destroyed. The concrete
// classes live by subsystem (mesh objects and animated mesh objects in
// graphics/mesh/, the world object and sprites in graphics/scene/, particle
// generators in graphics/particles/); only graphics/opengl/ draws them.
#pragma once

#include "platform/Function.h"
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

// A placed animated mesh. Game code writes these members directly: set
// m_Animation to play another animation (from its first frame, at the next
// update), m_NextAnimation to what follows when it ends (the same index
// loops), m_EndCallback to hear once, with 0, that it ended and a different
// one took over (not owned; cleared when called), m_Speed to play faster or
// slower from where it is.
class AnimMeshObject : public MeshObject
{
public:
    explicit AnimMeshObject(int meshID)
        : MeshObject(meshID), m_Speed(1.0), m_Animation(0), m_NextAnimation(0),
          m_EndCallback(nullptr)
    {
    }

    double m_Speed;
    int m_Animation;
    int m_NextAnimation;
    utility::function::ufunobj<void, void>* m_EndCallback;
};

// The level's sky box and ground, read from the scene file's world section
// (Render::Graphics::CreateWorldObject). The ground is drawn under
// m_Position, m_Rotation and m_Scale; the sky box follows the camera's
// look-at point instead. m_Visible false hides both. The public fields take
// effect at the next frame, but changing the segment count, repeat or
// mirrored flag by hand does not rebuild the sky box: only SetupSkyBox and
// RemapSkyBoxTexture do.
class WorldObject : public GraphicObject
{
public:
    static constexpr int V_Upper_Point = 0;
    static constexpr int V_Lower_Point = 1;

    // Texture ids: -1 for untextured walls or no floor.
    explicit WorldObject(int resourceID, int skyBoxTexture = -1, int floorTexture = -1)
        : GraphicObject(resourceID), m_SkyBoxSegments(4), m_SkyBoxRepeat(4.0),
          m_SkyBoxMirrored(false), m_SkyBoxShown(true), m_SkyBoxV(1.0, 0.0),
          m_SkyBoxTexture(skyBoxTexture), m_FloorTexture(floorTexture)
    {
        m_Scale = math::vector<double, 3>(1.0, 1.0, 1.0);
    }

    // segments: wall segments around the cylinder (3 or more); repeat: how
    // often the picture shows around it; mirrored: every other copy
    // reversed and upside down, where segments and repeat allow it.
    virtual void SetupSkyBox(int segments, double repeat, bool mirrored) = 0;
    // New texture coordinates for another repeat (0 or less: one picture
    // per segment).
    virtual void RemapSkyBoxTexture(double repeat) = 0;

    int m_SkyBoxSegments;
    double m_SkyBoxRepeat;
    bool m_SkyBoxMirrored;
    // The sky box's base centre relative to the camera's look-at point.
    math::vector<double, 3> m_SkyBoxOffset;
    bool m_SkyBoxShown;
    // Added to m_Scale for the sky box.
    math::vector<double, 3> m_SkyBoxScale;
    // v of the upper and of the lower rim, for the continuous layout.
    math::vector<double, 2> m_SkyBoxV;
    int m_SkyBoxTexture;
    int m_FloorTexture;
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
