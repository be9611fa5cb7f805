// The socket layer's start-up object. The first live Init brings the system's
// socket library up (setup), the last one to go takes it down (cleanup); the
// one file-scope Init of net_init.cpp brackets the whole run, so the library
// is up before main and down after it. On Linux the socket calls need no
// start-up: setup gives 0 and does nothing, cleanup does nothing.
//
// The class is visible here only so that its counting can be checked; the
// program makes no Init of its own besides the file-scope one.
#pragma once

namespace network
{
namespace init
{

class Init
{
public:
    Init();
    ~Init();

    // Live Init objects.
    static int Count() { return init_cnt; }
    // How often setup and cleanup have run since the program started.
    static int SetupRuns();
    static int CleanupRuns();

private:
    static int init_cnt;

    Init(Init const&) = delete;
    Init& operator=(Init const&) = delete;
};

// Starts the socket library: 1 when it is ready, 0 when not (always 0 here).
int setup();
// Releases the socket library.
void cleanup();

} // namespace init
} // namespace network
