// Replacing the profile file through its temporary file: what a save that
// stopped before its rename, or whose rename was refused, leaves for the
// next save and beside the file.
#include "profile_test_support.h"

#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"
#include "profiles/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace profile_test;

// A save stops before its rename, as a crash there would, and leaves its
// long temporary file behind; the next save, shorter, writes exactly its own
// bytes, the profiles come back as saved, and no temporary file is left.
TEST(ReplaceFile, ASaveAfterOneStoppedBeforeItsRenameHoldsExactlyItsOwnBytes)
{
    TempHome home("stopped-then-shorter");
    std::string const path = home.SaveFile();
    cProfileManager manager(path);
    manager.GetSelectedProfile()->SetName("Kept");
    for (int i = 0; i < 5; ++i)
        manager.AddProfile()->SetName("Someone with a long name " + std::to_string(i));
    std::string const longer = manager.ProfilesToBytes();
    std::string error;
    ASSERT_FALSE(Profiles::ReplaceFile(path, longer, error, [] { return false; }));
    ASSERT_EQ(longer, ReadFile(path + ".tmp")) << "the stopped save left its bytes";

    for (int i = 0; i < 5; ++i)
        manager.DeleteProfile("Someone with a long name " + std::to_string(i));
    std::string const shorter = manager.ProfilesToBytes();
    ASSERT_LT(shorter.size(), longer.size());
    ::testing::internal::CaptureStderr();
    manager.SaveProfiles();
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    std::string const saved = ReadFile(path);
    EXPECT_EQ(shorter.size(), saved.size());
    EXPECT_TRUE(saved == shorter) << "the file is not the save's bytes";
    EXPECT_FALSE(FileExists(path + ".tmp"));

    ::testing::internal::CaptureStderr();
    cProfileManager reloaded(path);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Names(manager), Names(reloaded));
}

// A folder stands where the file should be: the rename is refused, the
// save says so in one line, the folder stays, and the temporary file is
// gone, for the save as for a later one.
TEST(ReplaceFile, ASaveWhoseRenameIsRefusedLeavesNoTemporaryFile)
{
    TempHome home("rename-refused");
    std::string const path = home.SaveFile();
    std::filesystem::create_directory(path);
    std::string error;
    EXPECT_FALSE(Profiles::ReplaceFile(path, "bytes", error));
    EXPECT_EQ(0u, error.find("cannot replace " + path)) << error;
    EXPECT_FALSE(FileExists(path + ".tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(path));

    ::testing::internal::CaptureStderr();
    {
        cProfileManager manager(path);
        manager.GetSelectedProfile()->SetName("Nowhere");
        manager.SaveProfiles();
    }
    std::string const said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("Profiles not saved: cannot replace")) << said;
    EXPECT_FALSE(FileExists(path + ".tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
