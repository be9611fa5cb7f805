// Render::Graphics: the abstract renderer every other subsystem draws
// through, reached with Instance(). The window creates the one renderer
// (Render::OpenGLGraphics::Create) once its OpenGL context exists and
// destroys it with Destroy(); both Instance() and Destroy() throw
// SetUpFailure while there is none. Resource ids are ints; NullResourceID
// (-1) means none.
#pragma once

namespace Render
{

class Graphics
{
public:
    struct SetUpFailure
    {
    };
    struct BadSize
    {
    };
    struct BadResourceID
    {
    };

    static const int NullResourceID = -1;

    static Graphics* Instance();
    static void Destroy();

    virtual ~Graphics() {}

    // Adapts viewport and projection to a window of that many pixels;
    // throws BadSize when either is 0 or less.
    virtual void SetSize(int width, int height) = 0;
    // Draws the frame and presents it.
    virtual void RenderAll() = 0;

protected:
    static Graphics* s_graphics;
};

} // namespace Render
