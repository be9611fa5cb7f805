// What makes up the small world scene in tests/graphics/fixtures/world/,
// placed on a renderer the way the level places its own: the world section
// with its ground turned onto the floor, the crate (a static mesh) and the
// post (an animated mesh of two bones, "stand" and "swing"). Both meshes are
// z up like the level's, so they stand upright with an x rotation of -90.
// Used by the world scene GL tests and the benchmarks, which run from
// the repository root.
#pragma once

#include "graphics/Graphics.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLMeshObject.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/particles/OpenGLParticleGenerator.h"
#include "graphics/scene/OpenGLWorldObject.h"

#include <fstream>
#include <istream>
#include <string>

namespace world_scene
{

using vec3 = math::vector<double, 3>;

inline std::string const Fixtures = "tests/graphics/fixtures/world/";

// The post's animations, in the order its mesh file names them.
int const Stand = 0;
int const Swing = 1;

// The world section read from `scene`, placed: ground x/y turned onto the
// floor, the sky box lowered and widened. Null when the section is refused.
inline Render::OpenGLWorldObject* PlaceWorld(Render::OpenGLGraphics& graphics, std::istream& scene)
{
    auto* const world = dynamic_cast<Render::OpenGLWorldObject*>(graphics.CreateWorldObject(scene));
    if (world)
    {
        world->m_Rotation = vec3(-90.0, 0.0, 0.0);
        world->m_SkyBoxOffset = vec3(0.0, -5.0, 0.0);
        world->m_SkyBoxScale = vec3(30.0, 30.0, 30.0);
        world->SetupSkyBox(6, 3.0, true);
    }
    return world;
}

// The fixture's scene file, from its "<World_Info>" tag on.
inline Render::OpenGLWorldObject* PlaceFixtureWorld(Render::OpenGLGraphics& graphics)
{
    std::ifstream scene(Fixtures + "world.scn");
    std::string line;
    while (std::getline(scene, line) && line != "<World_Info>")
    {
    }
    return PlaceWorld(graphics, scene);
}

// The crate with its foot centre at `where`, its display list built. Null
// when the mesh does not load.
inline Render::OpenGLMeshObject* PlaceCrate(Render::OpenGLGraphics& graphics, vec3 const& where)
{
    std::ifstream file(Fixtures + "crate.mesh");
    int const mesh = graphics.LoadMesh(file, true);
    if (mesh == Render::Graphics::NullResourceID)
        return nullptr;
    int const texture = graphics.LoadTexture(Fixtures + "crate.bmp", false, false, false, false);
    auto* const crate = static_cast<Render::OpenGLMeshObject*>(
        graphics.CreateMeshObject(mesh, texture, false, false));
    crate->m_Position = where;
    crate->m_Rotation = vec3(-90.0, 0.0, 0.0);
    graphics.OptimizeCulling(crate);
    return crate;
}

// The post's mesh, with its two animation files; its id or -1.
inline int LoadPost(Render::OpenGLGraphics& graphics)
{
    std::ifstream file(Fixtures + "post.animesh");
    return graphics.LoadAnimMesh(file);
}

inline int LoadPostTexture(Render::OpenGLGraphics& graphics)
{
    return graphics.LoadTexture(Fixtures + "post.bmp", false, false, false, false);
}

// One post standing at `where`, playing and looping `animation`. It has no
// skin until the first UpdateAllAnimation.
inline Render::OpenGLAnimMeshObject* PlacePost(Render::OpenGLGraphics& graphics, int mesh,
                                               int texture, vec3 const& where, int animation)
{
    auto* const post =
        static_cast<Render::OpenGLAnimMeshObject*>(graphics.CreateAnimMeshObject(mesh, texture));
    post->m_Position = where;
    post->m_Rotation = vec3(-90.0, 0.0, 0.0);
    post->m_Animation = animation;
    post->m_NextAnimation = animation;
    return post;
}

// Three generators side by side on the spark texture, each running one
// explosion of 5000 particles that lasts ten minutes, as the benchmarks
// measure them.
inline void StartExplosions(Render::OpenGLGraphics& graphics)
{
    int const spark = graphics.LoadTexture(Fixtures + "spark.bmp", false, true, false, true);
    for (int g = 0; g < 3; ++g)
    {
        auto* const generator = static_cast<Render::Particle::OpenGLParticleGenerator*>(
            graphics.CreateParticleGenerator(spark, 5000, false));
        generator->m_Position = vec3(-4.0 + 4.0 * g, 2.0, 0.0);
        generator->m_Direction = vec3(0.0, 30.0, 0.0);
        generator->CreateExplosion(600000, 5000, 0.1, false, 0, 10);
    }
}

} // namespace world_scene
