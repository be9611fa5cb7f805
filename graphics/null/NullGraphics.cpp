/*
 * Runs a renderer's bookkeeping without drawing: loads and object requests go through the shared
 * registry, and many calls also leave a line of text in m_Calls. Create builds the one instance,
 * gives it a size and only then installs it as s_graphics. Opaque, blended and sorted mesh objects
 * share one list, animated ones sit in another and the world object is held alone, so deleting an
 * object starts with finding out which of these owns it. Textures and particle generators mainly
 * keep what they were given, for callers to read back.
 */
#include "graphics/null/NullGraphics.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLSortedMeshObject.h"
#include "graphics/mesh/OpenGLStaticMesh.h"
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/scene/WorldSection.h"

#include <sstream>
#include <string>

namespace Render
{

// The image's size is looked at only when mip-mapping is asked for. A request for a size that
// cannot have it is dropped silently, so UsingMipMapping tells what was granted, not what was
// asked.
NullTexture::NullTexture(int id, Texture::Image* image, bool mipmap, bool alpha, bool compress)
    : m_ResourceID(id), m_Image(image),
      m_MipMap(mipmap && Texture::CanMipMap(image->m_Width, image->m_Height)), m_Alpha(alpha),
      m_Compress(compress), m_Reloads(0)
{
}

int NullTexture::GetWidth() const
{
    return m_Image ? m_Image->m_Width : 0;
}

int NullTexture::GetHeight() const
{
    return m_Image ? m_Image->m_Height : 0;
}

NullParticleGenerator::NullParticleGenerator(int textureID, bool screen, int maxParticles)
    : ParticleGenerator(textureID, screen, maxParticles), m_Explosions(0), m_Sprays(0),
      m_Fireballs(0), m_Fireworks(0)
{
}

namespace
{

// "name a b c": the arguments in order, reals in their shortest usual form,
// flags as 0 or 1.
template <class... Args> std::string CallText(char const* name, Args... args)
{
    // With the stream's default format a double gets at most six significant digits and no
    // trailing zeros: 2.0 becomes 2 and 0.1234567 becomes 0.123457.
    std::ostringstream text;
    text << name;
    ((text << ' ' << args), ...);
    return text.str();
}

} // namespace

void NullParticleGenerator::CreateExplosion(int duration, int count, double size, bool gravity,
                                            int spread, int interval)
{
    ++m_Explosions;
    m_Calls.push_back(
        CallText("CreateExplosion", duration, count, size, gravity, spread, interval));
}

void NullParticleGenerator::CreateSpray(int duration, int count, double sourceRadius,
                                        double targetRadius, double size, bool gravity, int spread,
                                        int interval)
{
    ++m_Sprays;
    m_Calls.push_back(CallText("CreateSpray", duration, count, sourceRadius, targetRadius, size,
                               gravity, spread, interval));
}

void NullParticleGenerator::CreateFireball(int duration, int count, double radius, bool trail,
                                           double size, bool gravity)
{
    ++m_Fireballs;
    m_Calls.push_back(CallText("CreateFireball", duration, count, radius, trail, size, gravity));
}

void NullParticleGenerator::CreateFirework(int duration, int count, double startRadius,
                                           double endRadius, bool trail, double size, bool gravity,
                                           int burstLead, int spread, int interval)
{
    ++m_Fireworks;
    m_Calls.push_back(CallText("CreateFirework", duration, count, startRadius, endRadius, trail,
                               size, gravity, burstLead, spread, interval));
}

void NullParticleGenerator::SetMaxParticels(int max)
{
    // A negative limit is ignored and the old one stays; 0 is accepted.
    if (max >= 0)
        m_MaxParticles = max;
}

NullGraphics::NullGraphics()
    : m_Width(0), m_Height(0), m_UseInterpolation(true), m_Frustum(1), m_WorldObject(nullptr)
{
}

NullGraphics::~NullGraphics()
{
    // This class's own list owns the mesh objects, so they are deleted here, before the registry
    // frees what it holds.
    DeleteAll(m_MeshObjects);
    FreeMeshRegistry();
    delete m_WorldObject;
}

NullGraphics* NullGraphics::Create(int width, int height)
{
    if (s_graphics)
        throw SetUpFailure();
    NullGraphics* const graphics = new NullGraphics();
    try
    {
        // SetSize throws BadSize for a side of 0 or less. s_graphics is still unset then, so the
        // new renderer can be deleted and a later Create can succeed.
        graphics->SetSize(width, height);
    }
    catch (...)
    {
        delete graphics;
        throw;
    }
    // SetSize has just recorded itself; the caller is to start with an empty log.
    graphics->m_Calls.clear();
    s_graphics = graphics;
    return graphics;
}

void NullGraphics::ClearCallLogs()
{
    // Swapped with empty ones, so that the memory goes too.
    std::vector<std::string>().swap(m_Calls);
    std::vector<std::string>().swap(m_TextureLoads);
}

NullTexture* NullGraphics::MakeTexture(int id, Texture::Image* image, bool mipmap, bool alpha,
                                       bool compress)
{
    return new NullTexture(id, image, mipmap, alpha, compress);
}

int NullGraphics::LoadMesh(std::istream& stream, bool isStatic)
{
    // Noted before reading, so the call shows in the log even when the mesh turns out to be
    // unreadable.
    Record(isStatic ? "LoadMesh static" : "LoadMesh dynamic");
    return MeshRegistry::LoadMesh(stream, isStatic);
}

int NullGraphics::LoadAnimMesh(std::istream& stream)
{
    Record("LoadAnimMesh");
    return MeshRegistry::LoadAnimMesh(stream);
}

WorldObject* NullGraphics::CreateWorldObject(std::istream& stream)
{
    Record("CreateWorldObject");
    // One world at a time: a second call gives back the present object and leaves the stream
    // unread, until DeleteObject has cleared the pointer.
    if (m_WorldObject)
        return m_WorldObject;
    m_WorldObject =
        WorldSection::Read(*this, stream, [this](int id) -> OpenGLMesh* { return FindMesh(id); });
    return m_WorldObject;
}

FontFamily* NullGraphics::LoadFontFamily(std::string const& path)
{
    Record("LoadFontFamily " + path);
    return m_FontFamilies.Load(path, m_Width, m_Height);
}

void NullGraphics::ClearFontFamilies()
{
    Record("ClearFontFamilies");
    m_FontFamilies.Clear();
}

int NullGraphics::LoadTexture(std::string const& path, bool mipmap, bool alpha, bool reducible,
                              bool compress)
{
    m_TextureLoads.push_back(path + " " + std::to_string(mipmap) + " " + std::to_string(alpha) +
                             " " + std::to_string(reducible) + " " + std::to_string(compress));
    return GraphicsRegistry::LoadTexture(path, mipmap, alpha, reducible, compress);
}

void NullGraphics::ReloadTexture(int textureID)
{
    Record("ReloadTexture " + std::to_string(textureID));
    GraphicsRegistry::ReloadTexture(textureID);
}

// The unnamed blended flag is ignored: nothing is drawn, so one list for all kinds is enough.
MeshObject* NullGraphics::CreateMeshObject(int meshID, int textureID, bool, bool sorted)
{
    OpenGLMesh* const mesh = FindMesh(meshID);
    // Static meshes are searched only when no dynamic mesh has the id, so at most one of the two
    // pointers is set.
    OpenGLStaticMesh* const staticMesh = mesh ? nullptr : FindStaticMesh(meshID);
    // Sorting needs a triangle list: a static mesh has only strips.
    if (!mesh && (!staticMesh || sorted))
        throw BadResourceID();
    // NullResourceID asks for the mesh's own texture. The check above makes sure that one of the
    // two meshes exists, so staticMesh is not null when mesh is.
    int const texture = textureID != NullResourceID
                            ? textureID
                            : (mesh ? mesh->m_TextureID : staticMesh->m_TextureID);
    OpenGLMeshObject* const object = sorted
                                         ? new OpenGLSortedMeshObject(meshID, texture, mesh)
                                         : new OpenGLMeshObject(meshID, texture, mesh, staticMesh);
    m_MeshObjects.push_back(object);
    return object;
}

ParticleGenerator* NullGraphics::CreateParticleGenerator(int textureID, int maxParticles,
                                                         bool screen)
{
    // An unknown texture is refused before anything is made.
    if (!FindTexture(textureID))
        throw BadResourceID();
    NullParticleGenerator* const generator =
        new NullParticleGenerator(textureID, screen, maxParticles);
    AddParticleGenerator(generator, screen);
    return generator;
}

void NullGraphics::UpdateAllAnimation(int time)
{
    Record("UpdateAllAnimation " + std::to_string(time));
    // The interpolation setting is handed over on each update, so a change by UseInterpolation
    // takes effect at the next one.
    for (OpenGLAnimMeshObject* object : m_AnimMeshObjects)
        object->Animate(time, m_UseInterpolation, m_Meshes, m_Frustum);
}

void NullGraphics::UseInterpolation(bool on)
{
    m_UseInterpolation = on;
    Record(on ? "UseInterpolation on" : "UseInterpolation off");
}

void NullGraphics::UseMipMapping(bool on)
{
    m_UseMipMapping = on;
    Record(on ? "UseMipMapping on" : "UseMipMapping off");
}

void NullGraphics::UpdateScreenSprites()
{
    Record("UpdateScreenSprites");
    GraphicsRegistry::UpdateScreenSprites();
}

void NullGraphics::UpdateParticles(int time)
{
    Record("UpdateParticles " + std::to_string(time));
}

void NullGraphics::UseParticles(bool on)
{
    m_UseParticles = on;
    Record(on ? "UseParticles on" : "UseParticles off");
}

void NullGraphics::OptimizeCulling(MeshObject*)
{
    Record("OptimizeCulling");
}

void NullGraphics::SetSize(int width, int height)
{
    // Checked before anything is stored, so a refused size leaves the old size, the fonts and the
    // log as they were.
    if (width <= 0 || height <= 0)
        throw BadSize();
    m_Width = width;
    m_Height = height;
    m_FontFamilies.SetDeviceResolution(width, height);
    Record("SetSize " + std::to_string(width) + " " + std::to_string(height));
}

void NullGraphics::RenderAll()
{
    Record("RenderAll");
}

void NullGraphics::RemoveObjectsOfTexture(int id)
{
    auto const textured = [id](MeshObject const* object) { return object->m_TextureID == id; };
    // Sorted objects keep a texture that goes, as on screen.
    RemoveAndDeleteIf(
        m_MeshObjects, [&](OpenGLMeshObject const* object)
        { return textured(object) && !dynamic_cast<OpenGLSortedMeshObject const*>(object); });
    RemoveAndDeleteIf(m_AnimMeshObjects, textured);
}

void NullGraphics::RemoveObjectsOfMesh(int id)
{
    // Animated objects stay and are no longer animated, as on screen.
    RemoveAndDeleteIf(m_MeshObjects,
                      [id](GraphicObject const* object) { return object->m_ResourceID == id; });
}

void NullGraphics::DeleteObject(GraphicObject* object)
{
    // The test for null is needed because m_WorldObject is itself null while no world is loaded,
    // and a null object would otherwise match it.
    if (object && object == m_WorldObject)
    {
        OpenGLWorldObject* const world = m_WorldObject;
        // Cleared before the release, so World() no longer hands out the object while it is being
        // taken apart.
        m_WorldObject = nullptr;
        WorldSection::Release(*this, world);
        return;
    }
    // The object's dynamic type picks the list that owns it; what is neither an animated nor
    // another mesh object goes to the registry.
    if (OpenGLAnimMeshObject* const anim = dynamic_cast<OpenGLAnimMeshObject*>(object))
    {
        RemoveAndDelete(m_AnimMeshObjects, anim);
        return;
    }
    if (OpenGLMeshObject* const mesh = dynamic_cast<OpenGLMeshObject*>(object))
    {
        RemoveAndDelete(m_MeshObjects, mesh);
        return;
    }
    GraphicsRegistry::DeleteObject(object);
}

int NullGraphics::RenderToTexture(int textureID)
{
    Record("RenderToTexture " + std::to_string(textureID));
    NullTexture const* const texture = FindTexture(textureID);
    // Testing only the width for 0 is enough, as the height must equal it: 0 by 0 fails on the
    // width, 64 by 0 on the comparison.
    if (!texture || texture->GetWidth() == 0 || texture->GetWidth() != texture->GetHeight() ||
        texture->UsingMipMapping())
        return NullResourceID;
    return textureID;
}

void NullGraphics::SetCamera(camera const& view)
{
    m_Camera = view;
    Record("SetCamera");
}

} // namespace Render
