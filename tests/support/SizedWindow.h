// A window that only has a size: the GUI, the HUD and the input manager
// measure against m_width and m_height, and nothing is ever shown.
//
// Constructing one installs it as the game's window (GameWindow::Instance()
// answers it); destroying it leaves the game without a window. One at a
// time. Resizing and full screen are refused (false) and the title is never
// kept; a test that must see those calls overrides them.
#pragma once

#include "platform/GameWindow.h"

#include <string>

namespace sized_window
{

class SizedWindow : public Window::GameWindow
{
public:
    explicit SizedWindow(int width = 800, int height = 600)
    {
        m_width = width;
        m_height = height;
        s_window = this;
    }
    ~SizedWindow() override { s_window = nullptr; }

    SizedWindow(SizedWindow const&) = delete;
    SizedWindow& operator=(SizedWindow const&) = delete;

    bool SetWindowSize(int, int) override { return false; }
    bool SetFullScreen(bool) override { return false; }
    void SetTitle(std::string const&) override {}
    void SetIcon(std::string const&) override {}
    char* GetTitle() override { return nullptr; }
};

} // namespace sized_window
