// The mesh text readers: the tag finder, static and dynamic meshes through
// LoadMesh, the geometry block, animated meshes with their animation files
// and the bind pose, and the game's own character models.
#include "mesh_fixture_support.h"
#include "renderer_support.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLMeshData.h"
#include "graphics/mesh/OpenGLStaticMesh.h"
#include "graphics/mesh/ParseStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using Render::Graphics;
using Render::OpenGLAnimMesh;
using Render::OpenGLMesh;
using Render::OpenGLStaticMesh;
using vec3f = math::vector<float, 3>;

::testing::AssertionResult Near(vec3f got, vec3f want)
{
    // Compared component by component with a little slack, because posed positions have gone
    // through a rotation written with eight decimals and do not come out exact.
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > 1e-5f)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want ("
                   << want[0] << ", " << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

// ---- the tag finder ----

struct TagCase
{
    char const* text;
    bool found;
    // Left empty where the tag is not to be found, since nothing is then left to read.
    char const* after; // the next word once found
};

// Named by its text: printed as raw bytes, the record's padding would make
// the test's description differ from run to run.
void PrintTo(TagCase const& c, std::ostream* out)
{
    *out << '"' << c.text << "\" " << (c.found ? "found" : "not found");
}

class FindTag : public ::testing::TestWithParam<TagCase>
{
};

// A search that fails runs through the whole text, so the read after it meets the end and leaves
// the word empty. After a hit the rest of the tag's line is gone too, and the next word comes from
// the line below.
TEST_P(FindTag, StopsOnlyAtALineWhoseFirstWordIsTheTag)
{
    std::istringstream stream(GetParam().text);
    parse_stream::find_ASCII_TAG(stream, "GEOMETRY");
    std::string next;
    stream >> next;
    if (GetParam().found)
        EXPECT_EQ(next, GetParam().after);
    else
        EXPECT_TRUE(stream.eof() && next.empty()) << next;
}

// A blank before the tag, or a letter or colon straight after it, spoils the match. A line that
// differs only in its last letter, or that has the tag as its second word, must not keep the next
// line from matching.
INSTANTIATE_TEST_SUITE_P(Lines, FindTag,
                         ::testing::Values(TagCase{"GEOMETRY\nnext\n", true, "next"},
                                           TagCase{"GEOMETRY and more words\nnext\n", true, "next"},
                                           TagCase{"x\nGEOMETRY\nnext\n", true, "next"},
                                           TagCase{" GEOMETRY\nnext\n", false, ""},
                                           TagCase{"GEOMETRYX\nnext\n", false, ""},
                                           TagCase{"GEOMETRY:\nnext\n", false, ""},
                                           TagCase{"GEOMETRX\nGEOMETRY\nnext\n", true, "next"},
                                           TagCase{"a GEOMETRY\nGEOMETRY x\nnext\n", true, "next"},
                                           TagCase{"", false, ""}));

// Once the O is taken, the rest of the line begins with "ffset" and counts as a line start. With
// "Offsets" the first word left is "ffsets", which is not the tag, so the search runs to the end
// and no number can be read.
TEST(FindTagInsideALine, SearchesFromTheCurrentPosition)
{
    // The animated mesh reader reads the letter O and then looks for "ffset".
    std::istringstream stream("Offset\n1 2 3\n");
    char letter = 0;
    stream >> letter;
    parse_stream::find_ASCII_TAG(stream, "ffset");
    int value = 0;
    EXPECT_TRUE(stream >> value);
    EXPECT_EQ(value, 1);

    std::istringstream plural("Offsets\n1 2 3\n");
    plural >> letter;
    parse_stream::find_ASCII_TAG(plural, "ffset");
    EXPECT_FALSE(plural >> value);
}

// ---- LoadMesh ----

class LoadMesh : public renderer_test::NullRendererTest
{
protected:
    // Standard error is captured around the load alone, so the text handed back holds just what
    // the loader printed. A caller that passes no string has the output dropped.
    int Load(std::string const& text, bool isStatic, std::string* messages = nullptr)
    {
        std::istringstream stream(text);
        ::testing::internal::CaptureStderr();
        int const id = m_graphics->LoadMesh(stream, isStatic);
        std::string const err = ::testing::internal::GetCapturedStderr();
        if (messages)
            *messages = err;
        return id;
    }
    // Dynamic and static meshes are looked up in separate containers, and at() throws for an id
    // that is not there, which fails the test instead of reading a wrong mesh.
    OpenGLMesh const& Dynamic(int id) { return *m_graphics->Meshes().at(id); }
    OpenGLStaticMesh const& Static(int id) { return *m_graphics->StaticMeshes().at(id); }
};

// A text can be refused in two ways: with the unknown format message when its first character is
// not a digit, or without a word when it starts well and breaks later. The last two flags tell
// these apart.
struct MeshText
{
    char const* name;
    char const* text;
    bool isStatic;
    bool loads;
    bool unknownFormat;
};

void PrintTo(MeshText const& c, std::ostream* out)
{
    *out << c.name;
}

class LoadMeshCases : public LoadMesh, public ::testing::WithParamInterface<MeshText>
{
};

TEST_P(LoadMeshCases, AcceptsOnlyCleanStreamsThatStartWithADigit)
{
    std::string messages;
    int const id = Load(GetParam().text, GetParam().isStatic, &messages);
    EXPECT_EQ(id != Graphics::NullResourceID, GetParam().loads);
    EXPECT_EQ(messages, GetParam().unknownFormat ? "**unknown mesh file format**\n" : "");
}

// FewerTexCoords and LastCoordinateEndsTheFile differ by the final line break alone: without it
// the last number is read up against the end of the file, and the mesh is refused. 4294967295 is
// 2^32 - 1, the bits of -1 in 32 bits, and 999999999999 does not fit in 32 bits at all. The huge
// counts have no data behind them, so they must end in a refusal and not in a giant allocation.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadMeshCases,
    ::testing::Values(
        MeshText{"Empty", "", false, false, true},
        MeshText{"LeadingBlank", " 0\n0\n", false, false, true},
        MeshText{"LeadingLineBreak", "\n0\n0\n", true, false, true},
        MeshText{"LetterFirst", "v 0\n", true, false, true},
        MeshText{"EmptyDynamic", "0\n0\n", false, true, false},
        MeshText{"EmptyStatic", "0\n", true, true, false},
        MeshText{"Triangle", "3\n0 0 0\n1 0 0\n0 1 0\n3\n0 0\n1 0\n0 1\n", false, true, false},
        MeshText{"FewerTexCoords", "3\n0 0 0\n1 0 0\n0 1 0\n1\n0 0\n", false, true, false},
        MeshText{"LastCoordinateEndsTheFile", "3\n0 0 0\n1 0 0\n0 1 0\n1\n0 0", false, false,
                 false},
        MeshText{"StaticEndsInNumber", "1\n1\n0 0 0\n0 0", true, false, false},
        MeshText{"CutShort", "3\n0 0 0\n1 0 0\n", false, false, false},
        MeshText{"BadVector", "1\n0 x 0\n0\n", false, false, false},
        MeshText{"NegativeCount", "4294967295\n0\n", false, false, false},
        MeshText{"NegativeStripCount", "1\n-1\n", true, false, false},
        MeshText{"HugeCount", "2000000000\n", true, false, false},
        MeshText{"HugeStripVertexCount", "1\n999999999999\n", true, false, false}),
    [](::testing::TestParamInfo<MeshText> const& info) { return std::string(info.param.name); });

// Round, angle, square and curly brackets, commas with and without a blank, and plain blanks must
// all give the same numbers. Exact comparison is right here, since equal digits parse to equal
// floats. The box comes straight from the first and last vertex, whose components are the smallest
// and largest.
TEST_F(LoadMesh, BracketedAndBareVectorsReadAlike)
{
    int const bare = Load("3\n1 2 3\n4 5 6\n7 8 9\n3\n0 0\n1 0\n0 1\n", false);
    int const bracketed = Load("3\n(1, 2, 3)\n<4,5,6>\n[7 8 9]\n3\n(0, 0)\n{1, 0}\n0,1\n", false);
    ASSERT_NE(bare, Graphics::NullResourceID);
    ASSERT_NE(bracketed, Graphics::NullResourceID);
    EXPECT_EQ(Dynamic(bare).m_Vertices, Dynamic(bracketed).m_Vertices);
    EXPECT_EQ(Dynamic(bare).m_TexCoords, Dynamic(bracketed).m_TexCoords);
    EXPECT_EQ(Dynamic(bare).m_Min, vec3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Dynamic(bare).m_Max, vec3f(7.0f, 8.0f, 9.0f));
}

// The fixture writes its second vertex in brackets with commas and its fourth coordinate bare, so
// these two picks also check that the strip's positions end where its coordinates begin. A mesh
// fresh from its text has no texture yet.
TEST_F(LoadMesh, StripsKeepTheirVerticesAndCoordinatesApart)
{
    int const id = Load(mesh_test::StaticSquare(), true);
    ASSERT_NE(id, Graphics::NullResourceID);
    OpenGLStaticMesh const& mesh = Static(id);
    ASSERT_EQ(mesh.m_StripVertices.size(), 1u);
    ASSERT_EQ(mesh.m_StripVertices[0].size(), 4u);
    EXPECT_EQ(mesh.m_StripVertices[0][1], vec3f(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(mesh.m_StripTexCoords[0][3], (math::vector<float, 2>(1.0f, 1.0f)));
    EXPECT_EQ(mesh.m_Min, vec3f(-1.0f, -1.0f, 0.0f));
    EXPECT_EQ(mesh.m_Max, vec3f(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(mesh.m_TextureID, Graphics::NullResourceID);
}

// Two strips: the first has no vertices, the second has the single vertex (5, 6, 7). The box stays
// at zero and does not move to that vertex.
TEST_F(LoadMesh, AnEmptyFirstStripLeavesTheBoxAtTheOrigin)
{
    int const id = Load("2\n0\n1\n5 6 7\n0 0\n", true);
    ASSERT_NE(id, Graphics::NullResourceID);
    EXPECT_EQ(Static(id).m_Min, vec3f());
    EXPECT_EQ(Static(id).m_Max, vec3f());
}

// The image is created between the first mesh and the texture, so a texture id just one higher
// also shows that images take no id from the counter.
TEST_F(LoadMesh, IdsComeFromTheOneCounterOfTexturesAndMeshes)
{
    int const first = Load("0\n0\n", false);
    int const texture =
        m_graphics->CreateTexture(m_graphics->CreateImage(2, 2, 24), false, false, false);
    int const second = Load("0\n", true);
    EXPECT_EQ(texture, first + 1);
    EXPECT_EQ(second, texture + 1);
}

// The text is read with the stream operator and not through LoadMesh, which would turn it down for
// ending in a number. The box takes each axis by itself: the lowest x comes from the first vertex
// and the lowest y from the second.
TEST(TriangleListReader, ComputesTheBoxEvenWhenTheEndCutsTheLastCoordinate)
{
    // The box is still of use to the world code's own reads.
    std::istringstream stream("2\n-1 5 2\n3 -4 0\n2\n0 0\n1 1");
    OpenGLMesh mesh;
    stream >> mesh;
    EXPECT_TRUE(stream.eof());
    EXPECT_EQ(mesh.m_Min, vec3f(-1.0f, -4.0f, 0.0f));
    EXPECT_EQ(mesh.m_Max, vec3f(3.0f, 5.0f, 2.0f));
}

// ---- the geometry block ----

std::string Block(char const* meshes, char const* faces, char const* positionIndices)
{
    // The three arguments are pasted in as the sub-mesh count, the face line and the position
    // indices, so a test can break one of them alone. The UV indices run backwards, 2 1 0, so that
    // mixing them up with the position indices shows. The word "end" marks where the reader has to
    // stop.
    return std::string("CONSOLIDATION\nFaces: 1 Meshes: ") + meshes + "\n# 0 #\n" + faces +
           "\nGEOMETRY\nPositions: 3 Corners: 3 UVs: 3 Position indices:\n" + positionIndices +
           "\nPositions:\n0 0 0\n1 0 0\n0 1 0\nUV indices:\n2 1 0\nUVs:\n0 0\n1 0\n0 1\n"
           "Normals:\n0 0 1\n0 0 1\n0 0 1\nend\n";
}

TEST(GeometryBlock, TurnsIntoATriangleListInCornerOrder)
{
    std::istringstream stream(Block("1", "0 1 2", "0 1 2"));
    Render::OpenGLMeshData data;
    stream >> data;
    // The reader must leave the stream in good state with the closing word unread, as an animated
    // mesh has more sections after this block.
    ASSERT_TRUE(stream.good());
    std::string rest;
    stream >> rest;
    EXPECT_EQ(rest, "end");
    OpenGLMesh mesh;
    mesh.UseMeshData(data);
    ASSERT_EQ(mesh.m_Vertices.size(), 3u);
    EXPECT_EQ(mesh.m_Vertices[1], vec3f(1.0f, 0.0f, 0.0f));
    // Corner 0 has UV index 2, and UV 2 is (0, 1). Using the position index instead would give (0,
    // 0).
    EXPECT_EQ(mesh.m_TexCoords[0], (math::vector<float, 2>(0.0f, 1.0f)));
    EXPECT_EQ(mesh.m_Max, vec3f(1.0f, 1.0f, 0.0f));
}

// The count alone is enough for the refusal: the text still lists one sub-mesh.
TEST(GeometryBlock, RefusesMoreThanOneSubMesh)
{
    std::istringstream stream(Block("2", "0 1 2", "0 1 2"));
    Render::OpenGLMeshData data;
    stream >> data;
    EXPECT_TRUE(stream.fail());
}

// The block has three corners and three positions. First the face names corner 7, then a sound
// face leads through corner 2 to position 9. Either way UseMeshData drops the face and the mesh
// stays empty, whereas an animated mesh with a bad index is refused as a whole.
TEST(GeometryBlock, FacesPointingOutsideTheBlockAreLeftOut)
{
    std::istringstream stream(Block("1", "0 1 7", "0 1 2"));
    Render::OpenGLMeshData data;
    stream >> data;
    OpenGLMesh mesh;
    mesh.UseMeshData(data);
    EXPECT_TRUE(mesh.m_Vertices.empty());

    std::istringstream badPosition(Block("1", "0 1 2", "0 1 9"));
    Render::OpenGLMeshData other;
    badPosition >> other;
    mesh.UseMeshData(other);
    EXPECT_TRUE(mesh.m_Vertices.empty());
}

// ---- animated meshes ----

// The fixture's influence section, and the same skin with one bone per
// position (position 5 moved to bone 1 alone).
char const* const kSeveralBones = "Bones\n1\n1\n1\n1\n1\n2\nBones\n0\n0\n0\n0\n1\n0 1\n"
                                  "Weights:\n1 1 1 1 1 0.25 0.75\n"
                                  "Offset\n-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n2 0 0\n4 4 4\n";
// In this form the offsets come first, then one bone number for each position, with neither counts
// nor weights. The section's first letter, O here and B above, tells the reader which form it has.
char const* const kOneBone = "Offset\n-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n2 0 0\n"
                             "Bones\n0\n0\n0\n0\n1\n1\n";
// The same skin with one letter more in its heading. The search for "ffset" then misses, and the
// load has to fail.
char const* const kOneBonePlural = "Offsets\n-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n2 0 0\n"
                                   "Bones\n0\n0\n0\n0\n1\n1\n";

class LoadAnimMesh : public renderer_test::NullRendererTest
{
protected:
    // Overriding SetUp hides the base class's own, so it is called by hand first. The directory
    // name is the same for each test, and TempDir empties it, so no animation file is carried
    // over.
    void SetUp() override
    {
        NullRendererTest::SetUp();
        m_dir = mesh_test::TempDir("porchlark-anim-mesh");
    }
    int Load(std::string const& text, std::string* messages = nullptr)
    {
        std::istringstream stream(text);
        ::testing::internal::CaptureStderr();
        int const id = m_graphics->LoadAnimMesh(stream);
        std::string const err = ::testing::internal::GetCapturedStderr();
        if (messages)
            *messages = err;
        return id;
    }
    OpenGLAnimMesh const& Mesh(int id)
    {
        // A cast to a reference throws when the mesh is not an animated one, so a wrong type fails
        // the test at once.
        return dynamic_cast<OpenGLAnimMesh const&>(*m_graphics->Meshes().at(id));
    }
    // The fixture with one piece of its text replaced.
    std::string Fixture(std::string const& from = "", std::string const& to = "")
    {
        // Each call writes both animation files again, so the paths in the text are good even in
        // tests that change other parts of it.
        std::string text = mesh_test::AnimatedSquare(m_dir);
        if (!from.empty())
        {
            std::size_t const at = text.find(from);
            // The ASSERT macros return from the function without a value and cannot be used in one
            // that returns a string. A piece that is not found is therefore reported here, and the
            // text goes back unchanged.
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                text.replace(at, from.size(), to);
        }
        return text;
    }

    std::string m_dir;
};

TEST_F(LoadAnimMesh, ReadsTheInfluencesStripsAndAnimations)
{
    int const id = Load(Fixture());
    ASSERT_NE(id, Graphics::NullResourceID);
    OpenGLAnimMesh const& mesh = Mesh(id);
    EXPECT_TRUE(mesh.m_Vertices.empty());
    // Influences are numbered straight through the positions: 0 to 4 belong to positions 0 to 4,
    // and 5 and 6 both belong to position 5. Weights and offsets use the same numbering, so index
    // 5 is the 0.25 of bone 0 and index 6 the offset of bone 1.
    ASSERT_EQ(mesh.m_Weights.size(), 7u);
    EXPECT_FLOAT_EQ(mesh.m_Weights[5], 0.25f);
    ASSERT_EQ(mesh.m_Offsets.size(), 7u);
    EXPECT_EQ(mesh.m_Offsets[6], vec3f(4.0f, 4.0f, 4.0f));
    EXPECT_EQ(mesh.m_BoneInfluences.count(0), 5u);
    EXPECT_EQ(mesh.m_BoneInfluences.count(1), 2u);
    // Influence 4 is the only bone of position 4.
    auto const bone1 = mesh.m_BoneInfluences.equal_range(1);
    // Each entry pairs a position with an influence. For bone 1 these are (4, 4) and (5, 6), where
    // the two numbers part because position 5 has two influences.
    EXPECT_EQ(bone1.first->second, std::make_pair(4, 4));
    EXPECT_EQ(std::next(bone1.first)->second, std::make_pair(5, 6));
    ASSERT_EQ(mesh.m_Strips.size(), 1u);
    EXPECT_EQ(mesh.m_Strips[0], (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(mesh.m_Animations.size(), 2u);
    EXPECT_EQ(mesh.m_Animations[0].m_Name, "stand");
    EXPECT_EQ(mesh.m_Animations[1].m_Name, "walk");
    EXPECT_EQ(mesh.m_Animations[0].m_Bones.size(), 1u);
    ASSERT_EQ(mesh.m_Animations[1].m_Bones.size(), 2u);
    EXPECT_EQ(mesh.FrameCount(1), 30);
    // One past the last animation: the answer is zero frames, not an error.
    EXPECT_EQ(mesh.FrameCount(2), 0);
}

TEST_F(LoadAnimMesh, TheBindPoseIsTheFirstFrameOfTheFirstAnimation)
{
    // The positions checked here come from offsets, weights and bones, not from the geometry
    // block. The block puts position 4 at (5, 5, 5), yet it ends at the origin. For position 0,
    // the offset (-1, -1, 0) turns into (-1, 1, 0), and adding (1, 2, 3) gives (0, 3, 3).
    int const id = Load(Fixture());
    ASSERT_NE(id, Graphics::NullResourceID);
    OpenGLAnimMesh const& mesh = Mesh(id);
    ASSERT_EQ(mesh.m_Positions.size(), 6u);
    // Bone 0 in "stand": (x, y, z) -> (y, -x, z) + (1, 2, 3).
    EXPECT_TRUE(Near(mesh.m_Positions[0], vec3f(0.0f, 3.0f, 3.0f)));
    EXPECT_TRUE(Near(mesh.m_Positions[1], vec3f(0.0f, 1.0f, 3.0f)));
    EXPECT_TRUE(Near(mesh.m_Positions[2], vec3f(2.0f, 3.0f, 3.0f)));
    EXPECT_TRUE(Near(mesh.m_Positions[3], vec3f(2.0f, 1.0f, 3.0f)));
    // Bone 1 has no track in "stand".
    EXPECT_EQ(mesh.m_Positions[4], vec3f());
    // 0.25 x ((0, -2, 0) + (1, 2, 3)), and nothing from bone 1.
    EXPECT_TRUE(Near(mesh.m_Positions[5], vec3f(0.25f, 0.0f, 0.75f)));
    // The box covers position 4 too, although no strip draws it: that position at the origin is
    // what brings the lowest z down to 0, as the next lowest is 0.75.
    EXPECT_TRUE(Near(mesh.m_Min, vec3f(0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(mesh.m_Max, vec3f(2.0f, 3.0f, 3.0f)));
}

// The reader fills in a weight of 1 for each of the six positions. Position 5 now hangs on bone 1
// alone, which has no track in the first animation, so it falls to the origin instead of a quarter
// of the way along.
TEST_F(LoadAnimMesh, OneBonePerPositionNeedsNoWeights)
{
    int const id = Load(Fixture(kSeveralBones, kOneBone));
    ASSERT_NE(id, Graphics::NullResourceID);
    OpenGLAnimMesh const& mesh = Mesh(id);
    EXPECT_EQ(mesh.m_Weights, std::vector<float>(6, 1.0f));
    EXPECT_EQ(mesh.m_BoneInfluences.count(1), 2u);
    EXPECT_TRUE(Near(mesh.m_Positions[0], vec3f(0.0f, 3.0f, 3.0f)));
    EXPECT_EQ(mesh.m_Positions[5], vec3f());
}

// One replacement in the fixture's text, and the exact text expected on standard error, empty when
// the refusal is silent.
struct BrokenAnimMesh
{
    char const* name;
    char const* from;
    char const* to;
    char const* message;
};

void PrintTo(BrokenAnimMesh const& c, std::ostream* out)
{
    *out << c.name;
}

class LoadAnimMeshRefuses : public LoadAnimMesh,
                            public ::testing::WithParamInterface<BrokenAnimMesh>
{
};

// Besides the null id, no mesh may be left behind: one that failed halfway must not stay in the
// renderer's list.
TEST_P(LoadAnimMeshRefuses, Silently)
{
    std::string messages;
    EXPECT_EQ(Load(Fixture(GetParam().from, GetParam().to), &messages), Graphics::NullResourceID);
    EXPECT_EQ(messages, GetParam().message);
    EXPECT_TRUE(m_graphics->Meshes().empty());
}

// Most of these set one index or count just past its end: corner 4 of corners 0 to 3, position 6
// of positions 0 to 5, UV 4 of UVs 0 to 3. With a UV index or a weight too few, the reader meets
// the next heading where it wants a number. The two huge bone counts add up to 4000000000, more
// than a signed 32-bit number holds. Without the final line break the last path ends at the end of
// the file, and that too is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadAnimMeshRefuses,
    ::testing::Values(
        BrokenAnimMesh{"UnknownStructure", "Bones\n1\n1\n", "Xones\n1\n1\n",
                       "The animation structure is not supported\n"},
        BrokenAnimMesh{"OffsetsIsNotOffset", kSeveralBones, kOneBonePlural, ""},
        BrokenAnimMesh{"TwoSubMeshes", "Meshes: 1", "Meshes: 2", ""},
        BrokenAnimMesh{"InfluenceOfAPositionTheGeometryLacks",
                       "Positions: 6 Corners: 4 UVs: 4 Position indices:\n0 1 2 3\nPositions:\n"
                       "-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n0 0 0\n",
                       "Positions: 5 Corners: 4 UVs: 4 Position indices:\n0 1 2 3\nPositions:\n"
                       "-1 -1 0\n1 -1 0\n-1 1 0\n1 1 0\n5 5 5\n",
                       ""},
        BrokenAnimMesh{"StripCornerOutside", "4 0 1 2 3\n", "4 0 1 2 4\n", ""},
        BrokenAnimMesh{"PositionIndexOutside", "0 1 2 3\nPositions:", "0 1 2 6\nPositions:", ""},
        BrokenAnimMesh{"UVIndexOutside", "UV indices:\n0 1 2 3", "UV indices:\n0 1 2 -1", ""},
        BrokenAnimMesh{"FewerUVIndicesThanCorners",
                       "UV indices:\n0 1 2 3\nUVs:", "UV indices:\n0 1 2\nUVs:", ""},
        BrokenAnimMesh{"UVIndexEqualToTheUVCount", "UV indices:\n0 1 2 3", "UV indices:\n0 1 2 4",
                       ""},
        BrokenAnimMesh{"TooFewWeights", "1 1 1 1 1 0.25 0.75\n", "1 1 1 1 1 0.25\n", ""},
        BrokenAnimMesh{"HugeBoneCounts", "Bones\n1\n1\n", "Bones\n2000000000\n2000000000\n", ""},
        BrokenAnimMesh{"NoFinalLineBreak", "walk.anim\n", "walk.anim", ""}),
    [](::testing::TestParamInfo<BrokenAnimMesh> const& info)
    { return std::string(info.param.name); });

// The missing file leaves an empty animation at index 0, so "walk" can still be reached as number
// 1. The pose does not fall back on "walk" either: its first frame would put position 0 at (-4,
// -1, 0).
TEST_F(LoadAnimMesh, AMissingAnimationFileKeepsItsPlace)
{
    int const id = Load(Fixture("/stand.anim\n", "/nothing-here.anim\n"));
    ASSERT_NE(id, Graphics::NullResourceID);
    OpenGLAnimMesh const& mesh = Mesh(id);
    ASSERT_EQ(mesh.m_Animations.size(), 2u);
    EXPECT_TRUE(mesh.m_Animations[0].m_Name.empty());
    EXPECT_TRUE(mesh.m_Animations[0].m_Bones.empty());
    EXPECT_EQ(mesh.m_Animations[1].m_Name, "walk");
    // Without a first animation to pose it the skin sits at the origin.
    EXPECT_EQ(mesh.m_Positions[0], vec3f());
}

// The replaced line names the directory itself. On Linux a file stream can open a directory and
// fails only when it reads, so a check that the path opened would not be enough to catch this.
TEST_F(LoadAnimMesh, ADirectoryIsNoAnimationFile)
{
    int const id = Load(Fixture(m_dir + "/stand.anim\n", m_dir + "\n"));
    ASSERT_NE(id, Graphics::NullResourceID);
    EXPECT_TRUE(Mesh(id).m_Animations[0].m_Bones.empty());
}

// ---- animation files ----

TEST(AnimationFile, ALaterTrackOfTheSameBoneWins)
{
    // Both tracks are for bone 3, the first with one frame and the second with two. Two frames at
    // the end mean that the later track replaced the earlier one; appending would give three. The
    // second track is also longer than the header's frame count, so a track goes by its own count.
    std::istringstream stream(
        "MOTIONS\nRate: 30 Bones: 2\nFrames: 1 Loop: 0 Start: 0 End: 0 "
        "Name: wave\nTrack: 3 Frames: 1 (t) (o)\n1 1 1 0, 0 0 1\n"
        "Track: 3 Frames: 2 (t) (o)\n2 2 2 0, 0 0 1\n(3, 3, 3) (0, 0, 0, 1)\n");
    Render::OpenGLAnimation animation;
    stream >> animation;
    EXPECT_EQ(animation.m_Name, "wave");
    ASSERT_EQ(animation.m_Bones.size(), 1u);
    Render::OpenGLBone const& bone = animation.m_Bones.at(3);
    EXPECT_EQ(bone.m_ID, 3);
    ASSERT_EQ(bone.m_Frames.size(), 2u);
    EXPECT_EQ(bone.m_Frames[1].m_Translation, vec3f(3.0f, 3.0f, 3.0f));
    // The translation sits in the last column of the matrix, so row 0, column 3 holds its x.
    EXPECT_EQ(bone.m_Frames[1].m_Matrix[0][3], 3.0f);
}

TEST(AnimationFile, AFrameComposesItsRotationAndTranslation)
{
    std::istringstream stream("1 2 3 0, 0 0.70710678 0.70710678\n");
    Render::OpenGLBoneFrame frame;
    stream >> frame;
    ASSERT_TRUE(stream.good());
    math::vector<float, 4> const p =
        frame.m_Matrix * math::vector<float, 4>(1.0f, 0.0f, 0.0f, 1.0f);
    // The quarter turn takes (1, 0, 0) to (0, -1, 0), and adding (1, 2, 3) gives (1, 1, 3).
    // Translating first and turning afterwards would give (2, -2, 3), so the check fixes the
    // order.
    EXPECT_TRUE(Near(vec3f(p[0], p[1], p[2]), vec3f(1.0f, 1.0f, 3.0f)));
}

// The read breaks at the third number. The two already read must not show up in the matrix, or a
// broken frame would move its bone.
TEST(AnimationFile, AFrameThatFailsIsTheIdentity)
{
    std::istringstream stream("1 2 x\n");
    Render::OpenGLBoneFrame frame;
    stream >> frame;
    EXPECT_TRUE(stream.fail());
    using identity4 = math::matrix<float, 4>;
    using identity3 = math::matrix<float, 3>;
    EXPECT_EQ(frame.m_Matrix, identity4());
    EXPECT_EQ(frame.m_Orientation.row_major(), identity3());
}

// Track 2 promises five frames and brings one, so it fails and is left out, while track 1, already
// whole, stays. The header's million bones must not keep the reader going after the stream has
// failed.
TEST(AnimationFile, ReadingStopsAtTheFirstBrokenTrack)
{
    std::istringstream stream("MOTIONS\nRate: 30 Bones: 1000000\nFrames: 1 Loop: 0 Start: 0 End: 0 "
                              "Name: cut\nTrack: 1 Frames: 1 (t) (o)\n1 1 1 0, 0 0 1\n"
                              "Track: 2 Frames: 5 (t) (o)\n2 2 2 0, 0 0 1\n");
    Render::OpenGLAnimation animation;
    stream >> animation;
    EXPECT_TRUE(stream.fail());
    ASSERT_EQ(animation.m_Bones.size(), 1u);
    EXPECT_EQ(animation.m_Bones.begin()->first, 1);
}

// ---- the game's characters ----

TEST(CharacterModels, EveryCharacterMeshLoadsWithElevenPlayableAnimations)
{
    // The path is relative, so the models are found only when the program runs from the directory
    // that holds "resources"; elsewhere the test is skipped.
    std::filesystem::path const root = "resources/characters";
    if (!std::filesystem::is_directory(root))
        GTEST_SKIP() << "no character models";
    // This test has no fixture: it creates the renderer itself, loads all the models into that
    // one, and destroys it at the end.
    Render::NullGraphics* const graphics = Render::NullGraphics::Create();
    int checked = 0;
    for (auto const& character : std::filesystem::directory_iterator(root))
    {
        for (auto const& file : std::filesystem::directory_iterator(character.path()))
        {
            if (file.path().extension() != ".animesh")
                continue;
            SCOPED_TRACE(file.path().string());
            std::ifstream stream(file.path());
            int const id = graphics->LoadAnimMesh(stream);
            ASSERT_NE(id, Graphics::NullResourceID);
            OpenGLAnimMesh const& mesh =
                dynamic_cast<OpenGLAnimMesh const&>(*graphics->Meshes().at(id));
            EXPECT_EQ(mesh.m_Animations.size(), 11u);
            for (std::size_t a = 0; a < mesh.m_Animations.size(); ++a)
            {
                SCOPED_TRACE("animation " + std::to_string(a));
                EXPECT_FALSE(mesh.m_Animations[a].m_Name.empty());
                int const frames = mesh.FrameCount(static_cast<int>(a));
                EXPECT_GE(frames, 1);
                // Tracks of equal length let one frame number serve all the bones of an animation.
                for (auto const& track : mesh.m_Animations[a].m_Bones)
                    EXPECT_EQ(static_cast<int>(track.second.m_Frames.size()), frames);
            }
            // Animation 0 poses every bone: no position is left at the origin.
            std::size_t atOrigin = 0;
            // Each position that is exactly zero adds one. A bone without a track in the first
            // animation would leave its positions there, as the small fixture shows.
            for (auto const& position : mesh.m_Positions)
                atOrigin += position.is_zero();
            EXPECT_EQ(atOrigin, 0u);
            EXPECT_FALSE(mesh.m_Strips.empty());
            ++checked;
        }
    }
    // Without this, a folder that holds no mesh files would pass with nothing checked.
    EXPECT_GT(checked, 0);
    Graphics::Destroy();
}

// A track whose last key frame is cut off by the end of the file keeps the
// frames read whole before it, and not the one that failed.
TEST(AnimationFile, AKeyFrameCutOffByTheEndIsNotKept)
{
    // A whole key frame is seven numbers, three for the translation and four for the orientation.
    // The cuts leave five, two and six of them, so the end falls in either part and also just
    // before the last number.
    for (char const* cut : {"3 3 3 0, 0", "3 3", "3 3 3 0, 0 0"})
    {
        SCOPED_TRACE(cut);
        std::istringstream stream(std::string("Track: 4 Frames: 3 (t) (o)\n1 1 1 0, 0 0 1\n"
                                              "2 2 2 0, 0 0 1\n") +
                                  cut);
        Render::OpenGLBone bone;
        stream >> bone;
        EXPECT_TRUE(stream.fail());
        // The id is read before the frames and survives the failure, as do the two whole frames,
        // although the track announced three.
        EXPECT_EQ(bone.m_ID, 4);
        ASSERT_EQ(bone.m_Frames.size(), 2u);
        EXPECT_EQ(bone.m_Frames[1].m_Translation, vec3f(2.0f, 2.0f, 2.0f));
    }
}

} // namespace
