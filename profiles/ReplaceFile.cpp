/*
 * Writes the bytes to a temporary file beside the target, syncs and closes it, and only then
 * renames it over the target, so each earlier failure returns with the old file untouched.
 */
#include "profiles/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Profiles
{

bool ReplaceFile(std::string const& path, std::string const& bytes, std::string& error,
                 std::function<bool()> const& beforeRename)
{
    std::string const temporary = path + ".tmp";
    int const fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        // The message is built before any clean-up call in these failure paths, because close and
        // unlink may change errno.
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    char const* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0)
    {
        // write may take only part of the bytes, so the loop advances by what was written; an
        // interrupted call is simply repeated.
        ssize_t const written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            error = "cannot write " + temporary + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    // A full disk may only show when the data reach it.
    bool const synced = ::fsync(fd) == 0;
    // Closed even when the sync failed, so the descriptor is not leaked.
    bool const closed = ::close(fd) == 0;
    if (!synced || !closed)
    {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (beforeRename && !beforeRename())
    {
        // The temporary file stays here; the next call for this path truncates and reuses it.
        error = "stopped before " + temporary + " replaced " + path;
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Profiles
