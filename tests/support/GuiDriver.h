// GuiDriver: drives the menu of a test the way a person at the window does.
// It finds a widget by its id, pushes real SDL mouse events at the centre
// of its rectangle (the widget's position and size are fractions of the
// window, turned into the window's pixels) and key events for typed text
// into SDL's queue, and then runs frames of the game (input, then the GUI,
// then the picture) so the input manager and the menu deliver them.
//
// Contract: needs the game's window (GlWindow) and the menu; it does not
// own either. The ticks are the fixed test ticks: every step moves them on
// far enough that a page turn started by a click has finished before the
// step returns, so the next step sees the new page. A widget that is not
// there makes Click return false and pushes nothing. Main thread only.
#pragma once

#include <SDL.h>

#include <string>

namespace GUI
{
class ZBWidget;
}

namespace gui_driver
{

class GuiDriver
{
public:
    GuiDriver();

    // Presses and releases the left button on the widget's centre.
    bool Click(std::string const& id);
    // One key press and release per character; letters, digits, space and
    // the printable ASCII signs carry their own key and Unicode value.
    void Type(std::string const& text);
    // One key press and release of the given key (Unicode 0 unless given).
    void Key(SDLKey key, Uint16 unicode = 0);
    // Runs frames until a page turn is over (bounded: a few frames).
    void Settle();

    // The widget's centre in window pixels; false when it is not there.
    static bool Centre(std::string const& id, int& x, int& y);
    // The choices of the current page's list box, each followed by "|";
    // empty when there is no such list box.
    static std::string Choices(std::string const& listId);

private:
    static void Push(SDL_Event& event);
    void Frame();
};

} // namespace gui_driver
