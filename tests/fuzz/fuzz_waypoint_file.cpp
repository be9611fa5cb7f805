// Feeds arbitrary bytes to the waypoint file reader: it must neither crash
// nor hang, a refused file must leave the list as it was, and an accepted one
// must hold only indices the AI can follow.
#include "ai/AIMapWaypoints.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<s_AIMAPWAYPOINTS> list(1);
    list[0].x = 3.5;
    if (!LoadAIMapWayPoints(in, &list))
    {
        if (list.size() != 1 || list[0].x != 3.5)
            std::abort();
        return 0;
    }
    if (!CheckAIMapWayPoints(list))
        std::abort();
    std::ostringstream out;
    SaveAIMapWayPoints(out, list);
    return 0;
}
