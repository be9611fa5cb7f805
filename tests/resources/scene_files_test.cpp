// Everything the suburb's scene file names must be there and must read:
// pictures through the game's own image reader, meshes in the layouts the
// mesh loader accepts, tables that the placed objects can find their entries
// in, within the level's triangle and texture budgets.
#include "content_support.h"

#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unistd.h>

using namespace content;

namespace
{

char const* const SceneFile = "resources/levels/suburbs/suburbs.scn";

class SuburbScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        scene = new Scene(ReadScene(SceneFile));
    }
    static void TearDownTestSuite() { delete scene; }
    static Scene* scene;
};

Scene* SuburbScene::scene = nullptr;

struct Picture
{
    std::string error;
    int width = 0;
    int height = 0;
    int bpp = 0;
};

// Loads a picture with the game's reader; an exception or any stderr output is an error.
Picture Load(std::string const& path)
{
    Picture pic;
    ::testing::internal::CaptureStderr();
    try
    {
        std::unique_ptr<Render::Texture::Image> image(Render::Texture::Image::LoadTheImage(path));
        if (!image)
            pic.error = "no image";
        else
        {
            pic.width = image->m_Width;
            pic.height = image->m_Height;
            pic.bpp = image->GetBpp();
        }
    }
    catch (Render::Texture::Image::ImageLoadException const& e)
    {
        pic.error = e.GetMessage();
    }
    catch (...)
    {
        pic.error = "exception";
    }
    std::string const err = ::testing::internal::GetCapturedStderr();
    if (!err.empty())
        pic.error += " stderr: " + err;
    return pic;
}

bool PowerOfTwo(int v)
{
    return v >= 2 && (v & (v - 1)) == 0;
}

TEST_F(SuburbScene, NamesOnlyFilesThatExist)
{
    ASSERT_TRUE(scene->opened);
    std::vector<std::string> files{scene->heightMap, scene->sky};
    for (auto const* list : {&scene->groundTextures, &scene->groundMeshes, &scene->objectTextures,
                             &scene->objectMeshes})
        for (auto const& f : *list)
            files.push_back(f.path);
    for (auto const* list : {&scene->normalHotspotFiles, &scene->aiNodeFiles, &scene->boxFiles})
        files.insert(files.end(), list->begin(), list->end());
    EXPECT_FALSE(scene->heightMap.empty());
    EXPECT_FALSE(scene->sky.empty());
    for (auto const& f : files)
        EXPECT_TRUE(IsRegularFile(f)) << f;
}

TEST_F(SuburbScene, TextFilesEndWithWhiteSpace)
{
    // An unbracketed number at the very end of a file fails to read, and a
    // last line without a line break is never read.
    std::vector<std::string> files{SceneFile};
    for (auto const* list : {&scene->groundMeshes, &scene->objectMeshes})
        for (auto const& f : *list)
            files.push_back(f.path);
    for (auto const* list : {&scene->normalHotspotFiles, &scene->aiNodeFiles, &scene->boxFiles})
        files.insert(files.end(), list->begin(), list->end());
    for (auto const& f : files)
        EXPECT_TRUE(EndsWithWhiteSpace(f)) << f;
}

TEST_F(SuburbScene, PicturesLoadThroughTheGamesReader)
{
    struct Case
    {
        std::string path;
        bool texture;   // must have power-of-two sides of at most 512
        bool reducible; // ground textures: 24 or 32 bits, at least 4 x 4
    };
    std::vector<Case> cases{{scene->heightMap, false, false}, {scene->sky, true, false}};
    for (auto const& f : scene->groundTextures)
        cases.push_back({f.path, true, true});
    for (auto const& f : scene->objectTextures)
        cases.push_back({f.path, true, false});
    for (Case const& c : cases)
    {
        Picture const pic = Load(c.path);
        EXPECT_EQ("", pic.error) << c.path;
        if (c.texture)
        {
            EXPECT_TRUE(PowerOfTwo(pic.width) && pic.width <= 512)
                << c.path << " width " << pic.width;
            EXPECT_TRUE(PowerOfTwo(pic.height) && pic.height <= 512)
                << c.path << " height " << pic.height;
        }
        if (c.reducible)
        {
            EXPECT_GE(pic.bpp, 24) << c.path;
            EXPECT_GE(pic.width, 4) << c.path;
            EXPECT_GE(pic.height, 4) << c.path;
        }
    }
}

TEST_F(SuburbScene, MarkerAndParticlePicturesLoad)
{
    char const* const files[] = {"resources/hotspots/whitespot.png",
                                 "resources/hotspots/arrow.png",
                                 "resources/hotspots/whipsnap.png",
                                 "resources/hotspots/creampie.png",
                                 "resources/hotspots/whoopie.png",
                                 "resources/hotspots/bagocoal.png",
                                 "resources/hotspots/snakecan.png",
                                 "resources/particles/whipper.png",
                                 "resources/particles/creampie.png",
                                 "resources/particles/whoopie.png",
                                 "resources/particles/bagocoal.png",
                                 "resources/particles/snakecan.png",
                                 "resources/particles/boost.png",
                                 "resources/particles/star.png",
                                 "resources/Star.png"};
    for (char const* f : files)
    {
        Picture const pic = Load(f);
        EXPECT_EQ("", pic.error) << f;
        EXPECT_EQ(32, pic.bpp) << f << " needs its alpha";
        EXPECT_TRUE(PowerOfTwo(pic.width) && PowerOfTwo(pic.height) && pic.width <= 512) << f;
    }
}

TEST_F(SuburbScene, HeightMapCoversTheLevel)
{
    Picture const pic = Load(scene->heightMap);
    ASSERT_EQ("", pic.error);
    EXPECT_GT(scene->firstDimension, 0);
    EXPECT_GT(scene->secondDimension, 0);
    EXPECT_GE(pic.width, 2);
    EXPECT_GE(pic.height, 2);
}

TEST_F(SuburbScene, MeshesReadInTheirLayouts)
{
    int triangles = 0;
    for (auto const& f : scene->objectMeshes)
    {
        EXPECT_EQ(1, f.flag) << f.path << " is a strip mesh";
        MeshInfo const m = ReadStripMesh(f.path);
        EXPECT_TRUE(m.ok) << f.path;
        EXPECT_GT(m.triangles, 0) << f.path;
        triangles += m.triangles;
    }
    EXPECT_LE(scene->groundMeshes.size(), 64u);
    for (auto const& f : scene->groundMeshes)
    {
        MeshInfo const m = ReadTriangleMesh(f.path);
        EXPECT_TRUE(m.ok) << f.path;
        EXPECT_EQ(m.vertices, m.texCoords) << f.path;
        EXPECT_EQ(0, m.vertices % 3) << f.path;
        triangles += m.triangles;
    }
    EXPECT_LE(triangles, 30000);
}

TEST_F(SuburbScene, TablesHoldWhatTheLevelUses)
{
    std::set<int> textures, meshes, ground{-5};
    for (auto const& f : scene->objectTextures)
        textures.insert(f.index);
    for (auto const& f : scene->objectMeshes)
        meshes.insert(f.index);
    for (auto const& f : scene->groundTextures)
        ground.insert(f.index);
    ASSERT_FALSE(scene->levelObjects.empty());
    for (auto const& o : scene->levelObjects)
    {
        EXPECT_TRUE(textures.count(o[0])) << "texture " << o[0];
        EXPECT_TRUE(meshes.count(o[1])) << "mesh " << o[1];
    }
    for (auto const& f : scene->groundMeshes)
        EXPECT_TRUE(ground.count(f.index)) << f.path << " names texture " << f.index;
}

} // namespace
