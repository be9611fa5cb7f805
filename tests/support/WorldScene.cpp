/*
 * Builds the fixture scene piece by piece on the renderer it is given. The world, crate and post
 * functions load or create an object, then set its placement and hand back the pointer;
 * StartExplosions returns nothing. The post takes separate steps: the ids from LoadPost and
 * LoadPostTexture are passed to PlacePost, so several posts can share one mesh and texture.
 */
#include "WorldScene.h"

#include <fstream>

namespace world_scene
{

Render::OpenGLWorldObject* PlaceWorld(Render::OpenGLGraphics& graphics, std::istream& scene)
{
    // The cast yields null both for a null result and for an object of another type, so the setup
    // below is skipped in either case.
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

Render::OpenGLWorldObject* PlaceFixtureWorld(Render::OpenGLGraphics& graphics)
{
    std::ifstream scene(Fixtures + "world.scn");
    std::string line;
    // The loop also consumes the tag line, so PlaceWorld starts reading at the line after it. The
    // whole line must match; if none does, the stream arrives already failed.
    while (std::getline(scene, line) && line != "<World_Info>")
    {
    }
    return PlaceWorld(graphics, scene);
}

Render::OpenGLMeshObject* PlaceCrate(Render::OpenGLGraphics& graphics, vec3 const& where)
{
    std::ifstream file(Fixtures + "crate.mesh");
    int const mesh = graphics.LoadMesh(file, true);
    // Tested before the texture is loaded, so a refused mesh leaves no texture or object behind.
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

int LoadPost(Render::OpenGLGraphics& graphics)
{
    std::ifstream file(Fixtures + "post.animesh");
    return graphics.LoadAnimMesh(file);
}

int LoadPostTexture(Render::OpenGLGraphics& graphics)
{
    return graphics.LoadTexture(Fixtures + "post.bmp", false, false, false, false);
}

Render::OpenGLAnimMeshObject* PlacePost(Render::OpenGLGraphics& graphics, int mesh, int texture,
                                        vec3 const& where, int animation)
{
    auto* const post =
        static_cast<Render::OpenGLAnimMeshObject*>(graphics.CreateAnimMeshObject(mesh, texture));
    post->m_Position = where;
    post->m_Rotation = vec3(-90.0, 0.0, 0.0);
    post->m_Animation = animation;
    // Current and next are the same index, so the post has no other animation to move on to.
    post->m_NextAnimation = animation;
    return post;
}

void StartExplosions(Render::OpenGLGraphics& graphics)
{
    int const spark = graphics.LoadTexture(Fixtures + "spark.bmp", false, true, false, true);
    for (int g = 0; g < 3; ++g)
    {
        auto* const generator = static_cast<Render::Particle::OpenGLParticleGenerator*>(
            graphics.CreateParticleGenerator(spark, 5000, false));
        // g of 0, 1 and 2 puts the generators at x = -4, 0 and 4.
        generator->m_Position = vec3(-4.0 + 4.0 * g, 2.0, 0.0);
        generator->m_Direction = vec3(0.0, 30.0, 0.0);
        // 600000 ms is the ten minutes; the 5000 matches the count given to
        // CreateParticleGenerator above.
        generator->CreateExplosion(600000, 5000, 0.1, false, 0, 10);
    }
}

} // namespace world_scene
