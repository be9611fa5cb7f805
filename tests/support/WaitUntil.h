// wait_until::Holds: the tests' one way to wait for something that happens
// in another process, thread or socket: `done` is asked again and again,
// with a short pause between asks, until it holds or the bound has passed.
// The wait ends as soon as what it waits for has happened, so the bound is
// only the guard against a hang and is set well beyond what a loaded
// machine takes. Bounded in time and in the number of asks.
#pragma once

#include <chrono>
#include <thread>

namespace wait_until
{

template <class Done>
bool Holds(Done&& done, std::chrono::milliseconds bound = std::chrono::seconds(20),
           std::chrono::milliseconds pause = std::chrono::milliseconds(2))
{
    auto const end = std::chrono::steady_clock::now() + bound;
    long const most = bound.count() / (pause.count() > 0 ? pause.count() : 1) + 1;
    for (long i = 0; i < most; ++i)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            break;
        std::this_thread::sleep_for(pause);
    }
    return done();
}

} // namespace wait_until
