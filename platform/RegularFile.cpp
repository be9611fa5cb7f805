#include "platform/RegularFile.h"

#include <sys/stat.h>

namespace Platform
{

bool IsRegularFile(std::string const& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace Platform
