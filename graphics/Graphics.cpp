#include "graphics/Graphics.h"

namespace Render
{

Graphics* Graphics::s_graphics = nullptr;

Graphics* Graphics::Instance()
{
    if (!s_graphics)
        throw SetUpFailure();
    return s_graphics;
}

void Graphics::Destroy()
{
    if (!s_graphics)
        throw SetUpFailure();
    Graphics* const graphics = s_graphics;
    s_graphics = nullptr;
    delete graphics;
}

} // namespace Render
