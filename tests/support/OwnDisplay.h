// own_display::OwnDisplay: an Xvfb server of a process's own, for a copy of
// the whole game that runs beside others on one machine. The game's
// full-screen window grabs the pointer, and SDL waits for its grab as long
// as another window holds one, so two copies cannot share one display.
//
// Contract:
// - Start forks and runs "Xvfb -displayfd" with one screen of the given
//   size and depth ("WxHxD"), waits at most ten seconds for
//   the server to say its display number and returns the server's pid and
//   the display's name (":N"), or {0, ""} when no server came up.
// - The server is killed when the process that started it ends, however it
//   ends; Stop ends it at once (SIGTERM, then SIGKILL) and reaps it.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

namespace own_display
{

std::pair<pid_t, std::string> Start(char const* screen = "1024x768x24");
void Stop(pid_t server);

} // namespace own_display
