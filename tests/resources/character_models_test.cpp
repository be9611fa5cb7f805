// The four characters: each model reads in the animated-mesh layout, holds
// the eleven animations in the game's order with a track for every bone of
// the first, stays within its triangle budget, and stands on the ground at a
// child's height once the game's scale is applied.
#include "content_support.h"

#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

using namespace content;

namespace
{

struct Model
{
    char const* character;
    bool lowDetail;
    double scale; // the game's model scale for the character
    int budget;
};

Model const Models[] = {{"tomboy", false, 0.0254, 1500},     {"tomboy", true, 0.0254, 500},
                        {"greaser", false, 0.035, 1500},     {"greaser", true, 0.035, 500},
                        {"cowboy", false, 0.0254, 1500},     {"cowboy", true, 0.0254, 500},
                        {"schoolgirl", false, 0.0254, 1500}, {"schoolgirl", true, 0.0254, 500}};

char const* const AnimationNames[] = {"stand",      "run",          "run_loaded",   "run_heavy",
                                      "search",     "handle_items", "throw_gag",    "hit_by_gag",
                                      "knock_door", "bored",        "out_of_breath"};

class CharacterModel : public ::testing::TestWithParam<Model>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        Model const& m = GetParam();
        path = std::string("resources/characters/") + m.character + "/" + m.character +
               (m.lowDetail ? "_lod" : "") + ".animesh";
        mesh = ReadAnimMesh(path);
    }
    std::string path;
    AnimMesh mesh;
};

TEST_P(CharacterModel, ReadsInTheAnimatedMeshLayout)
{
    ASSERT_TRUE(mesh.ok) << path << ": " << mesh.error;
    EXPECT_TRUE(EndsWithWhiteSpace(path));
    ASSERT_GT(mesh.positions, 0);
    EXPECT_EQ(static_cast<size_t>(mesh.positions), mesh.offsets.size());
    EXPECT_EQ(static_cast<size_t>(mesh.positions), mesh.bones.size());
    EXPECT_EQ(static_cast<size_t>(mesh.positions), mesh.bindPositions.size());
    for (int c = 0; c < mesh.corners; ++c)
    {
        EXPECT_GE(mesh.positionIndex[c], 0);
        EXPECT_LT(mesh.positionIndex[c], mesh.positions);
        EXPECT_GE(mesh.uvIndex[c], 0);
        EXPECT_LT(mesh.uvIndex[c], mesh.uvs);
    }
    for (auto const& strip : mesh.strips)
    {
        EXPECT_GE(strip.size(), 3u);
        for (int c : strip)
            EXPECT_TRUE(c >= 0 && c < mesh.corners) << "corner " << c;
    }
    EXPECT_LE(mesh.triangles, GetParam().budget);
}

TEST_P(CharacterModel, HoldsElevenAnimationsWithEveryBone)
{
    ASSERT_TRUE(mesh.ok) << mesh.error;
    ASSERT_EQ(11u, mesh.animations.size());
    std::set<int> const bones(mesh.bones.begin(), mesh.bones.end());
    std::set<int> firstTracks;
    for (Track const& t : mesh.animations[0].tracks)
        firstTracks.insert(t.id);
    for (int b : bones)
        EXPECT_TRUE(firstTracks.count(b)) << "the bind pose needs bone " << b;
    for (size_t a = 0; a < mesh.animations.size(); ++a)
    {
        Animation const& anim = mesh.animations[a];
        EXPECT_TRUE(anim.opened) << mesh.animationFiles[a];
        EXPECT_TRUE(anim.ok) << mesh.animationFiles[a];
        EXPECT_EQ(AnimationNames[a], anim.name) << "animation " << a << " out of order";
        EXPECT_TRUE(EndsWithWhiteSpace(mesh.animationFiles[a]));
        std::set<int> ids;
        for (Track const& t : anim.tracks)
        {
            ids.insert(t.id);
            ASSERT_FALSE(t.frames.empty());
            EXPECT_EQ(anim.tracks[0].frames.size(), t.frames.size())
                << anim.name << " bone " << t.id;
            for (Frame const& f : t.frames)
            {
                double const len = std::sqrt(f.q[0] * f.q[0] + f.q[1] * f.q[1] + f.q[2] * f.q[2] +
                                             f.q[3] * f.q[3]);
                EXPECT_NEAR(1.0, len, 1e-3) << anim.name << " bone " << t.id;
            }
        }
        EXPECT_EQ(firstTracks, ids) << anim.name;
    }
}

TEST_P(CharacterModel, StandsOnTheGroundAtAChildsHeight)
{
    ASSERT_TRUE(mesh.ok) << mesh.error;
    ASSERT_FALSE(mesh.animations.empty());
    std::map<int, Frame> first;
    for (Track const& t : mesh.animations[0].tracks)
        if (!t.frames.empty())
            first[t.id] = t.frames[0];
    // The bind pose as the renderer computes it: each offset carried by its bone's first frame.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (size_t p = 0; p < mesh.offsets.size(); ++p)
    {
        auto it = first.find(mesh.bones[p]);
        ASSERT_NE(first.end(), it);
        auto const q = Transform(it->second, mesh.offsets[p]);
        for (int i = 0; i < 3; ++i)
        {
            lo[i] = std::min(lo[i], q[i]);
            hi[i] = std::max(hi[i], q[i]);
        }
    }
    double const scale = GetParam().scale;
    EXPECT_NEAR(0.0, lo[2] * scale, 0.05) << "feet on the ground";
    EXPECT_GT((hi[2] - lo[2]) * scale, 1.1) << "height in metres";
    EXPECT_LT((hi[2] - lo[2]) * scale, 1.8) << "height in metres";
    // Upright, z up: taller than wide and deep.
    EXPECT_GT(hi[2] - lo[2], hi[0] - lo[0]);
    EXPECT_GT(hi[2] - lo[2], hi[1] - lo[1]);
}

INSTANTIATE_TEST_SUITE_P(AllCharacters, CharacterModel, ::testing::ValuesIn(Models),
                         [](auto const& info) {
                             return std::string(info.param.character) +
                                    (info.param.lowDetail ? "_lod" : "");
                         });

TEST(CharacterTextures, ThreeOutfitsEachLoadThroughTheGamesReader)
{
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    for (char const* c : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* digit : {"1", "2", "3"})
        {
            std::string const path =
                std::string("resources/characters/") + c + "/" + c + "_texture" + digit + ".png";
            ::testing::internal::CaptureStderr();
            std::unique_ptr<Render::Texture::Image> image;
            try
            {
                image.reset(Render::Texture::Image::LoadTheImage(path));
            }
            catch (...)
            {
            }
            EXPECT_EQ("", ::testing::internal::GetCapturedStderr()) << path;
            ASSERT_TRUE(image) << path;
            EXPECT_TRUE(Render::Texture::Image::IsPowerOfTwo(image->m_Width) &&
                        image->m_Width <= 512);
            EXPECT_TRUE(Render::Texture::Image::IsPowerOfTwo(image->m_Height) &&
                        image->m_Height <= 512);
        }
}

} // namespace
