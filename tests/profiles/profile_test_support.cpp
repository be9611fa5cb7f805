/*
 * Gives the profile tests their file helpers and a scratch home folder that lives as long as its
 * TempHome object.
 */
#include "profile_test_support.h"

#include "profiles/Profile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace profile_test
{

TempHome::TempHome(std::string const& name) : mFolder(TestTempPath(name))
{
    // Clears what an interrupted run may have left; otherwise create_directory would return false.
    std::filesystem::remove_all(mFolder);
    EXPECT_TRUE(std::filesystem::create_directory(mFolder));
}

TempHome::~TempHome()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}

std::string ReadFile(std::string const& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(std::string const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

std::vector<std::string> Names(cProfileManager const& manager)
{
    std::vector<std::string> names;
    for (cProfile const* p : manager.GetProfiles())
        names.push_back(p->GetName());
    return names;
}

bool FileExists(std::string const& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string GoldenFile()
{
    return ReadFile(std::string(PORCHLARK_TEST_DATA) + "/profiles/fixtures/first_save.plk");
}

} // namespace profile_test
