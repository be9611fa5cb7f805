/*
 * Passes the window's calls on to the OpenGL renderer through one stateless object, handed to the
 * window's port by address.
 */
#include "graphics/OpenGLWindowRenderer.h"

#include "graphics/Graphics.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "platform/RendererPort.h"

namespace Render
{

namespace
{
class OpenGLWindowRenderer : public Window::RendererPort
{
public:
    void Create(int width, int height, void (*swap)()) override
    {
        OpenGLGraphics::Create(width, height, swap);
    }
    void BeforeModeChange() override
    {
        // May be null; then nothing is held. SetSize makes no such check.
        if (Graphics* const graphics = GraphicsOrNull())
            graphics->HoldPixels();
    }
    void SetSize(int width, int height) override { Graphics::Instance()->SetSize(width, height); }
    void Destroy() override { Graphics::Destroy(); }
};

// Static, so the address given to Install outlives that call.
OpenGLWindowRenderer s_openGL;
} // namespace

void InstallOpenGLWindowRenderer()
{
    Window::RendererPort::Install(&s_openGL);
}

} // namespace Render
