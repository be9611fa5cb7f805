// Any bytes as a sound file: cSoundData::UseFile reads them whole and
// decodes them into a buffer. A file in memory (memfd) keeps it off the disk.
#include "sound/cSoundData.h"
#include "sound/cSoundMgr.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
int gFile = -1;
std::string gPath;
Sound::cSoundData* gData = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    Sound::cSoundMgr::GetSoundMgr();
    gData = new Sound::cSoundData();
    gFile = memfd_create("sound", 0);
    if (gFile < 0)
        std::abort();
    gPath = "/proc/self/fd/" + std::to_string(gFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* bytes, std::size_t size)
{
    if (ftruncate(gFile, 0) != 0 || pwrite(gFile, bytes, size, 0) != static_cast<ssize_t>(size))
        return 0;
    try
    {
        gData->UseFile(gPath);
    }
    catch (char const*)
    {
    }
    return 0;
}
