// The game's one window: an SDL video surface with an OpenGL context.
//
// Window::GameWindow holds what the rest of the program reads (size in
// pixels, colour depth, full-screen flag) and gives access to the single
// window; Window::SDLGameWindow is the implementation. Creating the window
// creates the renderer; deleting it destroys the renderer and shuts SDL
// down. The renderer is reached through the installed Window::RendererPort,
// so install it before Create. Whoever deletes the window clears s_window.
// GUI positions are fractions of m_width and m_height.
#pragma once

#include <cstdint>
#include <string>

namespace Window
{

class GameWindow
{
public:
    struct SetUpFailure
    {
    };

    GameWindow();
    virtual ~GameWindow() {}

    virtual bool SetWindowSize(int width, int height) = 0;
    virtual bool SetFullScreen(bool fullScreen) = 0;
    virtual void SetTitle(std::string const& title) = 0;
    virtual void SetIcon(std::string const& fileName) = 0;
    // The caption as SDL keeps it; null when none was ever set.
    virtual char* GetTitle() = 0;

    // Throws SetUpFailure while there is no window.
    static GameWindow* Instance();

    static GameWindow* s_window;

    int m_width;
    int m_height;
    std::int8_t m_bpp; // the desktop's colour depth once created
    bool m_fullScreen;
};

class SDLGameWindow : public GameWindow
{
public:
    // `bits` sizes the depth buffer; the colour depth follows the desktop.
    // Throws SetUpFailure when a window exists or the video set-up fails.
    static SDLGameWindow* Create(int width, int height, char bits, bool fullScreen);

    ~SDLGameWindow() override;

    bool SetWindowSize(int width, int height) override;
    bool SetFullScreen(bool fullScreen) override;
    void SetTitle(std::string const& title) override;
    // A file that is not a regular BMP leaves the icon as it was, with one
    // line on stderr.
    void SetIcon(std::string const& fileName) override;
    char* GetTitle() override;

    // Presents the finished frame; handed to the renderer.
    static void SwapBuffers();

    std::uint32_t m_videoFlags;

private:
    static constexpr int VideoStartTries = 5;
    static constexpr unsigned VideoRetryDelayMs = 50;

    SDLGameWindow();
    bool init(int width, int height, char bits, bool fullScreen);

    // False for a window whose set-up failed: it never had a renderer, so
    // its destruction must not try to destroy one.
    bool m_live;
};

} // namespace Window
