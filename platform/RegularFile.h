// Platform::IsRegularFile and the openers built on it: the check every reader
// of a resource or profile file makes before it reads the file. Only a
// regular file (or a link to one) passes: a FIFO or a device named as a
// picture, mesh, page, font, sound, profile or icon would block the open or
// the first read for ever, and a directory opens but reads nothing sensible,
// so readers treat any of them as a file that cannot be opened and give
// their usual error at once. An empty path and a path that does not exist
// fail too. Nothing here throws.
//
// The descriptor and C openers open without waiting (a FIFO swapped in after
// a check still cannot block them) and keep the file only when what they
// opened is a regular file; the stream opener checks, then opens. WhyNotReadable says, for a path
// they refused, what is there instead, for the reader's one line: "it is a directory", "it is not a
// regular file", or the system's reason ("No such file or directory").
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace Platform
{

bool IsRegularFile(std::string const& path);

// Something is at `path`, but not a regular file: a directory, a FIFO, a device,
// a symlink that loops or leads nowhere.
bool IsThereButNotRegular(std::string const& path);

// A descriptor open for reading (O_CLOEXEC, blocking reads), or -1.
int OpenRegularFileDescriptor(std::string const& path);

// The file opened for reading in binary mode, or null.
std::FILE* OpenRegularCFile(std::string const& path);

// Opens `in` on the file; false (and `in` left closed) when it is not a
// regular file or cannot be opened.
bool OpenRegularFile(std::string const& path, std::ifstream& in,
                     std::ios::openmode mode = std::ios::in | std::ios::binary);

std::string WhyNotReadable(std::string const& path);

} // namespace Platform
