// Steps of a person at the game's window for the whole-game tests that run
// the real game object through GameDriver: clicking a widget of the current
// page by its id, waiting for a page, and typing text as the keyboard sends
// it (key and Unicode value, which the line edits read).
//
// Contract: the game has started (the window and the menu exist); every wait
// is bounded in frames, and the driver bounds the frames in wall time.
// Header only: it reports through GoogleTest.
#pragma once

#include "support/GameDriver.h"
#include "support/GuiDriver.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <string>

namespace match_steps
{

// Clicks the widget's centre and lets the page turn it starts finish.
inline bool ClickWidget(game_driver::GameDriver& driver, std::string const& id, int frames = 90)
{
    int x = 0;
    int y = 0;
    if (!gui_driver::GuiDriver::Centre(id, x, y))
    {
        ADD_FAILURE() << "no widget \"" << id << "\" on page \"" << driver.MenuPage() << "\"";
        return false;
    }
    driver.Click(x, y);
    driver.RunFrames(frames);
    return true;
}

inline bool OnPage(game_driver::GameDriver& driver, std::string const& page, int frames)
{
    bool const there = driver.RunUntil([&] { return driver.MenuPage() == page; }, frames);
    EXPECT_TRUE(there) << "wanted \"" << page << "\", the game shows \"" << driver.MenuPage()
                       << "\" in state " << driver.State();
    return there;
}

// One key press and release with its Unicode value, as SDL reports a typed
// character; the game reads it at its next frame.
inline void PushTypedKey(SDLKey key, Uint16 unicode)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Types printable ASCII text a character a frame (SDL names a letter key by
// its lower-case sign; the capital comes through the Unicode value).
inline void TypeText(game_driver::GameDriver& driver, std::string const& text)
{
    for (char const c : text)
    {
        unsigned char const u = static_cast<unsigned char>(c);
        SDLKey const key = static_cast<SDLKey>(std::isupper(u) ? std::tolower(u) : u);
        PushTypedKey(key, u);
        driver.RunFrames(1);
    }
}

} // namespace match_steps
