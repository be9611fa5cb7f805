// utility::threading::thread_base runs a subclass's run() on an SDL thread of
// its own. The owner starts it, may poll m_running (cleared by the thread as
// its body ends) and waits for it (or stops it) before destroying the object.
// Exceptions never leave the body: exit_code(n) ends the thread with status
// n, anything else with -1. A thread whose body has ended is joined at the
// next start() or wait(), so restarting an object does not leak threads.
#pragma once

#include <atomic>
#include <cstdint>

struct SDL_Thread;

namespace utility
{
namespace threading
{

class thread_base
{
public:
    struct exit_code
    {
        explicit exit_code(int code) : m_code(code) {}
        int m_code;
    };

    thread_base();
    virtual ~thread_base();
    virtual void run() = 0;

    // Throws std::bad_alloc when SDL cannot create the thread.
    void start();
    // The thread's status when it was still running; 0 otherwise.
    int wait();
    void stop();

    static int ThreadFunc(void* self);

    std::atomic<bool> m_running;

private:
    void reap();

    SDL_Thread* m_thread;
    std::uint32_t m_id;

    thread_base(thread_base const&) = delete;
    thread_base& operator=(thread_base const&) = delete;
};

} // namespace threading
} // namespace utility
