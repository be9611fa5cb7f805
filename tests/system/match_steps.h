// The steps a whole-game test of the shipped program takes as a person at
// the window does, and what it reads off the screen. Every step runs on a
// GameDriver (the real game in the test's process, fixed clock) and reports
// what went wrong as a gtest failure naming the page the game showed.
//
// The game object's states the tests wait for are its own numbers:
// 2 counts down, 3 plays a match, 7 is the attract mode's menu.
#pragma once

#include "support/FrameReadBack.h"
#include "support/GameDriver.h"

#include "game/model/GameState.h"

#include <cstddef>
#include <memory>
#include <string>

namespace match_steps
{

int const MatchState = InGameState;
int const MenuState = AttractMenuState;

using game_driver::ProgramOptions;

// Frames until at least `ms` of game time have passed.
void RunFor(game_driver::GameDriver& driver, unsigned int ms);

// Clicks the widget's centre and lets the page turn it starts finish
// (1.44 s of game time, three page turns).
bool ClickWidget(game_driver::GameDriver& driver, std::string const& id);
// Clicks the widget's centre and runs no frame.
bool ClickOnly(game_driver::GameDriver& driver, std::string const& id);

// The text of the current page's label; "<none>" when there is no such
// label or it has no text.
std::string LabelText(std::string const& id);

// Frames until the menu shows `page`, at most `frames`.
bool OnPage(game_driver::GameDriver& driver, std::string const& page, int frames);

// A widget's rectangle in window pixels, from the top-left; empty (w = 0)
// when the current page has no such widget.
struct Box
{
    int x = 0, y = 0, w = 0, h = 0;
};
Box WidgetBox(std::string const& id);

// How many pixels of `box` in the frame show `colour`, every channel within
// `tolerance` (8: frame_read_back::Close; small text, smoothed at its
// edges, needs more).
long CountIn(frame_read_back::Frame const& frame, Box const& box, frame_read_back::Colour colour,
             int tolerance = 8);

// The share (0 to 1) of the picture's opaque points, on a grid over the
// box, whose colour the frame shows at the same place of the box: a
// widget's picture drawn where the widget is scores near 1 (less what text
// and smoothed edges cover), another picture or none near 0. `picture` is a
// PNG file relative to the source tree, read with libpng; -1 when it cannot
// be read. `tint` is the colour the widget multiplies its picture by.
double PictureShare(frame_read_back::Frame const& frame, Box const& box, std::string const& picture,
                    frame_read_back::Colour tint = frame_read_back::Colour{255, 255, 255});

// How many different colours (to 1/16 per channel) a 40 x 40 grid over
// the frame shows: a drawn suburb with players and HUD has many, a cleared
// one few.
std::size_t ColoursIn(frame_read_back::Frame const& frame);
// The same of the window's frame as it is now.
std::size_t ColoursOnScreen();

} // namespace match_steps
