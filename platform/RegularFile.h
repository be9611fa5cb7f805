// Platform::IsRegularFile: the check every reader of a resource file makes
// before it opens the file. Only a regular file (or a link to one) passes:
// a FIFO or a device named as a picture, mesh, page, font or icon would
// block the open or the first read for ever, so readers treat it as a file
// that cannot be opened and give their usual error at once. An empty path
// and a path that does not exist fail too. Nothing here throws.
#pragma once

#include <string>

namespace Platform
{

bool IsRegularFile(std::string const& path);

} // namespace Platform
