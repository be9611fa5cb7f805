#include "game/SharedTexture.h"

#include "graphics/Graphics.h"

namespace markers
{

void ReleaseSharedTexture(int& id)
{
    if (id == Render::Graphics::NullResourceID)
        return;
    // A renderer that went first took the texture with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
        Render::UnloadTextureAndImage(*graphics, id);
    id = Render::Graphics::NullResourceID;
}

} // namespace markers
