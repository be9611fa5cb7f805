/*
 * Opens real SDL windows with an OpenGL context and checks what the window and renderer singletons
 * hold after success and after failure. SetUp installs the renderer that Create brings up along
 * with the window, and TearDown removes the window, so a test starts with no window and a renderer
 * in place. The tests need a display that SDL can open, and a working directory that holds the
 * resources folder.
 */
#include "graphics/Graphics.h"
#include "graphics/OpenGLWindowRenderer.h"
#include "platform/GameWindow.h"
#include "platform/RendererPort.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using Window::GameWindow;
using Window::SDLGameWindow;

class GameWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { Render::InstallOpenGLWindowRenderer(); }
    // Create throws while a window exists, so the pointer must be null again before the next test.
    // Deleting null is harmless when a test opened no window.
    void TearDown() override
    {
        delete GameWindow::s_window;
        GameWindow::s_window = nullptr;
    }
};

TEST_F(GameWindowTest, OpensAt800x600WithAnOpenGLContext)
{
    EXPECT_THROW(GameWindow::Instance(), GameWindow::SetUpFailure);
    SDLGameWindow* const window = SDLGameWindow::Create(800, 600, 16, false);
    ASSERT_EQ(GameWindow::Instance(), window);
    EXPECT_EQ(window->m_width, 800);
    EXPECT_EQ(window->m_height, 600);
    EXPECT_FALSE(window->m_fullScreen);
    // Compared with the depth of the surface SDL gave, which may differ from the 16 asked for.
    EXPECT_EQ(window->m_bpp, SDL_GetVideoSurface()->format->BitsPerPixel);
    EXPECT_TRUE(window->m_videoFlags & SDL_OPENGL);
    // glGetString returns null when no context is current, so a name here shows that Create left
    // one.
    char const* const renderer = reinterpret_cast<char const*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(std::strlen(renderer), 0u);
    int depth = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_GE(depth, 16);
    EXPECT_NO_THROW(Render::Graphics::Instance());
}

TEST_F(GameWindowTest, SecondCreateThrowsAndKeepsTheFirst)
{
    SDLGameWindow* const window = SDLGameWindow::Create(800, 600, 16, false);
    Render::Graphics* const renderer = Render::Graphics::Instance();
    EXPECT_THROW(SDLGameWindow::Create(640, 480, 16, false), GameWindow::SetUpFailure);
    EXPECT_EQ(GameWindow::Instance(), window);
    EXPECT_EQ(window->m_width, 800);
    EXPECT_EQ(Render::Graphics::Instance(), renderer);
}

TEST_F(GameWindowTest, TitleAndIcon)
{
    SDLGameWindow* const window = SDLGameWindow::Create(800, 600, 16, false);
    EXPECT_EQ(window->GetTitle(), nullptr);
    window->SetTitle("Porchlark");
    ASSERT_NE(window->GetTitle(), nullptr);
    EXPECT_STREQ(window->GetTitle(), "Porchlark");
    EXPECT_NO_THROW(window->SetIcon("resources/no-such-icon.bmp"));
    EXPECT_NO_THROW(window->SetIcon("resources/listicon.bmp"));
    EXPECT_NO_THROW(window->SetIcon("README.md")); // not a BMP
}

// The four bad paths are a missing file, a file that is no BMP, a folder and a device that never
// ends; the last also shows that loading stops.
TEST_F(GameWindowTest, AnIconThatCannotBeLoadedIsOneLineOnStderr)
{
    SDLGameWindow* const window = SDLGameWindow::Create(800, 600, 16, false);
    for (char const* icon : {"resources/no-such-icon.bmp", "README.md", "resources", "/dev/zero"})
    {
        ::testing::internal::CaptureStderr();
        window->SetIcon(icon);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("Porchlark: cannot load the window icon \"") + icon + "\"\n");
    }
    ::testing::internal::CaptureStderr();
    window->SetIcon("resources/listicon.bmp");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(GameWindowTest, ModeChanges)
{
    SDLGameWindow* const window = SDLGameWindow::Create(800, 600, 16, false);
    // Kept to show that asking for the present size and mode changes no flag, and that leaving
    // full screen restores exactly these.
    std::uint32_t const flags = window->m_videoFlags;
    EXPECT_TRUE(window->SetWindowSize(800, 600));
    EXPECT_TRUE(window->SetFullScreen(false));
    EXPECT_EQ(window->m_videoFlags, flags);
    ASSERT_TRUE(window->SetWindowSize(640, 480));
    EXPECT_EQ(window->m_width, 640);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 640);
    // A refused size must leave the members at the last good mode, so the width stays 640.
    EXPECT_FALSE(window->SetWindowSize(0, 480));
    EXPECT_FALSE(window->SetWindowSize(-5, -5));
    EXPECT_EQ(window->m_width, 640);
    // Full screen may or may not be offered by the X server; either way the
    // members follow what happened.
    bool const full = window->SetFullScreen(true);
    EXPECT_EQ(window->m_fullScreen, full);
    EXPECT_EQ((window->m_videoFlags & SDL_FULLSCREEN) != 0, full);
    if (full)
    {
        EXPECT_TRUE(window->SetFullScreen(false));
        EXPECT_EQ(window->m_videoFlags, flags);
    }
}

TEST_F(GameWindowTest, FailedVideoStartThrowsAndLeavesNoWindow)
{
    // SDL reads this variable when video starts, and an unknown driver name makes that fail.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_THROW(SDLGameWindow::Create(800, 600, 16, false), GameWindow::SetUpFailure);
    EXPECT_THROW(GameWindow::Instance(), GameWindow::SetUpFailure);
    EXPECT_THROW(Render::Graphics::Instance(), Render::Graphics::SetUpFailure);
    // The EXPECT checks above do not stop the test, so this line is reached even if one fails. The
    // Create after it shows that the failed start left nothing in the way.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NO_THROW(SDLGameWindow::Create(800, 600, 16, false));
}

TEST_F(GameWindowTest, WithNoRendererInstalledTheWindowOpensAndClosesAlone)
{
    // Undoes what SetUp installed; the next test's SetUp installs it again. Resizing and the
    // delete in TearDown must then work without a renderer.
    Window::RendererPort::Install(nullptr);
    SDLGameWindow* const window = SDLGameWindow::Create(800, 600, 16, false);
    EXPECT_THROW(Render::Graphics::Instance(), Render::Graphics::SetUpFailure);
    EXPECT_TRUE(window->SetWindowSize(640, 480));
}
} // namespace
