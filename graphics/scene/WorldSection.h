// Render::WorldSection: reads the world section of a level's scene file into
// a world object, and releases what a world object names.
//
// The section is three tags, each at the start of a line: "<Skybox>" and the
// sky texture's path; "<Ground_Textures>", any text up to a ':', a count and
// that many (index, path) pairs; "<Ground_Meshes>", any text up to a ':', a
// count of at most 64 and that many (texture index, mesh file) pairs, the
// index -5 naming the sky texture. Paths are relative to the working
// directory; mesh files are dynamic triangle lists. Read leaves the stream
// just after the last mesh entry.
//
// Both renderers use it: the renderer passes itself for loading and
// unloading and a lookup of its loaded meshes by id. A mesh file that cannot
// be read is lost alone, with one line on stderr naming it: the sky and the
// other meshes still draw. On any other failure (a tag or count missing, a
// list cut short) the section's textures and meshes are unloaded again:
// Read returns null, or throws Render::Graphics::BadSize (more than 64
// meshes, or a texture whose sides are not powers of two). A texture that
// does not load is no failure: the meshes that name it are drawn
// untextured.
#pragma once

#include <functional>
#include <iosfwd>

namespace Render
{

class Graphics;
class OpenGLMesh;
class OpenGLWorldObject;

class WorldSection
{
public:
    static constexpr int Max_Ground_Meshes = 64;

    using MeshLookup = std::function<OpenGLMesh*(int meshID)>;

    // A new world object (the caller's to keep), or null.
    static OpenGLWorldObject* Read(Graphics& graphics, std::istream& scene,
                                   MeshLookup const& findMesh);
    // Unloads the world's textures (and frees their images) and its meshes,
    // then deletes it.
    static void Release(Graphics& graphics, OpenGLWorldObject* world);
};

} // namespace Render
