#include "game/SharedTexture.h"

#include "graphics/Graphics.h"

namespace markers
{

void ReleaseSharedTexture(int& id)
{
    if (id == Render::Graphics::NullResourceID)
        return;
    try
    {
        Render::UnloadTextureAndImage(*Render::Graphics::Instance(), id);
    }
    catch (Render::Graphics::SetUpFailure&)
    {
    }
    id = Render::Graphics::NullResourceID;
}

} // namespace markers
