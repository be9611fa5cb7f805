#include "graphics/opengl/OpenGLGraphics.h"

#include <GL/gl.h>

namespace Render
{

OpenGLGraphics* OpenGLGraphics::Create(int width, int height, void (*swap)())
{
    if (s_graphics)
        throw SetUpFailure();
    OpenGLGraphics* const graphics = new OpenGLGraphics();
    try
    {
        graphics->SetSize(width, height);
    }
    catch (...)
    {
        delete graphics;
        throw;
    }
    graphics->m_swap = swap;
    s_graphics = graphics;
    return graphics;
}

void OpenGLGraphics::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        throw BadSize();
    m_width = width;
    m_height = height;
    glViewport(0, 0, width, height);
}

void OpenGLGraphics::RenderAll()
{
    glClearColor(0.05f, 0.05f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_swap)
        m_swap();
}

} // namespace Render
