#include "tools/review/MatchPictures.h"

#include "tools/review/Snapshot.h"

#include "support/GameDriver.h"
#include "support/MenuClick.h"
#include "support/TemporaryFolder.h"

#include "game/Game.h"
#include "game/links/ProgramLinks.h"
#include "platform/GameWindow.h"

#include <GL/gl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Review
{

namespace
{
int const MatchState = InGameState;
// A guard against a hang: the matches are bound by their frames. Both
// children together stay well inside the 900 s a test of the review may
// take, so a hung child fails the run with its line instead of leaving the
// test killed with its files.
int const ChildSeconds = 300;
// The driver's frame step.
int const FrameMs = 16;

// What stopped the match, for the one line the parent says.
struct Stop
{
    std::string why;
};

// Saves the frame just drawn, as the last swap showed it, as `path`.
void SaveFrame(std::string const& path)
{
    Window::GameWindow* const window = Window::GameWindow::Instance();
    glFinish();
    Snapshot const shot = Snapshot::ReadFrame(window->m_width, window->m_height);
    std::string error;
    if (!shot.SavePng(path, error))
        throw Stop{error};
}

// Runs frames until `done`, at most `frames` of them; else stops `match`,
// saying what it never reached and where it stood.
void RunUntil(game_driver::GameDriver& driver, std::function<bool()> const& done, int frames,
              char const* match, char const* what)
{
    if (!driver.RunUntil(done, frames))
        throw Stop{std::string(match) + " never reached " + what + " (page \"" + driver.MenuPage() +
                   "\", state " + std::to_string(driver.State()) + ")"};
}

} // namespace

std::string MatchPictures::Shoot()
{
    if (!MakeFolders(m_out + "/match"))
        return "cannot make the folder \"" + m_out + "/match\"";
    std::string why = InChild(&MatchPictures::ShootSolo);
    if (why.empty())
        why = InChild(&MatchPictures::ShootWatch);
    if (why.empty())
        m_written = Count;
    return why;
}

std::string MatchPictures::InChild(void (MatchPictures::*play)(std::string const&))
{
    temporary_folder::TemporaryFolder const homeFolder("porchlark-review");
    std::string const& home = homeFolder.Path();
    if (home.empty())
        return "cannot make a temporary home for the match";
    int reasons[2];
    if (pipe(reasons) != 0)
        return "cannot start the match";
    pid_t const child = fork();
    if (child < 0)
    {
        close(reasons[0]);
        close(reasons[1]);
        return "cannot start the match";
    }
    if (child == 0)
    {
        close(reasons[0]);
        std::string why;
        try
        {
            (this->*play)(home);
        }
        catch (Stop const& stop)
        {
            why = stop.why;
        }
        catch (...)
        {
            why = "the match stopped with an unexpected error";
        }
        if (!why.empty() && write(reasons[1], why.data(), why.size()) < 0)
            why = "x";
        _exit(why.empty() ? 0 : 1);
    }
    close(reasons[1]);

    std::string why;
    int status = 0;
    bool ended = false;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(ChildSeconds);
    while (!ended && std::chrono::steady_clock::now() < end)
    {
        pollfd p{reasons[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0)
        {
            char buf[512];
            ssize_t const n = read(reasons[0], buf, sizeof buf);
            if (n > 0)
                why.append(buf, static_cast<std::size_t>(n));
        }
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    if (!ended)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        why = "the match did not end within " + std::to_string(ChildSeconds) + " s";
    }
    close(reasons[0]);
    if (why.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        why = "the match ended with status " + std::to_string(status);
    return why;
}

void MatchPictures::ShootSolo(std::string const& home)
{
    std::unique_ptr<Links::ProgramLinks> links;
    game_driver::Options options = game_driver::ProgramOptions(links);
    options.home = home;
    options.wallSeconds = ChildSeconds - 20;
    game_driver::GameDriver driver(options);
    if (!driver.Start({"-nosplash"}))
        throw Stop{driver.Error()};
    auto const save = [&](char const* name) { SaveFrame(m_out + "/match/" + name); };
    auto const until = [&](std::function<bool()> const& done, int frames, char const* what)
    { RunUntil(driver, done, frames, "the match", what); };

    until([&] { return driver.MenuPage() == "Main"; }, 120, "\"Main\"");
    for (char const* button : {"main - single pb", "profsel - host pb", "lobby - go pb"})
        if (!menu_click::ClickWidget(driver, button))
            throw Stop{std::string("no button \"") + button + "\" on \"" + driver.MenuPage() +
                       "\""};
    until([&] { return driver.State() == CountdownState || driver.State() == MatchState; }, 600,
          "the countdown");
    driver.RunFrames(125);
    if (driver.State() == CountdownState)
        save("countdown.png");
    else
        throw Stop{"the countdown was over within two seconds"};
    until([&] { return driver.State() == MatchState; }, 600, "the match");
    driver.RunFrames(30);
    save("start.png");

    // Out of the start, running ahead and stepping left now and then.
    driver.Key(SDLK_w, true);
    for (int i = 0; i < 4; ++i)
    {
        driver.RunFrames(80);
        driver.Key(SDLK_a, true);
        driver.RunFrames(30);
        driver.Key(SDLK_a, false);
    }
    if (driver.State() != MatchState)
        throw Stop{"the match ended before its running picture"};
    save("running.png");
    driver.Key(SDLK_w, false);
}

void MatchPictures::ShootWatch(std::string const& home)
{
    std::unique_ptr<Links::ProgramLinks> links;
    game_driver::Options options = game_driver::ProgramOptions(links);
    options.home = home;
    options.frameMs = FrameMs;
    options.wallSeconds = ChildSeconds - 20;
    game_driver::GameDriver driver(options);
    if (!driver.Start({"-nosplash"}))
        throw Stop{driver.Error()};
    auto const save = [&](char const* name) { SaveFrame(m_out + "/match/" + name); };
    auto const until = [&](std::function<bool()> const& done, int frames, char const* what)
    { RunUntil(driver, done, frames, "the watched match", what); };

    until([&] { return driver.MenuPage() == "Main"; }, 120, "\"Main\"");
    if (!menu_click::ClickWidget(driver, "main - auto_play pb"))
        throw Stop{"no button \"main - auto_play pb\" on \"" + driver.MenuPage() + "\""};
    until([&] { return driver.State() == MatchState; }, 900, "the match");
    // The view turns to the next computer player every switch time, the
    // first a switch time after the start; a picture a second in, then one
    // after each of the first two turns.
    int const framesPerTurn = Game::DemoSwitchTime / FrameMs;
    driver.RunFrames(1000 / FrameMs);
    save("watch-first.png");
    driver.RunFrames(framesPerTurn);
    save("watch-second.png");
    driver.RunFrames(framesPerTurn);
    if (driver.State() != MatchState)
        throw Stop{"the watched match ended before its third picture"};
    save("watch-third.png");
}

} // namespace Review
