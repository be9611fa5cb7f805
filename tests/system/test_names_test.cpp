// Every test program describes its parameterised cases with a printer of
// their own: a case record printed as raw bytes shows its padding, which
// differs from run to run (and reads as uninitialised memory to valgrind).
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

std::vector<std::string> TestPrograms()
{
    std::string const folder = std::string(PORCHLARK_BINARY_DIR) + "/tests";
    std::vector<std::string> programs;
    if (DIR* const dir = opendir(folder.c_str()))
    {
        while (dirent const* entry = readdir(dir))
        {
            std::string const name = entry->d_name;
            std::string const path = folder + "/" + name;
            struct stat info;
            if (name.compare(0, 5, "test_") == 0 && stat(path.c_str(), &info) == 0 &&
                S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0)
                programs.push_back(path);
        }
        closedir(dir);
    }
    return programs;
}

std::string ListOf(std::string const& program)
{
    std::string listing;
    if (FILE* const pipe = popen((program + " --gtest_list_tests 2>/dev/null").c_str(), "r"))
    {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            listing.append(buffer, n);
        pclose(pipe);
    }
    return listing;
}

TEST(TestNames, NoCaseIsDescribedByTheBytesOfItsRecord)
{
    std::vector<std::string> const programs = TestPrograms();
    if (programs.size() < 2)
        GTEST_SKIP() << "the other test programs are not built";
    for (std::string const& program : programs)
    {
        std::string const listing = ListOf(program);
        EXPECT_FALSE(listing.empty()) << program;
        std::size_t const at = listing.find("-byte object <");
        EXPECT_EQ(at, std::string::npos)
            << program << ": "
            << listing.substr(listing.rfind('\n', at) + 1,
                              listing.find('\n', at) - listing.rfind('\n', at));
    }
}

} // namespace
