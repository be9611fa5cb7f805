#include "platform/SdlInput.h"

namespace Platform
{

namespace
{
SdlInput s_sdl;
SdlInput* s_backend = &s_sdl;
} // namespace

void SdlInput::DiscardEvents(Uint32 mask)
{
    SDL_Event event;
    // Bounded: the queue holds at most a few hundred events.
    for (int i = 0; i < 1024 && SDL_PeepEvents(&event, 1, SDL_GETEVENT, mask) > 0; ++i)
    {
    }
}

SdlInput& Sdl()
{
    return *s_backend;
}

void SetSdlInput(SdlInput* backend)
{
    s_backend = backend ? backend : &s_sdl;
}

} // namespace Platform
