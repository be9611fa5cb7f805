// utility::timer: a polling timer on real (SDL) milliseconds, for things that
// only ask "has the interval passed?" (the splash time-out, the pause between
// two tunes, the pace of a computer player's key presses). It fires when
// strictly more than the interval has passed since it was started or last
// fired, and a stopped timer never fires.
#pragma once

#include "platform/Ticks.h"

namespace utility
{

template <typename Tick, typename Clock, Tick TicksPerSecond> class timer
{
public:
    explicit timer(Tick interval)
        : m_clock(), m_interval(interval), m_last(m_clock()), m_running(true)
    {
    }

    void start()
    {
        m_last = m_clock();
        m_running = true;
    }
    void stop() { m_running = false; }
    void set_interval(Tick interval) { m_interval = interval; }

    bool elapsed()
    {
        if (!m_running)
            return false;
        Tick const now = m_clock();
        if (now > static_cast<Tick>(m_last + m_interval))
        {
            m_last = now;
            return true;
        }
        return false;
    }

    Clock m_clock;
    Tick m_interval;
    Tick m_last;
    bool m_running;
};

typedef timer<unsigned int, SDL::SDL_timer_func, 1000u> sdl_timer;

} // namespace utility
