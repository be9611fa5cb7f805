// A test fixture that opens the game's window, and with it the OpenGL
// renderer, for every test and closes it after. A fixture with more to set
// up derives from it and calls its SetUp through ASSERT_NO_FATAL_FAILURE, so
// that a window that never opened stops the derived SetUp too; its TearDown
// frees what the test made on the renderer before it calls
// GlWindowTest::TearDown.
#pragma once

#include "GlWindow.h"
#include "platform/GameWindow.h"

#include <gtest/gtest.h>

class GlWindowTest : public ::testing::Test
{
protected:
    explicit GlWindowTest(gl_window::Options const& options = gl_window::Options())
        : m_options(options)
    {
    }

    void SetUp() override
    {
        m_graphics = gl_window::Open(m_options);
        ASSERT_NE(Window::GameWindow::s_window, nullptr);
        ASSERT_NE(m_graphics, nullptr);
    }
    void TearDown() override { gl_window::Close(); }

    gl_window::Options const m_options;
    Render::OpenGLGraphics* m_graphics = nullptr;
};
