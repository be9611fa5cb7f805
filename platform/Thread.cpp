#include "platform/Thread.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <new>

namespace utility
{
namespace threading
{

thread_base::thread_base() : m_running(false), m_thread(nullptr), m_id(0) {}

thread_base::~thread_base()
{
    // A body that has ended is joined; a running one is the owner's fault
    // and is left alone, as there is no way to detach an SDL thread.
    if (!m_running)
        reap();
}

// Joins a thread whose body has already ended but which nobody waited for.
void thread_base::reap()
{
    if (m_thread)
    {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
}

void thread_base::start()
{
    if (m_running)
        return;
    reap();
    m_running = true;
    SDL_Thread* const thread = SDL_CreateThread(&thread_base::ThreadFunc, this);
    if (!thread)
    {
        m_running = false;
        throw std::bad_alloc();
    }
    m_thread = thread;
    m_id = SDL_GetThreadID(thread);
}

int thread_base::wait()
{
    if (!m_running)
    {
        reap();
        return 0;
    }
    int status = 0;
    SDL_WaitThread(m_thread, &status);
    m_thread = nullptr;
    m_running = false;
    return status;
}

void thread_base::stop()
{
    if (!m_running)
        return;
    SDL_KillThread(m_thread);
    m_thread = nullptr;
    m_running = false;
}

int thread_base::ThreadFunc(void* self)
{
    thread_base* const thread = static_cast<thread_base*>(self);
    int status = 0;
    try
    {
        thread->run();
    }
    catch (exit_code const& e)
    {
        status = e.m_code;
    }
    catch (...)
    {
        status = -1;
    }
    thread->m_running = false;
    return status;
}

} // namespace threading
} // namespace utility
