// The profile file reader: any bytes must load without crashing, leave at
// least one profile, and whatever was loaded must save to bytes that load
// back whole and save again unchanged.
#include "profiles/ProfileManager.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    // An empty file name: the managers never read or write a file.
    cProfileManager loaded("");
    loaded.LoadProfilesFromBytes(bytes);
    if (loaded.GetProfiles().empty())
        __builtin_trap();
    std::string const saved = loaded.ProfilesToBytes();

    cProfileManager again("");
    if (!again.LoadProfilesFromBytes(saved).empty())
        __builtin_trap();
    if (again.ProfilesToBytes() != saved)
        __builtin_trap();
    return 0;
}
