// Render::GraphicsRegistry: what every renderer keeps of images, textures,
// sprites, overlay objects and particle generators, and the operations on
// them that do not depend on how things are drawn.
//
// The OpenGL renderer and the null renderer of the headless tests both
// derive from it, so ids, lookups, unloading and deletion behave the same in
// both. TextureT is the renderer's texture class (it must have m_ResourceID
// and the Texture::GraphicTexture operations); GeneratorT its particle
// generator class. A derived renderer supplies MakeTexture, draws, and adds
// the kinds of resource it alone knows (mesh objects, the world object) by
// overriding DeleteObject and calling this one last.
//
// Meshes (MeshRegistry, the registry's own base) are read, kept, looked up
// and unloaded the same way by both renderers too; how their mesh objects
// are listed is each renderer's own.
//
// Ownership: the registry owns every image, texture, world sprite, overlay
// wrapper (which owns its sprite or generator) and world generator; the
// screen generator list only points into the wrappers. Resource ids come
// from one counter for the whole run (NextResourceID), never reused.
#pragma once

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/scene/ScreenObjects.h"
#include "graphics/scene/Sprite.h"

#include <algorithm>
#include <istream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Render
{

class OpenGLMesh;
class OpenGLStaticMesh;
class OpenGLAnimMeshObject;

// The run's one resource id counter: 0, 1, 2 ... for textures and meshes
// alike, across every renderer ever made.
int NextResourceID();

// The meshes every renderer keeps: dynamic (and animated) and static ones
// by id, and the animated mesh objects made from them. It owns the meshes
// and the animated objects; the renderer frees them with FreeMeshRegistry.
class MeshRegistry : public Graphics
{
public:
    // "**unknown mesh file format**" on stderr and NullResourceID for a stream
    // that does not start with a number; NullResourceID for one that cannot
    // be read.
    int LoadMesh(std::istream& stream, bool isStatic) override;
    int LoadAnimMesh(std::istream& stream) override;
    // Throws BadResourceID unless meshID is an animated mesh. NullResourceID
    // as textureID takes the mesh's own texture.
    AnimMeshObject* CreateAnimMeshObject(int meshID, int textureID) override;

    // Read-only views of the mesh registry, for the world code and tests.
    std::map<int, OpenGLMesh*> const& Meshes() const { return m_Meshes; }
    std::map<int, OpenGLStaticMesh*> const& StaticMeshes() const { return m_StaticMeshes; }
    std::vector<OpenGLAnimMeshObject*> const& AnimMeshObjects() const { return m_AnimMeshObjects; }

protected:
    MeshRegistry() = default;

    // The dynamic or animated mesh with that id, or null.
    OpenGLMesh* FindMesh(int id) const;
    // The static mesh with that id, or null.
    OpenGLStaticMesh* FindStaticMesh(int id) const;

    // Called while a mesh is unloaded, before the mesh is deleted, for the
    // renderer's own objects showing it.
    virtual void RemoveObjectsOfMesh(int) {}
    // Unloads the mesh with that id and the renderer's objects showing it.
    // Animated objects stay: they look their mesh up every time and pass
    // over it once it is gone. False when no mesh has that id.
    bool UnloadMesh(int id);
    // Deletes every animated mesh object and every mesh, and empties the
    // lists.
    void FreeMeshRegistry();

    template <class T> static void DeleteAll(std::vector<T*>& list)
    {
        for (T* item : list)
            delete item;
        list.clear();
    }

    // Removes and deletes the first entry that is item (which may be given
    // as a base or derived pointer); false if none.
    template <class T, class U> static bool RemoveAndDelete(std::vector<T*>& list, U* item)
    {
        auto const found =
            std::find_if(list.begin(), list.end(), [item](T* entry) { return entry == item; });
        if (found == list.end())
            return false;
        T* const entry = *found;
        list.erase(found);
        delete entry;
        return true;
    }

    // Removes and deletes every entry that matches, keeping the others in
    // their order.
    template <class T, class Match>
    static void RemoveAndDeleteIf(std::vector<T*>& list, Match match)
    {
        std::vector<T*> kept;
        kept.reserve(list.size());
        for (T* item : list)
        {
            if (match(item))
                delete item;
            else
                kept.push_back(item);
        }
        list.swap(kept);
    }

    std::map<int, OpenGLMesh*> m_Meshes;
    std::map<int, OpenGLStaticMesh*> m_StaticMeshes;
    std::vector<OpenGLAnimMeshObject*> m_AnimMeshObjects;
};

template <class TextureT, class GeneratorT> class GraphicsRegistry : public MeshRegistry
{
public:
    Texture::Image* LoadTheImage(std::string const& path) override
    {
        Texture::Image* const image = LoadImageInternal(path);
        if (image)
            ListImage(image);
        return image;
    }

    Texture::Image* CreateImage(int width, int height, int bpp) override
    {
        Texture::Image* const image = CreateImageInternal(width, height, bpp);
        if (image)
            ListImage(image);
        return image;
    }

    bool DeleteImage(Texture::Image* image) override
    {
        if (!image)
            return true;
        for (TextureT* texture : m_Textures)
            if (texture->GetImageFromTexture(true) == image)
                return false;
        // Only images of this renderer are deleted: anything else (a second
        // release of the same image included) would be freed twice.
        auto const found = m_ImageSlots.find(image);
        if (found == m_ImageSlots.end())
            return false;
        // The last image takes the freed place: a page of many widgets lets
        // go of its pictures in one sweep, which must not move the list each
        // time.
        std::size_t const slot = found->second;
        m_ImageSlots.erase(found);
        if (slot + 1 != m_Images.size())
        {
            m_Images[slot] = m_Images.back();
            m_ImageSlots[m_Images[slot]] = slot;
        }
        m_Images.pop_back();
        DeleteImageInternal(image);
        return true;
    }

    int LoadTexture(std::string const& path, bool mipmap, bool alpha, bool reducible,
                    bool compress) override
    {
        Texture::Image* image = LoadTheImage(path);
        if (!image)
            return NullResourceID;
        bool halved = false;
        // Others are kept at full size.
        if (!m_UseFullSizeImages && reducible)
        {
            if (Texture::Image* const half =
                    image->Halved([this](int width, int height, int bpp)
                                  { return CreateImage(width, height, bpp); }))
            {
                DeleteImage(image);
                image = half;
                halved = true;
            }
        }
        int const id = CreateTexture(image, mipmap, alpha, compress);
        // Nobody but the texture knows this image: its pixels need not stay
        // in main memory once they are on the card.
        if (TextureT* const texture = FindTexture(id))
            texture->LetGoOfPixels(path, halved);
        return id;
    }

    int CreateTexture(Texture::Image* image, bool mipmap, bool alpha, bool compress) override
    {
        if (!image || !image->IsImagePowerOfTwo())
            throw BadSize();
        for (TextureT* texture : m_Textures)
            if (texture->GetImageFromTexture(true) == image)
                return texture->m_ResourceID;
        int const id = NextResourceID();
        TextureT* const texture =
            MakeTexture(id, image, mipmap, alpha, compress && m_UseTextureCompression);
        m_Textures.push_back(texture);
        return id;
    }

    Texture::Image* GetImageFromTexture(int textureID) override
    {
        TextureT* const texture = FindTexture(textureID);
        return texture ? texture->ImageWithPixels() : nullptr;
    }

    void LetGoOfPixelsAfterUploads(int textureID) override
    {
        if (TextureT* const texture = FindTexture(textureID))
            texture->LetGoOfPixelsAfterUploads();
    }

    Texture::Image* ImageToChange(int textureID) override
    {
        TextureT* const texture = FindTexture(textureID);
        return texture ? texture->ImageToChange() : nullptr;
    }

    void HoldPixels() override
    {
        for (TextureT* texture : m_Textures)
            texture->HoldPixels();
    }

    void ReloadTexture(int textureID) override
    {
        if (TextureT* const texture = FindTexture(textureID))
            texture->ReloadTexture();
    }

    Texture::SpriteObject* CreateSpriteObject(int textureID, bool screen) override
    {
        if (!FindTexture(textureID))
            throw BadResourceID();
        Texture::OpenGLSprite* const sprite = new Texture::OpenGLSprite(textureID, screen);
        if (screen)
            m_ScreenObjects.push_back(new ScreenSpriteObject(sprite));
        else
            m_Sprites.push_back(sprite);
        return sprite;
    }

    void UseFullSizeImages(bool on) override { m_UseFullSizeImages = on; }
    void UseTextureCompression(bool on) override { m_UseTextureCompression = on; }

    // Objects of equal order keep theirs, so sorting again every frame
    // changes nothing that shows.
    void UpdateScreenSprites() override
    {
        if (m_ScreenObjects.size() >= 2)
            std::stable_sort(m_ScreenObjects.begin(), m_ScreenObjects.end(),
                             ScreenObjectSorting::SortScreenObjects);
    }

    // A mesh with that id, else a texture.
    void UnloadResource(int resourceID) override
    {
        if (!UnloadMesh(resourceID))
            UnloadTexture(resourceID);
    }

    // Sprites and particle generators; renderers with other kinds of object
    // try those first.
    void DeleteObject(GraphicObject* object) override
    {
        if (!object)
            return;
        if (Texture::SpriteObject* const sprite = dynamic_cast<Texture::SpriteObject*>(object))
        {
            if (!sprite->m_Screen)
            {
                RemoveAndDelete(m_Sprites, sprite);
                return;
            }
            for (auto it = m_ScreenObjects.begin(); it != m_ScreenObjects.end(); ++it)
            {
                if ((*it)->m_Object == sprite)
                {
                    delete *it;
                    m_ScreenObjects.erase(it);
                    return;
                }
            }
            return;
        }
        if (GeneratorT* const generator = dynamic_cast<GeneratorT*>(object))
        {
            if (RemoveAndDelete(m_ParticleGenerators, generator))
                return;
            auto const listed = std::find(m_ScreenParticleGenerators.begin(),
                                          m_ScreenParticleGenerators.end(), generator);
            if (listed == m_ScreenParticleGenerators.end())
                return;
            m_ScreenParticleGenerators.erase(listed);
            for (auto it = m_ScreenObjects.begin(); it != m_ScreenObjects.end(); ++it)
            {
                if ((*it)->m_Object == generator)
                {
                    delete *it;
                    m_ScreenObjects.erase(it);
                    return;
                }
            }
            delete generator;
        }
    }

    // The texture with that id, or null.
    TextureT* FindTexture(int id) const
    {
        for (TextureT* texture : m_Textures)
            if (texture->m_ResourceID == id)
                return texture;
        return nullptr;
    }

    // Read-only views of the registry, for tests and diagnostics.
    std::vector<Texture::Image*> const& Images() const { return m_Images; }
    std::vector<TextureT*> const& Textures() const { return m_Textures; }
    std::vector<Texture::OpenGLSprite*> const& Sprites() const { return m_Sprites; }
    std::vector<ScreenObjects*> const& ScreenObjectList() const { return m_ScreenObjects; }
    std::vector<GeneratorT*> const& ParticleGenerators() const { return m_ParticleGenerators; }
    std::vector<GeneratorT*> const& ScreenParticleGenerators() const
    {
        return m_ScreenParticleGenerators;
    }

protected:
    void ListImage(Texture::Image* image)
    {
        m_ImageSlots[image] = m_Images.size();
        m_Images.push_back(image);
    }

    GraphicsRegistry()
        : m_UseMipMapping(true), m_UseFullSizeImages(true), m_UseTextureCompression(false),
          m_UseParticles(true)
    {
    }

    ~GraphicsRegistry() override { FreeRegistry(); }

    // Makes the renderer's texture of an image already checked to be a power
    // of two; may throw BadSize.
    virtual TextureT* MakeTexture(int id, Texture::Image* image, bool mipmap, bool alpha,
                                  bool compress) = 0;

    // Called while a texture is unloaded, before its sprites and generators
    // go, for the renderer's own objects textured with it.
    virtual void RemoveObjectsOfTexture(int) {}

    // Unloads the texture with that id and every sprite, overlay object and
    // generator showing it; its image stays. False when there is no such
    // texture.
    bool UnloadTexture(int id)
    {
        auto const found =
            std::find_if(m_Textures.begin(), m_Textures.end(),
                         [id](TextureT const* texture) { return texture->m_ResourceID == id; });
        if (found == m_Textures.end())
            return false;
        TextureT* const texture = *found;
        m_Textures.erase(found);
        RemoveObjectsOfTexture(id);
        RemoveAndDeleteIf(m_Sprites,
                          [id](GraphicObject const* o) { return o->m_ResourceID == id; });
        std::vector<ScreenObjects*> keptWrappers;
        for (ScreenObjects* wrapper : m_ScreenObjects)
        {
            if (!wrapper->m_Object || wrapper->m_Object->m_ResourceID != id)
            {
                keptWrappers.push_back(wrapper);
                continue;
            }
            // A wrapped generator goes with the screen generator list below.
            if (dynamic_cast<GeneratorT*>(wrapper->m_Object))
                wrapper->m_Object = nullptr;
            delete wrapper;
        }
        m_ScreenObjects.swap(keptWrappers);
        RemoveAndDeleteIf(m_ParticleGenerators,
                          [id](GraphicObject const* o) { return o->m_ResourceID == id; });
        RemoveAndDeleteIf(m_ScreenParticleGenerators,
                          [id](GraphicObject const* o) { return o->m_ResourceID == id; });
        delete texture;
        return true;
    }

    // Files a new generator: overlay ones wrapped (the wrapper owns them)
    // and listed for updating, world ones owned directly.
    void AddParticleGenerator(GeneratorT* generator, bool screen)
    {
        if (screen)
        {
            m_ScreenObjects.push_back(new ScreenParticleObject(generator));
            m_ScreenParticleGenerators.push_back(generator);
        }
        else
            m_ParticleGenerators.push_back(generator);
    }

    // Frees images, textures, sprites, overlay objects and generators, in
    // that order, and empties the lists. Renderers whose generators need
    // something freed after them call it from their own destructor first.
    void FreeRegistry()
    {
        for (Texture::Image* image : m_Images)
            DeleteImageInternal(image);
        m_Images.clear();
        m_ImageSlots.clear();
        DeleteAll(m_Textures);
        DeleteAll(m_Sprites);
        DeleteAll(m_ScreenObjects);
        // The screen generators went with their wrappers.
        m_ScreenParticleGenerators.clear();
        DeleteAll(m_ParticleGenerators);
    }

    // Every image of this renderer, in no particular order, and where each
    // one stands in that list.
    std::vector<Texture::Image*> m_Images;
    std::unordered_map<Texture::Image const*, std::size_t> m_ImageSlots;
    bool m_UseMipMapping;
    bool m_UseFullSizeImages;
    bool m_UseTextureCompression;
    std::vector<TextureT*> m_Textures;
    std::vector<Texture::OpenGLSprite*> m_Sprites;
    std::vector<GeneratorT*> m_ParticleGenerators;
    std::vector<GeneratorT*> m_ScreenParticleGenerators;
    bool m_UseParticles;
    std::vector<ScreenObjects*> m_ScreenObjects;
};

} // namespace Render
