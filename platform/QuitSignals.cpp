#include "platform/QuitSignals.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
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

void Watch(void (*lastWords)(), int graceSeconds)
{
    char byte = 0;
    while (::read(s_wake[0], &byte, 1) < 0 && errno == EINTR)
    {
    }
    using Clock = std::chrono::steady_clock;
    auto const grace = std::chrono::seconds(graceSeconds);
    Clock::time_point const asked = Clock::now();
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Clock::duration const waited = Clock::now() - asked;
        std::unique_lock<std::mutex> lock(s_lock);
        if (s_cleanUp)
        {
            lock.unlock();
            std::this_thread::sleep_for(grace);
            Say("Porchlark: asked to end, and the clean-up did not end; the game ends\n");
            _exit(0);
        }
        if (waited >= grace && s_inCall > 0)
        {
            // The lock stays held: the main thread cannot leave its call,
            // so nothing changes the profiles while they are written.
            Say("Porchlark: asked to end while waiting for the screen; the profiles are saved "
                "and the game ends\n");
            if (lastWords)
                lastWords();
            std::fflush(stderr);
            _exit(0);
        }
        if (waited >= 3 * grace)
        {
            Say("Porchlark: asked to end, and the game did not get to its next frame; the "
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
