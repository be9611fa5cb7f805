// Every reader of a resource file refuses a FIFO at once, with the error it
// gives for a file that cannot be opened: a FIFO named as a picture, a
// height map, a world-section mesh, a page file, a font family or face, or
// one of the level's text files would otherwise block its reader for ever.
// A reader that does block is freed by opening the FIFO's other end, so the
// test fails instead of hanging.
#include "support/TestTemp.h"

#include "game/Level.h"
#include "game/SceneText.h"
#include "graphics/Image.h"
#include "graphics/font/FontFace.h"
#include "graphics/font/FontFamily.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBGUIFile.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>

namespace
{

struct Reader
{
    char const* kind;
    // What the reader made of the path: its error, or what it returned.
    std::function<std::string(std::string const&)> read;
    std::string expected;
};

// Test names and failures show the kind, not the record's bytes.
void PrintTo(Reader const& reader, std::ostream* out)
{
    *out << reader.kind;
}

std::string PictureError(std::string const& path)
{
    try
    {
        delete Render::Texture::Image::LoadTheImage(path);
        return "loaded";
    }
    catch (Render::Texture::Image::ImageLoadException const& e)
    {
        return e.GetMessage();
    }
}

std::string HeightMap(std::string const& path)
{
    Level level;
    Render::Graphics& graphics = *Render::Graphics::Instance();
    return level.BuildTheHeightMap(path, graphics) ? "built" : "refused";
}

std::string WorldSectionMesh(std::string const& path)
{
    Render::Graphics& graphics = *Render::Graphics::Instance();
    std::istringstream section("<Skybox>\nno/such/sky.bmp\n<Ground_Textures>\nTextures: 1\n0 "
                               "no/such/ground.bmp\n<Ground_Meshes>\nMeshes: 1\n0 " +
                               path + "\n");
    Render::WorldObject* const world = graphics.CreateWorldObject(section);
    if (!world)
        return "refused";
    graphics.DeleteObject(world);
    return "read";
}

std::string PageFile(std::string const& path)
{
    ::testing::internal::CaptureStderr();
    GUI::ZBGUIFile(path).ParseXMLFile();
    return ::testing::internal::GetCapturedStderr();
}

std::string FontFamilyError(std::string const& path)
{
    try
    {
        Render::FontFamily family(path);
        return "loaded";
    }
    catch (Render::FontFamily::bad_fontfamily_file const&)
    {
        return "bad_fontfamily_file";
    }
}

std::string FontFaceError(std::string const& path)
{
    try
    {
        Render::FontFace face(path);
        return "loaded";
    }
    catch (Render::FontFace::bad_face_file const&)
    {
        return "bad_face_file";
    }
}

std::string LevelTextFile(std::string const& path)
{
    std::ifstream in;
    return SceneText::OpenTextFile(path, in) ? "opened" : "refused";
}

class NonRegularFile : public ::testing::TestWithParam<Reader>
{
protected:
    void SetUp() override
    {
        m_fifo = TestTempPath("resource.fifo");
        std::remove(m_fifo.c_str());
        ASSERT_EQ(mkfifo(m_fifo.c_str(), 0600), 0);
        Render::NullGraphics::Create();
    }
    void TearDown() override
    {
        Render::Graphics::Destroy();
        std::remove(m_fifo.c_str());
    }

    std::string m_fifo;
};

TEST_P(NonRegularFile, IsRefusedAtOnceWithTheReadersCannotOpenError)
{
    Reader const& reader = GetParam();
    // The answer for a path that does not exist is the one to give.
    EXPECT_EQ(reader.read(TestTempPath("no-such-resource")), reader.expected);

    std::string const fifo = m_fifo;
    std::future<std::string> answer =
        std::async(std::launch::async, [&reader, fifo] { return reader.read(fifo); });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    {
        // Let the blocked reader go: an open writer, then the end of the data.
        int const writer = open(fifo.c_str(), O_WRONLY);
        if (writer >= 0)
            close(writer);
        answer.wait();
        FAIL() << reader.kind << " blocked on a FIFO";
    }
    std::string got = answer.get();
    std::string expected = reader.expected;
    // The page file's message names the path it could not open.
    std::string const missing = TestTempPath("no-such-resource");
    if (expected.find(missing) != std::string::npos)
        expected.replace(expected.find(missing), missing.size(), fifo);
    EXPECT_EQ(got, expected) << reader.kind;
}

INSTANTIATE_TEST_SUITE_P(
    EveryResourceReader, NonRegularFile,
    ::testing::Values(Reader{"picture", PictureError, "The file could not be opened"},
                      Reader{"height map", HeightMap, "refused"},
                      Reader{"world section mesh", WorldSectionMesh, "refused"},
                      Reader{"page file", PageFile,
                             "Couldn't open XML file " + TestTempPath("no-such-resource") + "\n"},
                      Reader{"font family", FontFamilyError, "bad_fontfamily_file"},
                      Reader{"font face", FontFaceError, "bad_face_file"},
                      Reader{"level text file", LevelTextFile, "refused"}),
    [](::testing::TestParamInfo<Reader> const& info)
    {
        std::string name;
        for (char const* c = info.param.kind; *c; ++c)
            if (*c != ' ')
                name += *c;
        return name;
    });

TEST(IsRegularFile, PassesOnlyRegularFiles)
{
    std::string const plain = TestTempPath("plain.txt");
    std::ofstream(plain) << "words\n";
    EXPECT_TRUE(Platform::IsRegularFile(plain));
    EXPECT_FALSE(Platform::IsRegularFile(""));
    EXPECT_FALSE(Platform::IsRegularFile(TestTempPath("no-such-file")));
    EXPECT_FALSE(Platform::IsRegularFile(::testing::TempDir()));
    EXPECT_FALSE(Platform::IsRegularFile("/dev/null"));
    std::remove(plain.c_str());
}

} // namespace
