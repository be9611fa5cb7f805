// GameDriver: runs the real game object for a whole-game test, in the test's
// own process: the game's window with the OpenGL renderer (under Xvfb),
// OpenAL on its null backend, HOME in a folder of the test's own, and input
// given as raw SDL events pushed into SDL's queue, exactly where the game's
// input manager reads them. The profile file's place is fixed from HOME
// when the program starts, before any driver runs: a test program that
// writes it needs that HOME from its runner (the test suites set it).
//
// Contract:
// - One driver per process, and Start at most once: the game object is the
//   process's one static and its clean-up tears down what a second start
//   would need. Tests that need a fresh game run each in a child process.
// - Start runs Game::GameInitialize and then hands the test's own option
//   list to Game::HandleArguments (the shipped program applies only its
//   built-in list). "-nosplash", read after the start-up, ends the splash at
//   the next frame through the splash's own timer.
// - With a fixed clock (the default) every frame moves the game's clock on
//   by frameMs, so fifteen seconds of menu idle cost 940 frames, not fifteen
//   seconds of waiting; with the real clock the game runs as it would.
// - Every loop is bounded: in frames (with the fixed clock, game time) by
//   the caller and in wall time by Options::wallSeconds over the driver's
//   whole life. A test's end is the frames' to bound: a slow machine then
//   takes longer to play the same game, and the wall time is only the
//   guard against a hang, set well beyond what two busy cores take. Once
//   the game has ended (GameOverException) or the wall time is up, frames
//   do nothing.
// - It needs no test framework: benchmarks and tools may drive the game too.
// - The destructor asks the game to quit and runs its clean-up when the
//   game is still running.
#pragma once

#include "platform/SdlInputPort.h"
#include "support/TemporaryFolder.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Game;

namespace Links
{
class ProgramLinks;
}

namespace game_driver
{

struct Options
{
    // The folder that becomes HOME; empty: a fresh folder under TMPDIR (or
    // /tmp), removed with the driver.
    std::string home;
    // Hold the game's clock and move it on by frameMs a frame.
    bool fixedClock = true;
    unsigned int frameMs = 16;
    unsigned int startTicks = 1000;
    // The most wall time the driver's frames may take, all together: the
    // guard against a hang.
    double wallSeconds = 300.0;
    // Installs the game's links (sound, network, HUD, front end, match
    // rules) before the start-up, as the program's entry does; unset: the
    // game runs without them, each missing link skipping its steps.
    std::function<void(Game&)> installLinks;
};

// Options whose game gets the shipped program's links (sound on the null
// device, the network, the HUD, the front end), kept in `links`, installed
// as the program's entry does before the game starts.
Options ProgramOptions(std::unique_ptr<Links::ProgramLinks>& links);

class GameDriver
{
public:
    explicit GameDriver(Options options = Options());
    ~GameDriver();
    GameDriver(GameDriver const&) = delete;
    GameDriver& operator=(GameDriver const&) = delete;

    // Starts the game with `arguments` (without the program name). False
    // when the window would not open; Error() then says why.
    bool Start(std::vector<std::string> const& arguments);

    // One frame; false when the game has ended (or the wall time is up).
    bool Frame();
    // Up to `frames` frames; the frames run.
    int RunFrames(int frames);
    // Frames until `done` holds, at most maxFrames; whether it held.
    bool RunUntil(std::function<bool()> const& done, int maxFrames);
    // Moves the fixed clock on by `ms` without a frame.
    void AdvanceClock(unsigned int ms);

    // Raw input into SDL's queue; the game reads it at its next frame.
    void Key(SDLKey key, bool pressed);
    void TapKey(SDLKey key); // press and release
    // Typed text: a press and release a character, carrying it as its
    // Unicode value the way SDL reports typing (a letter on its lower-case
    // key, Shift only in the Unicode value).
    void Type(std::string const& text);
    // A motion from where the last one left the pointer (at first 0, 0).
    void MouseMove(int x, int y);
    void MouseButton(int x, int y, bool pressed, Uint8 button = SDL_BUTTON_LEFT);
    void Click(int x, int y); // move there, press and release
    // SDL_QUIT, as closing the window (or SIGTERM through SDL) sends.
    void PushQuit();

    Game& TheGame() const;
    int State() const;
    // The name of the menu's current page; empty when there is none.
    std::string MenuPage() const;
    // Whether the game has run its clean-up (GameOverException).
    bool Ended() const { return m_ended; }
    bool OutOfTime() const;
    std::string const& Error() const { return m_error; }
    std::string const& Home() const { return m_home; }
    unsigned int Ticks() const { return m_ticks; }
    int FramesRun() const { return m_frames; }
    // Scripted events SDL's queue would not take (each said on stderr).
    int RefusedEvents() const { return m_refusedEvents; }

private:
    // SDL's key state with the scripted keys held down: a pushed key event
    // does not change the state the input manager polls for held controls.
    class HeldKeys : public Platform::SdlInputPort
    {
    public:
        Uint8* GetKeyState(int* numkeys) override;
        Uint8 held[SDLK_LAST] = {};

    private:
        Uint8 m_state[SDLK_LAST] = {};
    };

    void Push(SDL_Event& event);

    HeldKeys m_heldKeys;

    Options m_options;
    std::unique_ptr<temporary_folder::TemporaryFolder> m_ownHome;
    std::string m_home;
    std::string m_error;
    bool m_started = false;
    bool m_ended = false;
    int m_frames = 0;
    int m_refusedEvents = 0;
    unsigned int m_ticks = 0;
    // Where the last scripted motion left the pointer.
    int m_mouseX = 0;
    int m_mouseY = 0;
    std::chrono::steady_clock::time_point m_begin;
};

} // namespace game_driver
