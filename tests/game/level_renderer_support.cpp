/*
 * Stands in for the real renderer by keeping plain bookkeeping instead of drawing. Create puts the
 * single instance into s_graphics, where the level finds it. Loads decode an image or note an id,
 * and the four containers then say what is alive: m_Images owns the images, m_Textures only points
 * into it, m_Meshes holds bare ids and m_Objects owns the placed objects. Deletes and unloads take
 * entries out again, so a test can compare the containers and the log with what it expects.
 */
#include "level_renderer_support.h"

#include "graphics/Image.h"

#include <algorithm>
#include <istream>

namespace level_test
{

namespace
{
// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 96 & 95 is
// 64. The lower bound also keeps out 0, which would pass the bit test, and 1.
bool IsPowerOfTwo(int n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}
} // namespace

LevelTestRenderer* LevelTestRenderer::Create()
{
    // A second instance would overwrite the pointer to the first, so a test that did not destroy
    // its renderer fails here at once.
    if (s_graphics)
        throw SetUpFailure();
    LevelTestRenderer* const renderer = new LevelTestRenderer();
    s_graphics = renderer;
    return renderer;
}

LevelTestRenderer::~LevelTestRenderer()
{
    // Textures need no loop of their own, since their images are also in m_Images; freeing through
    // both would delete them twice.
    for (Render::GraphicObject* object : m_Objects)
        delete object;
    for (Render::Texture::Image* image : m_Images)
        DeleteImageInternal(image);
}

int LevelTestRenderer::LoadMesh(std::istream& stream, bool isStatic)
{
    m_Calls.push_back(std::string("LoadMesh ") + (isStatic ? "static" : "dynamic"));
    if (m_FailMeshes || !stream.good())
        return NullResourceID;
    // Meshes and textures draw from one counter, so an id names one resource at most and
    // UnloadResource can try both containers.
    int const id = m_NextID++;
    m_Meshes.insert(id);
    return id;
}

int LevelTestRenderer::LoadTexture(std::string const& path, bool mipmap, bool alpha, bool reducible,
                                   bool compress)
{
    m_Calls.push_back("LoadTexture " + path + " " + std::to_string(mipmap) + std::to_string(alpha) +
                      std::to_string(reducible) + std::to_string(compress));
    Render::Texture::Image* const image = LoadImageInternal(path);
    if (!image)
        return NullResourceID;
    if (!IsPowerOfTwo(image->m_Width) || !IsPowerOfTwo(image->m_Height))
    {
        // The image is not in m_Images yet, so the destructor would miss it; it has to go before
        // the throw.
        DeleteImageInternal(image);
        throw BadSize();
    }
    m_Images.insert(image);
    int const id = m_NextID++;
    m_Textures[id] = image;
    return id;
}

Render::WorldObject* LevelTestRenderer::CreateWorldObject(std::istream& stream)
{
    m_Calls.push_back("CreateWorldObject");
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, 15, "<Ground_Meshes>") == 0)
        {
            // The line after the tag is eaten too, which leaves the stream where the scene reader
            // carries on. Without the tag the stream is read to its end and null comes back.
            std::getline(stream, line);
            FakeWorldObject* const world = new FakeWorldObject();
            m_Objects.push_back(world);
            return world;
        }
    return nullptr;
}

Render::Texture::Image* LevelTestRenderer::LoadTheImage(std::string const& path)
{
    m_Calls.push_back("LoadTheImage " + path);
    Render::Texture::Image* const image = LoadImageInternal(path);
    if (image)
        m_Images.insert(image);
    return image;
}

Render::Texture::Image* LevelTestRenderer::CreateImage(int width, int height, int bpp)
{
    Render::Texture::Image* const image = CreateImageInternal(width, height, bpp);
    if (image)
        m_Images.insert(image);
    return image;
}

Render::Texture::Image* LevelTestRenderer::GetImageFromTexture(int textureID)
{
    auto const found = m_Textures.find(textureID);
    return found == m_Textures.end() ? nullptr : found->second;
}

bool LevelTestRenderer::DeleteImage(Render::Texture::Image* image)
{
    m_Calls.push_back("DeleteImage");
    // An image that a texture still shows is refused and stays alive. A pointer that m_Images does
    // not hold is not deleted, yet the answer is true.
    for (auto const& texture : m_Textures)
        if (texture.second == image)
            return false;
    if (m_Images.erase(image))
        DeleteImageInternal(image);
    return true;
}

Render::MeshObject* LevelTestRenderer::CreateMeshObject(int meshID, int textureID, bool blended,
                                                        bool sorted)
{
    m_Calls.push_back("CreateMeshObject " + std::to_string(meshID) + " " +
                      std::to_string(textureID) + " " + std::to_string(blended) +
                      std::to_string(sorted));
    if (!m_Meshes.count(meshID))
        throw BadResourceID();
    FakeMeshObject* const object = new FakeMeshObject(meshID, textureID);
    m_Objects.push_back(object);
    return object;
}

void LevelTestRenderer::OptimizeCulling(Render::MeshObject* object)
{
    if (FakeMeshObject* const mesh = dynamic_cast<FakeMeshObject*>(object))
        mesh->m_Culled = true;
}

void LevelTestRenderer::UnloadResource(int resourceID)
{
    m_Calls.push_back("UnloadResource " + std::to_string(resourceID));
    m_Textures.erase(resourceID);
    m_Meshes.erase(resourceID);
}

void LevelTestRenderer::DeleteObject(Render::GraphicObject* object)
{
    auto const found = std::find(m_Objects.begin(), m_Objects.end(), object);
    // An unknown pointer returns before the log entry, so counting "DeleteObject" counts real
    // deletions.
    if (found == m_Objects.end())
        return;
    m_Calls.push_back("DeleteObject");
    m_Objects.erase(found);
    delete object;
}

std::string FixturePath(std::string const& name)
{
    return std::string("tests/game/fixtures/level/") + name;
}

} // namespace level_test
