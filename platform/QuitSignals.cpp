#include "platform/QuitSignals.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace Platform
{

namespace
{
int s_wake[2] = {-1, -1};
// Set by the handlers: only a lock-free atomic may be touched there.
std::atomic<bool> s_asked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
bool s_posted = false; // main thread only

// What the main thread is doing, as far as the watch may act on it.
std::mutex s_lock;
int s_inCall = 0;       // UninterruptibleCalls under way
bool s_cleanUp = false; // the game's clean-up has begun

void WakeTheWatch(int)
{
    int const saved = errno;
    s_asked = true;
    char const byte = 'q';
    // A full pipe already holds a wake-up.
    if (::write(s_wake[1], &byte, 1) < 0)
    {
    }
    errno = saved;
}

void Say(char const* line)
{
    std::fputs(line, stderr);
    std::fflush(stderr);
}

// Waits up to `ms` for a signal's wake-up byte; true when one came.
bool Woken(int ms)
{
    pollfd wake = {s_wake[0], POLLIN, 0};
    int const ready = ::poll(&wake, 1, ms);
    if (ready <= 0)
        return false;
    char byte = 0;
    return ::read(s_wake[0], &byte, 1) == 1;
}

// Called with s_lock held and the main thread inside an UninterruptibleCall:
// the lock keeps it there, so nothing changes the profiles while they are
// written.
[[noreturn]] void SaveAndEnd(void (*lastWords)(), char const* line)
{
    Say(line);
    if (lastWords)
        lastWords();
    std::fflush(stderr);
    _exit(0);
}

void Watch(void (*lastWords)(), int graceSeconds)
{
    while (!Woken(-1))
    {
    }
    using Clock = std::chrono::steady_clock;
    auto const grace = std::chrono::seconds(graceSeconds);
    Clock::time_point const asked = Clock::now();
    // The main thread may take as long as it likes to get to its next
    // frame (a level load on a loaded machine, an X server slow to answer):
    // the game's own quit then saves the profiles. Only a wait that nothing
    // interrupts, or a second signal, is ended from here.
    for (;;)
    {
        bool const again = Woken(100);
        Clock::duration const waited = Clock::now() - asked;
        std::unique_lock<std::mutex> lock(s_lock);
        if (s_cleanUp)
        {
            lock.unlock();
            std::this_thread::sleep_for(grace);
            Say("Porchlark: asked to end, and the clean-up did not end; the game ends\n");
            _exit(0);
        }
        if (s_inCall > 0 && (again || waited >= grace))
            SaveAndEnd(lastWords, "Porchlark: asked to end while waiting for the screen; the "
                                  "profiles are saved and the game ends\n");
        if (again)
        {
            Say("Porchlark: asked again to end before the game got to its next frame; the "
                "profiles are left as last saved and the game ends\n");
            _exit(1);
        }
    }
}
} // namespace

void WatchQuitSignals(void (*lastWords)(), int graceSeconds)
{
    if (s_wake[0] >= 0 || ::pipe2(s_wake, O_CLOEXEC) != 0)
        return;
    ::fcntl(s_wake[1], F_SETFL, ::fcntl(s_wake[1], F_GETFL) | O_NONBLOCK);
    try
    {
        std::thread(Watch, lastWords, graceSeconds).detach();
    }
    catch (...)
    {
        // No thread: SDL's own handlers stay in charge.
        return;
    }
    struct sigaction action = {};
    action.sa_handler = &WakeTheWatch;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void PostQuitWhenAsked()
{
    if (s_posted || !s_asked)
        return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    s_posted = SDL_PushEvent(&quit) == 0;
}

void NoteCleanUpUnderWay()
{
    std::lock_guard<std::mutex> const lock(s_lock);
    s_cleanUp = true;
}

UninterruptibleCall::UninterruptibleCall()
{
    std::lock_guard<std::mutex> const lock(s_lock);
    ++s_inCall;
}

UninterruptibleCall::~UninterruptibleCall()
{
    std::lock_guard<std::mutex> const lock(s_lock);
    --s_inCall;
}

} // namespace Platform
