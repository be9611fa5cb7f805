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
Render::OpenGLWorldObject* PlaceWorld(Render::OpenGLGraphics& graphics, std::istream& scene);

// The fixture's scene file, from its "<World_Info>" tag on.
Render::OpenGLWorldObject* PlaceFixtureWorld(Render::OpenGLGraphics& graphics);

// The crate with its foot centre at `where`, its display list built. Null
// when the mesh does not load.
Render::OpenGLMeshObject* PlaceCrate(Render::OpenGLGraphics& graphics, vec3 const& where);

// The post's mesh, with its two animation files; its id or -1.
int LoadPost(Render::OpenGLGraphics& graphics);

int LoadPostTexture(Render::OpenGLGraphics& graphics);

// One post standing at `where`, playing and looping `animation`. It has no
// skin until the first UpdateAllAnimation.
Render::OpenGLAnimMeshObject* PlacePost(Render::OpenGLGraphics& graphics, int mesh, int texture,
                                        vec3 const& where, int animation);

// Three generators side by side on the spark texture, each running one
// explosion of 5000 particles that lasts ten minutes, as the benchmarks
// measure them.
void StartExplosions(Render::OpenGLGraphics& graphics);

} // namespace world_scene
