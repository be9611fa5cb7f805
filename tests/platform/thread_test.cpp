#include "platform/Function.h"
#include "platform/Thread.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <stdexcept>
#include <type_traits>

namespace
{
using utility::threading::thread_base;

class Body : public thread_base
{
public:
    enum Ending
    {
        Return,
        ExitSeven,
        Throw
    };
    explicit Body(Ending e, int delayMs = 0) : m_ending(e), m_delay(delayMs) {}
    ~Body() override { wait(); }
    void run() override
    {
        ++m_runs;
        if (m_delay)
            SDL_Delay(m_delay);
        if (m_ending == ExitSeven)
            throw exit_code(7);
        if (m_ending == Throw)
            throw std::runtime_error("boom");
    }
    std::atomic<int> m_runs{0};

private:
    Ending m_ending;
    int m_delay;
};

TEST(ThreadBase, StatusOfEachEnding)
{
    struct Case
    {
        Body::Ending ending;
        int status;
    } const cases[] = {{Body::Return, 0}, {Body::ExitSeven, 7}, {Body::Throw, -1}};
    for (Case const& c : cases)
    {
        Body body(c.ending, 100);
        body.start();
        EXPECT_EQ(body.wait(), c.status);
        EXPECT_FALSE(body.m_running);
    }
}

TEST(ThreadBase, RunningFlagIsAtomicAndClearedByTheThread)
{
    static_assert(std::is_same<decltype(thread_base::m_running), std::atomic<bool>>::value,
                  "the flag is shared with the thread");
    Body body(Body::Return);
    body.start();
    for (int i = 0; i < 500 && body.m_running; ++i)
        SDL_Delay(2);
    EXPECT_FALSE(body.m_running);
    EXPECT_EQ(body.wait(), 0); // ended by itself: its status is not reported
}

TEST(ThreadBase, SecondStartWhileRunningDoesNothing)
{
    Body body(Body::Return, 100);
    body.start();
    body.start();
    body.wait();
    EXPECT_EQ(body.m_runs, 1);
}

TEST(ThreadBase, IdleObjectWaitsAndStopsAtOnce)
{
    Body body(Body::Return);
    EXPECT_EQ(body.wait(), 0);
    body.stop();
    EXPECT_EQ(body.m_runs, 0);
}

// Virtual memory of this process in kB: each thread never joined keeps
// its stack mapped.
long VmSizeKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmSize:")
        {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Restarting a thread whose body ended by itself joins the old one first,
// so an object restarted many times (as the accepting thread is) leaks none.
TEST(ThreadBase, RestartsAfterTheBodyEndedLeakNoThread)
{
    Body body(Body::Return);
    body.start(); // the first thread also brings its allocator arena
    body.wait();
    long const before = VmSizeKb();
    for (int i = 0; i < 200; ++i)
    {
        body.start();
        for (int j = 0; j < 1000 && body.m_running; ++j)
            SDL_Delay(1);
    }
    body.wait();
    EXPECT_EQ(body.m_runs, 201);
    EXPECT_LT(VmSizeKb() - before, 128 * 1024); // 200 lost stacks would be 1.6 GB
}

struct Player
{
    int calls = 0;
    virtual ~Player() {}
    virtual void Finished() { ++calls; }
};
struct Tomboy : Player
{
    void Finished() override { calls += 10; }
};

TEST(MemberFunctionObject, CallsTheBoundFunctionOnceWithoutArgument)
{
    Tomboy player;
    utility::function::memfunobj_t<void, Player> callback(&Player::Finished);
    callback.m_object = &player;
    utility::function::ufunobj<void, void> const& f = callback;
    f(12345);
    EXPECT_EQ(player.calls, 10); // virtual: the override runs
}
} // namespace
