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
        Render::Graphics* const graphics = Render::Graphics::Instance();
        Render::Texture::Image* const image = graphics->GetImageFromTexture(id);
        graphics->UnloadResource(id);
        graphics->DeleteImage(image);
    }
    catch (Render::Graphics::SetUpFailure&)
    {
    }
    id = Render::Graphics::NullResourceID;
}

} // namespace markers
