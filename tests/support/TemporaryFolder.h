// temporary_folder::TemporaryFolder: a fresh, empty folder under TMPDIR (or
// /tmp) for one run of the whole game, such as its HOME, so no profile file
// of an earlier run (or of a process that had the same id) is read back.
// The destructor removes the folder with everything in it, without
// following links. Path() is empty when no folder could be made.
#pragma once

#include <ftw.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace temporary_folder
{

class TemporaryFolder
{
public:
    explicit TemporaryFolder(std::string const& prefix)
    {
        char const* const temp = std::getenv("TMPDIR");
        std::string const pattern =
            std::string(temp && *temp ? temp : "/tmp") + "/" + prefix + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            m_path = name.data();
    }

    ~TemporaryFolder()
    {
        if (!m_path.empty())
            nftw(m_path.c_str(), &RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    }

    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::string const& Path() const { return m_path; }

private:
    static int RemoveEntry(char const* path, struct stat const*, int, struct FTW*)
    {
        std::remove(path);
        return 0;
    }

    std::string m_path;
};

} // namespace temporary_folder
