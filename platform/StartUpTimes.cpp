/*
 * Finds the time since exec by taking the kernel's start time for this process from the clock that
 * counts from boot, and prints it once beside the noted video mode time. The mode time must be
 * noted before the first SayFirstPictureTimes, or the line shows 0.0 for it and for the ratio. A
 * reading that fails gives 0.0.
 */
#include "platform/StartUpTimes.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform
{

namespace
{
double s_videoModeMs = 0.0;
bool s_said = false;

// The process's start in clock ticks after boot: field 22 of
// /proc/self/stat, counted after the command name's closing parenthesis.
bool StartTicks(unsigned long long& ticks)
{
    std::FILE* const file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return false;
    char line[1024];
    bool const read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The command name may itself hold spaces and parentheses, so fields are counted from the last
    // one.
    char const* const close = read ? std::strrchr(line, ')') : nullptr;
    if (!close)
        return false;
    // After ") " come fields 3 (state) onwards; the start time is field 22.
    char const* at = close + 2;
    for (int field = 3; field < 22 && at; ++field)
    {
        at = std::strchr(at, ' ');
        if (at)
            ++at;
    }
    return at && std::sscanf(at, "%llu", &ticks) == 1;
}
} // namespace

double MillisecondsSinceExec()
{
    unsigned long long ticks = 0;
    long const perSecond = sysconf(_SC_CLK_TCK);
    timespec now;
    // CLOCK_BOOTTIME includes time spent suspended, as the kernel's start time does.
    if (!StartTicks(ticks) || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0.0;
    double const nowMs = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
    // At 100 ticks a second, a start of 12345 ticks is 123450 ms; a clock at 123700 ms gives 250
    // ms.
    return nowMs - static_cast<double>(ticks) * 1000.0 / static_cast<double>(perSecond);
}

void NoteVideoModeTime(double milliseconds)
{
    s_videoModeMs = milliseconds;
}

void SayFirstPictureTimes()
{
    if (s_said)
        return;
    s_said = true;
    if (!std::getenv("PORCHLARK_START_TIMES"))
        return;
    double const sinceExec = MillisecondsSinceExec();
    std::fprintf(stderr,
                 "start-up: SDL_SetVideoMode %.1f ms, exec to the first picture %.1f ms "
                 "(%.2f times)\n",
                 s_videoModeMs, sinceExec, s_videoModeMs > 0 ? sinceExec / s_videoModeMs : 0.0);
}

} // namespace Platform
