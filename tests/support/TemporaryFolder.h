// temporary_folder::TemporaryFolder: a fresh, empty folder under TMPDIR (or
// /tmp) for one run of the whole game, such as its HOME, so no profile file
// of an earlier run (or of a process that had the same id) is read back.
// The destructor removes the folder with everything in it, without
// following links, and only in the process that made it: a forked child
// that ends through exit() leaves its parent's folder alone. Path() is
// empty when no folder could be made. RemoveAll removes a folder so.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace temporary_folder
{

namespace detail
{
inline int RemoveEntry(char const* path, struct stat const*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}
} // namespace detail

// The folder and everything in it, without following links.
inline void RemoveAll(std::string const& path)
{
    if (!path.empty())
        nftw(path.c_str(), &detail::RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
}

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
        if (getpid() == m_maker)
            RemoveAll(m_path);
    }

    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::string const& Path() const { return m_path; }

private:
    std::string m_path;
    pid_t m_maker = getpid();
};

} // namespace temporary_folder
