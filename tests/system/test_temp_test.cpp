// A test program's temporary files go when it ends: what it writes through
// TestTempPath, what a child it forked writes there, and the folder itself.
// The program is run again, for the one writing case, with TMPDIR in a fresh
// folder that must be empty once it has ended.
#include "support/TemporaryFolder.h"
#include "support/TestTemp.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

bool Exists(std::string const& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> Entries(std::string const& folder)
{
    std::vector<std::string> names;
    if (DIR* const dir = opendir(folder.c_str()))
    {
        while (dirent const* entry = readdir(dir))
        {
            std::string const name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// Run alone by the test below; run with the others it leaves its files to
// the program's end all the same.
TEST(TestTemp, AProgramAndItsForkedChildWriteTheirFiles)
{
    std::string const mine = TestTempPath("mine.txt");
    std::ofstream(mine) << "the program's\n";
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        std::ofstream(TestTempPath("child.txt")) << "the child's\n";
        std::ofstream(TestTempPath("child-left.txt")) << "and one it never removes\n";
        // A child that ends through exit() removes nothing of its parent's.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Exists(mine));
    EXPECT_TRUE(Exists(TestTempPath("child.txt"))) << "the child wrote elsewhere";
    EXPECT_TRUE(Exists(TestTempPath("child-left.txt")));
}

TEST(TestTemp, NothingIsLeftInTmpdirOnceTheProgramHasEnded)
{
    temporary_folder::TemporaryFolder const temp("porchlark-temp-check");
    ASSERT_FALSE(temp.Path().empty());
    char self[4096] = {};
    ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    std::string const command = "TMPDIR='" + temp.Path() + "' TEST_TMPDIR='" + temp.Path() + "' '" +
                                std::string(self, static_cast<std::size_t>(length)) +
                                "' --gtest_filter=TestTemp.AProgramAndItsForkedChildWriteTheirFiles"
                                " >/dev/null 2>&1";
    int const status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writing run failed";
    std::vector<std::string> const left = Entries(temp.Path());
    EXPECT_TRUE(left.empty()) << left.size() << " left, the first " << left.front();
}

} // namespace
