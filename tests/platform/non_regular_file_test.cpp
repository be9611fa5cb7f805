// Every reader of a resource file refuses a FIFO at once, with the error it
// gives for a file that cannot be opened: a FIFO named as a picture, a
// height map, a world-section mesh, a page file, a font family or face, or
// one of the level's text files would otherwise block its reader for ever.
// A reader that does block is freed by opening the FIFO's other end, so the
// test fails instead of hanging.
#include "support/TestTemp.h"

#include "ai/AIMapWaypoints.h"
#include "game/Level.h"
#include "game/SceneText.h"
#include "graphics/Image.h"
#include "graphics/font/FontFace.h"
#include "graphics/font/FontFamily.h"
#include "graphics/null/NullGraphics.h"
#include "graphics/scene/OpenGLWorldObject.h"
#include "graphics/mesh/OpenGLAnimMesh.h"
#include "gui/ZBGUIFile.h"
#include "platform/RegularFile.h"
#include "profiles/ProfileManager.h"
#include "sound/VorbisDecode.h"
#include "sound/cSoundData.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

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
    std::size_t const meshes =
        dynamic_cast<Render::OpenGLWorldObject&>(*world).m_GroundMeshes.size();
    graphics.DeleteObject(world);
    return "read " + std::to_string(meshes) + " ground meshes";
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
                      Reader{"world section mesh", WorldSectionMesh, "read 0 ground meshes"},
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

// ---- every reader of the game, against a FIFO and a directory ----
//
// Each reader answers at once with what it says of a file it cannot read:
// a FIFO must not block it, a directory must not pass for an empty or a
// huge file, a symlink loop must not pass for a file that is simply not
// there. Where the reader speaks a line, the line names the path.

struct GameReader
{
    char const* kind;
    std::function<std::string(std::string const&)> read;
    // What the reader's answer holds for a path that is not a regular
    // file; "@" stands for the path.
    std::string expected;
};

void PrintTo(GameReader const& reader, std::ostream* out)
{
    *out << reader.kind;
}

template <typename Read> std::string Said(Read const& read)
{
    ::testing::internal::CaptureStderr();
    std::string const answer = read();
    return answer + "|" + ::testing::internal::GetCapturedStderr();
}

std::string CharacterAnimation(std::string const& path)
{
    // The shipped mesh with its animation list cut down to the one file.
    std::ifstream shipped("resources/characters/tomboy/tomboy_lod.animesh");
    std::ostringstream whole;
    whole << shipped.rdbuf();
    std::string text = whole.str();
    std::string::size_type const list = text.find("ANIMATIONS");
    if (list == std::string::npos)
        return "no shipped mesh";
    text = text.substr(0, list) + "ANIMATIONS\nCount: 1\n" + path + "\n";
    return Said(
        [&]
        {
            std::istringstream in(text);
            Render::OpenGLAnimMesh mesh;
            in >> mesh;
            return std::string(mesh.m_Animations.size() == 1 && mesh.m_Animations[0].m_Bones.empty()
                                   ? "left out"
                                   : "kept");
        });
}

std::string Waypoints(std::string const& path)
{
    return Said(
        [&]
        {
            std::vector<s_AIMAPWAYPOINTS> list;
            return std::string(LoadAIMapWayPoints(path, &list) ? "read" : "refused");
        });
}

std::string ProfileFile(std::string const& path)
{
    return Said(
        [&]
        {
            cProfileManager manager(path);
            return std::to_string(manager.GetProfiles().size()) + " profile(s)";
        });
}

std::string Music(std::string const& path)
{
    try
    {
        Sound::cSoundData data;
        data.UseFile(path);
        return "used";
    }
    catch (char const* text)
    {
        return text;
    }
}

std::string ItemSpots(std::string const& path)
{
    return Said(
        [&]
        {
            Level level;
            return std::string(level.CreateHotspots(path) ? "read" : "refused");
        });
}

// `pattern` with "@" the path and "%" what is there instead.
std::string Expected(std::string const& pattern, std::string const& path, std::string const& why)
{
    std::string out;
    for (char const c : pattern)
        out += c == '@' ? path : c == '%' ? why : std::string(1, c);
    return out;
}

// What stands where the file should be.
enum class Instead
{
    Fifo,
    Directory,
    SymlinkLoop, // a link to itself: no open or stat can follow it
};

void PrintTo(Instead instead, std::ostream* out)
{
    *out << (instead == Instead::Directory ? "a directory"
             : instead == Instead::Fifo    ? "a FIFO"
                                           : "a symlink loop");
}

class NotARegularFile : public ::testing::TestWithParam<std::tuple<GameReader, Instead>>
{
protected:
    void SetUp() override
    {
        Instead const instead = std::get<1>(GetParam());
        m_path = TestTempPath(instead == Instead::Directory ? "resource-folder"
                              : instead == Instead::Fifo    ? "resource-pipe"
                                                            : "resource-loop");
        std::system(("rm -rf '" + m_path + "'").c_str());
        int const made = instead == Instead::Directory ? mkdir(m_path.c_str(), 0700)
                         : instead == Instead::Fifo    ? mkfifo(m_path.c_str(), 0600)
                                                       : symlink(m_path.c_str(), m_path.c_str());
        ASSERT_EQ(made, 0);
        Render::NullGraphics::Create();
    }
    void TearDown() override
    {
        Render::Graphics::Destroy();
        std::system(("rm -rf '" + m_path + "'").c_str());
    }

    std::string m_path;
};

TEST_P(NotARegularFile, IsAnsweredAtOnceWithALineNamingIt)
{
    GameReader const& reader = std::get<0>(GetParam());
    Instead const instead = std::get<1>(GetParam());
    std::string const path = m_path;
    std::future<std::string> answer =
        std::async(std::launch::async, [&reader, path] { return reader.read(path); });
    if (answer.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
    {
        // Let a reader blocked on the FIFO go, so the test fails instead of hanging.
        if (instead == Instead::Fifo)
        {
            int const writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        answer.wait();
        FAIL() << reader.kind << " did not answer within a second";
    }
    std::string const got = answer.get();
    std::string const expected =
        Expected(reader.expected, path,
                 instead == Instead::Directory ? "it is a directory"
                 : instead == Instead::Fifo    ? "it is not a regular file"
                                               : "Too many levels of symbolic links");
    EXPECT_NE(got.find(expected), std::string::npos)
        << reader.kind << " was to say \"" << expected << "\"; it said: " << got;
}

INSTANTIATE_TEST_SUITE_P(
    EveryReaderOfTheGame, NotARegularFile,
    ::testing::Combine(
        ::testing::Values(
            GameReader{"picture", PictureError, "The file could not be opened"},
            GameReader{"height map", HeightMap, "refused"},
            GameReader{"world section mesh",
                       [](std::string const& path)
                       { return Said([&] { return WorldSectionMesh(path); }); },
                       "read 0 ground meshes|level: the ground mesh @ cannot be read (%); the "
                       "ground goes on without it\n"},
            GameReader{"page file", PageFile, "Couldn't open XML file @\n"},
            GameReader{"font family", FontFamilyError, "bad_fontfamily_file"},
            GameReader{"font face", FontFaceError, "bad_face_file"},
            GameReader{"item spot file", ItemSpots,
                       "refused|level: cannot open the position file \"@\""},
            GameReader{"character animation", CharacterAnimation,
                       "left out|The animation file \"@\" cannot be read (%); that animation is "
                       "left out\n"},
            GameReader{"waypoint file", Waypoints,
                       "refused|The waypoint file @ cannot be read (%); the computer players "
                       "keep the level's nodes\n"},
            GameReader{"profile file", ProfileFile,
                       "1 profile(s)|Cannot read the profile file @ (%); starting with a default "
                       "profile\n"},
            GameReader{"tune", Music, "cSoundData::UseFile: Couldn't open OGG file."},
            GameReader{"effect check",
                       [](std::string const& path)
                       { return std::string(Sound::OggFileWhole(path) ? "whole" : "not whole"); },
                       "not whole"}),
        ::testing::Values(Instead::Fifo, Instead::Directory, Instead::SymlinkLoop)),
    [](::testing::TestParamInfo<std::tuple<GameReader, Instead>> const& info)
    {
        std::string name;
        for (char const* c = std::get<0>(info.param).kind; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        Instead const instead = std::get<1>(info.param);
        return name + (instead == Instead::Directory ? "Directory"
                       : instead == Instead::Fifo    ? "Fifo"
                                                     : "SymlinkLoop");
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
