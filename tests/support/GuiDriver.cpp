#include "support/GuiDriver.h"

#include "graphics/Graphics.h"
#include "support/SdlEvents.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPoint.h"
#include "gui/ZBWidget.h"
#include "platform/GameWindow.h"
#include "platform/InputMgr.h"
#include "platform/Ticks.h"

#include <cctype>
#include <iostream>

namespace gui_driver
{

namespace
{
// Longer than a page turn (500 ms), so one step always ends it.
unsigned int const StepMs = 600;
int const SettleFrames = 4;
} // namespace

GuiDriver::GuiDriver()
{
    // Whatever the window brought with it (focus, exposure) goes first.
    Input::cInputMgr::GetInputMgr()->CheckInput();
}

bool GuiDriver::Centre(std::string const& id, int& x, int& y)
{
    GUI::ZBWidget* const w = GUI::ZBMenu::GetMenu()->widget<GUI::ZBWidget>(id);
    Window::GameWindow* const window = Window::GameWindow::s_window;
    if (!w || !window)
        return false;
    GUI::ZBPoint const p = w->absolutePosition();
    x = static_cast<int>((p.x + w->width() / 2) * window->m_width);
    y = static_cast<int>((p.y + w->height() / 2) * window->m_height);
    return true;
}

std::string GuiDriver::Choices(std::string const& listId)
{
    auto* const list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>(listId);
    std::string out;
    for (int i = 0; list && i < list->numChoices(); ++i)
        out += list->choiceFromIndex(static_cast<unsigned int>(i)) + "|";
    return out;
}

bool GuiDriver::Click(std::string const& id)
{
    int x = 0;
    int y = 0;
    if (!Centre(id, x, y))
    {
        std::cerr << "GuiDriver: no widget \"" << id << "\"\n";
        return false;
    }
    SDL_Event e = MotionEvent(0, 0, 0, x, y);
    Push(e);
    for (bool down : {true, false})
    {
        e = ButtonEvent(SDL_BUTTON_LEFT, down, x, y);
        Push(e);
    }
    Frame();
    Settle();
    return true;
}

void GuiDriver::Key(SDLKey key, Uint16 unicode)
{
    for (bool const down : {true, false})
    {
        SDL_Event e = KeyEvent(key, down, unicode);
        Push(e);
    }
    Frame();
}

void GuiDriver::Type(std::string const& text)
{
    for (char const c : text)
    {
        unsigned char const u = static_cast<unsigned char>(c);
        // SDL 1.2 names a letter key by its lower-case sign; Shift gives
        // the capital through the Unicode value only.
        SDLKey const key = static_cast<SDLKey>(std::isupper(u) ? std::tolower(u) : u);
        Key(key, u);
    }
    Settle();
}

void GuiDriver::Settle()
{
    for (int i = 0; i < SettleFrames; ++i)
    {
        Platform::AdvanceFixedTicks(StepMs);
        Frame();
    }
}

void GuiDriver::Push(SDL_Event& event)
{
    if (SDL_PushEvent(&event) != 0)
        std::cerr << "GuiDriver: SDL refused an event: " << SDL_GetError() << "\n";
}

void GuiDriver::Frame()
{
    Input::cInputMgr::GetInputMgr()->CheckInput();
    // A click may have ended the menu (quitting); then nothing is drawn.
    if (GUI::ZBMenu* const menu = GUI::ZBMenu::gMenu)
        menu->draw();
    if (Render::Graphics* const g = Render::Graphics::Instance())
        g->RenderAll();
}

} // namespace gui_driver
