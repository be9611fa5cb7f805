// menu_input: input handed to the menu's HandleInput as the input manager
// hands it over, for tests that type into pages and click their widgets
// without a window: a key pressed and released with the character it types,
// a string typed one character a key, a left click at a widget's centre.
#pragma once

#include "gui/ZBMenu.h"
#include "gui/ZBWidget.h"
#include "platform/InputEvent.h"

#include <SDL.h>

#include <string>

namespace menu_input
{

inline void Key(GUI::ZBMenu& menu, SDLKey key, char typed = 0)
{
    for (bool pressed : {true, false})
    {
        Input::cKeyButtonEvent e(key, pressed);
        e.mKeysym.unicode = static_cast<unsigned char>(typed);
        menu.HandleInput(&e);
    }
}

inline void Type(GUI::ZBMenu& menu, std::string const& text)
{
    for (char c : text)
        Key(menu, SDLK_a, c);
}

inline void Click(GUI::ZBMenu& menu, GUI::ZBWidget const& widget)
{
    GUI::ZBPoint const p = widget.absolutePosition();
    for (bool pressed : {true, false})
    {
        Input::cMouseButtonEvent e(SDL_BUTTON_LEFT, pressed);
        e.mX = p.x + widget.width() / 2;
        e.mY = p.y + widget.height() / 2;
        menu.HandleInput(&e);
    }
}

} // namespace menu_input
