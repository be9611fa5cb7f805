// menu_click::ClickWidget: a person's click on a widget of the real game's
// menu, for benchmarks and tools that drive the whole game through
// GameDriver: the left button pressed and released at the widget's centre,
// then frames enough for the page turn it starts to finish.
// False (and nothing pushed) when the current page has no such widget.
#pragma once

#include "support/GameDriver.h"
#include "support/GuiDriver.h"

#include <string>

namespace menu_click
{

inline bool ClickWidget(game_driver::GameDriver& driver, std::string const& id, int frames = 90)
{
    int x = 0;
    int y = 0;
    if (!gui_driver::GuiDriver::Centre(id, x, y))
        return false;
    driver.Click(x, y);
    driver.RunFrames(frames);
    return true;
}

} // namespace menu_click
