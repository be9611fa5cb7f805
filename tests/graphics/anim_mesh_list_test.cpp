// The animation list of an animated mesh: a file named again and again gives the same
// animation at every index, and a list longer than a mesh could use is refused with one line
// instead of being read.
#include "graphics/mesh/OpenGLAnimMesh.h"
#include "mesh_fixture_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
using Render::OpenGLAnimMesh;

// The animated square with its list replaced by `count` mentions of its "walk" file.
std::string SquareNaming(std::string const& dir, int count)
{
    std::string text = mesh_test::AnimatedSquare(dir);
    text = text.substr(0, text.find("Count: "));
    text += "Count: " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += dir + "/walk.anim\n";
    return text;
}

} // namespace

TEST(AnimMeshList, OneFileNamedManyTimesGivesTheSameAnimationAtEveryIndex)
{
    std::string const dir = mesh_test::TempDir("anim-list");
    for (int const count : {1, 3, OpenGLAnimMesh::MaxAnimations})
    {
        std::istringstream stream(SquareNaming(dir, count));
        OpenGLAnimMesh mesh;
        ::testing::internal::CaptureStderr();
        stream >> mesh;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << count;
        EXPECT_FALSE(stream.fail()) << count;
        ASSERT_EQ(mesh.m_Animations.size(), static_cast<std::size_t>(count));
        for (auto const& animation : mesh.m_Animations)
        {
            EXPECT_EQ(animation.m_Name, "walk");
            EXPECT_EQ(animation.m_Bones.size(), 2u);
            EXPECT_EQ(mesh.FrameCount(count - 1), 30);
        }
    }
}

TEST(AnimMeshList, AListLongerThanAMeshCanUseIsRefused)
{
    std::string const dir = mesh_test::TempDir("anim-list-long");
    for (int const count : {OpenGLAnimMesh::MaxAnimations + 1, 100000})
    {
        std::istringstream stream(SquareNaming(dir, count));
        OpenGLAnimMesh mesh;
        ::testing::internal::CaptureStderr();
        stream >> mesh;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "The animation list is too long: at most 256 animations a mesh\n")
            << count;
        EXPECT_TRUE(stream.fail()) << count;
        EXPECT_TRUE(mesh.m_Animations.empty()) << count;
    }
}
