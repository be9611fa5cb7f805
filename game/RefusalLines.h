// Where the game writes its lines about what a peer sent and it refused
// (input packages, match messages, station updates, events): one stream,
// under the one cap over such lines that the network's own lines share
// (platform/ReportCap.h). Past the cap the game's lines are counted and
// told once a second as "game: <n> more lines like these dropped".
// Main thread only.
#pragma once

#include "platform/ReportCap.h"

#include <cstdio>

namespace gameevents
{

inline std::FILE* RefusalLines()
{
    static Platform::ReportSource source("game");
    return Platform::CappedLines(source);
}

} // namespace gameevents
