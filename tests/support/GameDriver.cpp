/*
 * Runs the real game inside a test, one frame at a time, with scripted keyboard and mouse input.
 * Start prepares the environment, opens the window and passes on the arguments; Frame then moves
 * the clock and calls GameUpdate, and RunFrames and RunUntil are loops over it. Input goes into
 * SDL's event queue and is there for the next frame to read, while HeldKeys answers for keys kept
 * down. Once the game has ended or the wall time is spent, Frame returns false and no more frames
 * run.
 */
#include "support/GameDriver.h"
#include "support/TemporaryFolder.h"
#include "support/SdlEvents.h"

#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBMenu.h"
#include "platform/GameWindow.h"
#include "platform/Ticks.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace game_driver
{

namespace
{
int const StartAttempts = 5;
}

GameDriver::GameDriver(Options options) : m_options(std::move(options))
{
    m_home = m_options.home;
    if (m_home.empty())
    {
        // A fresh folder of its own, so no profile file of an earlier run is
        // read back; removed with the driver.
        m_ownHome = std::make_unique<temporary_folder::TemporaryFolder>("porchlark-game");
        m_home = m_ownHome->Path();
    }
    else
        mkdir(m_home.c_str(), 0700);
    // The wall-time budget starts here, not in Start, so a slow start-up uses up part of it.
    m_begin = std::chrono::steady_clock::now();
}

GameDriver::~GameDriver()
{
    if (m_started && !m_ended)
    {
        // The exception that ends the game is caught here because one leaving a destructor would
        // terminate the program.
        TheGame().RequestQuit();
        // The clean-up runs at the top of the next frame, whatever the time.
        try
        {
            TheGame().GameUpdate();
        }
        catch (Game::GameOverException const&)
        {
        }
    }
    if (m_options.fixedClock)
        Platform::UseRealTicks();
    // The installed port is a member of this driver, so it must not stay installed after it.
    Platform::SdlInputPort::Install(nullptr);
}

Uint8* GameDriver::HeldKeys::GetKeyState(int* numkeys)
{
    int count = 0;
    Uint8 const* const sdl = SDL_GetKeyState(&count);
    // SDL_PushEvent only queues an event and leaves SDL's key state alone, so keys held by Key()
    // are merged in here. Keys beyond SDL's count read as 0 unless held.
    for (int k = 0; k < SDLK_LAST; ++k)
        m_state[k] = ((sdl && k < count) ? sdl[k] : 0) | held[k];
    if (numkeys)
        *numkeys = SDLK_LAST;
    return m_state;
}

bool GameDriver::Start(std::vector<std::string> const& arguments)
{
    if (m_started)
    {
        m_error = "the game was started already";
        return false;
    }
    if (chdir(PORCHLARK_SOURCE_DIR) != 0)
    {
        m_error = "no source folder";
        return false;
    }
    setenv("HOME", m_home.c_str(), 1);
    Platform::SdlInputPort::Install(&m_heldKeys);
    setenv("ALSOFT_DRIVERS", "null", 1);
    char const* const video = std::getenv("SDL_VIDEODRIVER");
    // A video driver the caller has already chosen is kept.
    if (!video || !*video)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    if (m_options.fixedClock)
    {
        m_ticks = m_options.startTicks;
        Platform::SetFixedTicks(m_ticks);
    }

    Game& game = TheGame();
    if (m_options.installLinks)
        m_options.installLinks(game);
    // Set before the attempts; a start that fails for good also sets m_ended, so the destructor
    // doesn't try to quit a game that never ran.
    m_started = true;
    char program[] = "porchlark-linux";
    // A loaded Xvfb now and then refuses the display connection. The window
    // is the start-up's first step, so a start whose window failed has done
    // nothing else and may be tried again.
    for (int attempt = 1;; ++attempt)
    {
        try
        {
            game.GameInitialize(1, std::vector<char*>{program, nullptr}.data());
            break;
        }
        catch (Window::GameWindow::SetUpFailure const&)
        {
            // Retries only while no window exists: at most five attempts with four waits of 200 ms
            // between them.
            if (attempt < StartAttempts && !Window::GameWindow::s_window)
            {
                SDL_Delay(200);
                continue;
            }
            m_error = std::string("the game window did not open: ") + SDL_GetError();
            m_ended = true;
            return false;
        }
    }
    // A copy, because argv needs writable characters. The pointers lead into these strings, so
    // `words` must not change until HandleArguments returns.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{program};
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    game.HandleArguments(static_cast<int>(argv.size() - 1), argv.data());
    if (!game.m_showSplash && game.m_state == SplashState)
        game.m_splashTimer.set_interval(0);
    return true;
}

bool GameDriver::OutOfTime() const
{
    std::chrono::duration<double> const spent = std::chrono::steady_clock::now() - m_begin;
    return spent.count() > m_options.wallSeconds;
}

bool GameDriver::Frame()
{
    if (!m_started || m_ended || OutOfTime())
        return false;
    // The clock moves before the update: from tick 1000 with frameMs 20, the first frame sees
    // 1020.
    if (m_options.fixedClock)
    {
        m_ticks += m_options.frameMs;
        Platform::SetFixedTicks(m_ticks);
    }
    ++m_frames;
    try
    {
        TheGame().GameUpdate();
    }
    catch (Game::GameOverException const&)
    {
        m_ended = true;
        return false;
    }
    return true;
}

int GameDriver::RunFrames(int frames)
{
    int run = 0;
    while (run < frames && Frame())
        ++run;
    return run;
}

// The condition is tested before each frame and once more after the last, so maxFrames 0 still
// tests it once.
bool GameDriver::RunUntil(std::function<bool()> const& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        if (!Frame())
            return done();
    }
    return done();
}

void GameDriver::AdvanceClock(unsigned int ms)
{
    if (!m_options.fixedClock)
        return;
    m_ticks += ms;
    Platform::SetFixedTicks(m_ticks);
}

void GameDriver::Push(SDL_Event& event)
{
    if (SDL_PushEvent(&event) == 0)
        return;
    ++m_refusedEvents;
    std::fprintf(stderr, "SDL's event queue refused an event: %s\n", SDL_GetError());
}

void GameDriver::Key(SDLKey key, bool pressed)
{
    if (key > SDLK_FIRST && key < SDLK_LAST)
        m_heldKeys.held[key] = pressed ? 1 : 0;
    SDL_Event event = KeyEvent(key, pressed);
    Push(event);
}

void GameDriver::TapKey(SDLKey key)
{
    // Both events are queued before a frame runs, and the held flag is already 0 again by then, so
    // the tap shows only as events.
    Key(key, true);
    Key(key, false);
}

void GameDriver::Type(std::string const& text)
{
    for (char const c : text)
    {
        unsigned char const u = static_cast<unsigned char>(c);
        // The key is the lower-case one while the event carries the typed character: 'A' sends key
        // 'a' with 'A'. Held keys are not touched.
        SDLKey const key = static_cast<SDLKey>(std::isupper(u) ? std::tolower(u) : u);
        for (bool const down : {true, false})
        {
            SDL_Event event = KeyEvent(key, down, u);
            Push(event);
        }
    }
}

void GameDriver::MouseMove(int x, int y)
{
    // The input manager tells motions apart by their direction.
    SDL_Event event = MotionEvent(x - m_mouseX, y - m_mouseY, 0, x, y);
    // Remembered for the next motion's direction: from (100, 100) to (130, 90) the event carries
    // (30, -10).
    m_mouseX = x;
    m_mouseY = y;
    Push(event);
}

void GameDriver::MouseButton(int x, int y, bool pressed, Uint8 button)
{
    SDL_Event event = ButtonEvent(button, pressed, x, y);
    Push(event);
}

void GameDriver::Click(int x, int y)
{
    MouseMove(x, y);
    MouseButton(x, y, true);
    MouseButton(x, y, false);
}

void GameDriver::PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

Game& GameDriver::TheGame() const
{
    return Game::GameGet();
}

int GameDriver::State() const
{
    return TheGame().m_state;
}

std::string GameDriver::MenuPage() const
{
    if (!GUI::ZBMenu::gMenu)
        return std::string();
    GUI::ZBCanvas const* const page = GUI::ZBMenu::gMenu->current();
    return page ? page->name() : std::string();
}

Options ProgramOptions(std::unique_ptr<Links::ProgramLinks>& links)
{
    Options options;
    // The links are made only when Start calls this, and through a reference, so the caller's
    // pointer must still exist then; the caller owns them afterwards.
    options.installLinks = [&links](Game& game)
    {
        links = std::make_unique<Links::ProgramLinks>(game);
        links->Install();
    };
    return options;
}

} // namespace game_driver
