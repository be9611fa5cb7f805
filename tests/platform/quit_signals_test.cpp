// SIGTERM and SIGINT as the shipped program meets them: the request becomes
// one quit event of SDL's at the main thread's next frame, however late
// that frame comes; a main thread held in a call that waits for the X
// server is ended by the watch with the profiles saved; a second signal
// ends the game at once. Each case runs in a child process of its own (the
// handlers and the watch are installed once per process) with SDL's dummy
// video driver; "saved" on stderr stands for the profiles written.
#include "platform/QuitSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{
int const GraceSeconds = 1;

void LastWords()
{
    std::fputs("saved by the watch\n", stderr);
}

void StartWatchedSdl()
{
    Platform::WatchQuitSignals(&LastWords, GraceSeconds);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
        _exit(90);
}

int QuitEvents()
{
    int quits = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        quits += event.type == SDL_QUIT;
    return quits;
}

// The game's own end: its quit event taken, the profiles saved, status 0.
[[noreturn]] void EndAsTheGameDoes()
{
    std::fputs("saved by the game\n", stderr);
    _exit(0);
}

// Held in a call that waits for the X server, for longer than any grace.
[[noreturn]] void WaitInACallForGood()
{
    Platform::UninterruptibleCall const waiting;
    for (int i = 0; i < 600; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    _exit(3);
}

class QuitSignals : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(QuitSignals, EachSignalBecomesOneQuitEventAtTheNextFrame)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                StartWatchedSdl();
                Platform::PostQuitWhenAsked();
                if (QuitEvents() != 0)
                    _exit(4); // a quit nobody asked for
                std::raise(signal);
                for (int frame = 0; frame < 3; ++frame)
                    Platform::PostQuitWhenAsked();
                if (QuitEvents() != 1)
                    _exit(5);
                EndAsTheGameDoes();
            },
            ::testing::ExitedWithCode(0), "saved by the game");
    }
}

// A main thread that reaches its next frame only after three graces (a
// level load on a loaded machine) still ends the game its own way, with
// the profiles saved: the watch does not end it before.
TEST_F(QuitSignals, AFrameThatComesLateStillEndsTheGameWithTheProfilesSaved)
{
    EXPECT_EXIT(
        {
            StartWatchedSdl();
            std::raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::seconds(4 * GraceSeconds));
            Platform::PostQuitWhenAsked();
            if (QuitEvents() == 1)
                EndAsTheGameDoes();
            _exit(5);
        },
        ::testing::ExitedWithCode(0), "saved by the game");
}

TEST_F(QuitSignals, AMainThreadWaitingForTheScreenIsEndedWithTheProfilesSaved)
{
    EXPECT_EXIT(
        {
            StartWatchedSdl();
            std::raise(SIGTERM);
            WaitInACallForGood();
        },
        ::testing::ExitedWithCode(0), "waiting for the screen.*\n.*saved by the watch");
}

TEST_F(QuitSignals, ASecondSignalEndsTheGameAtOnce)
{
    // Inside a wait for the screen the profiles can be saved; anywhere else
    // the main thread may be changing them.
    EXPECT_EXIT(
        {
            StartWatchedSdl();
            std::thread(
                []
                {
                    std::raise(SIGTERM);
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    std::raise(SIGINT);
                })
                .detach();
            WaitInACallForGood();
        },
        ::testing::ExitedWithCode(0), "saved by the watch");
    EXPECT_EXIT(
        {
            StartWatchedSdl();
            std::raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::raise(SIGTERM);
            for (int i = 0; i < 600; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            _exit(3);
        },
        ::testing::ExitedWithCode(1), "asked again to end");
}

} // namespace
