// The four characters through the renderer's animated-mesh reader: each
// model and its low-detail model read without a word on stderr, hold the
// eleven animations in the game's order with a track for every bone of the
// first, stay within their triangle budgets, and stand on the ground at a
// child's height once the game's scale is applied; the outfits decode.
#include "content_support.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <set>

using namespace content;

namespace
{

// One model file to check. The struct is the test parameter, so the tests below run once for every
// row of the table.
struct Model
{
    char const* character;
    bool lowDetail;
    // Metres per model unit, as the height test uses it.
    double scale; // the game's model scale for the character
    int budget;
};

Model const Models[] = {{"tomboy", false, 0.0254, 1500},     {"tomboy", true, 0.0254, 500},
                        {"greaser", false, 0.035, 1500},     {"greaser", true, 0.035, 500},
                        {"cowboy", false, 0.0254, 1500},     {"cowboy", true, 0.0254, 500},
                        {"schoolgirl", false, 0.0254, 1500}, {"schoolgirl", true, 0.0254, 500}};

// GoogleTest finds this by argument lookup and uses it to name the parameter in its messages, in
// place of a dump of the struct's bytes.
void PrintTo(Model const& m, std::ostream* os)
{
    *os << m.character << (m.lowDetail ? " low detail" : "");
}

// The animations in the order of the game's animation states.
char const* const AnimationNames[] = {"stand",      "run",          "run_loaded",   "run_heavy",
                                      "search",     "handle_items", "throw_gag",    "hit_by_gag",
                                      "knock_door", "bored",        "out_of_breath"};

class CharacterModel : public ::testing::TestWithParam<Model>
{
protected:
    // One renderer serves the whole suite, so the models loaded by earlier tests stay in its
    // table; SetUp picks out its own by id.
    static void SetUpTestSuite() { renderer = new NullRenderer(); }
    static void TearDownTestSuite()
    {
        delete renderer;
        renderer = nullptr;
    }

    void SetUp() override
    {
        Model const& m = GetParam();
        // For the low-detail cowboy this gives resources/characters/cowboy/cowboy_lod.animesh.
        path = std::string("resources/characters/") + m.character + "/" + m.character +
               (m.lowDetail ? "_lod" : "") + ".animesh";
        std::ifstream in(path);
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // once, with its path.
        ASSERT_TRUE(in.is_open()) << path;
        ::testing::internal::CaptureStderr();
        int const id = renderer->graphics().LoadAnimMesh(in);
        // The capture has to end before anything is checked, or messages would vanish into it. The
        // text is kept and judged in ReadsWithinItsBudget, so the other tests still run on a model
        // that reads with complaints.
        complaints = ::testing::internal::GetCapturedStderr();
        auto const found = renderer->graphics().Meshes().find(id);
        // If the id is not in the table or the mesh is of another type, the pointer stays null,
        // which is why each test asserts it first.
        if (found != renderer->graphics().Meshes().end())
            mesh = dynamic_cast<Render::OpenGLAnimMesh const*>(found->second);
    }

    static NullRenderer* renderer;
    std::string path;
    std::string complaints;
    // Borrowed from the renderer's table, not owned by the fixture.
    Render::OpenGLAnimMesh const* mesh = nullptr;
};

NullRenderer* CharacterModel::renderer = nullptr;

TEST_P(CharacterModel, ReadsWithinItsBudget)
{
    EXPECT_EQ("", complaints) << path;
    ASSERT_NE(nullptr, mesh) << path << " does not read";
    EXPECT_FALSE(mesh->m_Positions.empty());
    int triangles = 0;
    for (auto const& strip : mesh->m_Strips)
    {
        EXPECT_GE(strip.size(), 3u);
        // A strip of n vertices draws n - 2 triangles, so 5 vertices make 3. Strips too short to
        // draw count as none; otherwise they would lower the total and hide an overrun of the
        // budget.
        triangles += strip.size() >= 3 ? static_cast<int>(strip.size()) - 2 : 0;
    }
    EXPECT_GT(triangles, 0);
    EXPECT_LE(triangles, GetParam().budget);
}

TEST_P(CharacterModel, HoldsElevenAnimationsWithEveryBone)
{
    ASSERT_NE(nullptr, mesh) << path << " does not read";
    // This has to stop the test, because AnimationNames has eleven entries and is indexed below by
    // the animation's number.
    ASSERT_EQ(11u, mesh->m_Animations.size());
    // The bones of the first animation are the reference: the bind pose may need no bone outside
    // this set, and every animation must have exactly the same set.
    std::set<int> firstTracks;
    for (auto const& track : mesh->m_Animations[0].m_Bones)
        firstTracks.insert(track.first);
    for (auto const& influence : mesh->m_BoneInfluences)
        EXPECT_TRUE(firstTracks.count(influence.first))
            << "the bind pose needs bone " << influence.first;
    for (size_t a = 0; a < mesh->m_Animations.size(); ++a)
    {
        Render::OpenGLAnimation const& anim = mesh->m_Animations[a];
        EXPECT_EQ(AnimationNames[a], anim.m_Name) << "animation " << a << " out of order";
        // The next lines read the first track, so an animation without tracks must end the test
        // here.
        ASSERT_FALSE(anim.m_Bones.empty()) << "animation " << a << " did not read";
        std::set<int> ids;
        // The first track sets the frame count that the other tracks of the animation have to
        // match.
        size_t const frames = anim.m_Bones.begin()->second.m_Frames.size();
        EXPECT_GE(frames, 1u) << anim.m_Name;
        for (auto const& track : anim.m_Bones)
        {
            ids.insert(track.first);
            EXPECT_EQ(frames, track.second.m_Frames.size())
                << anim.m_Name << " bone " << track.first;
            for (Render::OpenGLBoneFrame const& f : track.second.m_Frames)
            {
                auto const& q = f.m_Orientation;
                // An orientation is a quaternion and stands for a pure rotation just when its
                // length is 1; (0, 0, 0, 1) is the one that turns nothing. The tolerance leaves
                // room for numbers rounded in the file.
                EXPECT_NEAR(1.0, std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]),
                            1e-3)
                    << anim.m_Name << " bone " << track.first;
            }
        }
        EXPECT_EQ(firstTracks, ids) << anim.m_Name;
    }
}

TEST_P(CharacterModel, StandsOnTheGroundAtAChildsHeight)
{
    ASSERT_NE(nullptr, mesh) << path << " does not read";
    // The reader's box of the bind pose, in model units, z up.
    auto const& lo = mesh->m_Min;
    auto const& hi = mesh->m_Max;
    // At 0.0254 the limits of 1.1 and 1.8 metres are about 43 and 71 model units, at 0.035 about
    // 31 and 51. A model exported at the wrong scale falls outside them.
    double const scale = GetParam().scale;
    // The lowest point may lie up to 5 centimetres above or below the ground.
    EXPECT_NEAR(0.0, lo[2] * scale, 0.05) << "feet on the ground";
    EXPECT_GT((hi[2] - lo[2]) * scale, 1.1) << "height in metres";
    EXPECT_LT((hi[2] - lo[2]) * scale, 1.8) << "height in metres";
    // Upright: taller than wide and deep.
    EXPECT_GT(hi[2] - lo[2], hi[0] - lo[0]);
    EXPECT_GT(hi[2] - lo[2], hi[1] - lo[1]);
}

INSTANTIATE_TEST_SUITE_P(AllCharacters, CharacterModel, ::testing::ValuesIn(Models),
                         [](auto const& info) {
                             // Gives each case a readable name, such as tomboy and tomboy_lod.
                             // GoogleTest needs these to be unique and made of letters, digits and
                             // underscores, so the low-detail row must add its suffix.
                             return std::string(info.param.character) +
                                    (info.param.lowDetail ? "_lod" : "");
                         });

TEST(CharacterFiles, ThreeOutfitsEachDecodeAsTextures)
{
    NullRenderer renderer;
    // Four characters with three outfits each make twelve pictures. The checks do not stop the
    // loop, so one run lists all the bad files.
    for (char const* c : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* digit : {"1", "2", "3"})
        {
            std::string const path =
                std::string("resources/characters/") + c + "/" + c + "_texture" + digit + ".png";
            Picture const pic = LoadPicture(renderer.graphics(), path);
            EXPECT_EQ("", pic.error) << path;
            EXPECT_TRUE(TextureSide(pic.width) && TextureSide(pic.height))
                << path << " " << pic.width << " x " << pic.height;
        }
}

TEST(CharacterFiles, TextFilesEndWithALineBreak)
{
    // The folder below is a relative path, so the working directory has to be set before the files
    // are listed.
    EnterSourceTree();
    std::vector<std::string> const files =
        TextFilesUnder("resources/characters", {".animesh", ".anim"});
    // Each character has two meshes, full and low detail, and eleven animation files: 4 * 13 = 52.
    // The count also keeps the loop below from passing on an empty list.
    EXPECT_EQ(4u * (2 + 11), files.size());
    for (auto const& f : files)
        EXPECT_TRUE(EndsWithWhiteSpace(f)) << f;
}

} // namespace
