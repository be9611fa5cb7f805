/*
 * Tests and opens paths for reading, following links and accepting only regular files. The
 * descriptor form opens first and judges what it opened, so a path replaced meanwhile cannot
 * mislead it; the C stream form builds on it. The ifstream form tests the path by name before
 * opening.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

bool IsRegularFile(std::string const& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsThereButNotRegular(std::string const& path)
{
    // An entry of its own (lstat) that does not lead to a regular file: a
    // link that loops or leads nowhere counts, a path with nothing at it not.
    struct stat info;
    if (path.empty() || lstat(path.c_str(), &info) != 0)
        return false;
    return stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
}

int OpenRegularFileDescriptor(std::string const& path)
{
    if (path.empty())
    {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK: a FIFO's open would otherwise wait for a writer.
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        // Closing may overwrite errno, so fstat's reason is kept across it.
        int const why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    if (!S_ISREG(info.st_mode))
    {
        ::close(fd);
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Only the open needed O_NONBLOCK; the other status flags stay as they were.
    int const flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenRegularCFile(std::string const& path)
{
    int const fd = OpenRegularFileDescriptor(path);
    if (fd < 0)
        return nullptr;
    std::FILE* const file = ::fdopen(fd, "rb");
    // A failed fdopen leaves the descriptor open and still owned here; after success, fclose
    // closes it.
    if (!file)
        ::close(fd);
    return file;
}

bool OpenRegularFile(std::string const& path, std::ifstream& in, std::ios::openmode mode)
{
    if (in.is_open())
        in.close();
    if (!IsRegularFile(path))
        return false;
    // Drops end-of-file or failure flags left from the stream's earlier use.
    in.clear();
    in.open(path, mode);
    return in.is_open();
}

std::string WhyNotReadable(std::string const& path)
{
    struct stat info;
    // An empty path never reaches stat, so errno would be stale; ENOENT stands in.
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return std::strerror(path.empty() ? ENOENT : errno);
    if (S_ISDIR(info.st_mode))
        return "it is a directory";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    if (access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return "it cannot be read";
}

} // namespace Platform
