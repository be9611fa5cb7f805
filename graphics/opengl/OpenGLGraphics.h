// Render::OpenGLGraphics: the renderer on the window's OpenGL context.
// For now it only keeps the viewport in step with the window and clears and
// presents each frame; the scene, overlay and resources come with the full
// renderer.
#pragma once

#include "graphics/Graphics.h"

namespace Render
{

class OpenGLGraphics : public Graphics
{
public:
    // Makes the one renderer on the current OpenGL context; throws
    // SetUpFailure when a renderer exists already.
    static OpenGLGraphics* Create(int width, int height, void (*swap)());

    void SetSize(int width, int height) override;
    void RenderAll() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    OpenGLGraphics() : m_width(0), m_height(0), m_swap(nullptr) {}

    int m_width;
    int m_height;
    void (*m_swap)();
};

} // namespace Render
