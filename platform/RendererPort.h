// RendererPort: the renderer as the game's window drives it. The window
// makes the renderer once its OpenGL context exists, passes every new size
// on to it, and destroys it before SDL shuts down; the renderer lives above
// the platform layer, so the window reaches it through this interface.
//
// The renderer's side is installed before the window is created (the OpenGL
// one with Render::InstallOpenGLWindowRenderer) and is not owned. The window
// calls whatever is installed when it needs the renderer; while nothing is,
// a null side stands in: the window is made without a renderer, a new size
// tells no one and closing the window destroys nothing. Main thread only.
#pragma once

namespace Window
{

class RendererPort
{
public:
    virtual ~RendererPort() = default;

    // Makes the one renderer for a window of that size in pixels; `swap`
    // presents a finished frame. Throws when no renderer can be made.
    virtual void Create(int width, int height, void (*swap)()) = 0;
    // Just before a mode change, which may make the OpenGL context again.
    virtual void BeforeModeChange() {}
    // The window's new size in pixels, after a granted mode change.
    virtual void SetSize(int width, int height) = 0;
    // Frees the renderer while the OpenGL context still exists.
    virtual void Destroy() = 0;

    // Null puts the null side back.
    static void Install(RendererPort* renderer);
    static RendererPort& Installed();
};

} // namespace Window
